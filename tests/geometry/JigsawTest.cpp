// The jigsaw layout: grid, knobs, outlines, the scene component and the
// two ways of drawing cut lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "GeometryChecks.h"
#include "geometry/JigsawDrawing.h"
#include "geometry/JigsawGameLogic.h"
#include "geometry/JigsawShapeFactory.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"

using eng::Vec2;

namespace {

// The picture measures 10 x 10 units whatever the number of cells, so a cell is 10 / w by 10 / h.
// Tests divide by 10 to compare grid points with outlines, which run from 0 to 1.
std::shared_ptr<JigsawGrid> Grid(int w, int h, uint32_t seed, float rotation = 0.4f, float skew = 0.1f) {
    return std::make_shared<JigsawGrid>(w, h, 10.0f, 10.0f, rotation, skew, seed);
}

// FNV-1a over the bits of every outline point of every piece.
uint64_t OutlineHash(const std::shared_ptr<JigsawGrid>& grid) {
    JigsawShapeFactory f(grid, 3, 14);
    uint64_t h = 1469598103934665603ull;
    for (int id = 0; id < f.GetPieceCount(); ++id)
        for (Vec2 p : f.CreateBoundary(id))
            for (float v : {p.x, p.y}) {
                uint32_t bits;
                // Copying the raw bits makes the hash react to a change in the last bit of a
                // coordinate. The shifts below take the low byte first, so the result does not
                // depend on the machine's byte order.
                std::memcpy(&bits, &v, 4);
                for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 0xFF)) * 1099511628211ull;
            }
    return h;
}

bool Near(Vec2 a, Vec2 b, float eps = 1e-4f) { return Vec2::Distance(a, b) < eps; }

}  // namespace

TEST(Jigsaw, SingleCellIsTheWholePicture) {
    JigsawShapeFactory f(Grid(1, 1, 12), 3, 14);
    ASSERT_EQ(f.GetPieceCount(), 1);
    Boundary b = f.CreateBoundary(0);
    // A side without a knob adds just its starting corner, with no samples along it, so a piece
    // with four straight sides has four points.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b, (Boundary{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
}

TEST(Jigsaw, FiveByFiveGridShapeAndSharing) {
    // Points and pieces are stored row by row: piece k lies in column k % 5 and row k / 5.
    // Neighbours must hold the same side object, not an equal copy, or their cuts could drift
    // apart.
    auto g = Grid(5, 5, 12);
    EXPECT_EQ(g->Points.size(), 36u);
    ASSERT_EQ(g->Pieces.size(), 25u);
    std::set<const JigsawSide*> sides, plugged;
    int rightPlugs = 0, bottomPlugs = 0;
    for (size_t k = 0; k < 25; ++k) {
        const JigsawPiece& p = g->Pieces[k];
        // The 25 pieces name 100 sides in total; collecting addresses in a set counts a shared
        // side once, which brings them down to 60.
        for (auto& s : {p.top, p.bottom, p.left, p.right}) {
            sides.insert(s.get());
            if (s->plug) plugged.insert(s.get());
        }
        rightPlugs += p.right->plug ? 1 : 0;
        bottomPlugs += p.bottom->plug ? 1 : 0;
        // Sides on the picture's border carry no knob, so the last column has none on its right
        // and the last row none at its bottom.
        EXPECT_EQ(p.right->plug.has_value(), k % 5 < 4) << k;
        EXPECT_EQ(p.bottom->plug.has_value(), k / 5 < 4) << k;
        if (k >= 5) { EXPECT_EQ(p.top, g->Pieces[k - 5].bottom) << k; }
        if (k % 5 > 0) { EXPECT_EQ(p.left, g->Pieces[k - 1].right) << k; }
    }
    EXPECT_EQ(rightPlugs, 20);
    EXPECT_EQ(bottomPlugs, 20);
    EXPECT_EQ(plugged.size(), 40u);
    EXPECT_EQ(sides.size(), 60u);  // 5 x 6 vertical plus 6 x 5 horizontal
}

