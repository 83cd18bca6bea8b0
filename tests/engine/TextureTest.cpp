// Pictures decoded once and kept once: a decoded picture lets its pixels go
// after the GPU has them and decodes them again when something reads them;
// one decoded later holds only its bytes until then; written pixels are kept.
// A JPEG not in memory is handed to the GPU in bands, at a smaller scale
// when asked, with no whole copy made.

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

// What StreamPixels hands over, put together: the size begun at, the
// pixels (row 0 at the bottom) and how often each row came.
struct Streamed {
    int w = 0, h = 0, begun = 0;
    std::vector<Pixel> pixels;
    std::vector<int> rowsSeen;
};

Streamed Stream(const Texture& tex, int shrink) {
    Streamed out;
    tex.StreamPixels(
        shrink,
        [&](int w, int h) {
            out.w = w;
            out.h = h;
            ++out.begun;
            out.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Pixel{});
            out.rowsSeen.assign(static_cast<size_t>(h), 0);
        },
        [&](int y, int rows, const Pixel* band) {
            ASSERT_GE(y, 0);
            ASSERT_LE(y + rows, out.h);
            std::copy_n(band, static_cast<size_t>(rows) * static_cast<size_t>(out.w),
                        out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(out.w)));
            for (int r = y; r < y + rows; ++r) ++out.rowsSeen[static_cast<size_t>(r)];
        });
    return out;
}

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

TEST(Texture, AJpegHandedOverInBandsIsTheWholePictureAtEachScale) {
    // Sides that are no multiple of a band or of the scale.
    const std::vector<uint8_t> bytes = packfix::Jpeg(75, 70);
    auto now = DecodeImage(bytes);
    ASSERT_TRUE(now) << now.error();
    const Texture& full = **now;
    for (int shrink : {1, 2, 4, 8}) {
        SCOPED_TRACE("shrink " + std::to_string(shrink));
        auto later = DecodeImageLater(bytes);
        ASSERT_TRUE(later);
        ASSERT_TRUE((*later)->streamsScaled());
        const Streamed s = Stream(**later, shrink);
        EXPECT_EQ(s.begun, 1);
        EXPECT_EQ(s.w, (75 + shrink - 1) / shrink);
        EXPECT_EQ(s.h, (70 + shrink - 1) / shrink);
        EXPECT_EQ(std::count(s.rowsSeen.begin(), s.rowsSeen.end(), 1), s.h) << "every row once";
        EXPECT_FALSE((*later)->pixelsInMemory()) << "no whole copy kept";
        if (shrink == 1) {
            EXPECT_EQ(s.pixels, AllPixels(full));
            continue;
        }
        // Each pixel is near the mean of the block of the full picture it
        // stands for: the right way up, and nothing shifted.
        int worst = 0;
        for (int y = 0; y + 1 < s.h; ++y)
            for (int x = 0; x + 1 < s.w; ++x) {
                int sum[3] = {0, 0, 0};
                // Blocks are counted from the top, as the file stores them.
                const int top = 69 - y * shrink;
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        Pixel p = full.GetPixel(x * shrink + dx, top - dy);
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                    }
                const Pixel got = s.pixels[static_cast<size_t>(s.h - 1 - y) * static_cast<size_t>(s.w) + static_cast<size_t>(x)];
                const int n = shrink * shrink;
                worst = std::max({worst, std::abs(got.r - sum[0] / n), std::abs(got.g - sum[1] / n),
                                  std::abs(got.b - sum[2] / n)});
                EXPECT_EQ(got.a, 255);
            }
        EXPECT_LE(worst, 12);
    }
}

TEST(Texture, PicturesThatCannotBeDecodedSmallerAreHandedOverWholeAtFullSize) {
    auto png = DecodeImageLater(packfix::Png(20, 9));
    auto jpegInMemory = DecodeImage(packfix::Jpeg(20, 9));
    auto jpegWritten = DecodeImageLater(packfix::Jpeg(20, 9));
    ASSERT_TRUE(png && jpegInMemory && jpegWritten);
    (*jpegWritten)->SetPixel(1, 1, Pixel{1, 2, 3, 4});
    for (const TexturePtr& tex : {*png, *jpegInMemory, *jpegWritten}) {
        EXPECT_FALSE(tex->streamsScaled());
        const Streamed s = Stream(*tex, 4);
        EXPECT_EQ(s.w, 20);
        EXPECT_EQ(s.h, 9);
        EXPECT_EQ(s.pixels, AllPixels(*tex));
    }
    EXPECT_EQ((*jpegWritten)->GetPixel(1, 1), (Pixel{1, 2, 3, 4}));
}

TEST(Texture, AJpegThatDoesNotDecodeShowsGreyOnceAndSaysWhy) {
    LogCapture log;
    // Only a header, and a picture whose stream ends half way.
    std::vector<uint8_t> cut = packfix::Jpeg(64, 64);
    cut.resize(cut.size() / 2);
    for (auto bytes : {packfix::JpegHeaderOnly(40, 30), cut}) {
        auto broken = DecodeImageLater(bytes);
        ASSERT_TRUE(broken) << broken.error();
        (*broken)->name = "maps/map9";
        const Streamed s = Stream(**broken, 2);
        ASSERT_GT(s.w, 0);
        EXPECT_EQ(s.pixels[static_cast<size_t>(s.w) * static_cast<size_t>(s.h) / 2], (Pixel{128, 128, 128, 255}));
        EXPECT_FALSE((*broken)->streamsScaled()) << "the grey stays";
        EXPECT_EQ(AllPixels(**broken).back(), (Pixel{128, 128, 128, 255}));
    }
    EXPECT_EQ(log.Count("Picture 'maps/map9' does not decode"), 2);
    EXPECT_FALSE(DecodeImage(cut)) << "decoded now, a cut picture is refused";
}
