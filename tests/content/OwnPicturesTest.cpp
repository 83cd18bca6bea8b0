// The player's own pictures folder: what it lists, what it refuses before
// decoding (size, header dimensions, a cut file, a file that is no picture)
// with the file's name in the message, how a picture is scaled down for
// play and for its thumbnail, and how a dropped file is copied in.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/OwnPictures.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace {

void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h picture, red left and blue right (top row first, as files are).
std::vector<uint8_t> Rgb(int w, int h) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
            const bool left = x < w / 2;
            p[0] = left ? 220 : 20;
            p[1] = 40;
            p[2] = left ? 20 : 220;
        }
    return rgb;
}

std::vector<uint8_t> Png(int w, int h) {
    std::vector<uint8_t> out;
    auto rgb = Rgb(w, h);
    stbi_write_png_to_func(Append, &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

std::vector<uint8_t> Jpeg(int w, int h) {
    std::vector<uint8_t> out;
    auto rgb = Rgb(w, h);
    stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 90);
    return out;
}

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

struct Folder {
    TempDir dir;
    fs::path pictures = dir.path / "pictures";
    OwnPictures own{pictures};
    Folder() { fs::create_directories(pictures); }
    fs::path Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        Write(pictures / name, bytes);
        return pictures / name;
    }
};

TEST(OwnPictures, ListsPngAndJpegFilesDirectlyInsideInAnyCaseButNoLinksFoldersOrOtherFiles) {
    Folder f;
    f.Put("b.png", Png(8, 8));
    f.Put("A.JPG", Jpeg(8, 8));
    f.Put("c.jpeg", Jpeg(8, 8));
    f.Put("notes.txt", {'h', 'i'});
    f.Put(".hidden.png", Png(8, 8));
    fs::create_directories(f.pictures / "sub.png");
    Write(f.dir.path / "outside.png", Png(8, 8));
    fs::create_symlink(f.dir.path / "outside.png", f.pictures / "link.png");
    EXPECT_EQ(f.own.List(), (std::vector<std::string>{"A.JPG", "b.png", "c.jpeg"}));

    // A link is refused when asked for by name, as is any name with a folder in it.
    EXPECT_FALSE(f.own.Load("link.png"));
    EXPECT_FALSE(f.own.Load("../outside.png"));
    EXPECT_TRUE(OwnPictures(f.dir.path / "absent").List().empty());
}

TEST(OwnPictures, RefusesBeforeDecodingWithTheFilesNameAndWhy) {
    Folder f;
    std::vector<uint8_t> huge = Png(16, 16);
    // The header's width and height (IHDR) claim 30000 x 30000.
    for (size_t at : {size_t{16}, size_t{20}}) {
        huge[at] = 0, huge[at + 1] = 0, huge[at + 2] = 30000 >> 8, huge[at + 3] = 30000 & 0xFF;
    }
    std::vector<uint8_t> cutPng = Png(64, 64), cutJpeg = Jpeg(64, 64);
    cutPng.resize(cutPng.size() / 2);
    cutJpeg.resize(cutJpeg.size() / 2);
    const std::string text = "Shopping: apples, pears.\n";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {"huge.png", huge, "it is 30000 x 30000 pixels, and a picture may be at most 8192 pixels a side"},
        {"cut.png", cutPng, "the file ends before its picture does"},
        {"cut.jpg", cutJpeg, "the file ends before its picture does"},
        {"notes.png", {text.begin(), text.end()}, "it is not a PNG or JPEG picture"},
        {"empty.jpg", {}, "it is not a PNG or JPEG picture"},
    };
    for (const Case& c : cases) {
        f.Put(c.name, c.bytes);
        eng::Result<eng::TexturePtr> loaded = f.own.Load(c.name);
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_EQ(loaded.error(), "\"" + std::string(c.name) + "\" cannot be played: " + c.why + ".");
        // A thumbnail is refused the same way.
        EXPECT_EQ(f.own.Thumbnail(c.name, 0.75f).error(), loaded.error());
    }

    // Over 40 MB, refused by its size alone (a sparse file: nothing is read).
    const fs::path big = f.Put("big.png", Png(8, 8));
    fs::resize_file(big, OwnPictures::kMaxBytes + 1);
    EXPECT_EQ(f.own.Load("big.png").error(),
              "\"big.png\" cannot be played: it is 41 MB, and a picture may be at most 40 MB.");
}