TEST(Jigsaw, BorderPointsAreFixedAndInnerOnesJitterWithinBounds) {
    auto g = Grid(5, 5, 77);
    const float cell = 2;
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; j <= 5; ++j) {
            // A row holds 6 points, one more than its cells, hence i * 6 + j.
            const JigsawGridPoint& p = g->Points[static_cast<size_t>(i * 6 + j)];
            bool border = i == 0 || i == 5 || j == 0 || j == 5;
            EXPECT_EQ(p.edge, border);
            if (border) { EXPECT_EQ(p.rotation, 0); }
            EXPECT_LE(std::fabs(p.rotation), 0.4f);
            // The skew of 0.1 is a fraction of the cell, so a point may move 0.1 * 2 = 0.2 units
            // each way; the extra 1e-5 allows for rounding. A corner of the picture meets both
            // border conditions below and stays exactly in place.
            EXPECT_LE(std::fabs(p.x - cell * j), cell * 0.1f + 1e-5f);
            EXPECT_LE(std::fabs(p.y - cell * i), cell * 0.1f + 1e-5f);
            if (j == 0 || j == 5) { EXPECT_EQ(p.x, cell * j); }  // border points slide only along the border
            if (i == 0 || i == 5) { EXPECT_EQ(p.y, cell * i); }
        }
}

TEST(Jigsaw, WithoutRotationOrSkewEverySideIsStraightOnTheCellGrid) {
    // Four columns and three rows make cells of 2.5 by 3.333 units with 5 points per row. Unequal
    // counts would expose swapped axes.
    auto g = Grid(4, 3, 5, 0, 0);
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 4; ++j) {
            const JigsawGridPoint& p = g->Points[static_cast<size_t>(i * 5 + j)];
            EXPECT_EQ(p.x, 2.5f * j);
            EXPECT_FLOAT_EQ(p.y, 10.0f / 3 * i);
        }
    for (const JigsawPiece& p : g->Pieces)
        for (auto& s : {p.top, p.bottom, p.left, p.right}) {
            Vec2 a = s->side.p1, b = s->side.p2;
            // Steps of 0.125 are exact in binary, so the loop really reaches t = 1. The knob is a
            // separate curve, so sides that carry one must be straight here too.
            for (float t = 0; t <= 1; t += 0.125f) {
                Vec2 q = s->side.lerp(t);
                // The cross product is zero when q lies on the line through a and b. It catches a
                // bulge but does not check how evenly the samples are spaced.
                float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                EXPECT_NEAR(cross, 0, 1e-4);
            }
        }
}

TEST(Jigsaw, ControlPointsAndKnobShape) {
    JigsawGridPoint p(1, 2, 0);
    EXPECT_TRUE(Near(p.getControlPoint(0, 1, 3), {1, 5}));
    // A quarter turn anticlockwise takes the direction (0, 1) to (-1, 0), so the control point 3
    // units away moves from (1, 5) to (1 - 3, 2) = (-2, 2).
    p.rotation = eng::kPi / 2;
    EXPECT_TRUE(Near(p.getControlPoint(0, 1, 3), {-2, 2}));
    EXPECT_EQ(p.toVector2(), Vec2(1, 2));

    for (int direction : {1, -1}) {
        JigsawPlug plug({0, 0}, {1, 0}, direction);
        EXPECT_TRUE(Near(plug.lerp(0), {0, 0}));
        EXPECT_TRUE(Near(plug.lerp(1), {1, 0}));
        // The head is 1.5 knob lengths off the side, to the left for +1.
        EXPECT_TRUE(Near(plug.lerp(0.5f), {0.5f, 1.5f * static_cast<float>(direction)}));
        EXPECT_TRUE(Near(plug.c1.p2, {0, 0.6f * static_cast<float>(direction)}));
    }
    // A knob along a vertical side turns with it.
    JigsawPlug up({0, 0}, {0, 2}, 1);
    // Here the knob is 2 units long, so its head stands 1.5 * 2 = 3 units off. Left of an upward
    // side is negative x, hence (-3, 1).
    EXPECT_TRUE(Near(up.lerp(0.5f), {-3, 1}));
}

