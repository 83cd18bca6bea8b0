/*
 * Paints the interface's pictures in code: buttons, icons, chests, particles, the hopping mascot
 * and the lettered titles. Most icon painters fill a canvas from back to front through PaintShape
 * and FillSdf, using distance functions that are negative inside a shape, and pass it to Finish
 * for the drop shadow; the cloud, the particles and the mascot return without that step.
 * PaintUiSprites gathers the named pictures and calls the Append functions of the other sprite
 * groups. Titles take another path: Lettering::Mask turns text into an alpha mask, InkTop finds
 * its inked rows, and StyledText colours it before it is composited. A Lettering must have loaded
 * its font before a title is painted with it.
 */
#include "tools/artgen/Sprites.h"

#include <cstdio>
#include <functional>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "tools/artgen/SpriteKit.h"
#include "tools/artgen/Worlds.h"

namespace art {
namespace {

Image Panel() {
    Image img(512, 512);
    // SdRoundBox takes a centre, half sizes and a corner radius, so this box spans x 26 to 486 and
    // y 24 to 476. The bounds given to PaintShape must enclose the shape, as pixels outside them
    // are not visited.
    auto sd = [](float x, float y) { return SdRoundBox(x, y, 256, 250, 230, 226, 56); };
    PaintShape(img, 26, 24, 486, 476, sd, {Hex(0xfff8ea), Hex(0xf6e4c4), Hex(0xc89a5a), 6, 0.15f, 10});
    // A faint inner rule, as on a printed card.
    FillSdf(img, 40, 40, 472, 460, [](float x, float y) { return std::fabs(SdRoundBox(x, y, 256, 250, 206, 202, 40)) - 1.5f; },
            [](float, float, float) { return Hex(0xe8c890); }, 0.8f);
    return Finish(img, 0.3f, 8, 12);
}

// Two rounded boxes make the raised look. The dark lip reaches down to y 164 and the body, painted
// over it, stops at 144, so 20 pixels of lip show underneath. The other colours are all derived
// from c.
Image Button(Col c) {
    Image img(420, 180);
    Col dark = c * 0.62f;
    auto lip = [](float x, float y) { return SdRoundBox(x, y, 210, 96, 196, 68, 52); };
    PaintShape(img, 14, 28, 406, 164, lip, {dark, dark * 0.85f, dark * 0.6f, 5, 0, 4});
    auto body = [](float x, float y) { return SdRoundBox(x, y, 210, 80, 196, 64, 52); };
    PaintShape(img, 14, 16, 406, 144, body, {Lighter(c, 0.25f), c, dark * 0.7f, 5, 0.45f, 10});
    return Finish(img, 0.3f, 6, 8);
}

// Layers go from back to front: disc, star, engraved ring, highlight. The shadow comes last, so it
// follows the finished silhouette.
Image Coin() {
    Image img(128, 128);
    PaintShape(img, 8, 8, 120, 120, [](float x, float y) { return SdCircle(x, y, 64, 62, 54); },
               {Hex(0xffe66a), Hex(0xf0a418), Hex(0x9a5a08), 4, 0.4f, 9});
    // Subtracting 2 from the polygon's distance below grows the star by 2 pixels and rounds its
    // points. The other polygon icons use the same step with larger values.
    auto star = StarPoints(64, 64, 26, 11);
    PaintShape(img, 30, 30, 98, 98, [&](float x, float y) { return SdPolygon(x, y, star) - 2; },
               {Hex(0xffd040), Hex(0xe89010), Hex(0xb87010), 2.5f, 0.2f, 4});
    FillSdf(img, 8, 8, 120, 120, [](float x, float y) { return std::fabs(SdCircle(x, y, 64, 62, 43)) - 1.5f; },
            [](float, float, float) { return Hex(0xc8820e); }, 0.7f);
    Stroke(img, 44, 36, 10, 4, -0.6f, Hex(0xffffff), 0.7f, 0.8f);
    return Finish(img, 0.3f, 4, 4);
}

// Both variants share one outline and differ only in style, so a filled star can replace an empty
// one without a shift.
Image Star(bool filled) {
    Image img(128, 128);
    auto pts = StarPoints(64, 68, 58, 26);
    Style st = filled ? Style{Hex(0xfff07a), Hex(0xf5a516), Hex(0xa8620a), 5, 0.45f, 10}
                      : Style{Hex(0xd8dce8), Hex(0xaab0c4), Hex(0x6a7088), 5, 0.2f, 8};
    PaintShape(img, 4, 6, 124, 126, [&](float x, float y) { return SdPolygon(x, y, pts) - 5; }, st);
    return Finish(img, 0.3f, 4, 4);
}

// The shackle is a ring 16 pixels thick whose lower part reaches y 87. The body starts at y 54 and
// must be painted after it to hide that part.
Image Lock() {
    Image img(128, 128);
    PaintShape(img, 26, 6, 102, 70, [](float x, float y) {
        float ring = std::fabs(SdCircle(x, y, 64, 52, 27)) - 8;
        return y > 56 ? std::max(ring, std::fabs(x - 64) - 27 - 8) : ring;
    }, {Hex(0xe8ecf4), Hex(0x9aa0b0), Hex(0x4a5060), 4, 0.4f, 6});
    PaintShape(img, 16, 52, 112, 122, [](float x, float y) { return SdRoundBox(x, y, 64, 88, 46, 34, 12); },
               {Hex(0xffd860), Hex(0xe0900e), Hex(0x8a5208), 4, 0.4f, 8});
    // The minimum of two distances is the union of the shapes, here a round hole and a slot joined
    // into one keyhole.
    FillSdf(img, 50, 66, 78, 112, [](float x, float y) { return std::min(SdCircle(x, y, 64, 82, 9), SdRoundBox(x, y, 64, 96, 4, 12, 3)); },
            [](float, float, float) { return Hex(0x4a2a08); });
    return Finish(img, 0.3f, 4, 4);
}

// Ring, shaft and teeth are joined in one distance function before painting, so the outline and
// bevel run round the whole key with no seams where the parts meet. Both teeth start on the
// shaft's centre line and leave it at a right angle.
Image Key() {
    Image img(128, 128);
    Style gold{Hex(0xffe070), Hex(0xe8981a), Hex(0x8a5208), 4, 0.4f, 6};
    PaintShape(img, 4, 4, 124, 124, [](float x, float y) {
        float ring = std::fabs(SdCircle(x, y, 36, 40, 20)) - 8;
        float shaft = SdSegment(x, y, 50, 54, 106, 110) - 8;
        float t1 = SdSegment(x, y, 86, 90, 100, 76) - 6;
        float t2 = SdSegment(x, y, 98, 102, 112, 88) - 6;
        return std::min({ring, shaft, t1, t2});
    }, gold);
    return Finish(img, 0.3f, 4, 4);
}

// The lid and any treasure are painted first, then the body, which is the same for both states and
// covers their lower edges. Moving the body's top from y 130 means checking the lid cut and the
// coins too.
Image Chest(bool open) {
    Image img(256, 256);
    Style wood{Hex(0xc07a3a), Hex(0x8a4a20), Hex(0x4a2410), 5, 0.2f, 8};
    Style band{Hex(0xffe070), Hex(0xe0900e), Hex(0x8a5208), 4, 0.35f, 5};
    if (open) {
        // Lid thrown back, showing its inside, and treasure glowing within.
        PaintShape(img, 30, 24, 226, 110, [](float x, float y) { return SdRoundBox(x, y, 128, 70, 96, 40, 18); },
                   {Hex(0x8a4a20), Hex(0x6a3414), Hex(0x4a2410), 5, 0.1f, 6});
        Dab(img, 128, 126, 110, Hex(0xfff0a0), 0.45f, 1);
        // Two rows of six coins, the second shifted 11 right and 12 up. Coin 0 is centred at (70,
        // 124) and coin 11 at (196, 112). The front row reaches y 137, so the body's rim hides its
        // lowest 7 pixels.
        for (int i = 0; i < 12; ++i) {
            float x = 70 + (i % 6) * 23 + (i / 6) * 11, y = 124 - (i / 6) * 12;
            PaintShape(img, x - 16, y - 16, x + 16, y + 16, [=](float px, float py) { return SdCircle(px, py, x, y, 13); }, band);
        }
        Stroke(img, 128, 112, 60, 20, 0, Hex(0xffffc0), 0.5f, 1);
    } else {
        // The lid is a full rounded box cut flat at y 136, as the maximum of two distances keeps
        // only what lies inside both. The body starts at y 130, so the cut edge is hidden behind
        // it.
        PaintShape(img, 26, 50, 230, 140, [](float x, float y) {
            float lid = SdRoundBox(x, y, 128, 110, 100, 56, 40);
            return std::max(lid, y - 136);
        }, wood);
        for (float bx : {74.0f, 182.0f})
            PaintShape(img, bx - 14, 52, bx + 14, 140, [=](float x, float y) { return std::max(SdRoundBox(x, y, bx, 110, 10, 58, 8), y - 136); }, band);
    }
    PaintShape(img, 24, 130, 232, 236, [](float x, float y) { return SdRoundBox(x, y, 128, 182, 102, 52, 14); }, wood);
    for (int i = 0; i < 3; ++i) {
        float y = 160 + i * 22;
        FillSdf(img, 34, int(y) - 2, 222, int(y) + 2, [=](float x, float yy) { return SdRoundBox(x, yy, 128, y, 92, 1.2f, 1); },
                [](float, float, float) { return Hex(0x5a2e14); }, 0.6f);
    }
    for (float bx : {74.0f, 182.0f})
        PaintShape(img, bx - 14, 128, bx + 14, 236, [=](float x, float y) { return SdRoundBox(x, y, bx, 182, 10, 52, 6); }, band);
    // The clasp spans y 124 to 168 and so bridges the seam between lid and body; it has to come
    // after both.
    PaintShape(img, 106, 120, 150, 172, [](float x, float y) { return SdRoundBox(x, y, 128, 146, 18, 22, 6); }, band);
    FillSdf(img, 118, 132, 138, 164, [](float x, float y) { return std::min(SdCircle(x, y, 128, 142, 5), SdRoundBox(x, y, 128, 152, 2.5f, 7, 2)); },
            [](float, float, float) { return Hex(0x4a2a08); });
    return Finish(img, 0.3f, 6, 8);
}

Image Gate() {
    Image img(256, 256);
    Style stone{Hex(0xd8d0c4), Hex(0x9a9288), Hex(0x4a4640), 5, 0.15f, 8};
    // Outer and inner shapes are each a box joined with a circle. Taking the maximum of the outer
    // distance and the negated inner one cuts the opening out, and y - 248 gives the arch a flat
    // foot.
    auto arch = [](float x, float y) {
        float outer = std::min(SdRoundBox(x, y, 128, 160, 112, 88, 8), SdCircle(x, y, 128, 96, 112));
        float inner = std::min(SdRoundBox(x, y, 128, 180, 76, 80, 4), SdCircle(x, y, 128, 110, 76));
        return std::max(std::max(outer, -inner), y - 248);
    };
    PaintShape(img, 14, 0, 242, 250, arch, stone);
    // Stones of the arch.
    for (int i = 0; i < 9; ++i) {
        // With y growing downward, angles from pi to two pi run over the top of the arch. Mark 0
        // lies at (34, 104), mark 4 at (128, 10) and mark 8 at (222, 104).
        float a = kPi + i * kPi / 8;
        float x = 128 + std::cos(a) * 94, y = 104 + std::sin(a) * 94;
        FillSdf(img, int(x) - 4, int(y) - 4, int(x) + 4, int(y) + 4, [=](float px, float py) { return SdCircle(px, py, x, y, 2); },
                [](float, float, float) { return Hex(0x6a645c); }, 0.6f);
    }
    Style wood{Hex(0xb8743a), Hex(0x7a4420), Hex(0x3a1c0c), 4, 0.15f, 6};
    // The door is 74 pixels to each side of the centre and the opening 76, which leaves a narrow
    // gap at the jambs.
    PaintShape(img, 50, 32, 206, 250, [](float x, float y) {
        float door = std::min(SdRoundBox(x, y, 128, 182, 74, 66, 2), SdCircle(x, y, 128, 112, 74));
        return std::max(door, y - 248);
    }, wood);
    // The plank lines have no vertical end of their own: adding 100 above y 40 puts those pixels
    // outside, and the fill bounds stop the lines at the foot.
    for (float x : {90.0f, 128.0f, 166.0f})
        FillSdf(img, int(x) - 3, 40, int(x) + 3, 248, [=](float px, float py) { return std::fabs(px - x) - 1.5f + (py < 40 ? 100 : 0); },
                [](float, float, float) { return Hex(0x3a1c0c); }, 0.7f);
    Style iron{Hex(0x8a8c94), Hex(0x4a4c54), Hex(0x22242a), 3, 0.3f, 4};
    for (float y : {120.0f, 210.0f})
        PaintShape(img, 50, y - 10, 206, y + 10, [=](float px, float py) { return SdRoundBox(px, py, 128, y, 74, 6, 3); }, iron);
    PaintShape(img, 106, 140, 150, 196, [](float x, float y) { return SdRoundBox(x, y, 128, 172, 18, 20, 6); },
               {Hex(0xffd860), Hex(0xe0900e), Hex(0x8a5208), 3, 0.4f, 6});
    return Finish(img, 0.3f, 6, 8);
}

// The grown triangle points down, with its tip near y 148. The circle joined to it rounds the
// upper end, and the white hub is painted on the same centre, (64, 40).
Image SpinnerArrow() {
    Image img(128, 160);
    std::vector<Pt> tri = {{24, 24}, {104, 24}, {64, 140}};
    PaintShape(img, 10, 10, 118, 150, [&](float x, float y) { return std::min(SdPolygon(x, y, tri) - 8, SdCircle(x, y, 64, 40, 30)); },
               {Hex(0xff7a6a), Hex(0xd83a2a), Hex(0x6a1a10), 5, 0.4f, 8});
    PaintShape(img, 48, 24, 80, 56, [](float x, float y) { return SdCircle(x, y, 64, 40, 12); }, {Hex(0xffffff), Hex(0xe0e0e0), Hex(0x8a2a20), 3, 0.4f, 4});
    return Finish(img, 0.3f, 4, 5);
}

Image CloseButton() {
    Image img(112, 112);
    PaintShape(img, 6, 6, 106, 106, [](float x, float y) { return SdCircle(x, y, 56, 54, 46); }, {Hex(0xff7a6a), Hex(0xd83a2a), Hex(0x6a1a10), 4, 0.4f, 8});
    // Two crossing segments are joined and then thickened by 8, so the cross gets one outline with
    // no line through its middle. They cross at (56, 54), the centre of the disc.
    PaintShape(img, 26, 24, 86, 84, [](float x, float y) { return std::min(SdSegment(x, y, 38, 36, 74, 72), SdSegment(x, y, 74, 36, 38, 72)) - 8; },
               {Hex(0xffffff), Hex(0xf0e8e8), Hex(0x8a2a20), 2, 0, 3});
    return Finish(img, 0.3f, 4, 4);
}

Image Arrow(bool right) {
    Image img(128, 128);
    std::vector<Pt> p = {{20, 64}, {64, 18}, {64, 44}, {108, 44}, {108, 84}, {64, 84}, {64, 110}};
    // The points are mirrored, not the finished pixels, so the bevel on both arrows is still lit
    // from the upper left. The tip at x 20 moves to 108, and the paint bounds, being symmetric
    // about 64, serve both directions.
    if (right) for (auto& q : p) q.x = 128 - q.x;
    PaintShape(img, 6, 6, 122, 122, [&](float x, float y) { return SdPolygon(x, y, p) - 6; }, {Hex(0xffd060), Hex(0xf08a1a), Hex(0x7a3a08), 5, 0.4f, 8});
    return Finish(img, 0.3f, 4, 4);
}

Image Check() {
    Image img(128, 128);
    // The two strokes share the point (52, 92), so their union has no gap at the corner.
    PaintShape(img, 6, 6, 122, 122, [](float x, float y) { return std::min(SdSegment(x, y, 26, 66, 52, 92), SdSegment(x, y, 52, 92, 102, 34)) - 12; },
               {Hex(0x9af06a), Hex(0x4ab83a), Hex(0x1f5a1a), 5, 0.4f, 8});
    return Finish(img, 0.3f, 4, 4);
}

// Soft puffs gather round a centre line and get larger and higher toward the middle. The canvas
// starts as transparent white rather than black, and no drop shadow is added.
Image Cloud() {
    Image img(512, 256, {1, 1, 1, 0});
    Rng rng(77);
    for (int i = 0; i < 90; ++i) {
        float u = rng.Gauss() * 0.3f;
        // A skipped puff has called rng once and a painted one three times, so changing this limit
        // changes the puffs that follow as well.
        if (std::fabs(u) > 0.85f) continue;
        // h falls from 1 in the middle to 0 at the limit and tapers both height and size. Since it
        // is never negative, no puff is centred below y 170.
        float h = 1 - std::fabs(u) / 0.85f;
        float x = 256 + u * 400, y = 170 - std::fabs(rng.Gauss()) * 40 * h - 20 * h;
        // Higher puffs are whiter: a centre at y 170 gives 0.55, and from y 116 upward the value
        // is held at 1.
        float lit = Clamp01(0.55f + (170 - y) / 120);
        Dab(img, x, y, rng.Range(24, 52) * (0.5f + h * 0.7f), Mix(Hex(0xd8e2f0), Hex(0xffffff), lit), 0.85f, 0.7f);
    }
    return img;
}

Image IconFrame() {
    // A wooden frame with a transparent window for a level's picture.
    Image img(300, 390);
    // Subtracting the inner box from the outer leaves a border 22 pixels wide round a window of
    // 240 by 330. Outline and bevel follow both edges because the hole is part of the distance
    // function.
    PaintShape(img, 6, 6, 294, 384, [](float x, float y) {
        return std::max(SdRoundBox(x, y, 150, 195, 142, 187, 28), -SdRoundBox(x, y, 150, 195, 120, 165, 14));
    }, {Hex(0xfff0c8), Hex(0xe0b070), Hex(0x7a4a1a), 5, 0.35f, 10});
    return Finish(img, 0.3f, 6, 8);
}

// The numbers 0 to 5 must stay in step with the name list in PaintUiSprites. Any value without a
// case of its own gets the dust mote.
Image Particle(int kind) {
    Image img(64, 64, {1, 1, 1, 0});
    switch (kind) {
        case 0: {  // sparkle
            Dab(img, 32, 32, 14, Hex(0xffffff), 0.5f, 1);
            Stroke(img, 32, 32, 30, 3, 0, Hex(0xffffff), 1, 1);
            Stroke(img, 32, 32, 30, 3, kPi * 0.5f, Hex(0xffffff), 1, 1);
            Dab(img, 32, 32, 5, Hex(0xffffff), 1, 0.5f);
            break;
        }
        case 1:  // leaf
            // The leaf is the overlap of two circles of radius 30 whose centres are about 34
            // apart, a lens roughly 26 wide and 49 long.
            FillSdf(img, 4, 4, 60, 60, [](float x, float y) { return std::max(SdCircle(x, y, 20, 44, 30), SdCircle(x, y, 44, 20, 30)); },
                    [](float x, float y, float) { return Mix(Hex(0xffffff), Hex(0xd8d8d8), Clamp01((x + y - 40) / 60)); });
            Stroke(img, 32, 32, 22, 1.2f, -kPi * 0.25f, Hex(0xb0b0b0), 0.8f, 0.4f);
            break;
        case 2:  // snowflake
            // Three strokes through the centre, 60 degrees apart, make six arms.
            for (int i = 0; i < 3; ++i) Stroke(img, 32, 32, 26, 2.5f, i * kPi / 3, Hex(0xffffff), 1, 0.5f);
            Dab(img, 32, 32, 6, Hex(0xffffff), 1, 0.5f);
            break;
        case 3:  // bubble
            FillSdf(img, 0, 0, 63, 63, [](float x, float y) { return SdCircle(x, y, 32, 32, 28); }, [](float x, float y, float d) {
                return Hex(0xffffff);
            }, 1.0f);
            // This scales the alpha of the whole image, so it must run after the disc is filled
            // and before the rim and highlight are drawn, or those would fade to a quarter too.
            for (auto& p : img.pixels()) p.a *= 0.25f;
            FillSdf(img, 0, 0, 63, 63, [](float x, float y) { return std::fabs(SdCircle(x, y, 32, 32, 27)) - 1.5f; }, [](float, float, float) { return Hex(0xffffff); }, 0.8f);
            Stroke(img, 22, 20, 8, 3, -0.7f, Hex(0xffffff), 0.9f, 0.6f);
            break;
        case 4:  // ember / glow
            Dab(img, 32, 32, 30, Hex(0xffffff), 0.6f, 1);
            Dab(img, 32, 32, 10, Hex(0xffffff), 1, 0.8f);
            break;
        default:  // dust mote
            Dab(img, 32, 32, 28, Hex(0xffffff), 0.45f, 1);
            break;
    }
    return img;
}

}  // namespace

// The order of the list matters where one picture is built from others: AppendSpinnerSprites
// paints from the coin, letter tile and powerups already in the list, so it has to follow them.
std::vector<std::pair<std::string, Image>> PaintUiSprites() {
    std::vector<std::pair<std::string, Image>> out;
    out.emplace_back("panel", Panel());
    const std::pair<const char*, uint32_t> buttons[] = {{"button_green", 0x6cc24a}, {"button_blue", 0x4aa8e8}, {"button_orange", 0xf59a2e},
                                                        {"button_red", 0xe85a4a}, {"button_purple", 0xa070e0}, {"button_yellow", 0xf5c842},
                                                        {"button_grey", 0xa8a8b0}};
    for (auto& [name, c] : buttons) out.emplace_back(name, Button(Hex(c)));
    out.emplace_back("coin", Coin());
    out.emplace_back("star", Star(true));
    out.emplace_back("star_empty", Star(false));
    out.emplace_back("lock", Lock());
    out.emplace_back("key", Key());
    out.emplace_back("chest_closed", Chest(false));
    out.emplace_back("chest_open", Chest(true));
    out.emplace_back("gate", Gate());
    out.emplace_back("spinner_arrow", SpinnerArrow());
    out.emplace_back("close", CloseButton());
    out.emplace_back("arrow_left", Arrow(false));
    out.emplace_back("arrow_right", Arrow(true));
    out.emplace_back("check", Check());
    out.emplace_back("cloud", Cloud());
    out.emplace_back("icon_frame", IconFrame());
    AppendPowerupSprites(out);
    AppendTutorialSprites(out);
    AppendRewardSprites(out);
    AppendStoreSprites(out);
    AppendWorldSprites(out);
    AppendMapGoalSprites(out);
    AppendGallerySprites(out);
    AppendSpinnerSprites(out);
    AppendDailySprites(out);
    AppendWinSprites(out);
    const char* particles[] = {"particle_sparkle", "particle_leaf", "particle_snow", "particle_bubble", "particle_glow", "particle_dust"};
    // The index serves both as the position of the name and as the kind passed to Particle. A new
    // particle needs a name, a case and a higher loop limit.
    for (int i = 0; i < 6; ++i) out.emplace_back(particles[i], Particle(i));
    return out;
}

// Everything is placed relative to the body's centre and radii, so the parts move and squash
// together. Pass a frame from 0 to kMascotFrames - 1: only the hop wraps, while squash and blink
// compare the number as given. Those comparisons use fixed frame numbers, so they need another
// look if kMascotFrames changes.
Image PaintMascotFrame(int frame) {
    // Pip, a round amber critter with a leaf sprout: one hop per loop, a
    // squash on landing and a blink at the top of the jump.
    Image img(256, 256);
    float t = float(frame % kMascotFrames) / kMascotFrames;
    // Half a sine wave: 0 on the ground at frame 0 and 1 halfway through the loop.
    float hop = std::sin(t * kPi);
    float squash = frame == 0 ? 0.86f : (frame == 1 || frame == 5 ? 0.96f : 1.04f);
    // The width grows as the height shrinks, keeping sx * sx * sy at 1 so the body seems to keep
    // its volume. On frame 0, sy is 0.86 and sx about 1.08, giving radii of about 82 by 60.
    float sx = 1 / std::sqrt(squash), sy = squash;
    float cx = 128, groundY = 232, ry = 70 * sy, rx = 76 * sx;
    // Subtracting ry keeps the body's lowest point on the ground line at any squash when hop is 0.
    // At full hop it is 34 pixels higher.
    float cy = groundY - ry - hop * 34;
    // The ground shadow stays at groundY while the body rises, shrinking by up to 30 percent and
    // fading by up to 40.
    Stroke(img, cx, groundY, 64 * (1 - hop * 0.3f), 10 * (1 - hop * 0.3f), 0, Hex(0x3a2410), 0.3f * (1 - hop * 0.4f), 1);
    Style fur{Hex(0xffc060), Hex(0xe87a20), Hex(0x6a3410), 4, 0.3f, 12};
    Style dark{Hex(0xe88a30), Hex(0xb85a18), Hex(0x6a3410), 4, 0.2f, 6};
    // Feet, then ears, then the body over them.
    for (float fx : {-30.0f, 30.0f})
        PaintShape(img, cx + fx - 24, cy + ry - 20, cx + fx + 24, cy + ry + 14, [=](float x, float y) { return SdRoundBox(x, y, cx + fx, cy + ry - 2, 20, 12, 11); }, dark);
    // The side value of -1 or 1 mirrors the ear about cx. Relative to the head, the tips sink by
    // up to 6 pixels as the hop rises. The ears must precede the body, which covers their bases.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Pt> ear = {{cx + side * 26, cy - ry + 24}, {cx + side * 70, cy - ry - 26 + hop * 6}, {cx + side * 62, cy - ry + 40}};
        PaintShape(img, cx - 90, cy - ry - 40, cx + 90, cy - ry + 50, [=](float x, float y) { return SdPolygon(x, y, ear) - 7; }, fur);
        std::vector<Pt> inner = {{cx + side * 38, cy - ry + 22}, {cx + side * 63, cy - ry - 10 + hop * 6}, {cx + side * 58, cy - ry + 30}};
        FillSdf(img, int(cx - 90), int(cy - ry - 40), int(cx + 90), int(cy - ry + 50), [=](float x, float y) { return SdPolygon(x, y, inner) - 2; },
                [](float, float, float) { return Hex(0xffb0a0); });
    }
    PaintShape(img, cx - rx - 4, cy - ry - 4, cx + rx + 4, cy + ry + 4, [=](float x, float y) {
        // This is zero exactly on the ellipse and only approximates the distance elsewhere.
        // Multiplying by the smaller radius brings it to pixels for the outline and bevel widths.
        // The band is a little wider along the longer axis: on frame 0 an outline of 4 at the top
        // is about 5.4 at the sides.
        float u = (x - cx) / rx, v = (y - cy) / ry;
        return (std::sqrt(u * u + v * v) - 1) * std::min(rx, ry);
    }, fur);
    // Pale belly.
    FillSdf(img, int(cx - 50), int(cy), int(cx + 50), int(cy + ry), [=](float x, float y) {
        // The patch uses the body's own squash factors. Its centre is 31.5 * sy below the body's
        // and its half height 36 * sy, so it ends at 67.5 * sy, just inside the body's 70 * sy.
        float u = (x - cx) / (44 * sx), v = (y - cy - ry * 0.45f) / (36 * sy);
        return (std::sqrt(u * u + v * v) - 1) * 36;
    }, [](float, float, float) { return Hex(0xfff0d0); }, 0.9f);
    // Leaf sprout on top, swaying with the hop.
    float lx = cx + 6, ly = cy - ry + 4;
    Stroke(img, lx, ly - 10, 3, 12, 0.1f, Hex(0x4a7a2a), 1, 0.3f);
    float sway = (hop - 0.5f) * 0.5f;
    PaintShape(img, lx - 40, ly - 60, lx + 50, ly, [=](float x, float y) {
        // The pixel is turned into the leaf's own axes, then measured against an ellipse of 24 by
        // 11. The angle goes from -0.85 radians on the ground to -0.35 at full hop.
        float ca = std::cos(-0.6f + sway), sa = std::sin(-0.6f + sway);
        float dx = x - (lx + 14), dy = y - (ly - 28);
        float u = (dx * ca + dy * sa) / 24, v = (-dx * sa + dy * ca) / 11;
        return (std::sqrt(u * u + v * v) - 1) * 11;
    }, {Hex(0xa8e060), Hex(0x5aa83a), Hex(0x2a5a1a), 3, 0.4f, 5});
    // Face: eyes (closed on the blink frame), cheeks, smile.
    bool blink = frame == 3;
    for (float side : {-1.0f, 1.0f}) {
        float ex = cx + side * 26, ey = cy - 6;
        if (blink) {
            Stroke(img, ex, ey + 2, 11, 2.5f, 0, Hex(0x3a1c0c), 1, 0.3f);
        } else {
            FillSdf(img, int(ex - 14), int(ey - 18), int(ex + 14), int(ey + 18), [=](float x, float y) {
                float u = (x - ex) / 11, v = (y - ey) / 15;
                return (std::sqrt(u * u + v * v) - 1) * 11;
            }, [](float, float, float) { return Hex(0x2a1408); });
            Dab(img, ex - 3, ey - 6, 4.5f, Hex(0xffffff), 1, 0.3f);
            Dab(img, ex + 4, ey + 5, 2, Hex(0xffffff), 0.8f, 0.3f);
        }
        Dab(img, cx + side * 46, cy + 16, 11, Hex(0xff8a8a), 0.55f, 0.8f);
    }
    // Thirteen overlapping dabs form the smile. With y growing downward, the middle one, at a
    // quarter turn, is the lowest, at cy + 18.
    for (int i = 0; i <= 12; ++i) {
        float a = kPi * 0.15f + i * kPi * 0.7f / 12;
        Dab(img, cx + std::cos(a) * 12, cy + 10 + std::sin(a) * 8, 2.2f, Hex(0x3a1c0c), 1, 0.3f);
    }
    return img;
}

