#pragma once
// The whole game on the GLES renderer over SDL's offscreen driver, driven by
// scripts of taps on named objects (engine/Script.h), as a player would
// drive it: screenshots show what the player sees. The saved record lives in
// a preferences file in the data folder, so a second GlesGame on the same
// folder is a second launch. Adverts come from the scripted SDK, or from the
// desktop's house SDK whose sponsor cards are tapped like everything else.
// Web requests go through the real client, as in the shell.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GameCore.h"
#include "desktop/FilePreferences.h"
#include "desktop/HouseAds.h"
#include "desktop/WebClient.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "engine/Texture.h"
#include "headless/Headless.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/SaveLoad.h"
#include "scene/AppSettings.h"
#include "scene/Scenes.h"
#include "sdl/SdlBackends.h"

// The GLES renderer drawing only the frames a script shoots. A test steps
// thousands of frames between its pictures; on a software rasteriser their
// drawing is most of its time, and nothing in the game reads it back. The
// game steps as before (the draw list is built every frame); a frame that a
// screenshot line writes is drawn whole, with its text measured.
class ShotFramesOnly : public eng::IRenderer {
public:
    explicit ShotFramesOnly(std::unique_ptr<eng::IRenderer> inner) : inner_(std::move(inner)) {}
    bool drawNext = true;

    void Render(const eng::DrawList& list) override {
        if (drawNext) inner_->Render(list);
    }
    int DrawCalls() const override { return inner_->DrawCalls(); }
    eng::Vec2 WindowSize() const override { return inner_->WindowSize(); }
    bool Screenshot(const std::string& path) override { return inner_->Screenshot(path); }
    std::optional<eng::Vec2> MeasureText(const eng::Text& text, int pixelSize, eng::Vec2 box) override {
        return inner_->MeasureText(text, pixelSize, box);
    }

private:
    std::unique_ptr<eng::IRenderer> inner_;
};

struct GlesGame {
    enum class Ads { Scripted, House };
    struct Options {
        int width = 540, height = 960;
        Ads ads = Ads::Scripted;
        std::filesystem::path dir;  // empty: a new temporary folder
        // Engine time a frame steps; a test that checks where the game ends
        // up rather than how smoothly it moves takes longer frames.
        float frameSeconds = 1.0f / 60;
        // The SDL mixer on whatever driver SDL_AUDIODRIVER names, not the
        // recording silent device: a test that listens to what plays.
        bool sound = false;
    };

    // Level 0's walkthrough from its first page, a moment after the title's
    // play button: its button starts the shuffle, the next page's button,
    // the piece in slot 1 (piece 2) and the one in slot 2 (piece 1), which
    // swaps both home, and the last page's Play. Input is back once it ends.
    static constexpr const char* kLevelZeroWalkthrough = R"(
tap @buttonTutorialStart
wait 0.5
tap @buttonTutorialNext
wait 2
tap @Piece 2
wait 0.3
tap @Piece 1
wait 1.2
tap @buttonTutorialPlay
wait 0.8
)";

    // Level 0's fixed 3 x 3 board once pieces 1 and 2 have been swapped:
    // 3 -> 8 -> 6 -> 9 -> 4 -> 3 is one loop that four swaps close, and 5
    // and 7 hold each other's homes. Every swap places a piece.
    static constexpr const char* kLevelZeroLastSwaps = R"(
