// Seeded generator, line intersection, triangle and curve helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "geometry/CubicBezier.h"
#include "geometry/MathHelpers.h"
#include "geometry/SeededRandom.h"
#include "geometry/Triangle.h"
#include "engine/Engine.h"
#include "engine/Render.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// The state s whose next step yields `product` as the wrapped 32-bit product.
uint32_t StateBefore(uint32_t product) {
    uint32_t inv = 16807u;  // Newton's iteration for the inverse of 16807 modulo 2^32
    // An odd number is its own inverse modulo 8, so the starting value is right in its lowest 3
    // bits. Each round doubles the correct bits, 3, 6, 12, 24, 48, so five rounds are more than 32
    // bits need.
    for (int i = 0; i < 5; ++i) inv *= 2u - 16807u * inv;
    return product * inv;
}

}  // namespace

// The first two products fit in 32 bits, so they look the same with or without wrapping. The third
// is 282475249 * 16807 = 4747561509943; dropping 1105 * 2^32 leaves 1622647863, which is already
// below 2^31 - 1.
TEST(SeededRandom, WrapsTheProductAt32Bits) {
    SeededRandom r(1, 0);
    EXPECT_EQ(r.nextInt(), 16807u);
    EXPECT_EQ(r.nextInt(), 282475249u);
    // The full-precision generator would give 1622650073 here.
    EXPECT_EQ(r.nextInt(), 1622647863u);
}

TEST(SeededRandom, SeedPlusOffsetWrapsAndZeroBecomesOne) {
    // The last two cases reach state 1 by different routes: 0xFFFFFFFF + 2 wraps straight to 1,
    // while 0xFFFFFFFF + 1 wraps to 0 and is then replaced by 1.
    struct Case {
        uint32_t seed;
        int offset;
        uint32_t state;
    } cases[] = {{5, -5, 1}, {0, 0, 1}, {12, 0, 12}, {10, 3, 13}, {0xFFFFFFFFu, 2, 1}, {0xFFFFFFFFu, 1, 1}};
    for (auto c : cases) {
        SeededRandom r(c.seed, c.offset);
        EXPECT_EQ(r._seed, c.state) << c.seed << " + " << c.offset;
        r.seed(c.seed, c.offset);
        EXPECT_EQ(r._seed, c.state);
    }
}

TEST(SeededRandom, ZeroStateFromTheWrappedProductStaysZero) {
    // These are 2^31 - 1 and twice that, the two non-zero 32-bit products that the modulus reduces
    // to 0. The replacement of 0 by 1 belongs to seeding, so stepping keeps the zero.
    for (uint32_t product : {2147483647u, 4294967294u}) {
        SeededRandom r(1, 0);
        r._seed = StateBefore(product);
        EXPECT_EQ(r.nextInt(), 0u);
        EXPECT_EQ(r.nextInt(), 0u);
    }
}

TEST(SeededRandom, FloatRoundsUpToOneNearTheTop) {
    SeededRandom r(1, 0);
    // 2147483646 is the largest state a step can leave. As a float it rounds to 2^31, and scaling
    // by 2^-31 then gives exactly 1, so callers cannot rely on a result below one.
    r._seed = StateBefore(2147483646u);
    EXPECT_EQ(r.nextFloat(), 1.0f);
    // Doubles keep the precision.
    r._seed = StateBefore(2147483646u);
    EXPECT_LT(r.nextDouble(), 1.0);
}

TEST(SeededRandom, RangesFollowTheState) {
    // Two generators with one seed run in step: b shows the raw state that a's next call is built
    // from. This also requires each of a's calls to use up exactly one step.
    SeededRandom a(7, 0), b(7, 0);
    uint32_t s = b.nextInt();
    EXPECT_DOUBLE_EQ(a.nextDouble(), s / 2147483647.0);
    s = b.nextInt();
    EXPECT_DOUBLE_EQ(a.nextDoubleRange(2, 4), 2 + 2 * (s / 2147483647.0));
    s = b.nextInt();
    EXPECT_FLOAT_EQ(a.nextFloatRange(-1, 1), -1 + 2 * (static_cast<float>(s) * 4.656612873077393e-10f));
}

TEST(SeededRandom, IntRangeReachesBothEnds) {
    SeededRandom r(3, 0);
    std::set<uint32_t> seen;
    for (int i = 0; i < 300; ++i) {
        uint32_t v = r.nextIntRange(0, 2);
        // The values are unsigned, so a result below 0 would wrap to a huge number and fail this
        // check too.
        ASSERT_LE(v, 2u);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2}));
}