TEST(Jigsaw, KnobIsCentredOnItsSide) {
    auto g = Grid(3, 3, 9);
    const JigsawSide& s = *g->Pieces[0].right;
    ASSERT_TRUE(s.plug);
    float L = Vec2::Distance(s.side.p1, s.side.p2);
    // A knob is a fifth of the cell wide: 3.333 / 5 = 0.667 units.
    float plugSize = 10.0f / 3 / 5;
    // The two fractions add up to 1 when the knob is centred. On a side 3.333 units long they
    // would be 0.4 and 0.6.
    EXPECT_NEAR(s.plugStart + s.plugEnd, 1, 1e-6);
    EXPECT_NEAR((s.plugEnd - s.plugStart) * L, plugSize, 1e-5);
    // The knob must start and end on the side's own curve, otherwise the outline would jump where
    // the side turns into the knob.
    EXPECT_TRUE(Near(s.plug->lerp(0), s.side.lerp(s.plugStart)));
    EXPECT_TRUE(Near(s.plug->lerp(1), s.side.lerp(s.plugEnd)));
}

TEST(Jigsaw, OutlineRunsClockwiseThroughEveryKnob) {
    auto g = Grid(5, 5, 12);
    JigsawShapeFactory f(g, 3, 14);
    for (int id = 0; id < 25; ++id) {
        const JigsawPiece& p = g->Pieces[static_cast<size_t>(id)];
        int knobs = 0;
        for (auto& s : {p.top, p.bottom, p.left, p.right}) knobs += s->plug ? 1 : 0;
        Boundary b = f.CreateBoundary(id);
        // Each side gives one corner; a knob adds 3 samples before it, 3 after it and the 15
        // points of its 14 steps. A corner piece with two knobs has 4 + 2 * 21 = 46 points, an
        // inner piece with four has 88.
        EXPECT_EQ(b.size(), 4u + static_cast<size_t>(knobs) * (2 * 3 + 15)) << id;
        EXPECT_LT(checks::SignedArea(b), 0) << id;
        // The outline starts at the point called bottomLeft, which has the larger y because grid
        // rows count upwards in y. Dividing by the picture size brings it into the range 0 to 1.
        EXPECT_EQ(b[0], Vec2(p.bottomLeft.x / 10, p.bottomLeft.y / 10));
        EXPECT_EQ(f.GetBevelDistance(id), 0.005f);
    }
    // Fewer samples: corners and knob points only.
    JigsawShapeFactory bare(g, 0, 4);
    EXPECT_EQ(bare.CreateBoundary(0).size(), 4u + 2 * 5);
}

TEST(Jigsaw, NeighboursTraceTheirSharedKnobInOppositeDirections) {
    auto g = Grid(5, 5, 12);
    JigsawShapeFactory f(g, 3, 14);
    Boundary a = f.CreateBoundary(0), b = f.CreateBoundary(1);
    const JigsawPlug& plug = *g->Pieces[0].right->plug;
    std::vector<Vec2> knob;
    // Sampling uses the factory's 14 steps and the same division by 10, so the points can be
    // looked up with == instead of a tolerance.
    for (int m = 0; m <= 14; ++m) {
        Vec2 q = plug.lerp(static_cast<float>(m) / 14);
        knob.push_back({q.x / 10, q.y / 10});
    }
    auto find = [](const Boundary& in, Vec2 q) {
        for (size_t i = 0; i < in.size(); ++i)
            if (in[i] == q) return static_cast<int>(i);
        return -1;
    };
    int a0 = find(a, knob.front()), a1 = find(a, knob.back());
    int b0 = find(b, knob.front()), b1 = find(b, knob.back());
    // A knob point that is not in the outline comes back as -1, so the test stops here before
    // using it as an index.
    ASSERT_GE(a0, 0);
    ASSERT_GE(b0, 0);
    EXPECT_EQ(a0 - a1, 14) << "piece 0 walks its right side upwards: knob end first";
    EXPECT_EQ(b1 - b0, 14) << "piece 1 walks it as its left side: knob start first";
    // The two outlines must share the knob's points themselves, not just its shape; otherwise thin
    // gaps or overlaps would appear along the cut.
    for (int m = 0; m <= 14; ++m) {
        EXPECT_EQ(a[static_cast<size_t>(a0 - m)], knob[static_cast<size_t>(m)]);
        EXPECT_EQ(b[static_cast<size_t>(b0 + m)], knob[static_cast<size_t>(m)]);
    }
}