tap @Piece 3
wait 0.2
tap @Piece 4
wait 1
tap @Piece 4
wait 0.2
tap @Piece 9
wait 1
tap @Piece 9
wait 0.2
tap @Piece 6
wait 1
tap @Piece 6
wait 0.2
tap @Piece 8
wait 1
tap @Piece 5
wait 0.2
tap @Piece 7
wait 4
)";

    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    eng::ScriptedAds* scriptedAds = nullptr;  // null with the house SDK
    eng::HouseAds* houseAds = nullptr;        // null with the scripted SDK
    std::string error;
    float frameSeconds = 1.0f / 60;
    ShotFramesOnly* drawing_ = nullptr;  // the engine's renderer
    // Called before each frame a script steps (a test's pacing, say).
    std::function<void()> beforeFrame;

    GlesGame() : GlesGame(Options{}) {}
    explicit GlesGame(Options o) : frameSeconds(o.frameSeconds) {
        dir = o.dir.empty() ? eng::MakeTempDataDir() : o.dir;
        auto made = OffscreenBackends(o.width, o.height, o.sound);
        if (!made) {
            error = made.error();
            return;
        }
        eng::Backends b = std::move(*made);
        auto drawing = std::make_unique<ShotFramesOnly>(std::move(b.renderer));
        drawing_ = drawing.get();
        b.renderer = std::move(drawing);
        if (!o.sound) b.audio = std::make_unique<eng::HeadlessAudio>();  // records every sound played
        b.prefs = std::make_unique<eng::FilePreferences>(dataDir(), "Glimmerdell");
        b.web = eng::MakeWebClient();  // the shell's client: world packs come from a test's loopback server
        if (o.ads == Ads::House) {
            auto house = std::make_unique<eng::HouseAds>(dataDir());
            houseAds = house.get();
            b.ads = std::move(house);
        } else {
            auto scripted = std::make_unique<eng::ScriptedAds>();
            scriptedAds = scripted.get();
            b.ads = std::move(scripted);
        }
        b.device = std::make_unique<eng::HeadlessDevice>(AMBERTILES_DATA_DIR);
        engine = std::make_unique<eng::Engine>(
            eng::EngineDesc{.dataDir = dataDir(), .resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 7}, std::move(b));
        AppSettings settings;
        settings.dataDir = dataDir();
        settings.resourceDir = AMBERTILES_DATA_DIR;
        settings.headless = true;
        RegisterScenes(*engine, settings);
        engine->scenes().LoadScene(kLaunchSceneIndex);
    }

    std::filesystem::path dataDir() const { return dir / "data"; }

    // The offscreen window's back ends, silent unless `sound`: what a game drawn for a test runs on.
    static eng::Result<eng::Backends> OffscreenBackends(int width, int height, bool sound = false) {
        eng::SdlOptions sdl;
        sdl.headless = true;
        sdl.width = width;
        sdl.height = height;
        sdl.audio = sound;
        return eng::MakeSdlBackends(sdl);
    }

    // Plays a script to its end; false (with the reason in `error`) when a line fails.
    bool Run(const std::string& text) {
        auto script = eng::Script::Parse(text);
        if (!script) {
            error = script.error();
            return false;
        }
        eng::ScriptPlayer player(std::move(*script), dir);
        for (int frame = 0; !player.finished() && frame * frameSeconds < 600; ++frame) {
            if (beforeFrame) beforeFrame();
            player.BeforeFrame(*engine);
            drawing_->drawNext = player.ShotPending();
            engine->scenes().WaitForAssets();
            engine->Step(frameSeconds);
            player.AfterFrame(*engine);
        }
        error = player.error();
        return error.empty() && player.finished();
    }

    GameCore* core() const { return engine->scene().FindObjectOfType<GameCore>(true); }
    PuzzleLogic* logic() const { return dynamic_cast<PuzzleLogic*>(core()->modelPuzzle); }
    // The object of that name on screen, else the first of that name: panels
    // share field names ("panelReward", "buttonBack"), one of them showing at a time.
    eng::GameObject* Find(const std::string& name) const {
        if (eng::GameObject* shown = engine->scene().Find(name)) return shown;
        return engine->scene().FindIncludingInactive(name);
    }
    bool Shows(const std::string& name) const {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }

    // The record as the data folder holds it now (written through first).
    GamePersistence SavedRecord() {
        engine->prefs().FlushSync();
        eng::FilePreferences file(dataDir(), "Glimmerdell");
        GamePersistence record;
        if (auto text = file.GetString(SaveLoad::kSaveKey)) {
            auto read = SaveLoad::FromText(*text, record);
            if (!read) error = read.error();
        } else {
            error = "no saved record in " + dataDir().string();
        }
        return record;
    }
    std::string SavedText() {
        engine->prefs().FlushSync();
        eng::FilePreferences file(dataDir(), "Glimmerdell");
        return file.GetString(SaveLoad::kSaveKey).value_or("");
    }

    int Sounds(int index) const {
        const std::string& name = core()->soundEffects[static_cast<size_t>(index)]->clip->name;
        const auto& played = engine->audio().played();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == name; }));
    }
    int Events(const std::string& name) const {
        if (!scriptedAds) return -1;
        return static_cast<int>(std::count_if(scriptedAds->events.begin(), scriptedAds->events.end(),
                                              [&](auto& e) { return e.name == name; }));
    }

    // The taps that solve the board as it stands, one move at a time: a piece
    // out of its home is swapped with the one in it; a piece home but face
    // down or turned is double-tapped. False when the level did not end.
    bool SolveBoard(int maxMoves = 400) {
        PuzzleLogic* l = logic();
        int pieces = l->PlayableCount();
        for (int move = 0; move < maxMoves && !l->goContinuePanel->activeSelf(); ++move) {
            std::string script = "wait 0.1\n";
            for (int id = 1; id <= pieces; ++id) {
                PuzzlePiece* p = l->PieceAt(id);
                if (!p->gameObject().activeSelf()) continue;
                std::string name = "Piece " + std::to_string(id);
                if (p->pieceSlot() != id) {
                    PuzzlePiece* occupant = l->FindPieceBySlotId(id);
                    script += "tap @" + name + "\nwait 0.5\ntap @Piece " + std::to_string(occupant->pieceId) +
                              "\nwait 0.6\n";
                } else {
                    script += "tap @" + name + "\nwait 0.1\ntap @" + name + "\nwait 0.8\n";
                }
                break;
            }
            if (!Run(script)) return false;
        }
        return l->goContinuePanel->activeSelf();
    }
};
