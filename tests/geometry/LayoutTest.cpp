// The layout generators: counts, piece outlines, frames and bevel widths.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GeometryChecks.h"
#include "geometry/HexagonShapeFactory.h"
#include "geometry/SquareShapeFactory.h"

using eng::Vec2;

namespace {

// Order counts as well as position: point i is compared with point i, so an outline with the right
// corners that starts elsewhere or runs the other way fails.
void ExpectPoints(const Boundary& got, const Boundary& want, const std::string& what) {
    // The loop indexes both outlines by the wanted size, so a length mismatch has to stop here.
    // ASSERT leaves only this helper; the calling test carries on with its next case.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << what << " point " << i;
    }
}

using Maker = std::function<std::unique_ptr<IShapeFactory>()>;

// Defers construction, so one table can hold layouts of different types and each call yields a
// fresh factory with default settings.
template <class F> Maker Make(int c) {
    return [c] { return std::make_unique<F>(c); };
}

}  // namespace

// Counts include the frame, which is piece 0. Square and diamond layouts give c * c + 1 (4 gives
// 17); hexagons have 2c rows of c, so 2 * c * c + 1 (4 gives 33).
TEST(Layouts, PieceCounts) {
    struct Case {
        const char* name;
        Maker make;
        int count;
    } cases[] = {
        {"square 3", Make<SquareShapeFactory>(3), 10},     {"square 4", Make<SquareShapeFactory>(4), 17},
        {"square 12", Make<SquareShapeFactory>(12), 145},  {"diamond 6", Make<DiamondShapeFactory>(6), 37},
        {"diamond-square 5", Make<DiamondSquareShapeFactory>(5), 26},
        {"hexagon 3", Make<HexagonShapeFactory>(3), 19},   {"hexagon 4", Make<HexagonShapeFactory>(4), 33},
        {"hexagon 10", Make<HexagonShapeFactory>(10), 201},
    };
    for (auto& c : cases) EXPECT_EQ(c.make()->GetPieceCount(), c.count) << c.name;
}

// Outlines run clockwise in a picture space of 0 to 1 with y upwards. With a 0.05 border, square 4
// has cells of 0.9 / 4 = 0.225, so piece 1 spans 0.05 to 0.275 across and 0.725 to 0.95 up. A
// frame is one contour: four outer corners, a bridge to the hole, the hole counter-clockwise back
// to its first corner, then the bridge back to (1, 0).
TEST(Layouts, WorkedOutlines) {
    struct Case {
        const char* name;
        Maker make;
        int pieceId;
        Boundary points;
    } cases[] = {
        {"square 4, piece 1 (top-left)", Make<SquareShapeFactory>(4), 1,
         {{0.05f, 0.725f}, {0.05f, 0.95f}, {0.275f, 0.95f}, {0.275f, 0.725f}}},
        {"square 4, piece 16 (bottom-right)", Make<SquareShapeFactory>(4), 16,
         {{0.725f, 0.05f}, {0.725f, 0.275f}, {0.95f, 0.275f}, {0.95f, 0.05f}}},
        {"square 4, piece 2 (next column)", Make<SquareShapeFactory>(4), 2,
         {{0.275f, 0.725f}, {0.275f, 0.95f}, {0.5f, 0.95f}, {0.5f, 0.725f}}},
        {"square 4, frame", Make<SquareShapeFactory>(4), 0,
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.95f, 0.95f}, {0.05f, 0.95f}, {0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.95f}, {1, 0}}},
        {"diamond 4, piece 1 (left corner)", Make<DiamondShapeFactory>(4), 1,
         {{0.1625f, 0.3875f}, {0.05f, 0.5f}, {0.1625f, 0.6125f}, {0.275f, 0.5f}}},
        {"diamond 4, piece 4 (bottom corner)", Make<DiamondShapeFactory>(4), 4,
         {{0.5f, 0.05f}, {0.3875f, 0.1625f}, {0.5f, 0.275f}, {0.6125f, 0.1625f}}},
        {"diamond 4, piece 5 (row 1 goes up-right)", Make<DiamondShapeFactory>(4), 5,
         {{0.275f, 0.5f}, {0.1625f, 0.6125f}, {0.275f, 0.725f}, {0.3875f, 0.6125f}}},
        {"diamond 4, frame", Make<DiamondShapeFactory>(4), 0,
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.95f, 0.5f}, {0.5f, 0.95f}, {0.05f, 0.5f}, {0.5f, 0.05f}, {0.95f, 0.5f}, {1, 0}}},
        {"hexagon 4, piece 1", Make<HexagonShapeFactory>(4), 1,
         {{0.15f, 0.811f}, {0.05f, 0.84575f}, {0.05f, 0.91525f}, {0.15f, 0.95f}, {0.25f, 0.91525f}, {0.25f, 0.84575f}}},
        {"hexagon 4, piece 5 (row 1, shifted)", Make<HexagonShapeFactory>(4), 5,
         {{0.25f, 0.70675f}, {0.15f, 0.7415f}, {0.15f, 0.811f}, {0.25f, 0.84575f}, {0.35f, 0.811f}, {0.35f, 0.7415f}}},
        {"hexagon 4, piece 8 (last of row 1)", Make<HexagonShapeFactory>(4), 8,
         {{0.85f, 0.70675f}, {0.75f, 0.7415f}, {0.75f, 0.811f}, {0.85f, 0.84575f}, {0.95f, 0.811f}, {0.95f, 0.7415f}}},
    };
    for (auto& c : cases) ExpectPoints(c.make()->CreateBoundary(c.pieceId), c.points, c.name);
}