TEST(Jigsaw, SeedDecidesThePuzzle) {
    // Two separately built grids must agree to the last bit, so nothing but the arguments may
    // influence the layout.
    EXPECT_EQ(OutlineHash(Grid(5, 5, 12)), OutlineHash(Grid(5, 5, 12)));
    EXPECT_NE(OutlineHash(Grid(5, 5, 12)), OutlineHash(Grid(5, 5, 13)));
    // Pinned: the shapes of a seed are part of the game's content.
    EXPECT_EQ(OutlineHash(Grid(5, 5, 12)), 13045274220167732084ull);

    // Seed 0 asks for a fresh non-zero seed from the general generator.
    eng::Random r1(1), r2(2);
    // Neither grid is told its seed, so the differently seeded generators must lead to different
    // puzzles.
    JigsawGrid a(5, 5, 10, 10, 0.4f, 0.1f, 0, &r1), b(5, 5, 10, 10, 0.4f, 0.1f, 0, &r2);
    EXPECT_NE(a.seed(), 0u);
    EXPECT_NE(a.seed(), b.seed());
    // The seed that was drawn can be read back and used without a generator to rebuild the puzzle.
    // Point 7 is row 1, column 1, the first inner point, and so one that is free to jitter.
    JigsawGrid again(5, 5, 10, 10, 0.4f, 0.1f, a.seed());
    EXPECT_EQ(again.Points[7].x, a.Points[7].x);
    // With neither a seed nor a generator the grid must still find a non-zero seed by itself.
    JigsawGrid fromSystem(2, 2, 10, 10, 0.4f, 0.1f, 0);
    EXPECT_NE(fromSystem.seed(), 0u);
}

TEST(JigsawGameLogic, BuildsItsPiecesWhenCreated) {
    eng::Engine engine;
    eng::GameObject* go = engine.scene().CreateObject("Jigsaw");
    go->transform().localPosition = {-5, -5, 0};
    // The object stays inactive while the fields are filled in, because the pieces are built on
    // activation from the values set by then.
    go->SetActive(false);
    auto* logic = go->AddComponent<JigsawGameLogic>();
    logic->PiecesH = 4;
    logic->PiecesV = 3;
    logic->PieceMaterials = {std::make_shared<eng::Material>(), std::make_shared<eng::Material>(),
                             std::make_shared<eng::Material>()};
    // The capture has to exist before activation, since the messages checked below are logged
    // while the pieces are built.
    eng::LogCapture log;
    go->SetActive(true);

    ASSERT_EQ(logic->pieces.size(), 12u);
    for (int id = 0; id < 12; ++id) {
        eng::GameObject* piece = logic->pieces[static_cast<size_t>(id)];
        EXPECT_EQ(piece->name, "Piece " + std::to_string(id));
        EXPECT_EQ(piece->parent(), go);
        // Each piece mesh has three submeshes, matching the three materials supplied above.
        EXPECT_EQ(piece->GetComponent<eng::MeshRenderer>()->mesh->subMeshCount(), 3);
        EXPECT_TRUE(log.Contains("Add components to Piece " + std::to_string(id)));
    }
    EXPECT_EQ(log.Count("Bad triangulation?"), 0);
    // The layout outline was drawn at the component's position for 10 seconds.
    auto& lines = eng::DebugLines::Of(engine);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines.front().expires, 10);
    EXPECT_NEAR(lines.front().from.x, -5, 1e-5);  // piece 0 starts at its bottom-left corner (0, 10/3)
}

