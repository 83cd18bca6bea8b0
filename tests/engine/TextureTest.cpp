// Pictures decoded once and kept once: a decoded picture lets its pixels go
// after the GPU has them and decodes them again when something reads them;
// one decoded later holds only its bytes until then; written pixels are kept.

#include <gtest/gtest.h>

#include "PackFixtures.h"
#include "engine/Debug.h"
#include "engine/Texture.h"

using namespace eng;

namespace {

// Every pixel of a picture, to compare one decode with another.
std::vector<Pixel> AllPixels(const Texture& t) {
    auto p = t.pixels();
    return {p.begin(), p.end()};
}

struct Picture {
    const char* kind;
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST(Texture, APictureLetGoAfterItsUploadReadsTheSameWhenDecodedAgain) {
    for (const Picture& picture : {Picture{"png", packfix::Png(37, 21)}, Picture{"jpeg", packfix::Jpeg(37, 21)}}) {
        SCOPED_TRACE(picture.kind);
        auto decoded = DecodeImage(picture.bytes);
        ASSERT_TRUE(decoded) << decoded.error();
        const Texture& tex = **decoded;
        const std::vector<Pixel> before = AllPixels(tex);
        // PNG pixels are exact: top row first in the file, row 0 at the bottom here.
        if (picture.kind == std::string("png")) {
            EXPECT_EQ(tex.GetPixel(36, 0), (Pixel{200, 255, 255, 255}));
            EXPECT_EQ(tex.GetPixel(0, 20), (Pixel{200, 0, 0, 255}));
        }
        ASSERT_TRUE(tex.pixelsInMemory());
        ASSERT_TRUE(tex.canLetPixelsGo());

        (*decoded)->LetPixelsGo();
        EXPECT_FALSE(tex.pixelsInMemory());
        EXPECT_EQ(AllPixels(tex), before);
        EXPECT_TRUE(tex.pixelsInMemory());  // read after the upload: kept from now on
        EXPECT_EQ(tex.PixelsForUpload()[0], before[0]);
    }
}

TEST(Texture, WrittenPixelsAreTheOnlyCopyAndStay) {
    auto decoded = DecodeImage(packfix::Png(8, 8));
    ASSERT_TRUE(decoded);
    Texture& tex = **decoded;
    tex.SetPixel(3, 4, Pixel{1, 2, 3, 4});
    tex.Apply();
    EXPECT_FALSE(tex.canLetPixelsGo());
    tex.LetPixelsGo();
    EXPECT_TRUE(tex.pixelsInMemory());
    EXPECT_EQ(tex.GetPixel(3, 4), (Pixel{1, 2, 3, 4}));

    // Pictures made in code, and pixels reached for writing, stay the same way.
    Texture made(4, 4);
    made.Fill({9, 9, 9, 255});
    made.LetPixelsGo();
    EXPECT_EQ(made.GetPixel(2, 2), (Pixel{9, 9, 9, 255}));
    auto other = DecodeImage(packfix::Png(8, 8));
    ASSERT_TRUE(other);
    (*other)->pixels()[0] = Pixel{7, 7, 7, 7};
    (*other)->LetPixelsGo();
    EXPECT_EQ((*other)->GetPixel(0, 0), (Pixel{7, 7, 7, 7}));
}

TEST(Texture, APictureDecodedLaterKnowsItsSizeAndDecodesOnFirstRead) {
    const std::vector<uint8_t> bytes = packfix::Jpeg(64, 40);
    auto now = DecodeImage(bytes);
    auto later = DecodeImageLater(bytes);
    ASSERT_TRUE(now && later);
    EXPECT_EQ((*later)->width(), 64);
    EXPECT_EQ((*later)->height(), 40);
    EXPECT_FALSE((*later)->pixelsInMemory());
    EXPECT_EQ(AllPixels(**later), AllPixels(**now));
}

TEST(Texture, BadPicturesAreRefusedAtOnceOrShowGreyWithAReason) {
    // What the header alone tells is refused before anything is kept.
    EXPECT_FALSE(DecodeImageLater({}));
    EXPECT_FALSE(DecodeImageLater({'n', 'o', 'p', 'e'}));
    auto tooLarge = DecodeImageLater(packfix::PngHeaderOnly(5000, 10));
    ASSERT_FALSE(tooLarge);
    EXPECT_NE(tooLarge.error().find("exceeds the limit"), std::string::npos);

    // A header that reads with a body that does not: grey, and the log says which picture.
    LogCapture log;
    auto broken = DecodeImageLater(packfix::PngHeaderOnly(6, 5));
    ASSERT_TRUE(broken) << broken.error();
    (*broken)->name = "maps/map9";
    EXPECT_EQ((*broken)->GetPixel(2, 2), (Pixel{128, 128, 128, 255}));
    EXPECT_TRUE(log.Contains("Picture 'maps/map9' does not decode"));
    (*broken)->LetPixelsGo();  // the grey is all there is: it stays, and nothing is logged again
    EXPECT_TRUE((*broken)->pixelsInMemory());
    EXPECT_EQ(log.Count("does not decode"), 1);
}