// Reads the whole font file into font_. If it cannot be opened, is empty, is read short or is
// refused by stb_truetype, font_ ends up empty, and that is the only sign of failure.
Lettering::Lettering(const std::string& fontPath) {
    FILE* f = std::fopen(fontPath.c_str(), "rb");
    if (!f) return;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // ftell returns -1 on failure, so the size is held at zero or more before the conversion to
    // size_t.
    font_.resize(size_t(std::max(0L, n)));
    if (n <= 0 || std::fread(font_.data(), 1, font_.size(), f) != font_.size()) font_.clear();
    std::fclose(f);
    stbtt_fontinfo info;
    if (!font_.empty() && !stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0))) font_.clear();
}

// Draws one line of text as white pixels whose alpha is the glyph coverage, with pad clear pixels
// around the line for outline and blur to spread into. Needs a non-empty font_. Each char is
// passed as one codepoint, so the text should be plain ASCII. The font info is rebuilt on each
// call because stb_truetype keeps a pointer into the font bytes.
Image Lettering::Mask(const std::string& text, float px, int pad) const {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0));
    float scale = stbtt_ScaleForPixelHeight(&info, px);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // This pass only measures. It must add up advances and kerning exactly as the drawing loop
    // does, or the last letters would not fit the image.
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, text[i], &adv, &lsb);
        width += adv * scale;
        if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * scale;
    }
    // The descent is negative in stb_truetype, so subtracting it adds the part below the baseline.
    // At 210 pixels with a pad of 40 the image is about 290 high.
    int w = int(std::ceil(width)) + pad * 2, h = int(std::ceil((ascent - descent) * scale)) + pad * 2;
    Image img(w, h, {1, 1, 1, 0});
    float x = float(pad);
    int baseline = pad + int(ascent * scale);
    for (size_t i = 0; i < text.size(); ++i) {
        int x0, y0, x1, y1;
        // The glyph is rendered at the fraction of the pen position and placed at its whole part:
        // a pen at 83.4 gives a shift of 0.4 and column 83. This keeps the spacing even.
        float shift = x - std::floor(x);
        stbtt_GetCodepointBitmapBoxSubpixel(&info, text[i], scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box and draws nothing, but still moves the pen below.
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> bmp(size_t(gw) * gh);
            stbtt_MakeCodepointBitmapSubpixel(&info, bmp.data(), gw, gh, gw, scale, scale, shift, 0, text[i]);
            for (int yy = 0; yy < gh; ++yy)
                for (int xx = 0; xx < gw; ++xx) {
                    int X = int(x) + x0 + xx, Y = baseline + y0 + yy;
                    // Taking the larger alpha keeps a kerned glyph's empty corner from erasing its
                    // neighbour, and overlapping edges from adding up.
                    if (img.Inside(X, Y)) img.At(X, Y).a = std::max(img.At(X, Y).a, bmp[size_t(yy) * gw + xx] / 255.0f);
                }
        }
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, text[i], &adv, &lsb);
        x += adv * scale;
        if (i + 1 < text.size()) x += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * scale;
    }
    return img;
}