TEST(Layouts, ForceSquareSettlesTheHoleOnEveryCall) {
    SquareShapeFactory square(4);
    square.forceSquare = true;
    square.heightRatio = 1.5f;
    square.CreateBoundary(0);  // the frame alone is enough
    // The height is measured from the centre: the hole's half width of 0.45 divided by the ratio
    // 1.5 gives 0.3.
    EXPECT_FLOAT_EQ(square.holeSizeHeight, 0.3f);
    // Point 4 is the hole's top right corner, at 0.5 + 0.3. This second call must start from the
    // width again: dividing the settled 0.3 once more would give 0.2 and a corner at 0.7.
    EXPECT_NEAR(square.CreateBoundary(0)[4].y, 0.8f, 1e-6);

    DiamondShapeFactory diamond(6);
    diamond.forceSquare = true;
    diamond.heightRatio = 1.5f;
    Boundary top = diamond.CreateBoundary(0);
    EXPECT_FLOAT_EQ(diamond.holeSizeHeight, 0.3f);
    EXPECT_NEAR(top[5].y, 0.8f, 1e-6);  // the rhombus' top corner

    HexagonShapeFactory hex(4);
    hex.forceSquare = true;
    // Asking for an ordinary piece settles the height too, without the frame being made first.
    hex.CreateBoundary(3);
    EXPECT_FLOAT_EQ(hex.heightModifier, 1.45f);
}

TEST(Layouts, BevelDistances) {
    struct Case {
        const char* name;
        Maker make;
        // Each cast must name the same type as the maker beside it, since static_cast does not
        // check.
        std::function<void(IShapeFactory&)> hide;
    } cases[] = {
        {"square", Make<SquareShapeFactory>(4), [](IShapeFactory& f) { static_cast<SquareShapeFactory&>(f).hideBevel = true; }},
        {"diamond", Make<DiamondShapeFactory>(4), [](IShapeFactory& f) { static_cast<DiamondShapeFactory&>(f).hideBevel = true; }},
        {"hexagon", Make<HexagonShapeFactory>(4), [](IShapeFactory& f) { static_cast<HexagonShapeFactory&>(f).hideBevel = true; }},
        {"diamond-square", Make<DiamondSquareShapeFactory>(4),
         [](IShapeFactory& f) { static_cast<DiamondSquareShapeFactory&>(f).hideBevel = true; }},
    };
    for (auto& c : cases) {
        auto f = c.make();
        EXPECT_EQ(f->GetBevelDistance(0), 0) << c.name;
        EXPECT_EQ(f->GetBevelDistance(-1), 0) << c.name;
        EXPECT_FLOAT_EQ(f->GetBevelDistance(5), 0.02f) << c.name;
        c.hide(*f);
        EXPECT_EQ(f->GetBevelDistance(5), 0) << c.name;
    }
}

