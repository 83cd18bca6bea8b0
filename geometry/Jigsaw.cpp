/*
 * Cuts an image into a grid of interlocking pieces, determined by the seed and the other
 * constructor arguments. The constructor scatters the grid points, joins them with curved sides,
 * puts a knob on each interior side and finally turns knobs that crowd each other. Neighbouring
 * pieces hold the same JigsawSide object, so turning a knob for one piece turns it for the other
 * too. All draws come from one random sequence, so adding, dropping or reordering one changes the
 * cut an existing seed gives.
 */
#include "geometry/Jigsaw.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Random.h"

using eng::Vec2;

// Turns the direction (dx, dy) by the point's own rotation and goes magnitude along it. Opposite
// directions stay opposite after the turn, so two sides continuing through a grid point meet there
// without a kink.
Vec2 JigsawGridPoint::getControlPoint(float dx, float dy, float magnitude) const {
    float a = std::atan2(dy, dx) + rotation;
    return {x + magnitude * std::cos(a), y + magnitude * std::sin(a)};
}

// Rotates point about the origin by r, then moves it by t, which is already in grid coordinates
// and must not be rotated.
Vec2 JigsawPlug::tfp(Vec2 point, Vec2 t, float r) {
    float b = std::atan2(point.y, point.x);
    float len = point.Length();
    return {t.x + len * std::cos(b + r), t.y + len * std::sin(b + r)};
}

JigsawPlug::JigsawPlug(Vec2 tp1, Vec2 tp2, int direction_) : direction(direction_) {
    const float d = Vec2::Distance(tp1, tp2);
    const float angle = std::atan2(tp2.y - tp1.y, tp2.x - tp1.x);
    const Vec2 mid = (tp1 + tp2) / 2;
    const float s = direction < 0 ? -1.0f : 1.0f;
    // Local layout: x along tp1 -> tp2, y to its left (mirrored for direction < 0).
    auto at = [&](float lx, float ly) { return tfp({lx, s * ly}, mid, angle); };
    // The neck narrows to 0.3125d either side of the middle and the head swells to about 0.65d,
    // which makes the pieces lock. With d = 20 the neck is 12.5 wide, the head about 26, and the
    // tip stands 30 off the base. Control points around each joint lie on one straight line, so
    // the four curves join smoothly.
    c1 = CubicBezier(at(-d / 2, 0), at(-d / 2, 0.6f * d), at(-d / 4, 0), at(-d / 4, 0.35f * d));
    c2 = CubicBezier(at(-d / 2, 0.6f * d), at(0, 1.5f * d), at(-3 * d / 4, 0.85f * d), at(-3 * d / 4, 1.5f * d));
    c3 = CubicBezier(at(0, 1.5f * d), at(d / 2, 0.6f * d), at(3 * d / 4, 1.5f * d), at(3 * d / 4, 0.85f * d));
    c4 = CubicBezier(at(d / 2, 0.6f * d), at(d / 2, 0), at(d / 4, 0.35f * d), at(d / 4, 0));
}

// Each quarter of pos is stretched over one whole curve: 0.3 gives c2 at 0.2.
Vec2 JigsawPlug::lerp(float pos) const {
    if (pos < 0.25f) return c1.lerp(4 * pos);
    if (pos < 0.5f) return c2.lerp(4 * (pos - 0.25f));
    if (pos < 0.75f) return c3.lerp(4 * (pos - 0.5f));
    return c4.lerp(4 * (pos - 0.75f));
}

void JigsawPiece::attachPlug(JigsawSide& side, float plugSize, SeededRandom& random) {
    const float L = Vec2::Distance(side.side.p1, side.side.p2);
    // Centres the knob on the side's parameter range: L = 100 and plugSize = 20 give 0.4 to 0.6. L
    // is the straight distance between the ends, so on a curved side the base is only roughly
    // plugSize wide.
    side.plugStart = 0.5f - (plugSize / L) / 2;
    side.plugEnd = side.plugStart + plugSize / L;
    Vec2 tp1 = side.side.lerp(side.plugStart);
    Vec2 tp2 = side.side.lerp(side.plugEnd);
    int direction = random.nextFloat() < 0.5f ? -1 : 1;
    side.plug.emplace(tp1, tp2, direction);
}

namespace {

uint32_t FreshSeed(eng::Random* general) {
    std::random_device device;
    for (;;) {
        // Any signed 32-bit value but the top one, as an unsigned seed.
        int32_t v = general ? static_cast<int32_t>(general->NextU32()) : static_cast<int32_t>(device());
        // Zero is drawn again because the constructor reads it as a request for a fresh seed, so
        // it could not reproduce a grid.
        if (v != 0 && v != INT32_MAX) return static_cast<uint32_t>(v);
    }
}

}  // namespace

