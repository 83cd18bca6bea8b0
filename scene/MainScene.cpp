#include "scene/MainScene.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

#include "content/BaseGameConfig.h"
#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Mesh.h"
#include "engine/Render.h"
#include "engine/Texture.h"
#include "play/PuzzleLogic.h"
#include "scene/ClassicScreen.h"
#include "scene/DailyGameScreens.h"
#include "scene/DailyScreens.h"
#include "scene/GalleryScreen.h"
#include "scene/MapPanels.h"
#include "scene/MapScreen.h"
#include "scene/PuzzleScreen.h"
#include "scene/SceneArt.h"
#include "scene/Scenes.h"
#include "scene/ShopScreen.h"
#include "scene/TitleScreen.h"
#include "scene/Widgets.h"
#include "scene/WorldScreens.h"

namespace {
namespace fs = std::filesystem;

// The faces the interface draws with (Debian's fonts-comfortaa and fonts-dejavu-core).
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The sound effect files, in the order of GameCore's SOUND_ numbers.
constexpr std::array<const char*, GameCore::SOUND_COUNT> kSoundNames = {
    "pop",  "treasure", "spend", "bonus", "woosh", "win",   "win_big", "firework",  "diamond",   "tiny_woosh",
    "tap1", "tap2",     "tap3",  "tap4",  "tap5",  "tap6",  "unlock",  "wood1",     "wood2",     "wood3",
    "wood4", "treasure2", "treasure3", "long_woosh", "spinner"};
constexpr std::array<const char*, GameCore::SOUND_COUNT> kSoundFields = {
    "SOUND_POP",  "SOUND_TREASURE", "SOUND_SPEND", "SOUND_BONUS", "SOUND_WOOSH", "SOUND_WIN", "SOUND_WIN_BIG",
    "SOUND_FIREWORK", "SOUND_DIAMOND", "SOUND_TINY_WOOSH", "SOUND_TAP1", "SOUND_TAP2", "SOUND_TAP3", "SOUND_TAP4",
    "SOUND_TAP5", "SOUND_TAP6", "SOUND_UNLOCK", "SOUND_WOOD1", "SOUND_WOOD2", "SOUND_WOOD3", "SOUND_WOOD4",
    "SOUND_TREASURE2", "SOUND_TREASURE3", "SOUND_LONG_WOOSH", "SOUND_SPINNER"};

constexpr int kMascotFrames = 6;
// Long enough for the title to have drawn every picture it shows.
constexpr float kTitleSettleSeconds = 1.0f;
// What the title draws as it first shows, decoded by the loader so it shows
// at once; every other menu picture is decoded when it is first drawn.
constexpr std::array<std::string_view, 4> kTitlePictures = {"title/background.jpg", "title/title.png",
                                                            "ui/button_blue.png", "ui/button_purple.png"};

std::string EditionOf(const AppSettings& settings) {
    return settings.edition.empty() ? std::string(BuiltEditionName()) : settings.edition;
}

// Pictures the menus use, relative to the read-only data folder: the common
// ones and the map and world title of each of the edition's worlds.
std::vector<std::string> MenuPictures(const std::string& edition) {
    std::vector<std::string> paths = {"title/background.jpg", "title/title.png"};
    for (const char* ui : {"panel", "chest_open", "chest_closed", "button_green", "button_blue", "button_grey",
                           "button_orange", "button_purple", "button_red", "button_yellow", "arrow_left", "arrow_right",
                           "close", "check", "cloud", "coin", "gate", "icon_frame", "key", "lock", "star", "star_empty",
                           "spinner_arrow", "spinner_wheel", "particle_glow", "particle_sparkle", "powerup_hint",
                           "powerup_swap", "powerup_superswap", "powerup_hint_selected", "powerup_swap_selected",
                           "powerup_superswap_selected", "pointer", "piggy_bank", "letter_tile", "coin_stack", "world_tab",
                           "world_tab_disabled", "gate_closed", "gate_open", "progress_frame", "progress_fill",
                           "next_world_sign", "gallery_grid", "spinner_frame", "powerup_all", "rays", "badge_round",
                           "quest_scroll", "key_big", "key_big_empty", "video_sign", "win_ribbon", "map_header", "map_footer"})
        paths.push_back(std::string("ui/") + ui + ".png");
    for (const std::string& frame : DailyRayFramePaths()) paths.push_back(frame);
    for (int s = 0; s < EditionWorldCount(edition); ++s) {
        std::string n = std::to_string(ArtWorldOfSet(edition, s) + 1);
        paths.push_back("title/world" + n + ".png");
        paths.push_back("maps/map" + n + ".jpg");
    }
    for (int k = 0; k < kMascotFrames; ++k) paths.push_back("mascot/frame" + std::to_string(k) + ".png");
    return paths;
}

// Texts the scene hands to its controllers, relative to the data folder.
std::vector<std::string> MenuTexts() { return {kMapPositionsText}; }
// Generated texts are small; anything longer is not one of them.
constexpr std::uintmax_t kMaxTextBytes = 1 << 20;

// A unit quad facing the camera (which looks along +z), for the menu background.
eng::MeshPtr UnitQuad() {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->normals.assign(4, {0, 0, -1});
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->RecalculateBounds();
    return mesh;
}

// The scene's values of the edition's configuration: music, map pictures,
// world titles, mascot frames, title art and background. Art set s shows the
// painted art world the edition assigns to it.
void FillEditionArt(BaseGameConfig& config, eng::IAudioDevice& audio, const SceneArt& art, const fs::path& dataDir) {
    config.bgClips.clear();
    config.mapSprites.clear();
    config.worldTitles.clear();
    for (int s = 0; s < config.TOTAL_ART_SETS; ++s) {
        int world = ArtWorldOfSet(config.EditionName(), s) + 1;
        config.bgClips.push_back(audio.LoadClip((dataDir / "music" / ("world" + std::to_string(world) + ".wav")).string()));
        config.mapSprites.push_back(art.Sprite("maps/map" + std::to_string(world) + ".jpg"));
        config.worldTitles.push_back(art.Sprite("title/world" + std::to_string(world) + ".png"));
    }
    config.characterSprites.clear();
    for (int k = 0; k < kMascotFrames; ++k)
        if (auto s = art.Sprite("mascot/frame" + std::to_string(k) + ".png", 160)) config.characterSprites.push_back(s);
    config.titleGraphic = art.Sprite("title/title.png");
    config.backgroundTexture = art.Texture("title/background.jpg");
}

// The puzzle screen (built by its own wiring) and the core's references to it.
void BuildGameScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    PuzzleScreenParts parts;
    core.modelPuzzle = BuildPuzzleScreen(scene, core, parts, art);
    core.cameraEngine = parts.camera;
    core.goGameHolder = parts.gameHolder;
    core.goGameCanvas = parts.gameCanvas;
    // The puzzle screen waits until a level starts.
    if (parts.gameHolder) parts.gameHolder->SetActive(false);
    if (parts.gameCanvas) parts.gameCanvas->SetActive(false);
    if (parts.camera) {
        parts.camera->SetEnabled(false);
        parts.camera->gameObject().SetActive(false);
    }
}