TEST(Layouts, DiamondSquareMatchesTheSquareLayout) {
    for (int c : {3, 4, 7}) {
        SquareShapeFactory square(c);
        DiamondSquareShapeFactory ds(c);
        // Starts at 0, so the frames are compared along with the pieces.
        for (int id = 0; id < square.GetPieceCount(); ++id)
            ExpectPoints(ds.CreateBoundary(id), square.CreateBoundary(id), "diamond-square piece " + std::to_string(id));
    }
}

// The hole outline of the hexagonal frame: every step between distinct
// consecutive points is an edge of some hexagon.
TEST(Layouts, HexagonFrameTracesTheHexagons) {
    struct Case {
        int c;
        size_t points;
    } cases[] = {{3, 53}, {4, 71}, {6, 107}, {10, 179}};
    for (auto [c, points] : cases) {
        HexagonShapeFactory hex(c);
        Boundary frame = hex.CreateBoundary(0);
        // The totals follow 18c - 1, so 71 for c = 4. The slices below rely on this length.
        ASSERT_EQ(frame.size(), points) << c;
        ExpectPoints({frame.begin(), frame.begin() + 4}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, "outer corners");
        EXPECT_EQ(frame.back(), Vec2(1, 0));
        // Drops the four outer corners and the closing bridge point, leaving 66 hole points for c
        // = 4.
        Boundary hole(frame.begin() + 4, frame.end() - 1);
        EXPECT_EQ(hole.front(), hole.back()) << "starts and ends at piece 1's upper-left corner";
        EXPECT_EQ(hole.front(), hex.GetPieceVertices(1)[2]);

        auto same = [](Vec2 a, Vec2 b) { return Vec2::Distance(a, b) < 1e-6f; };
        auto isHexEdge = [&](Vec2 p, Vec2 q) {
            for (int id = 1; id < hex.GetPieceCount(); ++id) {
                Boundary h = hex.GetPieceVertices(id);
                for (size_t k = 0; k < 6; ++k) {
                    Vec2 a = h[k], b = h[(k + 1) % 6];
                    // Either direction counts, because the hole runs counter-clockwise while each
                    // hexagon's own corners run clockwise.
                    if ((same(a, p) && same(b, q)) || (same(a, q) && same(b, p))) return true;
                }
            }
            return false;
        };
        int coincident = 0;
        for (size_t i = 0; i + 1 < hole.size(); ++i) {
            if (same(hole[i], hole[i + 1])) ++coincident;
            else EXPECT_TRUE(isHexEdge(hole[i], hole[i + 1])) << "c " << c << " step " << i;
        }
        EXPECT_GT(coincident, 0) << "shared corners appear twice";

        double hexArea = 0;
        // Clockwise outlines have negative signed area, hence the minus sign below. The edge check
        // alone would accept a path that skips a hexagon; comparing areas catches that.
        for (int id = 1; id < hex.GetPieceCount(); ++id) hexArea += checks::SignedArea(hex.GetPieceVertices(id));
        // Counter-clockwise like the other frames' holes, so the frame's wall
        // round the hole faces the pieces.
        EXPECT_NEAR(checks::SignedArea(hole), -hexArea, 1e-5) << "enclosing exactly the hexagons";
    }
}

TEST(Layouts, HexagonRowsStackWithoutGaps) {
    // Four hexagons fill row 0, which makes piece 5 the first of row 1, shifted right by half a
    // hexagon (0.1).
    HexagonShapeFactory hex(4);
    // Piece 5 (row 1) shares its upper-left edge with piece 1's lower-right edge.
    Boundary p1 = hex.GetPieceVertices(1), p5 = hex.GetPieceVertices(5);
    // Corners are ordered B, LL, UL, T, UR, LR. Both points here are (0.15, 0.811), and the pair
    // below meets at (0.25, 0.84575).
    EXPECT_NEAR(p5[2].x, p1[0].x, 1e-6);  // UL of 5 is B of 1
    EXPECT_NEAR(p5[2].y, p1[0].y, 1e-6);
    EXPECT_NEAR(p5[3].x, p1[5].x, 1e-6);  // T of 5 is LR of 1
    EXPECT_NEAR(p5[3].y, p1[5].y, 1e-6);
}
