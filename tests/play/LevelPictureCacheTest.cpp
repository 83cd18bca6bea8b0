// The level's scene picture is decoded once for the same scene of the same
// pack, and again for another scene, another pack or a pack opened anew.

#include <gtest/gtest.h>

#include "engine/Pack.h"
#include "play/LevelPictureCache.h"

namespace {

struct NoPack : eng::ContentPack {
    const std::string& name() const override { return name_; }
    std::vector<std::string> AssetNames() const override { return {}; }
    std::vector<std::string> EntryNames() const override { return {}; }
    bool Contains(const std::string&) const override { return false; }
    std::optional<std::pair<int, int>> ImageSize(const std::string&) const override { return std::nullopt; }
    eng::Result<eng::TexturePtr> LoadTexture(const std::string&) override { return eng::Error("no pictures"); }
    eng::Result<void> ReadThrough() const override { return {}; }
    void Close() override {}
    std::string name_ = "test";
};

}  // namespace

TEST(LevelPictureCache, DecodesOncePerSceneAndPack) {
    LevelPictureCache cache;
    int loads = 0;
    auto load = [&] {
        ++loads;
        return std::make_shared<eng::Texture>(2, 2);
    };
    eng::ContentPackPtr world1 = std::make_shared<NoPack>(), world2 = std::make_shared<NoPack>();

    eng::TexturePtr first = cache.Get(world1, 5, load);
    EXPECT_EQ(cache.Get(world1, 5, load), first);  // the same scene again: kept
    EXPECT_EQ(loads, 1);
    EXPECT_NE(cache.Get(world1, 6, load), first);  // another scene
    EXPECT_NE(cache.Get(world2, 6, load), nullptr);  // another world's pack
    EXPECT_EQ(loads, 3);

    // The same world's pack opened again is another pack, even at the old one's address.
    eng::TexturePtr kept = cache.Get(world2, 6, load);
    world2.reset();
    world2 = std::make_shared<NoPack>();
    EXPECT_NE(cache.Get(world2, 6, load), kept);
    EXPECT_EQ(loads, 4);
}

TEST(LevelPictureCache, AMissingPictureIsAskedForAgain) {
    LevelPictureCache cache;
    eng::ContentPackPtr pack = std::make_shared<NoPack>();
    int loads = 0;
    EXPECT_EQ(cache.Get(pack, 3, [&] { return ++loads, eng::TexturePtr(); }), nullptr);
    EXPECT_NE(cache.Get(pack, 3, [&] { return ++loads, std::make_shared<eng::Texture>(1, 1); }), nullptr);
    EXPECT_EQ(loads, 2);
}