namespace {

// Lettering with a thick outline, a gradient fill, a gloss and a shadow.
Image StyledText(const Image& mask, Col top, Col bottom, Col outline, float outlineR, float y0, float y1) {
    Image out(mask.w(), mask.h(), {1, 1, 1, 0});
    Image grown = mask.Blurred(outlineR);
    Image shape(mask.w(), mask.h(), {1, 1, 1, 0});
    for (int y = 0; y < mask.h(); ++y)
        for (int x = 0; x < mask.w(); ++x) {
            // Blurring spreads the mask past the letters, and these low thresholds turn the faint
            // spread into a nearly solid outline: nothing up to an alpha of 0.03, full from 0.12.
            float o = Smooth(0.03f, 0.12f, grown.At(x, y).a);
            float m = mask.At(x, y).a;
            float t = Clamp01((y - y0) / (y1 - y0));
            Col fill = Mix(top, bottom, Smooth(0.2f, 1.0f, t));
            // Gloss on the upper half of each letter, fading where strokes thin.
            float inner = Smooth(0.85f, 1.0f, m);
            if (t < 0.45f) fill = Mix(fill, Col{1, 1, 1}, 0.35f * inner * (1 - t / 0.45f));
            // Coverage blends from outline colour to fill, so the letters' soft edges run into the
            // outline and not into transparency. The larger alpha keeps the letter solid.
            Col c = Mix(outline, fill, m);
            shape.At(x, y) = {c.r, c.g, c.b, std::max(o, m)};
        }
    out = WithDropShadow(shape, 0, outlineR * 0.9f, outlineR, 0.45f, Hex(0x3a1a08));
    return out;
}

// Returns the first row holding a pixel more than half covered, scanning down when top is true and
// up from the last row when it is false. A mask without ink yields 0 and the full height, which
// still gives StyledText a usable range.
float InkTop(const Image& mask, bool top) {
    for (int i = 0; i < mask.h(); ++i) {
        int y = top ? i : mask.h() - 1 - i;
        for (int x = 0; x < mask.w(); ++x)
            if (mask.At(x, y).a > 0.5f) return float(y);
    }
    return top ? 0.0f : float(mask.h());
}

}  // namespace