// pieceWidth and pieceHeight are counts of columns and rows, not lengths; they divide the image
// size, so neither may be zero.
JigsawGrid::JigsawGrid(int pieceWidth, int pieceHeight, float imageWidth, float imageHeight, float rotation,
                       float displacement, uint32_t seed, eng::Random* general)
    : ImageWidth(imageWidth), ImageHeight(imageHeight), W_(pieceWidth), H_(pieceHeight) {
    seed_ = seed != 0 ? seed : FreshSeed(general);
    SeededRandom random(seed_, 0);
    const int W = W_, H = H_;
    const float cw = imageWidth / static_cast<float>(W), ch = imageHeight / static_cast<float>(H);

    Points.reserve(static_cast<size_t>((W + 1) * (H + 1)));
    for (int i = 0; i <= H; ++i)
        for (int j = 0; j <= W; ++j) {
            // Border points use up this draw too, although their rotation is reset below.
            float r1 = random.nextFloat();
            JigsawGridPoint p(cw * static_cast<float>(j), ch * static_cast<float>(i), (2 * r1 - 1) * rotation);
            // Border points may slide along the image's edge but not off it, and zero rotation
            // keeps the outer sides straight.
            if (i == 0 || i == H || j == 0 || j == W) {
                p.rotation = 0;
                p.edge = true;
            }
            if (j > 0 && j < W) {
                float r2 = random.nextFloat();
                // With cw = 100, displacement = 0.1 and r2 = 0.75 the point moves 5 to the right;
                // the limit is 10 either way.
                p.x = cw * static_cast<float>(j) + (2 * cw * displacement * r2 - cw * displacement);
            }
            if (i > 0 && i < H) {
                float r3 = random.nextFloat();
                p.y = ch * static_cast<float>(i) + (2 * ch * displacement * r3 - ch * displacement);
            }
            Points.push_back(p);
        }

    const float plugSize = std::min(cw, ch) / 5;
    // The control arms grow with rotation, from a quarter of a cell at 0 to 0.35 of it at 0.6.
    const float vmag = (rotation / 6 + 0.25f) * ch;
    const float hmag = (rotation / 6 + 0.25f) * cw;
    auto point = [&](int i, int j) { return Points[static_cast<size_t>(i * (W + 1) + j)]; };

    Pieces.reserve(static_cast<size_t>(W * H));
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            JigsawPiece piece;
            piece.topLeft = point(i, j);
            piece.topRight = point(i, j + 1);
            piece.bottomLeft = point(i + 1, j);
            piece.bottomRight = point(i + 1, j + 1);
            if (i == 0) {
                piece.top = std::make_shared<JigsawSide>();
                piece.top->side = CubicBezier(piece.topRight.toVector2(), piece.topLeft.toVector2());
            }
            if (j == 0) {
                piece.left = std::make_shared<JigsawSide>();
                piece.left->side = CubicBezier(piece.topLeft.toVector2(), piece.bottomLeft.toVector2());
            }
            piece.right = std::make_shared<JigsawSide>();
            piece.right->side = CubicBezier(piece.topRight.toVector2(), piece.bottomRight.toVector2(),
                                            piece.topRight.getControlPoint(0, 1, vmag),
                                            piece.bottomRight.getControlPoint(0, -1, vmag));
            piece.bottom = std::make_shared<JigsawSide>();
            piece.bottom->side = CubicBezier(piece.bottomRight.toVector2(), piece.bottomLeft.toVector2(),
                                             piece.bottomRight.getControlPoint(-1, 0, hmag),
                                             piece.bottomLeft.getControlPoint(1, 0, hmag));
            // The last column and row get no knob here, which leaves the picture's outer edge
            // flat.
            if (j < W - 1) JigsawPiece::attachPlug(*piece.right, plugSize, random);
            if (i < H - 1) JigsawPiece::attachPlug(*piece.bottom, plugSize, random);
            Pieces.push_back(std::move(piece));
        }

    // Row 0 has its tops and column 0 its lefts already, so k - W and k - 1 stay in range.
    // Borrowed sides need no reversal: bottoms run right to left and rights downwards, just like
    // the tops and lefts made above.
    for (size_t k = 0; k < Pieces.size(); ++k) {
        JigsawPiece& piece = Pieces[k];
        if (!piece.top) piece.top = Pieces[k - static_cast<size_t>(W)].bottom;
        if (!piece.left) piece.left = Pieces[k - 1].right;
    }
    SeparateKnobs(std::min(cw, ch) * 0.03f);
}

