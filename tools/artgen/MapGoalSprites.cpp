// The two star goals on every map: the gate to the next world, closed with a
// padlock or thrown open onto a glowing way through, the progress bar under
// the gate and the chest (a frame with a dark trough and the fill that grows
// in it), the signpost an open gate puts up, and the wooden header and
// footer the map scrolls under, behind the counters and the bottom buttons. The chest's own pictures are the
// reward chests' ("chest_closed", "chest_open").

#include "tools/artgen/SpriteKit.h"

namespace art {
namespace {

// The gate's arch: a round-topped opening in a stone wall, its centre x and
// the top of the opening's curve fixed so both looks line up exactly.
constexpr float kGateCx = 128, kArchCy = 110, kArchR = 74, kOpeningBottom = 246;

float SdOpening(float x, float y) {
    return std::min(SdRoundBox(x, y, kGateCx, (kArchCy + kOpeningBottom) / 2, kArchR, (kOpeningBottom - kArchCy) / 2, 2),
                    SdCircle(x, y, kGateCx, kArchCy, kArchR));
}

void PaintArch(Image& img) {
    const Style stone{Hex(0xe2dacb), Hex(0x9c9386), Hex(0x4a4640), 5, 0.2f, 9};
    auto arch = [](float x, float y) {
        float outer = std::min(SdRoundBox(x, y, kGateCx, 168, 116, 82, 10), SdCircle(x, y, kGateCx, kArchCy, 114));
        return std::max({outer, -(SdOpening(x, y) + 4), y - kOpeningBottom - 2});
    };
    PaintShape(img, 8, 0, 248, 250, arch, stone);
    // The voussoirs: joints between the arch's stones, and a gold keystone.
    for (int i = 1; i < 8; ++i) {
        float a = kPi + i * kPi / 8;
        float c = std::cos(a), s = std::sin(a);
        FillSdf(img, 0, 0, 255, 140, [=](float px, float py) {
            return SdSegment(px, py, kGateCx + c * 82, kArchCy + s * 82, kGateCx + c * 110, kArchCy + s * 110) - 1.4f;
        }, [](float, float, float) { return Hex(0x6a645c); }, 0.7f);
    }
    PaintShape(img, kGateCx - 20, 0, kGateCx + 20, 44, [](float x, float y) {
        return SdPolygon(x, y, {{kGateCx - 16, 4}, {kGateCx + 16, 4}, {kGateCx + 10, 40}, {kGateCx - 10, 40}}) - 2;
    }, {Hex(0xffe070), Hex(0xe0900e), Hex(0x8a5208), 3, 0.4f, 5});
    // Courses of the side walls.
    for (float y : {150.0f, 184.0f, 218.0f})
        for (float side : {-1.0f, 1.0f}) {
            float x0 = kGateCx + side * (kArchR + 10), x1 = kGateCx + side * 110;
            FillSdf(img, 0, int(y) - 3, 255, int(y) + 3, [=](float px, float py) {
                return SdSegment(px, py, std::min(x0, x1), y, std::max(x0, x1), y) - 1.2f;
            }, [](float, float, float) { return Hex(0x6a645c); }, 0.6f);
        }
}

Image GateClosed() {
    Image img(256, 256);
    PaintArch(img);
    // Two plank doors meeting in the middle, banded with iron.
    const Style wood{Hex(0xbc7a40), Hex(0x7a4420), Hex(0x3a1c0c), 4, 0.15f, 6};
    PaintShape(img, 50, 32, 206, 250, [](float x, float y) { return SdOpening(x, y) + 1; }, wood);
    for (float x : {84.0f, 108.0f, 148.0f, 172.0f})
        FillSdf(img, int(x) - 2, 36, int(x) + 2, 246, [=](float px, float py) {
            return std::max(std::fabs(px - x) - 1.2f, SdOpening(px, py) + 6);
        }, [](float, float, float) { return Hex(0x5a3014); }, 0.7f);
    FillSdf(img, kGateCx - 2, 36, kGateCx + 2, 246, [](float px, float py) {
        return std::max(std::fabs(px - kGateCx) - 1.8f, SdOpening(px, py) + 4);
    }, [](float, float, float) { return Hex(0x2a140a); });
    for (float y : {104.0f, 206.0f})
        PaintShape(img, 54, y - 10, 202, y + 10, [=](float px, float py) {
            return std::max(SdRoundBox(px, py, kGateCx, y, 74, 6, 2), SdOpening(px, py) + 4);
        }, {Hex(0x8a929e), Hex(0x4a505a), Hex(0x22262c), 2.5f, 0.3f, 3});
    // The padlock that keeps the way shut: a steel shackle and a gold body.
    PaintShape(img, 100, 106, 156, 160, [](float x, float y) {
        float ring = std::fabs(SdCircle(x, y, kGateCx, 140, 18)) - 6;
        return y > 140 ? std::max(ring, std::fabs(x - kGateCx) - 24) : ring;
    }, {Hex(0xeef0f6), Hex(0x9aa0b0), Hex(0x3a4050), 3, 0.45f, 4});
    PaintShape(img, 90, 134, 166, 196, [](float x, float y) { return SdRoundBox(x, y, kGateCx, 165, 34, 27, 10); },
               {Hex(0xffe070), Hex(0xe0900e), Hex(0x8a5208), 4, 0.45f, 7});
    FillSdf(img, 116, 150, 140, 186, [](float x, float y) {
        return std::min(SdCircle(x, y, kGateCx, 160, 7), SdRoundBox(x, y, kGateCx, 172, 3.5f, 10, 2));
    }, [](float, float, float) { return Hex(0x4a2a08); });
    return Finish(img, 0.3f, 6, 8);
}

Image GateOpen() {
    Image img(256, 256);
    // The way through first: a warm glow of the next world, brightest at its heart.
    FillSdf(img, 50, 32, 206, 250, [](float x, float y) { return SdOpening(x, y) + 1; }, [](float x, float y, float) {
        float r = std::hypot((x - kGateCx) / 74, (y - 150) / 100);
        Col c = Mix(Hex(0xfffbe6), Hex(0xffc85a), Smooth(0.0f, 0.8f, r));
        return Mix(c, Hex(0xf0902a), Smooth(0.7f, 1.3f, r));
    });
    // A path running into the light, and sparkles hanging in it.
    FillPolygon(img, {{104, 246}, {152, 246}, {134, 176}, {122, 176}}, [](float, float y) {
        return Mix(Hex(0xfff2c8), Hex(0xe8c890), Clamp01((y - 176) / 70));
    }, 0.9f, 2);
    Rng rng(404);
    for (int i = 0; i < 14; ++i) {
        float x = rng.Range(70, 186), y = rng.Range(60, 200);
        if (SdOpening(x, y) > -8) continue;
        Dab(img, x, y, rng.Range(2, 4.5f), Hex(0xffffff), 0.9f, 0.3f);
    }
    PaintArch(img);
    // The two doors swung wide against the wall, seen edge-on.
    const Style wood{Hex(0xbc7a40), Hex(0x7a4420), Hex(0x3a1c0c), 3.5f, 0.15f, 4};
    for (float side : {-1.0f, 1.0f}) {
        float inner = kGateCx + side * 66, outer = kGateCx + side * 92;
        std::vector<Pt> leaf = {{inner, 70}, {outer, 52}, {outer, 244}, {inner, 236}};
        PaintShape(img, std::min(inner, outer) - 4, 48, std::max(inner, outer) + 4, 248,
                   [leaf](float x, float y) { return SdPolygon(x, y, leaf) - 1; }, wood);
        for (float t : {0.3f, 0.75f}) {
            float y = Lerp(70, 236, t);
            FillSdf(img, int(std::min(inner, outer)) - 2, int(y) - 8, int(std::max(inner, outer)) + 2, int(y) + 8,
                    [=](float px, float py) { return std::max(SdSegment(px, py, inner, y, outer, y - 14 * (1 - t)) - 3, SdPolygon(px, py, leaf)); },
                    [](float, float, float) { return Hex(0x3a3e46); }, 0.9f);
        }
    }
    return Finish(img, 0.3f, 6, 8);
}

// The bar's frame: a gold rim around a dark trough, both centred in the
// picture. The trough's window is kWindowW x kWindowH; the fill is painted at
// exactly that size, so the map can scale it from its left end.
constexpr float kBarW = 320, kBarH = 80, kRimHalfH = 30;
constexpr float kWindowW = 284, kWindowH = 36;

Image ProgressFrame() {
    Image img(static_cast<int>(kBarW), static_cast<int>(kBarH));
    const float cx = kBarW / 2, cy = kBarH / 2;
    PaintShape(img, 4, cy - kRimHalfH - 2, kBarW - 4, cy + kRimHalfH + 2,
               [=](float x, float y) { return SdRoundBox(x, y, cx, cy, kBarW / 2 - 6, kRimHalfH, kRimHalfH); },
               {Hex(0xffe070), Hex(0xd08a14), Hex(0x6a3a08), 4, 0.4f, 6});
    FillSdf(img, 0, 0, int(kBarW) - 1, int(kBarH) - 1, [=](float x, float y) {
        return SdRoundBox(x, y, cx, cy, kWindowW / 2, kWindowH / 2, kWindowH / 2);
    }, [=](float, float y, float) { return Mix(Hex(0x1e140c), Hex(0x4a3420), Clamp01((y - cy + kWindowH / 2) / kWindowH)); });
    return Finish(img, 0.3f, 3, 4);
}

Image ProgressFill() {
    const int w = int(kWindowW), h = int(kWindowH);
    Image img(w, h);
    const float r = h / 2.0f;
    FillSdf(img, 0, 0, w - 1, h - 1, [=](float x, float y) { return SdRoundBox(x, y, w / 2.0f, r, w / 2.0f - 1, r - 1, r - 1); },
            [=](float, float y, float) {
                Col c = Mix(Hex(0xa8f06a), Hex(0x3a9a2a), Clamp01(y / h));
                return Mix(c, Hex(0xffffff), 0.45f * (1 - Smooth(0.1f, 0.5f, y / h)));
            });
    return img;
}

// A wooden signpost with an arrow-shaped board; the map writes on the board.
Image NextWorldSign() {
    Image img(320, 220);
    const Style wood{Hex(0xd8a060), Hex(0x9a5e2a), Hex(0x4a2410), 5, 0.3f, 8};
    PaintShape(img, 146, 120, 178, 216, [](float x, float y) { return SdRoundBox(x, y, 162, 170, 11, 46, 4); },
               {Hex(0xa86a34), Hex(0x6a3a18), Hex(0x3a1c0c), 4, 0.1f, 4});
    const std::vector<Pt> board = {{22, 26}, {252, 26}, {300, 82}, {252, 138}, {22, 138}};
    PaintShape(img, 10, 14, 312, 150, [&](float x, float y) { return SdPolygon(x, y, board) - 8; }, wood);
    for (float y : {60.0f, 104.0f})
        FillSdf(img, 20, int(y) - 3, 290, int(y) + 3, [=](float px, float py) {
            return std::max(std::fabs(py - y) - 1, SdPolygon(px, py, board) + 4);
        }, [](float, float, float) { return Hex(0x7a4420); }, 0.45f);
    for (float x : {40.0f, 236.0f})
        FillSdf(img, int(x) - 7, 75, int(x) + 7, 89, [=](float px, float py) { return SdCircle(px, py, x, 82, 4.5f); },
                [](float, float, float) { return Hex(0x4a4a52); });
    return Finish(img, 0.3f, 5, 6);
}

// The map's header and footer: a band of warm wooden planks as wide as the
// screen, lit from above, with a gold trim and a dark rim along the edge
// that faces the map (the header's lower edge, the footer's upper one). It
// is opaque to its last row, so nothing of the map shows through it.
Image MapBand(bool trimAtTop) {
    constexpr int kW = 1080, kH = 200;
    constexpr float kRim = 12, kTrim = 12;  // rows from the edge that faces the map
    Image img(kW, kH);
    const Noise grain(trimAtTop ? 5309 : 4217);
    const float planks = kH - kRim - kTrim, plank = planks / 3;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Rows counted from the edge that faces the map.
            const float e = trimAtTop ? float(y) : float(kH - 1 - y);
            Col c;
            if (e < kRim) {
                c = Mix(Hex(0x2b1b10), Hex(0x5a3014), e / kRim);
            } else if (e < kRim + kTrim) {
                // The trim: a rounded gold moulding, bright on its upper half.
                float t = (e - kRim) / kTrim;
                if (!trimAtTop) t = 1 - t;
                c = Mix(Hex(0xffe070), Hex(0xb8760e), Smooth(0.2f, 0.9f, t));
            } else {
                // Three planks, each shaded from its top, with long grain and a
                // dark seam between them.
                const float py = trimAtTop ? y - kRim - kTrim : float(y);
                const int row = std::min(2, int(py / plank));
                const float v = (py - row * plank) / plank;
                float g = grain.Fbm(x * 0.004f + row * 13.0f, py * 0.09f, 4);
                c = Mix(Hex(0xa8693a), Hex(0x74401e), 0.35f + 0.45f * v) * (0.86f + g * 0.26f);
                if (v < 0.08f) c = Mix(c, Hex(0xd89a60), 0.5f * (1 - v / 0.08f));
                if (v > 0.94f) c = Mix(c, Hex(0x3a1c0c), Smooth(0.94f, 1.0f, v));
            }
            img.At(x, y) = {c.r, c.g, c.b, 1};
        }
    return img;
}

}  // namespace

void AppendMapGoalSprites(SpriteList& out) {
    out.emplace_back("gate_closed", GateClosed());
    out.emplace_back("gate_open", GateOpen());
    out.emplace_back("progress_frame", ProgressFrame());
    out.emplace_back("progress_fill", ProgressFill());
    out.emplace_back("next_world_sign", NextWorldSign());
    out.emplace_back("map_header", MapBand(false));
    out.emplace_back("map_footer", MapBand(true));
}

}  // namespace art
