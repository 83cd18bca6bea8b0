// The daily features' pictures: the warm light rays that turn behind the
// daily chests (one picture per step of their turn), the round badge the
// map's feature buttons wear, the quest's scroll, the play meter's large key
// in gold and in grey (the gold one fills over the grey one), and the small
// video sign on the buttons that double a reward for a rewarded video.

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

constexpr int kRays = 12;  // the rays repeat every 360 / 12 = 30 degrees

// Light rays from the centre, turned by `turnDegrees`: soft wedges of warm
// gold over a glow, fading out towards the edge.
Image Rays(float turnDegrees) {
    constexpr int kSize = 512;
    Image img(kSize, kSize, {1, 1, 1, 0});
    const float c = kSize / 2.0f, reach = kSize / 2.0f - 4;
    const float period = 360.0f / kRays;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy) / reach;
            if (r >= 1) continue;
            float a = std::atan2(dy, dx) * 180 / kPi - turnDegrees;
            a = std::fmod(std::fmod(a, period) + period, period);
            const float off = std::fabs(a - period / 2);  // 0 on a ray's middle line
            // Each ray widens outwards; its edges are soft.
            const float halfWidth = 3.0f + 4.0f * r;
            const float ray = 1 - Smooth(halfWidth - 2.0f, halfWidth + 2.0f, off);
            const float fade = 1 - Smooth(0.15f, 1.0f, r);
            const float glow = 1 - Smooth(0.0f, 0.45f, r);
            const float alpha = fade * (0.72f * ray + 0.35f * glow);
            if (alpha <= 0) continue;
            const Col col = Mix(Hex(0xfff4c0), Hex(0xf5a020), Smooth(0.05f, 0.8f, r));
            img.Blend(x, y, col, alpha);
        }
    return img;
}

// A round badge: a dark warm face inside a gold rim.
Image Badge() {
    Image img(256, 256);
    PaintShape(img, 8, 8, 248, 248, [](float x, float y) { return SdCircle(x, y, 128, 124, 116); },
               {Hex(0xffe070), Hex(0xd08a14), Hex(0x6a3a08), 5, 0.4f, 10});
    FillSdf(img, 20, 20, 236, 236, [](float x, float y) { return SdCircle(x, y, 128, 124, 96); },
            [](float, float y, float) { return Mix(Hex(0x6a4428), Hex(0x2e1c10), Clamp01((y - 28) / 192)); });
    // A soft light along the top of the face.
    Stroke(img, 128, 66, 62, 22, 0, Hex(0xffffff), 0.18f, 1);
    return Finish(img, 0.3f, 5, 6);
}

// A rolled parchment with lines of writing and a red wax seal.
Image QuestScroll() {
    Image img(256, 256);
    const Style paper{Hex(0xfff2d0), Hex(0xe8c890), Hex(0x8a5a28), 4, 0.25f, 8};
    const Style roll{Hex(0xf0d8a8), Hex(0xc8985a), Hex(0x7a4a1a), 4, 0.3f, 6};
    PaintShape(img, 48, 40, 208, 216, [](float x, float y) { return SdRoundBox(x, y, 128, 128, 72, 82, 10); }, paper);
    for (float y : {36.0f, 220.0f})
        PaintShape(img, 30, y - 22, 226, y + 22, [=](float px, float py) { return SdRoundBox(px, py, 128, y, 92, 16, 16); }, roll);
    for (int i = 0; i < 5; ++i) {
        const float y = 78 + i * 24.0f, w = i == 4 ? 34.0f : 52.0f;
        FillSdf(img, 60, int(y) - 4, 196, int(y) + 4, [=](float px, float py) { return SdRoundBox(px, py, 76 + w, y, w, 2.5f, 2); },
                [](float, float, float) { return Hex(0x9a6a3a); }, 0.75f);
    }
    PaintShape(img, 138, 150, 202, 214, [](float x, float y) { return SdCircle(x, y, 170, 182, 26); },
               {Hex(0xf06050), Hex(0xb02a20), Hex(0x6a1410), 3, 0.35f, 6});
    const std::vector<Pt> check = {{156, 182}, {166, 194}, {186, 170}};
    for (size_t k = 0; k + 1 < check.size(); ++k)
        FillSdf(img, 146, 160, 196, 204,
                [&, k](float x, float y) { return SdSegment(x, y, check[k].x, check[k].y, check[k + 1].x, check[k + 1].y) - 4; },
                [](float, float, float) { return Hex(0xffe0c0); });
    return Finish(img, 0.3f, 6, 8);
}

// The key of the map's play meter at four times its size, for the meter's panel.
Image BigKey(bool gold) {
    Image img(512, 512);
    const Style st = gold ? Style{Hex(0xffe070), Hex(0xe8981a), Hex(0x8a5208), 10, 0.4f, 18}
                          : Style{Hex(0xc8c4bc), Hex(0x8a867e), Hex(0x4a4640), 10, 0.2f, 16};
    PaintShape(img, 16, 16, 496, 496, [](float x, float y) {
        float ring = std::fabs(SdCircle(x, y, 144, 160, 80)) - 32;
        float shaft = SdSegment(x, y, 200, 216, 424, 440) - 32;
        float t1 = SdSegment(x, y, 344, 360, 400, 304) - 24;
        float t2 = SdSegment(x, y, 392, 408, 448, 352) - 24;
        return std::min({ring, shaft, t1, t2});
    }, st);
    return Finish(img, gold ? 0.3f : 0.15f, 8, 10);
}

// A small screen with a play sign: "watch a video".
Image VideoSign() {
    Image img(128, 128);
    PaintShape(img, 8, 20, 120, 108, [](float x, float y) { return SdRoundBox(x, y, 64, 64, 54, 40, 14); },
               {Hex(0xffffff), Hex(0xe0e4f0), Hex(0x3a3e58), 4, 0.3f, 6});
    const std::vector<Pt> play = {{52, 44}, {52, 84}, {86, 64}};
    PaintShape(img, 40, 36, 96, 92, [&](float x, float y) { return SdPolygon(x, y, play) - 3; },
               {Hex(0xf25a5a), Hex(0xc83a3a), Hex(0x6a1414), 2, 0.3f, 3});
    return Finish(img, 0.3f, 3, 4);
}

}  // namespace

void AppendDailySprites(SpriteList& out) {
    for (int k = 0; k < kDailyRayFrames; ++k)
        out.emplace_back("rays_" + std::to_string(k), Rays(360.0f / kRays * static_cast<float>(k) / kDailyRayFrames));
    out.emplace_back("badge_round", Badge());
    out.emplace_back("quest_scroll", QuestScroll());
    out.emplace_back("key_big", BigKey(true));
    out.emplace_back("key_big_empty", BigKey(false));
    out.emplace_back("video_sign", VideoSign());
}

}  // namespace art