TEST(MathHelpers, LineIntersection) {
    struct Case {
        Vec2 s1, e1, s2, e2;
        Vec2 expected;
        bool parallel;
    } cases[] = {
        {{0, 0}, {1, 0}, {0.5f, -1}, {0.5f, 1}, {0.5f, 0}, false},
        {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}, false},
        {{0, 0}, {1, 0}, {5, 3}, {5, 4}, {5, 0}, false},  // beyond both segments: the lines meet
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {}, true},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {}, true},  // the same line
        {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {}, true},  // degenerate
    };
    for (auto& c : cases) {
        Vec2 p = MathHelpers::RayRayIntersection2d(c.s1, c.e1, c.s2, c.e2);
        // The four z values differ so that the result shows which one is kept: the start of the
        // first line, 7.
        Vec3 q = MathHelpers::RayRayIntersection2d(Vec3{c.s1, 7}, Vec3{c.e1, 1}, Vec3{c.s2, 2}, Vec3{c.e2, 3});
        if (c.parallel) {
            EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
            EXPECT_TRUE(std::isnan(q.x) && std::isnan(q.y) && std::isnan(q.z));
        } else {
            EXPECT_NEAR(p.x, c.expected.x, 1e-6);
            EXPECT_NEAR(p.y, c.expected.y, 1e-6);
            EXPECT_EQ(q, Vec3(p, 7));
        }
    }
}

TEST(Triangle, ContainsOnlyStrictlyInsideEitherWinding) {
    Triangle cw({0, 0}, {0, 1}, {1, 0}), ccw({0, 0}, {1, 0}, {0, 1});
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {{{0.2f, 0.2f}, true}, {{0, 0}, false}, {{1, 0}, false}, {{0.5f, 0}, false},
                 {{0, 0.5f}, false},   {{0.5f, 0.5f}, false}, {{0.6f, 0.6f}, false}, {{-0.1f, 0.1f}, false}};
    for (auto c : cases) {
        EXPECT_EQ(cw.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ccw.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(Triangle, DeterminantCentreAndDebugLines) {
    // The sign follows the turn at the middle point: a left turn gives -1 here and a right turn
    // +1, the opposite of the sign of a shoelace area.
    EXPECT_FLOAT_EQ(Triangle::determinant({0, 1}, {0, 0}, {1, 0}), -1);
    EXPECT_FLOAT_EQ(Triangle::determinant({1, 0}, {0, 0}, {0, 1}), 1);
    Triangle t({0, 0}, {3, 0}, {0, 3});
    EXPECT_EQ(t.getCenter(), Vec2(1, 1));

    eng::Engine engine;
    t.debugDraw(engine);
    auto& lines = eng::DebugLines::Of(engine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, Vec3(0, 0, 0));
    EXPECT_EQ(lines[0].to, Vec3(3, 0, 0));
    EXPECT_EQ(lines[2].to, Vec3(0, 0, 0));
    EXPECT_EQ(lines[1].color, eng::Color(0, 1, 0, 1));
}

TEST(CubicBezier, CurveAndLine) {
    CubicBezier curve({0, 0}, {1, 0}, {0, 1}, {1, 1});
    EXPECT_FALSE(curve.isActuallyALine);
    // The end points come first in the constructor, then the control points. Halfway, the weights
    // are 1/8, 3/8, 3/8, 1/8, so y = 3/8 + 3/8 = 0.75.
    Vec2 mid = curve.lerp(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
    EXPECT_FLOAT_EQ(CubicBezier::_tmpPntC1y, 0.75f);  // the scratch point of the last evaluation
    EXPECT_EQ(curve.lerp(0), Vec2(0, 0));
    EXPECT_EQ(curve.lerp(1), Vec2(1, 0));

    CubicBezier line({1, 2}, {3, 6});
    EXPECT_TRUE(line.isActuallyALine);
    EXPECT_EQ(line.cp1, Vec2(1, 2));
    EXPECT_EQ(line.cp2, Vec2(3, 6));
    // A true line moves evenly: 1 + 2 * 0.25 = 1.5. The cubic formula with control points on the
    // ends would give 1.3125, so this shows that the flag selects plain interpolation.
    EXPECT_EQ(line.lerp(0.25f), Vec2(1.5f, 3));
}
