#pragma once
// A puzzle screen on an engine: the game core with its sound sources, a
// fresh saved record (its first-time tutorials seen), and the screen built
// by the same wiring the game uses.
// The tests and the play benchmark drive levels through it.

#include <memory>
#include <string>

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/SaveLoad.h"
#include "scene/PuzzleScreen.h"
#include "scene/SceneArt.h"
#include "scene/Scenes.h"

struct PuzzleHarness {
    static constexpr float kFrame = 1.0f / 60;

    explicit PuzzleHarness(eng::Engine& e) : engine(e) {
        GamePersistence::current = SaveLoad::NewRecord(5);
        // A player who has seen each mode's first-time page: levels open on
        // their Play button. The tutorial's own tests clear these.
        GamePersistence::current->tutorialsShown.assign(GamePersistence::current->tutorialsShown.size(), true);
        eng::Scene& scene = engine.scene();
        // The core is made (cameras measured, handlers created) but its
        // start-up and frame step are left out: they would start the whole
        // game. The harness runs the touch step in its place.
        eng::GameObject* coreObject = scene.CreateObject("GameCore");
        core = coreObject->AddComponent<GameCore>();
        core->SetEnabled(false);
        // The built edition and its first world's pictures, when the build has them.
        core->gameConfig = AddBuiltEditionConfig(*coreObject);
        core->gameConfig->LoadSceneValues();
        core->gameConfig->InitConfig();
        if (!core->gameConfig->ASSET_BUNDLE_SET_NAMES.empty())
            if (auto pack = engine.packs().OpenFromData(core->gameConfig->ASSET_BUNDLE_SET_NAMES[0]))
                core->currentSetBundle = *pack;
        for (int i = 0; i < GameCore::SOUND_COUNT; ++i) {
            auto* source = scene.CreateObject("Sound " + std::to_string(i))->AddComponent<eng::AudioSource>();
            auto clip = std::make_shared<eng::AudioClip>();
            clip->name = "sound" + std::to_string(i);
            source->clip = clip;
            core->soundEffects.push_back(source);
        }
        PuzzleScreenParts parts;
        logic = BuildPuzzleScreen(scene, *core, parts, art);
        core->modelPuzzle = logic;
        core->cameraEngine = parts.camera;
        core->goGameHolder = parts.gameHolder;
        core->goGameCanvas = parts.gameCanvas;
        logic->PreInit();
        Step();
    }
    ~PuzzleHarness() {
        GamePersistence::current.reset();
    }

    void Step() {
        engine.Step(kFrame);
        core->touchHandler->HandleTouches();
    }
    void StepSeconds(float s) {
        int frames = static_cast<int>(s / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
    }

    // InitializeLevel and the second it waits before building the pieces.
    void StartLevel(int scene, ModeType mode, GameSize size) {
        logic->InitializeLevel(scene, mode, size, false);
        StepSeconds(1.05f);
    }
    // Play, and the shuffle's two seconds.
    void PressPlay() {
        logic->PlayClicked();
        StepSeconds(2.1f);
    }
    PuzzlePiece* Piece(int id) { return logic->PieceAt(id); }
    // A steady player for timed runs, before frame `frame` of a level in
    // play: every half second a swap of two pieces far apart (true), and a
    // third of a second later a piece lifted alone.
    bool PlayAlong(int frame) {
        const int n = logic->PlayableCount();
        if (frame % 30 == 0 && logic->gameActive) {
            logic->PieceClicked(Piece(nextPiece_));
            logic->PieceClicked(Piece((nextPiece_ + n / 2 - 1) % n + 1));
            nextPiece_ = nextPiece_ % n + 1;
            return true;
        }
        if (frame % 30 == 10 && logic->gameActive && !logic->selectedPuzzlePiece) logic->PieceClicked(Piece(nextPiece_));
        return false;
    }

    eng::Engine& engine;
    SceneArt art;  // no pictures: buttons show their plain colour
    GameCore* core = nullptr;
    PuzzleLogic* logic = nullptr;

private:
    int nextPiece_ = 1;
};