void Build(eng::Scene& scene, const SceneArt& art, const AppSettings& settings) {
    eng::Engine& engine = scene.engine();

    eng::Camera* cameraMenu = eng::CreateCamera(
        scene, "cameraMenu",
        {.tag = "MainCamera",
         .position = {0, 0, -10},
         .settings = {.orthographic = true, .orthographicSize = 9.6f, .backgroundColor = eng::Color::Hex(0x2E2219)}});

    eng::GameObject* configObject = scene.CreateObject("gameConfig");
    BaseGameConfig* config = AddEditionConfig(*configObject, EditionOf(settings));
    if (config) FillEditionArt(*config, engine.audio(), art, settings.resourceDir);

    eng::GameObject* background = scene.CreateObject("background");
    background->transform().localPosition = {0, 0, 5};
    background->AddComponent<eng::MeshRenderer>()->mesh = UnitQuad();

    eng::GameObject* coreObject = scene.CreateObject("GameCore");
    auto* core = coreObject->AddComponent<GameCore>();
    core->cameraMenu = cameraMenu;
    core->gameConfig = config;
    core->background = background;
    core->postbackRoot = settings.postbackRoot;
    core->ASSET_BUNDLE_ROOT = settings.contentRoot;

    eng::GameObject* sounds = scene.CreateObject("soundEffects");
    for (int i = 0; i < GameCore::SOUND_COUNT; ++i) {
        auto* source = scene.CreateObject(kSoundFields[static_cast<size_t>(i)], sounds)->AddComponent<eng::AudioSource>();
        source->clip = engine.audio().LoadClip(
            (settings.resourceDir / "sounds" / (std::string(kSoundNames[static_cast<size_t>(i)]) + ".wav")).string());
        core->soundEffects.push_back(source);
    }
    core->bgMusic = scene.CreateObject("bgMusic")->AddComponent<eng::AudioSource>();
    core->bgMusic->loop = true;

    eng::GameObject* titleCanvas = widgets::ScreenCanvas(scene, "goTitleCanvas", 1, true);
    core->goTitleCanvas = titleCanvas;
    core->modelTitle = BuildTitleScreen(scene, *core, *titleCanvas, art);
    GameMapModel* map = BuildMapScreen(scene, *core, art);
    // Every button on the map first, then the panels that cover them.
    const DailyGameButtons dailyGames = BuildDailyGameButtons(scene, *core, *map, art);
    MapDailyFeatures& daily = BuildDailyButtons(scene, *core, *map, art);
    BuildMapPanels(scene, *core, *map, art);
    BuildDailyGamePanels(scene, *core, *map, dailyGames, art);
    BuildDailyPanels(scene, *core, daily, art);
    BuildClassicScreen(scene, *core, art);
    BuildGalleryScreen(scene, *core, art);
    BuildGameScreen(scene, *core, art);
    BuildShopScreen(scene, *core, art);
    BuildWorldScreens(scene, *core, art);

    eng::Debug::Log("Main scene built with " + std::to_string(art.textures.size()) + " pictures");
    // The title's pictures are decoded ahead; any of them the title has not
    // drawn by the time it settles lets its pixels go, to be decoded again
    // from its bytes when first drawn, rather than held beside nothing.
    std::vector<eng::TexturePtr> decodedAhead;
    for (const auto& [path, picture] : art.textures)
        if (picture->pixelsInMemory()) decodedAhead.push_back(picture);
    core->Invoke("LetUndrawnPicturesGo", kTitleSettleSeconds, [decodedAhead] {
        for (const eng::TexturePtr& picture : decodedAhead) picture->LetPixelsGo();
    });
    StartOnlyIfWired(scene);
}
}  // namespace