namespace {

// Eight steps for each of a knob's four curves, so the joints between them are sampled too.
constexpr int kKnobSamples = 32;

struct Knob {
    std::vector<Vec2> points;
    Vec2 mn, mx;
};

Knob Sample(const JigsawPlug& plug) {
    Knob k;
    k.points.reserve(kKnobSamples + 1);
    for (int i = 0; i <= kKnobSamples; ++i) k.points.push_back(plug.lerp(static_cast<float>(i) / kKnobSamples));
    k.mn = k.mx = k.points[0];
    for (Vec2 p : k.points) {
        k.mn = {std::min(k.mn.x, p.x), std::min(k.mn.y, p.y)};
        k.mx = {std::max(k.mx.x, p.x), std::max(k.mx.y, p.y)};
    }
    return k;
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Clamping keeps the nearest point on the segment; a zero-length segment counts as the point a.
float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len = ab.SqrLength();
    float t = len > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0;
    return Vec2::Distance(p, a + ab * t);
}

float SegmentGap(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
    // Each segment's ends lie on opposite sides of the other's line, so they cross. Otherwise the
    // smallest gap is at an endpoint of one of them, and four distances are enough.
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

bool TooClose(const Knob& a, const Knob& b, float clearance) {
    // Boxes further apart than clearance on either axis settle the answer without up to 32 x 32
    // segment comparisons.
    if (a.mn.x > b.mx.x + clearance || b.mn.x > a.mx.x + clearance || a.mn.y > b.mx.y + clearance ||
        b.mn.y > a.mx.y + clearance)
        return false;
    for (size_t i = 0; i + 1 < a.points.size(); ++i)
        for (size_t j = 0; j + 1 < b.points.size(); ++j)
            if (SegmentGap(a.points[i], a.points[i + 1], b.points[j], b.points[j + 1]) < clearance) return true;
    return false;
}

}  // namespace

void JigsawGrid::SeparateKnobs(float clearance) {
    const int W = W_;
    // The knobbed sides of a piece, in the order top, right, bottom, left,
    // with the piece on the other side of each.
    auto sidesOf = [&](int k) {
        const JigsawPiece& p = Pieces[static_cast<size_t>(k)];
        std::vector<std::pair<JigsawSide*, int>> out;
        // Neighbour indices can be wrong at the grid's border, but those sides carry no knob and
        // are dropped below.
        const std::pair<JigsawSide*, int> all[] = {
            {p.top.get(), k - W}, {p.right.get(), k + 1}, {p.bottom.get(), k + W}, {p.left.get(), k - 1}};
        for (auto& s : all)
            if (s.first->plug) out.push_back(s);
        return out;
    };
    // Finds the first two knobs of piece k that are too close, or null sides if there are none.
    // With only set, pairs without that side are skipped, so an unrelated clash in a neighbour
    // does not veto a turn.
    auto clash = [&](int k, const JigsawSide* only) {
        auto sides = sidesOf(k);
        for (size_t i = 0; i < sides.size(); ++i)
            for (size_t j = i + 1; j < sides.size(); ++j) {
                if (only && sides[i].first != only && sides[j].first != only) continue;
                if (TooClose(Sample(*sides[i].first->plug), Sample(*sides[j].first->plug), clearance))
                    return std::make_pair(sides[i], sides[j]);
            }
        return std::make_pair(std::pair<JigsawSide*, int>{nullptr, -1}, std::pair<JigsawSide*, int>{nullptr, -1});
    };
    auto flip = [](JigsawSide* s) { s->plug = s->plug->flipped(); };

    for (int k = 0; k < static_cast<int>(Pieces.size()); ++k) {
        // A successful turn leads to another test of the same piece, since the turned knob may now
        // crowd a different one; the limit stops knobs from being turned back and forth forever.
        for (int attempt = 0; attempt < 4; ++attempt) {
            auto [a, b] = clash(k, nullptr);
            if (!a.first) break;
            // Turn the later knob away; if it then clashes in its other
            // piece, turn the earlier one instead.
            flip(b.first);
            if (!clash(b.second, b.first).first.first) continue;
            flip(b.first);
            flip(a.first);
            if (!clash(a.second, a.first).first.first) continue;
            // Neither turn suits the neighbours, so both knobs are put back as they were.
            flip(a.first);
            break;
        }
    }
}
