#pragma once
// The jigsaw layout: a grid of W x H cells over an image of ImageWidth x
// ImageHeight units whose inner corners are jittered, whose inner sides are
// gentle cubic curves and whose inner sides each carry one knob bulging into
// one of the two neighbours. Everything random comes from SeededRandom in a
// fixed order (grid points row by row, then the knobs piece by piece, right
// side before bottom), so a puzzle is a pure function of its settings and
// seed.
//
// Grid rows run i = 0..H from y = 0 upwards. A piece's "top" side and corners
// lie on its lower-numbered row (smaller y), its "bottom" on the next one.
// Neighbours share side objects: a piece's top is the bottom of the piece W
// places earlier, its left the right of the previous piece, so a knob belongs
// to both at once.
//
// Outlines are always simple polygons: where two knobs drawn for the same
// piece would touch (about one piece in three thousand), the later one is
// turned to bulge into its other piece instead. This uses no random draws,
// so every other knob of the seed stays as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/CubicBezier.h"
#include "geometry/SeededRandom.h"

namespace eng { class Random; }

class JigsawGridPoint {
public:
    JigsawGridPoint() = default;
    JigsawGridPoint(float x_, float y_, float rotation_) : x(x_), y(y_), rotation(rotation_) {}
    eng::Vec2 toVector2() const { return {x, y}; }
    // The point `magnitude` away in direction (dx, dy) turned by this point's rotation.
    eng::Vec2 getControlPoint(float dx, float dy, float magnitude) const;

    float x = 0, y = 0;
    float rotation = 0;  // radians
    bool edge = false;   // on the image border
};

// A knob from tp1 to tp2 made of four curves (neck, head, head, neck). It
// bulges to the left of tp1 -> tp2 for direction > 0, to the right otherwise,
// and its head reaches 1.5 |tp2 - tp1| from the side.
class JigsawPlug {
public:
    JigsawPlug(eng::Vec2 tp1, eng::Vec2 tp2, int direction);
    // 0 at tp1, 1 at tp2, each curve a quarter of the range.
    eng::Vec2 lerp(float pos) const;
    // The same knob bulging the other way.
    JigsawPlug flipped() const { return JigsawPlug(c1.p1, c4.p2, -direction); }

    CubicBezier c1, c2, c3, c4;
    int direction;

private:
    static eng::Vec2 tfp(eng::Vec2 point, eng::Vec2 t, float r);
};

class JigsawSide {
public:
    std::optional<JigsawPlug> plug;
    CubicBezier side;
    // Curve parameters between which the knob replaces the side.
    float plugStart = 0.4f;
    float plugEnd = 0.6f;
};
using JigsawSidePtr = std::shared_ptr<JigsawSide>;

class JigsawPiece {
public:
    // Centres a knob of length plugSize on the side; its direction is drawn from random.
    static void attachPlug(JigsawSide& side, float plugSize, SeededRandom& random);

    eng::Vec2 center;
    JigsawSidePtr top, bottom, left, right;
    JigsawGridPoint topLeft, topRight, bottomLeft, bottomRight;
};

class JigsawGrid {
public:
    // rotation: the most a corner's control directions turn (radians);
    // displacement: the most an inner corner moves, as a share of a cell.
    // Seed 0 asks for a fresh puzzle: a non-zero seed is drawn from
    // `general` (or from the system's entropy when none is given).
    JigsawGrid(int pieceWidth, int pieceHeight, float imageWidth, float imageHeight, float rotation,
               float displacement, uint32_t seed, eng::Random* general = nullptr);

    int width() const { return W_; }
    int height() const { return H_; }
    uint32_t seed() const { return seed_; }  // the seed actually used

    std::vector<JigsawGridPoint> Points;  // (W + 1) x (H + 1), index i * (W + 1) + j
    std::vector<JigsawPiece> Pieces;      // W x H, index i * W + j
    float ImageWidth;
    float ImageHeight;

private:
    // Two knobs that would run into each other inside a piece are pulled
    // apart by turning one of them the other way.
    void SeparateKnobs(float clearance);

    int W_, H_;
    uint32_t seed_;
};