eng::SceneRecipe MainSceneRecipe(const AppSettings& settings) {
    auto art = std::make_shared<SceneArt>();
    eng::SceneRecipe recipe;
    recipe.name = "Main";
    recipe.assetJobs.push_back([] {
        for (const char* font : kFontFiles)
            if (!fs::exists(font)) eng::Debug::Log(std::string("Fonts: warning: ") + font + " is missing; text uses a fallback face");
    });
    for (const std::string& path : MenuPictures(EditionOf(settings))) {
        fs::path file = settings.resourceDir / path;
        recipe.assetJobs.push_back([art, file, path] {
            std::error_code ec;
            if (!fs::exists(file, ec)) {
                eng::Debug::Log("Main scene: warning: " + file.string() + " is missing");
                return;
            }
            // Decoded ahead, the panels' and maps' pictures would all be held
            // on the CPU at once while the title goes to the GPU.
            const bool title = std::find(kTitlePictures.begin(), kTitlePictures.end(), path) != kTitlePictures.end();
            auto picture = eng::LoadImageFile(file, 4096, title ? eng::Decode::Now : eng::Decode::Later);
            if (!picture) {
                eng::Debug::Log("Main scene: error: " + file.string() + ": " + picture.error());
                return;
            }
            (*picture)->name = path;
            std::lock_guard lock(art->mutex);
            art->textures[path] = std::move(*picture);
        });
    }
    for (const std::string& path : MenuTexts()) {
        fs::path file = settings.resourceDir / path;
        recipe.assetJobs.push_back([art, file, path] {
            std::error_code ec;
            std::uintmax_t bytes = fs::file_size(file, ec);
            if (ec) {
                eng::Debug::Log("Main scene: warning: " + file.string() + " is missing");
                return;
            }
            if (bytes > kMaxTextBytes) {
                eng::Debug::Log("Main scene: error: " + file.string() + " is " + std::to_string(bytes) +
                                " bytes, more than a generated text has");
                return;
            }
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                eng::Debug::Log("Main scene: error: " + file.string() + " could not be opened");
                return;
            }
            std::ostringstream text;
            if (bytes > 0) text << in.rdbuf();
            std::lock_guard lock(art->mutex);
            art->texts[path] = text.str();
        });
    }
    recipe.build = [art, settings](eng::Scene& scene) { Build(scene, *art, settings); };
    return recipe;
}