// ---------- Cut lines drawn into pixels ----------

namespace {

// The drawing settings are static and so shared by all tests. Each test starts from a white
// texture, a scale of 1 and no offset, so that image units equal pixels. An alpha of 200 makes a
// change to alpha visible.
struct DrawingFixture : ::testing::Test {
    eng::Texture tex{64, 64};
    void SetUp() override {
        tex.Fill({255, 255, 255, 200});
        JigsawDrawing::target = &tex;
        JigsawDrawing::multiplier = 0.5f;
        JigsawDrawing::offsetX = JigsawDrawing::offsetY = 0;
        JigsawDrawing::scaleX = 1;
        JigsawDrawing::scaleY = 1;
    }
    void TearDown() override {
        // Put back the scale that other code may expect and drop the pointer, because the texture
        // goes away with the fixture.
        JigsawDrawing::scaleX = 102.25f;
        JigsawDrawing::scaleY = 127.9f;
        JigsawDrawing::target = nullptr;
    }
    // Finds touched pixels by their red channel, so the texture must have been filled with red 255
    // and the multiplier must be below 1.
    std::set<std::pair<int, int>> Darkened() const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < tex.height(); ++y)
            for (int x = 0; x < tex.width(); ++x)
                if (tex.GetPixel(x, y).r != 255) out.insert({x, y});
        return out;
    }
};

}  // namespace

TEST_F(DrawingFixture, LinesScaleEachPixelOnceFromEndToEnd) {
    // A line has one pixel per step along its longer axis plus the first: (10, 20) to (7, 2) spans
    // 3 by 18 and gives 19. A line of no length still marks one pixel.
    struct Case {
        Vec2 a, b;
        size_t pixels;
    } cases[] = {{{0, 0}, {3, 0}, 4},   {{5, 5}, {5, 5}, 1},   {{3, 0}, {0, 0}, 4},  {{0, 0}, {4, 4}, 5},
                 {{2, 9}, {2, 1}, 9},   {{0, 0}, {10, 3}, 11}, {{10, 20}, {7, 2}, 19}};
    for (auto& c : cases) {
        // Darkening builds up, so pixels left from the previous case would spoil both the count
        // and the value check.
        tex.Fill({255, 255, 255, 200});
        JigsawDrawing::DrawVecLine(c.a, c.b);
        auto px = Darkened();
        EXPECT_EQ(px.size(), c.pixels) << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;
        EXPECT_TRUE(px.count({static_cast<int>(c.a.x), static_cast<int>(c.a.y)}));
        EXPECT_TRUE(px.count({static_cast<int>(c.b.x), static_cast<int>(c.b.y)}));
        // 255 * 0.5 = 127.5 is stored as 128. A pixel visited twice would read 64.
        for (auto [x, y] : px) EXPECT_EQ(tex.GetPixel(x, y).r, 128) << "scaled exactly once";
    }
}

TEST_F(DrawingFixture, MultiplierDarkensColourAndKeepsAlpha) {
    JigsawDrawing::DrawVecLine({1, 1}, {4, 1});
    EXPECT_EQ(tex.GetPixel(2, 1), (eng::Pixel{128, 128, 128, 200}));
    JigsawDrawing::DrawVecLine({1, 1}, {4, 1});
    EXPECT_EQ(tex.GetPixel(2, 1), (eng::Pixel{64, 64, 64, 200}));
    EXPECT_EQ(tex.GetPixel(2, 2), (eng::Pixel{255, 255, 255, 200}));
}

