// Dense boards zoom and pan; taps still reach the piece drawn under them.
// The keyboard's cursor and the selection outline on the same boards.

#include <cmath>

#include "PuzzleFixture.h"
#include "engine/Physics.h"
#include "play/BoardCursor.h"
#include "play/SelectionOutline.h"

namespace {

class BoardView : public PuzzleFixture {
protected:
    void StartDense() {
        StartLevel(0, ModeType::Swap, GameSize::Insane);
        ASSERT_GE(logic->PlayableCount(), BoardZoom::kMinPieces);
        PressPlay();
        SettleBoard();
        ASSERT_TRUE(logic->boardZoom().enabled());
    }
    eng::Vec2 Screen() { return core->cameraEngine->PixelSize(); }
    void Wheel(eng::Vec2 at, float notches) {
        engine.input().Wheel(notches, at);
        harness.Step();
    }
    // Two fingers from a, b to a2, b2 in `steps` frames, then lifted.
    void Pinch(eng::Vec2 a, eng::Vec2 b, eng::Vec2 a2, eng::Vec2 b2, int steps = 6) {
        eng::Input& in = engine.input();
        in.PointerDown(1, a);
        in.PointerDown(2, b);
        harness.Step();
        for (int i = 1; i <= steps; ++i) {
            float k = static_cast<float>(i) / static_cast<float>(steps);
            in.PointerMove(1, a + (a2 - a) * k);
            in.PointerMove(2, b + (b2 - b) * k);
            harness.Step();
        }
        in.PointerUp(1, a2);
        harness.Step();
        in.PointerUp(2, b2);
        harness.Step();
        harness.Step();
    }
    void RightDrag(eng::Vec2 from, eng::Vec2 to) {
        eng::Input& in = engine.input();
        in.SecondaryButton(true, from);
        harness.Step();
        in.MouseMove(to);
        harness.Step();
        in.SecondaryButton(false, to);
        harness.Step();
    }
    // The piece whose face is drawn at a screen point: the centre of the
    // piece nearest the board point under it, by the camera's own projection.
    int PieceDrawnAt(eng::Vec2 p) {
        eng::Ray ray = core->cameraEngine->ScreenPointToRay(p);
        auto hit = engine.physics().Raycast(engine.scene(), ray);
        if (!hit) return -1;
        auto* piece = hit->gameObject->GetComponent<PuzzlePiece>();
        return piece ? piece->pieceId : -1;
    }
    void Deselect() {
        if (PuzzlePiece* s = logic->selectedPuzzlePiece) logic->PieceClicked(s);
        Step(0.1f);
    }
};

TEST_F(BoardView, ATapSelectsThePieceUnderThePointerAtEveryZoomAndPan) {
    StartDense();
    const eng::Vec2 px = Screen();
    struct Case {
        const char* what;
        float notches;        // wheel turned over `at`
        eng::Vec2 at;         // shares of the screen
        eng::Vec2 drag;       // then a right-button drag by this many pixels
        eng::Vec2 tap;        // shares of the screen
    } cases[] = {
        {"whole board", 0, {0.5f, 0.5f}, {0, 0}, {0.3f, 0.4f}},
        {"1.2x about the middle", 1, {0.5f, 0.5f}, {0, 0}, {0.7f, 0.3f}},
        {"2x about a corner", 3.8f, {0.2f, 0.2f}, {0, 0}, {0.25f, 0.15f}},
        {"about 3x panned left", 6, {0.5f, 0.5f}, {-120, 40}, {0.5f, 0.5f}},
        {"about 3x panned to the top right", 6, {0.8f, 0.8f}, {200, 200}, {0.9f, 0.85f}},
        {"beyond 3x stays 3x", 12, {0.5f, 0.4f}, {0, 0}, {0.45f, 0.55f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logic->boardZoom().Reset();
        Deselect();
        if (c.notches != 0) Wheel({c.at.x * px.x, c.at.y * px.y}, c.notches);
        if (c.drag.x != 0 || c.drag.y != 0) {
            eng::Vec2 from = px * 0.5f;
            RightDrag(from, from + c.drag);
        }
        logic->boardZoom().Settle();
        const float expected = std::min(std::pow(TouchHandler::WHEEL_ZOOM_STEP, c.notches), BoardZoom::kMaxZoom);
        EXPECT_NEAR(logic->boardZoom().zoom(), expected, 1e-3f);

        eng::Vec2 tap{c.tap.x * px.x, c.tap.y * px.y};
        const int drawn = PieceDrawnAt(tap);
        ASSERT_GT(drawn, 0) << "a piece lies under the tap";
        TapScreen(tap);
        ASSERT_NE(logic->selectedPuzzlePiece, nullptr);
        EXPECT_EQ(logic->selectedPuzzlePiece->pieceId, drawn);
        // The piece selected is drawn around the tap: its centre on the
        // picture plane, as the camera shows it now, is within a piece of it.
        eng::Vec3 at = logic->selectedPuzzlePiece->transform().position();
        eng::Vec3 centre = core->cameraEngine->WorldToScreenPoint({at.x, at.y, 0});
        const float pieceWidth = px.x / 12 * logic->boardZoom().zoom();
        EXPECT_LT((eng::Vec2{centre.x, centre.y} - tap).Length(), pieceWidth);
    }
}

TEST_F(BoardView, TheViewStaysOnTheBoardAndEasesThere) {
    StartDense();
    const eng::Vec2 px = Screen();
    BoardZoom& zoom = logic->boardZoom();
    zoom.Reset();
    Wheel({px.x * 0.9f, px.y * 0.9f}, 7);
    EXPECT_LT(zoom.zoom(), zoom.targetZoom()) << "the camera eases towards the zoom";
    Step(1);
    EXPECT_NEAR(zoom.zoom(), BoardZoom::kMaxZoom, 1e-3f);
    // Dragged far past the edge: the view's edge meets the whole board's.
    RightDrag(px * 0.5f, px * 0.5f + eng::Vec2{-5000, -5000});
    zoom.Settle();
    eng::Vec3 corner = core->cameraEngine->ScreenToWorldPoint({px.x, px.y, 10});
    zoom.Reset();
    eng::Vec3 wholeCorner = core->cameraEngine->ScreenToWorldPoint({px.x, px.y, 10});
    EXPECT_NEAR(corner.x, wholeCorner.x, 1e-3f);
    EXPECT_NEAR(corner.y, wholeCorner.y, 1e-3f);
    // Zooming out never goes past the whole board.
    Wheel(px * 0.5f, -5);
    zoom.Settle();
    EXPECT_FLOAT_EQ(zoom.zoom(), 1);
    EXPECT_EQ(zoom.offset(), (eng::Vec2{0, 0}));
}

TEST_F(BoardView, APinchZoomsAndPansAndItsFingersTapNothing) {
    StartDense();
    const eng::Vec2 px = Screen();
    BoardZoom& zoom = logic->boardZoom();
    zoom.Reset();
    Deselect();
    const eng::Vec2 mid = px * 0.5f;
    // Fingers spread from 100 to 250 pixels apart: 2.5 times.
    Pinch(mid - eng::Vec2{50, 0}, mid + eng::Vec2{50, 0}, mid - eng::Vec2{125, 0}, mid + eng::Vec2{125, 0});
    zoom.Settle();
    EXPECT_NEAR(zoom.zoom(), 2.5f, 1e-2f);
    EXPECT_EQ(logic->selectedPuzzlePiece, nullptr) << "the lifted fingers selected nothing";
    // Two fingers dragged together pan the board with them.
    const eng::Vec2 before = zoom.offset();
    Pinch(mid + eng::Vec2{-50, 0}, mid + eng::Vec2{50, 0}, mid + eng::Vec2{-50, -100}, mid + eng::Vec2{50, -100});
    zoom.Settle();
    EXPECT_GT(zoom.offset().y, before.y) << "dragged down, the view moves up the board";
    EXPECT_NEAR(zoom.zoom(), 2.5f, 1e-2f);
    // The next single tap selects again.
    TapScreen(mid);
    EXPECT_NE(logic->selectedPuzzlePiece, nullptr);
}

TEST_F(BoardView, SmallBoardsNeverZoom) {
    StartLevel(1, ModeType::Swap, GameSize::Medium);
    PressPlay();
    ASSERT_LT(logic->PlayableCount(), BoardZoom::kMinPieces);
    const float fov = core->cameraEngine->fieldOfView;
    Wheel(Screen() * 0.5f, 4);
    Step(0.5f);
    EXPECT_FALSE(logic->boardZoom().enabled());
    EXPECT_FLOAT_EQ(core->cameraEngine->fieldOfView, fov);
}

TEST_F(BoardView, LeavingALevelPutsTheCameraBack) {
    StartDense();
    const float fov = 60;
    Wheel(Screen() * 0.5f, 4);
    Step(1);
    ASSERT_LT(core->cameraEngine->fieldOfView, fov);
    logic->CleanUp();
    EXPECT_FLOAT_EQ(core->cameraEngine->fieldOfView, fov);
    EXPECT_EQ(core->cameraEngine->transform().localPosition, (eng::Vec3{0, 0, -10}));
}

TEST(CursorStep, MovesToTheNearestSlotAheadAndStopsAtTheEdge) {
    // A 3 x 2 grid, slots 1..6 from the bottom left, and a diamond row offset.
    const std::vector<eng::Vec2> grid = {{}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    struct Case {
        int from;
        eng::Vec2 dir;
        int to;
    } cases[] = {
        {1, {1, 0}, 2}, {2, {1, 0}, 3}, {3, {1, 0}, 3}, {1, {0, 1}, 4}, {5, {0, -1}, 2},
        {4, {-1, 0}, 4}, {6, {-1, 0}, 5}, {2, {0, 1}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(CursorStep(grid, c.from, c.dir), c.to) << c.from;
    // Staggered rows: up reaches the nearer of the upper row, never one beyond 60 degrees.
    const std::vector<eng::Vec2> stagger = {{}, {0, 0}, {1, 0}, {0.5f, 0.8f}, {1.4f, 0.8f}};
    EXPECT_EQ(CursorStep(stagger, 2, {0, 1}), 4);
    EXPECT_EQ(CursorStep(stagger, 1, {0, 1}), 3);
}

TEST_F(BoardView, ArrowKeysMoveTheCursorAndSpaceOrEnterSwaps) {
    StartDense();
    eng::Input& in = engine.input();
    auto press = [&](eng::KeyCode k) {
        in.KeyDown(k);
        harness.Step();
        in.KeyUp(k);
        harness.Step();
    };
    press(eng::KeyCode::Right);  // the first press shows the cursor in the middle
    const int first = logic->cursorSlot();
    ASSERT_GT(first, 0);
    ASSERT_NE(logic->cursorObject(), nullptr);
    EXPECT_TRUE(logic->cursorObject()->activeInHierarchy());
    press(eng::KeyCode::Right);
    const int second = logic->cursorSlot();
    EXPECT_NE(second, first);
    EXPECT_GT(Piece(second)->originalPosition.x, Piece(first)->originalPosition.x);

    PuzzlePiece* a = logic->FindPieceBySlotId(second);
    press(eng::KeyCode::Space);
    EXPECT_EQ(logic->selectedPuzzlePiece, a);
    press(eng::KeyCode::Up);
    const int third = logic->cursorSlot();
    EXPECT_GT(Piece(third)->originalPosition.y, Piece(second)->originalPosition.y);
    PuzzlePiece* b = logic->FindPieceBySlotId(third);
    press(eng::KeyCode::Return);
    Step(0.6f);
    EXPECT_EQ(a->pieceSlot(), third) << "enter swapped the selected piece onto the cursor's slot";
    EXPECT_EQ(b->pieceSlot(), second);
    // The cursor keeps its slot and rings the piece now on it.
    EXPECT_EQ(logic->cursorSlot(), third);
    EXPECT_EQ(logic->cursorObject()->transform().localPosition.xy(), a->transform().localPosition.xy());
}

TEST_F(BoardView, TheOutlineAndItsMarkShowOnTheSelectedPieceOnlyWhenWanted) {
    StartDense();
    PuzzlePiece* piece = Piece(5);
    logic->PieceClicked(piece);
    EXPECT_EQ(piece->outline(), nullptr) << "off by default: the sparkle alone";
    Record().outlineSelection = true;
    logic->RefreshSelectionLook();
    ASSERT_NE(piece->outline(), nullptr);
    EXPECT_TRUE(piece->outline()->activeInHierarchy());
    auto* band = piece->outline()->transform().Find("OutlineBand");
    ASSERT_NE(band, nullptr);
    // The ring goes round the piece: its outer edge encloses the piece's face.
    const eng::Bounds& ring = band->gameObject().GetComponent<eng::MeshRenderer>()->mesh->bounds();
    const eng::Bounds& face = piece->GetComponent<eng::MeshRenderer>()->mesh->bounds();
    EXPECT_LT(ring.Min().x, face.Min().x);
    EXPECT_GT(ring.Max().y, face.Max().y);
    logic->PieceClicked(piece);  // put down
    EXPECT_FALSE(piece->outline()->activeInHierarchy());
    Record().outlineSelection = false;
    logic->PieceClicked(piece);
    EXPECT_FALSE(piece->outline()->activeInHierarchy()) << "turned off, the outline stays away";
}

TEST(OutlineRing, RingsASquareAndRefusesADegenerateMesh) {
    eng::Mesh square;
    square.vertices = {{0, 0, -0.2f}, {0, 1, -0.2f}, {1, 1, -0.2f}, {1, 0, -0.2f}, {0, 0, 0}, {1, 1, 0}};
    eng::MeshPtr ring = OutlineRing(square, 0.1f, 0.05f);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->vertices.size(), 8u);
    EXPECT_NEAR(ring->bounds().Min().x, -0.05f, 1e-5f);
    EXPECT_NEAR(ring->bounds().Max().y, 1.05f, 1e-5f);
    for (const eng::Vec3& v : ring->vertices) EXPECT_FLOAT_EQ(v.z, -0.2f) << "on the face";
    eng::MeshPtr back = OutlineRing(square, 0.1f, 0.05f, true);
    ASSERT_NE(back, nullptr);
    for (const eng::Vec3& v : back->vertices) EXPECT_FLOAT_EQ(v.z, 0) << "on the back";
    // Each ring faces its own side: the first triangle's winding is reversed.
    auto turn = [](const eng::Mesh& m) {
        const auto& t = m.GetTriangles(0);
        eng::Vec3 a = m.vertices[static_cast<size_t>(t[0])], b = m.vertices[static_cast<size_t>(t[1])],
                  c = m.vertices[static_cast<size_t>(t[2])];
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    EXPECT_LT(turn(*ring) * turn(*back), 0);
    eng::Mesh line;
    line.vertices = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    EXPECT_EQ(OutlineRing(line, 0.1f, 0), nullptr);
}

}  // namespace

namespace {

// Reduced motion thins the level's effects to a third (the pieces' sparkles
// with them) and turning it off brings back their own counts.
TEST_F(BoardView, ReducedMotionThinsTheLevelsParticlesAndBringsThemBack) {
    StartLevel(1, ModeType::Swap, GameSize::Medium);
    const eng::ParticleDesc own = logic->firework1->desc;
    const eng::ParticleDesc ownSparkle = Piece(1)->sparkle()->desc;
    ASSERT_FALSE(own.bursts.empty());
    Record().reducedMotion = true;
    logic->ApplyMotionSetting();
    logic->ApplyMotionSetting();  // twice: still a third, not a ninth
    const eng::ParticleDesc& thin = logic->firework1->desc;
    EXPECT_FLOAT_EQ(thin.emissionRate, own.emissionRate * PuzzleLogic::kReducedParticleShare);
    EXPECT_EQ(thin.bursts[0].count, std::max(1, static_cast<int>(std::lround(own.bursts[0].count / 3.0f))));
    EXPECT_LT(thin.maxParticles, own.maxParticles);
    EXPECT_FLOAT_EQ(Piece(1)->sparkle()->desc.emissionRate, ownSparkle.emissionRate / 3);
    Record().reducedMotion = false;
    logic->ApplyMotionSetting();
    EXPECT_FLOAT_EQ(logic->firework1->desc.emissionRate, own.emissionRate);
    EXPECT_EQ(logic->firework1->desc.bursts[0].count, own.bursts[0].count);
    EXPECT_EQ(logic->firework1->desc.maxParticles, own.maxParticles);
}

}  // namespace
