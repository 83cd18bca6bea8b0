/*
 * Checks the edition tables against expected values and against what the build produced. An
 * edition is made by name and filled by InitConfig; its arrays are then compared with expected
 * sizes, the painted worlds known to built_content, and the pack files on disk. A set holds 20
 * scenes, so a global scene number is set * 20 plus the scene within the set. Live effects are
 * followed from their names in the tables, through parsing, to moving particles in a rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "content/ArtWorlds.h"
#include "content/BaseGameConfig.h"
#include "content/BuiltContent.h"
#include "content/LiveEffects.h"
#include "content/ArtManager.h"
#include "headless/Headless.h"
#include "engine/Engine.h"
#include "engine/Pack.h"

namespace fs = std::filesystem;
using eng::Vec3;

namespace {

// Passes on a null config when MakeEditionConfig finds no such edition, so a caller that
// dereferences the result at once must give a known name. InitConfig has to run before the tables
// are read, since it fills them.
std::unique_ptr<BaseGameConfig> Init(const std::string& edition) {
    auto c = MakeEditionConfig(edition);
    if (c) c->InitConfig();
    return c;
}

// The origin stands for an entry that was not set, so a real position of (0, 0, 0) would not be
// counted.
int NonZero(const std::vector<Vec3>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](Vec3 p) { return p != Vec3{}; }));
}
int NonEmpty(const std::vector<std::string>& v) {
    return static_cast<int>(std::count_if(v.begin(), v.end(), [](auto& s) { return !s.empty(); }));
}

TEST(Editions, SizesAndFlags) {
    // The arrays are sized by the number of sets, yet the counts of filled entries can be lower.
    // Thornwick has 7 sets and so 140 live effect slots but fills 100 of them, and its 80 holders
    // are enough for four sets of 20.
    struct Case {
        const char* edition;
        int sets;
        bool hasTitleArt;
        float titleTweenY;
        const char* titleLiveEffect;
        float frameSpeed;
        int holders, gates, chests, characters;  // entries set (not at the origin)
        int liveEffects;
        size_t words;
    } cases[] = {
        {"Glimmerdell", 5, true, -200, "LiveFallingLeavesLight", 0.01f, 100, 4, 5, 5, 100, 36},
        {"Thornwick", 7, true, -200, "LiveFallingLeavesLight", 0.01f, 80, 4, 4, 5, 100, 36},
        {"Halvane", 7, true, -300, "LiveSkyRays", 0.1f, 58, 6, 6, 7, 140, 36},
        {"Corrowen", 5, true, -300, "LiveFallingLeavesLight", 0.1f, 70, 4, 3, 5, 100, 36},
        {"Zindlebury", 5, false, -300, "LiveSoapBubbles", 0.1f, 0, 0, 0, 5, 100, 36},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.edition);
        auto cfg = Init(c.edition);
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->EditionName(), c.edition);
        auto n = static_cast<size_t>(c.sets);
        EXPECT_EQ(cfg->TOTAL_ART_SETS, c.sets);
        EXPECT_EQ(cfg->SETS_INCLUDED_IN_GAME, 1);
        EXPECT_FALSE(cfg->GAME_IS_AMAZON);
        EXPECT_EQ(cfg->hasTitleArt, c.hasTitleArt);
        EXPECT_EQ(cfg->titleTweenY, c.titleTweenY);
        EXPECT_EQ(cfg->titleLiveEffect, c.titleLiveEffect);
        EXPECT_EQ(cfg->animationFrameSpeed, c.frameSpeed);
        EXPECT_EQ(cfg->animationDelay, 2);
        EXPECT_EQ(cfg->levelHolderPositionOverrides.size(), n * 20);
        EXPECT_EQ(cfg->mapLockPositionOverrides.size(), n - 1);
        EXPECT_EQ(cfg->superChestPositionOverrides.size(), n);
        EXPECT_EQ(cfg->characterPositions.size(), n);
        EXPECT_EQ(cfg->liveEffects.size(), n * 20);
        // Entries are set from the first art sets on; a build knows the maps of
        // its own edition's worlds only.
        int painted = built_content::ArtWorldCount();
        // The minimum is needed because an edition may list more worlds than this build painted.
        // With five painted, Halvane's 7 characters become min(7, 5) = 5, while its 58 holders
        // stay at 58, below 5 * 20. The live effect names are not capped, as they do not depend on
        // the painted maps.
        EXPECT_EQ(NonZero(cfg->levelHolderPositionOverrides), std::min(c.holders, painted * 20));
        EXPECT_EQ(NonZero(cfg->mapLockPositionOverrides), std::min(c.gates, painted));
        EXPECT_EQ(NonZero(cfg->superChestPositionOverrides), std::min(c.chests, painted));
        EXPECT_EQ(NonZero(cfg->characterPositions), std::min(c.characters, painted));
        EXPECT_EQ(NonEmpty(cfg->liveEffects), c.liveEffects);
        EXPECT_EQ(cfg->guessWords.size(), c.words);
        EXPECT_FALSE(cfg->themeName.empty());
        EXPECT_TRUE(cfg->GAME_PACKAGE_NAME.starts_with("com.ambertiles."));
        for (auto* arr : {&cfg->ASSET_BUNDLE_SET_NAMES, &cfg->ASSET_BUNDLE_ICON_NAMES, &cfg->ASSET_BUNDLE_SET_HASH,
                          &cfg->ASSET_BUNDLE_ICON_HASH})
            EXPECT_EQ(arr->size(), n);
        // Versions of the worlds this build painted: 32 lower-case hex digits;
        // another edition's extra worlds were not packed here and have none.
        for (int s = 0; s < c.sets; ++s)
            for (auto* arr : {&cfg->ASSET_BUNDLE_SET_HASH, &cfg->ASSET_BUNDLE_ICON_HASH}) {
                const std::string& h = (*arr)[static_cast<size_t>(s)];
                if (s < built_content::ArtWorldCount()) {
                    EXPECT_TRUE(eng::IsPackVersion(h) && h.find_first_of("ABCDEF") == std::string::npos) << h;
                    EXPECT_EQ(h, arr == &cfg->ASSET_BUNDLE_SET_HASH ? built_content::VersionsOf(s)->set
                                                                    : built_content::VersionsOf(s)->icons);
                } else {
                    EXPECT_EQ(h, "");
                }
            }
        // Holders sit in front of the map (z = -1); gates, chests and characters at z = -0.2.
        for (Vec3 p : cfg->levelHolderPositionOverrides) {
            // Unset entries lie at the origin with z = 0 and would fail the depth check, so they
            // are skipped.
            if (p != Vec3{}) {
                EXPECT_EQ(p.z, -1);
            }
        }
        for (auto* arr : {&cfg->mapLockPositionOverrides, &cfg->superChestPositionOverrides, &cfg->characterPositions})
            for (Vec3 p : *arr) {
                if (p != Vec3{}) {
                    EXPECT_FLOAT_EQ(p.z, -0.2f);
                }
            }
    }
}

TEST(Editions, ThornwickLeavesItsLastTwoWorldsBare) {
    // Sets 5 and 6 hold scenes 100 to 139, from 5 * 20 to 7 * 20 - 1. Scene 99 is the last one
    // before them and still has an effect, while 140 and -1 lie just outside the array, where
    // LiveEffectOf must return an empty name instead of indexing.
    auto cfg = Init("Thornwick");
    EXPECT_EQ(cfg->characterPositions[5], Vec3{});
    EXPECT_EQ(cfg->characterPositions[6], Vec3{});
    EXPECT_EQ(cfg->LiveEffectOf(99), cfg->liveEffects[99]);
    EXPECT_FALSE(cfg->LiveEffectOf(99).empty());
    EXPECT_EQ(cfg->LiveEffectOf(100), "");
    EXPECT_EQ(cfg->LiveEffectOf(139), "");
    EXPECT_EQ(cfg->LiveEffectOf(140), "");  // past the array: treated like an empty name
    EXPECT_EQ(cfg->LiveEffectOf(-1), "");
}

// Art set s shows painted world s; a set past the edition's last world, or
// any set of an unknown edition, has no painted world.
TEST(Editions, ArtWorldOfASetStopsAtTheEditionsLastWorld) {
    struct Case {
        const char* edition;
        int set, world;
    } cases[] = {
        {"Glimmerdell", 0, 0}, {"Glimmerdell", 4, 4}, {"Glimmerdell", 5, -1}, {"Glimmerdell", -1, -1},
        {"Thornwick", 5, 5},   {"Thornwick", 6, 6},   {"Thornwick", 7, -1},   {"Halvane", 6, 6},
        {"Corrowen", 5, -1},   {"Zindlebury", 4, 4},  {"Nowhere", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArtWorldOfSet(c.edition, c.set), c.world) << c.edition << " set " << c.set;
    for (const std::string& e : EditionNames()) {
        auto cfg = MakeEditionConfig(e);
        EXPECT_EQ(cfg->TOTAL_ART_SETS, EditionWorldCount(e)) << e;
        EXPECT_GE(ArtWorldOfSet(e, cfg->TOTAL_ART_SETS - 1), 0) << e;
        EXPECT_LT(ArtWorldOfSet(e, cfg->TOTAL_ART_SETS - 1), kArtWorldCount) << e;
    }
}

// The build painted and packed exactly the worlds its edition has: the
// configure step and the game read the same edition table.
TEST(Editions, TheBuildPaintedTheBuiltEditionsWorlds) {
    EXPECT_EQ(built_content::ArtWorldCount(), EditionWorldCount(BuiltEditionName()));
    EXPECT_EQ(Init(BuiltEditionName())->TOTAL_ART_SETS, built_content::ArtWorldCount());
}

TEST(Editions, PackNamesFollowEachEditionsScheme) {
    EXPECT_EQ(Init("Glimmerdell")->ASSET_BUNDLE_SET_NAMES[0], "glimmerdellset1");
    EXPECT_EQ(Init("Glimmerdell")->ASSET_BUNDLE_ICON_NAMES[4], "glimmerdellicons5");
    auto h = Init("Halvane");
    // Halvane's sixth and seventh set names drop the word set while its icon names keep one
    // pattern, so a set name cannot be built from the number by a single rule.
    EXPECT_EQ(h->ASSET_BUNDLE_SET_NAMES,
              (std::vector<std::string>{"halvaneset1", "halvaneset2", "halvaneset3", "halvaneset4", "halvaneset5",
                                        "halvane6", "halvane7"}));
    EXPECT_EQ(h->ASSET_BUNDLE_ICON_NAMES[6], "halvaneicons7");
    for (auto& e : EditionNames()) {
        auto cfg = Init(e);
        // Duplicates collapse in a std::set, so its size proves that the set and icon names are
        // distinct: 10 for five sets, 14 for seven. Packs are opened by these names from shared
        // folders, where two equal names would mean one file.
        std::set<std::string> names(cfg->ASSET_BUNDLE_SET_NAMES.begin(), cfg->ASSET_BUNDLE_SET_NAMES.end());
        names.insert(cfg->ASSET_BUNDLE_ICON_NAMES.begin(), cfg->ASSET_BUNDLE_ICON_NAMES.end());
        EXPECT_EQ(names.size(), static_cast<size_t>(2 * cfg->TOTAL_ART_SETS)) << e;
    }
}

TEST(Editions, SceneValuesAreKeptWhereInitConfigLeavesThem) {
    eng::Engine engine;
    auto* go = engine.scene().CreateObject("gameConfig");
    auto* cfg = AddEditionConfig(*go, "Corrowen");
    ASSERT_TRUE(cfg);
    cfg->debugMode = true;  // as a scene may set it
    cfg->InitConfig();
    // Corrowen's InitConfig writes hasTitleArt and themeName but leaves debugMode as it was, so a
    // value set before the call survives it.
    EXPECT_TRUE(cfg->debugMode);
    EXPECT_TRUE(cfg->hasTitleArt);
    EXPECT_EQ(cfg->themeName, "Gardens");
    EXPECT_EQ(NonZero(cfg->characterPositions), 5);
    auto* g = AddEditionConfig(*engine.scene().CreateObject("other"), "Glimmerdell");
    g->debugMode = true;
    g->InitConfig();
    EXPECT_FALSE(g->debugMode);  // the one edition that sets it
    EXPECT_FALSE(AddEditionConfig(*go, "Nowhere"));
}

TEST(Editions, EveryLiveEffectNameIsARealEffect) {
    std::set<std::string> known(LiveEffectNames().begin(), LiveEffectNames().end());
    std::set<std::string> used;
    for (auto& e : EditionNames()) {
        auto cfg = Init(e);
        // The title effect counts as a use as well. Empty names are slots without an effect and
        // are left out, or they would break the equality below.
        used.insert(cfg->titleLiveEffect);
        for (auto& name : cfg->liveEffects)
            if (!name.empty()) used.insert(name);
    }
    EXPECT_EQ(used, known);  // each name is used somewhere, and only these
    for (auto& name : known) {
        std::ifstream in(fs::path(AMBERTILES_DATA_DIR) / "Live" / (name + ".txt"));
        ASSERT_TRUE(in) << name;
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto def = ParseLiveEffect(text);
        ASSERT_TRUE(def) << name << ": " << def.error();
        EXPECT_FALSE(def->title.empty()) << name;
        // A positive prewarm lets an effect run before it is first shown; EveryEffectMoves relies
        // on particles being there before any Step.
        EXPECT_GT(def->prewarm, 0) << name;
    }
}

// Every effect, built into a rig from the real data folder, shows particles
// that move from one frame to the next.
TEST(LiveEffects, EveryEffectMoves) {
    eng::Engine engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 3});
    ArtManager art(engine);
    auto base = std::make_shared<eng::Texture>(96, 128);
    int n = 0;
    for (const char* name : LiveEffectNames()) {
        SCOPED_TRACE(name);
        // The counter doubles as the scene number, so each effect gets a rig with a name of its
        // own. Rigs are removed only after the loop, and with one shared number Find could return
        // an earlier effect's rig.
        auto m = art.GetSceneMaterial(base, n, name, MaterialType::Live);
        ASSERT_TRUE(m->isWatchingForNull);
        auto* rig = engine.scene().Find("Live Camera (Scene " + std::to_string(n) + ")");
        ASSERT_TRUE(rig);
        auto systems = rig->GetComponentsInChildren<eng::ParticleSystem>(true);
        ASSERT_FALSE(systems.empty());
        std::vector<Vec3> before;
        size_t count = 0;
        for (auto* ps : systems) {
            count += ps->particles().size();
            for (auto& p : ps->particles()) before.push_back(p.position);
        }
        EXPECT_GE(count, 3u);
        engine.Step(0.1f);
        size_t i = 0, moved = 0;
        // Walks the systems in the same order in which their positions were recorded, with one
        // running index. The bounds check comes first, so i++ runs only for a recorded slot, and
        // it then advances whether or not the position differs. Particles beyond the recorded ones
        // are not counted.
        for (auto* ps : systems)
            for (auto& p : ps->particles())
                if (i < before.size() && p.position != before[i++]) ++moved;
        EXPECT_GT(moved, 0u);
        ++n;
    }
    ArtManager::RemoveLiveCameras(engine.scene());
}

TEST(ParticleTextures, ShapesHaveSoftVisibleContent) {
    for (const char* shape : {"dot", "glow", "leaf", "flake", "star", "bubble", "dust", "ray"}) {
        auto t = MakeParticleTexture(shape);
        ASSERT_TRUE(t) << shape;
        // Alpha over 128 counts as visible and under 8 as clear. The soft edge between them falls
        // in neither count, so the two need not add up to the whole picture.
        int opaque = 0, clear = 0;
        for (auto p : t->pixels()) {
            if (p.a > 128) ++opaque;
            if (p.a < 8) ++clear;
        }
        EXPECT_GT(opaque, 20) << shape;
        EXPECT_GT(clear, 200) << shape;  // corners fade out: no hard square
    }
    EXPECT_FALSE(MakeParticleTexture("square"));
}

// Live effects share one picture per shape within an engine; a second engine
// (another test, a tool) paints its own and never draws the first one's.
TEST(ParticleTextures, EachEngineKeepsItsOwnSharedPictures) {
    eng::Engine first{eng::EngineDesc{.randomSeed = 1}}, second{eng::EngineDesc{.randomSeed = 1}};
    // Pointers are compared here, not pixels: both engines may paint equal leaves, and what
    // matters is that the second one holds an object of its own.
    eng::TexturePtr leaf = ParticleTexture(first, "leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(ParticleTexture(first, "leaf"), leaf);
    EXPECT_NE(ParticleTexture(second, "leaf"), leaf);
    EXPECT_FALSE(ParticleTexture(first, "square"));
}

TEST(LiveEffects, MalformedDescriptionsAreRefused) {
    // Keys appear in lower case in these messages, while values keep their spelling. Inside a
    // known section, an unknown key such as colour is reported as a bad value, just like a value
    // of the wrong kind. The last row fails in the line parser of the definition format, whose
    // message is passed on.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"Emitter1:\n    rate: fast\n", "bad value \"fast\" for emitter1.rate"},
        {"Emitter1:\n    shape: square\n", "bad value \"square\" for emitter1.shape"},
        {"Emitter1:\n    colour: #FFFFFF\n", "bad value \"#FFFFFF\" for emitter1.colour"},
        {"Emitter1:\n    position: 1, 2\n", "bad value \"1, 2\" for emitter1.position"},
        {"Title: Nothing\n", "no emitter or beam"},
        {"Glitter:\n    rate: 1\n", "unknown section \"glitter\""},
        {"Speed: 3\nEmitter1:\n    rate: 1\n", "unknown setting \"speed\""},
        {"Emitter1:\nrate 1\n", "Error parsing on line 2 (Malformed line, colon expected)"},
    };
    for (auto& c : cases) {
        auto refused = ParseLiveEffect(c.text);
        EXPECT_FALSE(refused) << c.text;
        EXPECT_EQ(refused.error(), c.error);
    }
    // The colour digits run red, green, blue, alpha: hexadecimal 80 is 128 and 40 is 64, each
    // divided by 255. No end colour is given and its alpha comes out as 0, so by default a
    // particle fades to nothing.
    auto def = ParseLiveEffect("Emitter1:\n    color: #80FF0040\n    size: 0.5\n    endSize: 0.1\n");
    ASSERT_TRUE(def) << def.error();
    EXPECT_NEAR(def->emitters[0].desc.startColor.r, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(def->emitters[0].desc.startColor.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(def->emitters[0].desc.endColor.a, 0);
    EXPECT_EQ(def->emitters[0].desc.endSize, 0.1f);
}

// The packs this build placed carry the versions its edition names, and hold
// the pictures the game looks up by global scene number.
TEST(BuiltPacks, MatchTheVersionsTheEditionCarries) {
    auto cfg = Init(BuiltEditionName());
    ASSERT_TRUE(cfg);
    for (int s = 0; s < cfg->TOTAL_ART_SETS; ++s) {
        // SETS_INCLUDED_IN_GAME is 1, so set 0 is read from the data folder and the later sets
        // from the folder of served packs.
        fs::path folder = s < cfg->SETS_INCLUDED_IN_GAME ? fs::path(AMBERTILES_DATA_DIR) : fs::path(AMBERTILES_ZIPS_DIR);
        for (auto [name, version] : {std::pair{cfg->ASSET_BUNDLE_SET_NAMES[static_cast<size_t>(s)],
                                               cfg->ASSET_BUNDLE_SET_HASH[static_cast<size_t>(s)]},
                                     std::pair{cfg->ASSET_BUNDLE_ICON_NAMES[static_cast<size_t>(s)],
                                               cfg->ASSET_BUNDLE_ICON_HASH[static_cast<size_t>(s)]}}) {
            SCOPED_TRACE(name);
            auto got = eng::PackVersionOfFile(folder / name);
            ASSERT_TRUE(got) << got.error();
            EXPECT_EQ(*got, version);
            auto opened = eng::OpenPackFile(folder / name);
            ASSERT_TRUE(opened) << opened.error();
            const eng::ContentPackPtr& pack = *opened;
            EXPECT_EQ(pack->EntryNames().size(), 20u);
            for (int k = 0; k < 20; ++k) {
                auto entry = ArtManager::FindSceneEntry(pack->EntryNames(), s * 20 + k);
                ASSERT_TRUE(entry);
                // Packs number pictures by their art world's scenes; a set showing
                // another art world is found by the scene within the set.
                std::string file = entry->substr(entry->rfind('/') + 1);
                // FindSceneEntry falls back to the first entry when nothing matches, so getting an
                // entry proves little by itself; the remainder shows that it is the right scene.
                // std::stoi stops at the dot, so for s = 2 and k = 3 a file 43.jpg gives 43, and
                // 43 % 20 = 3.
                EXPECT_EQ(std::stoi(file) % 20, k) << *entry;
                EXPECT_TRUE(file.ends_with(".jpg")) << *entry;
            }
        }
    }
    // World 1 is shipped, never served.
    EXPECT_FALSE(fs::exists(fs::path(AMBERTILES_ZIPS_DIR) / cfg->ASSET_BUNDLE_SET_NAMES[0]));
}

}  // namespace