TEST_F(DrawingFixture, ScaleTruncatesAndOffsetsMove) {
    JigsawDrawing::scaleX = 102.25f;
    JigsawDrawing::scaleY = 127.9f;
    // The usual 64 x 64 texture is too small for these scales: the point (1, 1) lands on pixel
    // (102, 127). Rounding instead of cutting off 127.9 would give row 128.
    eng::Texture big(128, 160);
    big.Fill({255, 255, 255, 255});
    JigsawDrawing::target = &big;
    JigsawDrawing::DrawVecLine({1, 1}, {1, 1});
    EXPECT_EQ(big.GetPixel(102, 127).r, 128);
    // Offsets count in pixels and are not scaled: 102 + 3 = 105 and 127 - 2 = 125.
    JigsawDrawing::offsetX = 3;
    JigsawDrawing::offsetY = -2;
    JigsawDrawing::DrawVecLine({1, 1}, {1, 1});
    EXPECT_EQ(big.GetPixel(105, 125).r, 128);
    // Off the texture: nothing happens.
    JigsawDrawing::DrawVecLine({5, 5}, {6, 6});
    // The local texture is destroyed when this test returns, so the static pointer must let go of
    // it first.
    JigsawDrawing::target = &tex;
}

TEST_F(DrawingFixture, PieceOutlinesFollowTheCutLines) {
    JigsawDrawing::scaleX = JigsawDrawing::scaleY = 6;  // 10 image units -> 60 pixels
    auto g = Grid(2, 2, 12);
    // Both ways of drawing must pass the same checks. The refill keeps the second from being
    // credited with pixels of the first.
    for (bool clipped : {false, true}) {
        tex.Fill({255, 255, 255, 255});
        const JigsawPiece& p = g->Pieces[0];
        if (clipped) JigsawDrawing::DrawClippedPiece(&tex, p, 0.5f, 0, 0);
        else JigsawDrawing::DrawPiece(&tex, p, 0.5f, 0, 0);
        EXPECT_EQ(JigsawDrawing::multiplier, 0.5f);
        auto px = Darkened();
        EXPECT_TRUE(px.count({0, 0})) << clipped;  // the picture's corner
        // Cuts off the fraction just as the drawing code does, so the expected pixel is the one
        // the line ends on.
        auto corner = [](const JigsawGridPoint& q) { return std::make_pair(static_cast<int>(q.x * 6), static_cast<int>(q.y * 6)); };
        EXPECT_TRUE(px.count(corner(p.bottomRight))) << clipped;
        // A pixel on the knob's head is on the line; the cell's middle is not.
        Vec2 head = p.right->plug->lerp(0.5f) * 6;
        EXPECT_TRUE(px.count({static_cast<int>(head.x), static_cast<int>(head.y)})) << clipped;
        // A cell is 5 units or 30 pixels wide, which puts its middle at (15, 15), clear of the
        // sides and knobs.
        EXPECT_FALSE(px.count({15, 15})) << clipped;
    }
}

TEST(JigsawDebugHelpers, DrawsInTheGivenOrARandomLightColour) {
    eng::Engine engine;
    // A single cell has no inner sides and hence no knobs, which keeps the number of lines easy to
    // predict.
    auto g = Grid(1, 1, 3);
    JigsawDebugHelpers::DrawPiece(engine, g->Pieces[0], eng::Color{1, 0, 0, 1});
    auto& lines = eng::DebugLines::Of(engine);
    ASSERT_EQ(lines.size(), 40u);  // four straight sides of ten segments
    for (auto& l : lines) {
        EXPECT_EQ(l.color, eng::Color(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(l.expires, 20);
        EXPECT_EQ(l.from.z, 0);
    }
    // Remove the red lines first, or the count and the first colour below would come from the
    // previous call.
    lines.clear();
    JigsawDebugHelpers::DrawPiece(engine, g->Pieces[0], eng::Color::Clear());
    ASSERT_EQ(lines.size(), 40u);
    eng::Color c = lines[0].color;
    // The colour picked at random is also left in the static field, where a caller can read it.
    EXPECT_EQ(JigsawDebugHelpers::color, c);
    for (float ch : {c.r, c.g, c.b}) {
        EXPECT_GE(ch, 0.5f);
        EXPECT_LE(ch, 1.0f);
    }
    EXPECT_EQ(c.a, 1);
    EXPECT_NE(c, eng::Color(1, 0, 0, 1));
}
