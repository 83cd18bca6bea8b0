#pragma once
// Every board the game builds (each layout at each size a level uses) and
// the jigsaw boards, for the tests that check all of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/HexagonShapeFactory.h"
#include "geometry/JigsawShapeFactory.h"
#include "geometry/SquareShapeFactory.h"
#include "engine/Random.h"

namespace boards {

// The puzzle's picture on a 540 x 960 portrait screen: a 60-degree camera at
// depth 10, the picture filling the width and 90 % of the height.
constexpr float kImageWidth = 6.4951905f, kImageHeight = 10.392305f;
constexpr float kHeightRatio = kImageHeight / kImageWidth;

struct Board {
    std::string name;
    std::function<std::shared_ptr<IShapeFactory>()> make;
    bool framed = true;
    float width = kImageWidth, height = kImageHeight;
};

inline std::shared_ptr<IShapeFactory> Square(int c, bool forceSquare) {
    auto f = std::make_shared<SquareShapeFactory>(c);
    f->forceSquare = forceSquare;
    f->heightRatio = kHeightRatio;
    return f;
}

inline std::shared_ptr<IShapeFactory> Diamond(int c, bool forceSquare) {
    auto f = std::make_shared<DiamondShapeFactory>(c);
    f->forceSquare = forceSquare;
    f->heightRatio = kHeightRatio;
    return f;
}

inline std::shared_ptr<IShapeFactory> Hexagon(int c, float heightModifier, bool forceSquare = false) {
    auto f = std::make_shared<HexagonShapeFactory>(c);
    f->heightModifier = heightModifier;
    f->forceSquare = forceSquare;
    f->heightRatio = kHeightRatio;
    return f;
}

inline std::vector<Board> GameBoards() {
    std::vector<Board> boards;
    // The first-level board, then small, medium (also every flip board), large and insane.
    for (int c : {3, 4, 6, 8, 12}) boards.push_back({"square " + std::to_string(c), [c] { return Square(c, false); }});
    for (int c : {4, 6, 8, 12}) boards.push_back({"diamond " + std::to_string(c), [c] { return Diamond(c, false); }});
    // Rotate mode squares the hole.
    boards.push_back({"square 6 rotate", [] { return Square(6, true); }});
    boards.push_back({"diamond 6 rotate", [] { return Diamond(6, true); }});
    boards.push_back({"hexagon 4 rotate", [] { return Hexagon(4, 1.39f, true); }});
    // Hexagons: small swap boards are stretched a little more.
    boards.push_back({"hexagon 3 small", [] { return Hexagon(3, 1.44f); }});
    for (int c : {4, 6, 10}) boards.push_back({"hexagon " + std::to_string(c), [c] { return Hexagon(c, 1.39f); }});
    return boards;
}

// W x W jigsaws of every seed from 0 to 99; seed 0 draws its own from a
// general generator (seeded, so the run is the same every time).
inline std::vector<Board> JigsawBoards(int w) {
    std::vector<Board> boards;
    auto general = std::make_shared<eng::Random>(2024);
    for (uint32_t seed = 0; seed < 100; ++seed)
        boards.push_back({"jigsaw " + std::to_string(w) + "x" + std::to_string(w) + " seed " + std::to_string(seed),
                          [w, seed, general] {
                              auto grid = std::make_shared<JigsawGrid>(w, w, 10.0f, 10.0f, 0.4f, 0.1f, seed, general.get());
                              return std::make_shared<JigsawShapeFactory>(grid, 3, 14);
                          },
                          false, 10, 10});
    return boards;
}

// The 5 x 5 seeds, and big boards whose seeds draw two knobs into one
// piece that would touch without the separation step.
inline std::vector<Board> JigsawBoards() {
    std::vector<Board> boards = JigsawBoards(5);
    for (uint32_t seed : {12u, 21u, 36u, 40u, 45u, 80u, 87u, 99u})
        boards.push_back({"jigsaw 12x12 seed " + std::to_string(seed),
                          [seed] {
                              auto grid = std::make_shared<JigsawGrid>(12, 12, 10.0f, 10.0f, 0.4f, 0.1f, seed);
                              return std::make_shared<JigsawShapeFactory>(grid, 3, 14);
                          },
                          false, 10, 10});
    return boards;
}

}  // namespace boards