TEST(OwnPictures, PlaysAPictureScaledDownToTheBoardsLimitAndCutsItsThumbnailFromTheCentre) {
    Folder f;
    f.Put("wide.png", Png(4096, 1024));
    f.Put("small.jpg", Jpeg(300, 200));
    eng::Result<eng::TexturePtr> wide = f.own.Load("wide.png");
    ASSERT_TRUE(wide) << wide.error();
    EXPECT_EQ((*wide)->width(), OwnPictures::kPlaySide);
    EXPECT_EQ((*wide)->height(), 512) << "scaled, never stretched";
    // Left red, right blue, as painted (the average of each side's pixels).
    EXPECT_GT((*wide)->GetPixel(10, 256).r, 200);
    EXPECT_GT((*wide)->GetPixel(2040, 256).b, 200);

    eng::Result<eng::TexturePtr> small = f.own.Load("small.jpg");
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ((*small)->width(), 300) << "a picture within the limit keeps its size";

    // A 3:4 thumbnail of the 4:1 picture: its middle, where red meets blue.
    eng::Result<eng::TexturePtr> thumb = f.own.Thumbnail("wide.png", 0.75f);
    ASSERT_TRUE(thumb) << thumb.error();
    EXPECT_EQ((*thumb)->height(), OwnPictures::kThumbnailSide);
    EXPECT_EQ((*thumb)->width(), 144);
    EXPECT_GT((*thumb)->GetPixel(5, 90).r, 200);
    EXPECT_GT((*thumb)->GetPixel(138, 90).b, 200);
    // Kept until the file changes.
    EXPECT_EQ(*f.own.Thumbnail("wide.png", 0.75f), *thumb);
    f.Put("wide.png", Png(600, 800));
    EXPECT_NE(*f.own.Thumbnail("wide.png", 0.75f), *thumb);
}

TEST(OwnPictures, ImportsADroppedFileUnderItsNameOrANumberedOneAndRefusesABadOneLeavingTheFolderAsItWas) {
    Folder f;
    const fs::path elsewhere = f.dir.path / "desk";
    fs::create_directories(elsewhere);
    Write(elsewhere / "Lake.JPG", Jpeg(40, 30));
    eng::Result<std::string> first = f.own.Import(elsewhere / "Lake.JPG");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, "Lake.JPG");
    EXPECT_EQ(ReadFileText(f.pictures / "Lake.JPG"), ReadFileText(elsewhere / "Lake.JPG"));
    // The same bytes again: nothing new.
    EXPECT_EQ(*f.own.Import(elsewhere / "Lake.JPG"), "Lake.JPG");
    // Another picture of that name: numbered.
    fs::create_directories(elsewhere / "other");
    Write(elsewhere / "other" / "Lake.JPG", Jpeg(30, 40));
    EXPECT_EQ(*f.own.Import(elsewhere / "other" / "Lake.JPG"), "Lake (2).JPG");

    WriteFileText(elsewhere / "readme.png", "not a picture");
    WriteFileText(elsewhere / "list.txt", "a list");
    EXPECT_EQ(f.own.Import(elsewhere / "readme.png").error(),
              "\"readme.png\" cannot be played: it is not a PNG or JPEG picture.");
    EXPECT_EQ(f.own.Import(elsewhere / "list.txt").error(),
              "\"list.txt\" cannot be played: only PNG and JPEG files (.png, .jpg, .jpeg) can be added.");
    EXPECT_FALSE(f.own.Import(elsewhere / "gone.png"));
    EXPECT_EQ(f.own.List(), (std::vector<std::string>{"Lake (2).JPG", "Lake.JPG"}));
}

}  // namespace