Image PaintTitleGraphic(const Lettering& type) {
    Image mask = type.Mask("Ambertiles", 210, 40);
    Image text = StyledText(mask, Hex(0xfff09a), Hex(0xf0801a), Hex(0x5a2a0c), 16, InkTop(mask, true), InkTop(mask, false));
    Image out(1024, 400, {1, 1, 1, 0});
    int ox = (out.w() - text.w()) / 2, oy = (out.h() - text.h()) / 2;
    // Sparkles around the name.
    Rng rng(2024);
    for (int i = 0; i < 7; ++i) {
        // The sparkles keep to bands at the top and bottom of the canvas, centred between y 20 and
        // 90 or 310 and 380.
        float x = rng.Range(40, 984), y = rng.Chance(0.5f) ? rng.Range(20, 90) : rng.Range(310, 380);
        float s = rng.Range(10, 22);
        Dab(out, x, y, s * 1.5f, Hex(0xfff4c0), 0.35f, 1);
        Stroke(out, x, y, s, s * 0.18f, 0, Hex(0xffffff), 1, 0.7f);
        Stroke(out, x, y, s, s * 0.18f, kPi * 0.5f, Hex(0xffffff), 1, 0.7f);
    }
    // The name goes on last, so it covers any sparkle it overlaps.
    Composite(out, text, ox, oy);
    return out;
}

