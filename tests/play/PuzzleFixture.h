#pragma once
// A puzzle screen on the headless engine: the game core with its sound
// sources, a fresh saved record, and the screen built by the same wiring the
// game uses. Levels are started and played by stepping the engine clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/GameTextObject.h"
#include "core/TouchHandler.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/SaveLoad.h"
#include "scene/PuzzleScreen.h"
#include "testkit/PuzzleHarness.h"

class PuzzleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = PuzzleHarness::kFrame;

    PuzzleFixture()
        : engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 20261223}), harness(engine) {
        core = harness.core;
        logic = harness.logic;
    }

    GamePersistence& Record() { return *GamePersistence::current; }

    void StartLevel(int scene, ModeType mode, GameSize size) {
        harness.StartLevel(scene, mode, size);
        ASSERT_FALSE(logic->puzzlePieces.empty()) << "pieces are built 1 s after InitializeLevel";
    }
    void PressPlay() {
        harness.PressPlay();
        ASSERT_TRUE(logic->gameActive);
    }
    void Step(float seconds) { harness.StepSeconds(seconds); }

    // Turns every piece face up and upright (states a test starts from), and
    // lets the double-tap window pass.
    void SettleBoard() {
        for (int i = 1; i <= logic->PlayableCount(); ++i) {
            PuzzlePiece* p = Piece(i);
            if (p->flipped()) logic->ApplyMove(Move::Flip(i));
            if (p->targetRotationIndex() != 0) logic->ApplyMove(Move::RotateTo(i, 0));
        }
        Step(0.6f);
        ASSERT_TRUE(logic->gameActive);
    }

    PuzzlePiece* Piece(int id) { return logic->PieceAt(id); }

    // Select a, then tap b: the swap and its check 0.4 s later.
    void SwapPieces(int a, int b) {
        logic->PieceClicked(Piece(a));
        logic->PieceClicked(Piece(b));
        Step(0.5f);
    }

    // A finger down and up at a screen point, through the touch handler.
    void TapScreen(eng::Vec2 p) {
        engine.input().PointerDown(0, p);
        harness.Step();
        engine.input().PointerUp(0, p);
        harness.Step();
        harness.Step();
    }
    eng::Vec2 PieceScreenPoint(int id) {
        eng::Vec3 s = core->cameraEngine->WorldToScreenPoint(Piece(id)->transform().position());
        return {s.x, s.y};
    }
    // The frame's left border, half-way up the picture.
    eng::Vec2 FrameScreenPoint() {
        eng::Vec2 px = core->cameraEngine->PixelSize();
        return {px.x * 0.01f, px.y * 0.45f};
    }

    void ClearSounds() { soundMark = engine.audio().played().size(); }
    int CountSound(int index) {
        const auto& played = engine.audio().played();
        std::string name = "sound" + std::to_string(index);
        int n = 0;
        for (size_t i = soundMark; i < played.size(); ++i)
            if (played[i].clip == name) ++n;
        return n;
    }

    // Wordings of the floating texts made since the last call.
    std::vector<std::string> TakeNewTexts() {
        std::vector<std::string> out;
        for (GameTextObject* t : engine.scene().FindObjectsOfType<GameTextObject>(true)) {
            eng::GameObject& go = t->gameObject();
            if (&go == logic->textFaderTemplate || go.name == "seen" || !t->actionText) continue;
            out.push_back(t->actionText->text);
            go.name = "seen";
        }
        return out;
    }

    eng::Engine engine;
    PuzzleHarness harness;
    GameCore* core = nullptr;
    PuzzleLogic* logic = nullptr;
    size_t soundMark = 0;
};
