// The turned pictures of the wheel and the rays: a quarter turn carries a
// mark counter-clockwise as the player sees it, no turn and a whole turn
// give the picture back, and the edges of a shape on clear pixels keep the
// shape's colour (no dark fringe from the clear pixels' colour).

#include <gtest/gtest.h>

#include "daily/TurningPicture.h"
#include "engine/Texture.h"

namespace {

// A 64 x 64 picture, clear black, with a white disc in the middle and a red
// square mark to the right of it (rows count upwards).
eng::Texture Marked() {
    eng::Texture t(64, 64);
    t.Fill({0, 0, 0, 0});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            if (dx * dx + dy * dy < 12 * 12) t.SetPixel(x, y, eng::Pixel{255, 255, 255, 255});
            if (x >= 52 && x < 60 && y >= 28 && y < 36) t.SetPixel(x, y, eng::Pixel{255, 0, 0, 255});
        }
    return t;
}

TEST(TurningPicture, AQuarterTurnCarriesTheRightOfThePictureToItsTop) {
    const eng::Texture picture = Marked();
    const TurnSource source(picture);
    eng::Texture turned(64, 64);
    struct Case {
        double degrees;
        int x, y;  // where the mark's middle lands
    };
    for (const Case& c : {Case{0, 56, 32}, Case{90, 32, 56}, Case{180, 8, 32}, Case{270, 32, 8}, Case{360, 56, 32},
                          Case{-90, 32, 8}}) {
        source.TurnInto(turned, c.degrees);
        const eng::Pixel p = turned.GetPixel(c.x, c.y);
        EXPECT_EQ(p, (eng::Pixel{255, 0, 0, 255})) << c.degrees;
        EXPECT_EQ(turned.GetPixel(32, 32), (eng::Pixel{255, 255, 255, 255})) << c.degrees;
        EXPECT_EQ(turned.GetPixel(1, 62).a, 0) << c.degrees << ": the corners stay clear";
    }
    source.TurnInto(turned, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(turned.GetPixel(x, y), picture.GetPixel(x, y)) << x << ", " << y;
}

TEST(TurningPicture, EdgesKeepTheirColourOverClearPixels) {
    const TurnSource source(Marked());
    eng::Texture turned(64, 64);
    source.TurnInto(turned, 33);
    int edges = 0;
    for (const eng::Pixel& p : turned.pixels()) {
        if (p.a == 0 || p.a == 255) continue;
        ++edges;
        // Partly covered: white of the disc or red of the mark, never darkened by the clear black around.
        EXPECT_EQ(p.r, 255);
        EXPECT_TRUE(p.g >= 250 || p.g <= 5) << int(p.g);
    }
    EXPECT_GT(edges, 20) << "a turned disc and square have soft edges";
}

}  // namespace