Image PaintWorldTitle(const Lettering& type, int world) {
    const World& w = GetWorld(world);
    Image out(800, 240, {1, 1, 1, 0});
    Col c = w.accent;
    // Ribbon: folded tails behind, then the band.
    for (float side : {-1.0f, 1.0f}) {
        // The tails start at x 100 and 700 and point outward to 10 and 790, with a notch cut 30
        // pixels deep. The band spans x 80 to 720 and is painted later, so it hides their inner
        // ends.
        float x0 = 400 + side * 300;
        std::vector<Pt> tail = {{x0, 90}, {x0 + side * 90, 90}, {x0 + side * 60, 140}, {x0 + side * 90, 190}, {x0, 190}};
        PaintShape(out, 0, 60, 800, 220, [=](float x, float y) { return SdPolygon(x, y, tail) - 3; }, {c * 0.75f, c * 0.6f, c * 0.35f, 4, 0.1f, 5});
        std::vector<Pt> fold = {{x0 - side * 20, 170}, {x0, 190}, {x0, 170}};
        FillSdf(out, 0, 150, 800, 200, [=](float x, float y) { return SdPolygon(x, y, fold); }, [=](float, float, float) { return c * 0.4f; });
    }
    PaintShape(out, 70, 40, 730, 190, [](float x, float y) {
        // Sampling the box at a larger y moves it up on the canvas, so the band curves upward
        // toward its ends: not at all at x 400, and by 14 pixels where bend is 1 or -1.
        float bend = (x - 400) / 330;
        return SdRoundBox(x, y - bend * bend * -14, 400, 108, 320, 62, 20);
    }, {Mix(c, Col{1, 1, 1}, 0.3f), c * 0.85f, c * 0.4f, 5, 0.35f, 10});
    float px = 96;
    Image mask = type.Mask(w.name, px, 24);
    // Shrinks the type in steps of 6 until it fits or the size is 40 or less, so the smallest size
    // tried is 36, and a very long name may still be wider than 600 there. The measured width
    // includes 48 pixels of padding.
    while (mask.w() > 600 && px > 40) { px -= 6; mask = type.Mask(w.name, px, 24); }
    Image text = StyledText(mask, Hex(0xffffff), Hex(0xfff0d8), c * 0.3f, 8, InkTop(mask, true), InkTop(mask, false));
    // The text is centred on y 108, the middle of the band, and not on the canvas.
    Composite(out, text, (out.w() - text.w()) / 2, 108 - text.h() / 2);
    return WithDropShadow(out, 0, 6, 8, 0.3f);
}

}  // namespace art
