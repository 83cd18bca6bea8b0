// The rules of a level on their own: the plan of every kind of level, the
// shuffle, the moves, the checks when pieces land, and the score with its
// speed and streak bonuses. No scene, no engine clock: this executable links
// the play rules and the layout generators only.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "geometry/IShapeFactory.h"
#include "play/Board.h"
#include "play/LevelPlan.h"
#include "tests/play/BonusCases.h"

namespace {

constexpr ModeType kModes[] = {ModeType::Swap, ModeType::Flip, ModeType::Rotate};
constexpr GameSize kSizes[] = {GameSize::Small, GameSize::Medium, GameSize::Large, GameSize::Insane};
// The seed the puzzle screen's tests run the engine with.
constexpr uint64_t kSeed = 20261223;
// A portrait picture as the puzzle screen measures it (540 x 960, 90% of the
// height); piece counts do not depend on it.
constexpr float kHeightRatio = 0.9f * 960 / 540;

int PlayableCount(const LevelPlan& plan) { return MakeLayout(plan, kHeightRatio).shapes->GetPieceCount() - 1; }

Board DealtBoard(int scene, ModeType mode, GameSize size, int levelsCompleted, uint64_t seed = kSeed) {
    LevelPlan plan = PlanLevel(scene, mode, size, levelsCompleted);
    Board board(PlayableCount(plan), mode, plan.maxRotations);
    eng::Random rng(seed);
    board.Shuffle(plan.firstLevel, rng);
    return board;
}

// FNV-1a over 32-bit values, byte by byte from the lowest.
struct Fnv1a {
    uint64_t h = 14695981039346656037ull;
    void Add(int64_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            h ^= (u >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
};

// ---------------------------------------------------------------- plans

struct PlanCase {
    int scene;
    ModeType mode;
    GameSize size;
    int levelsCompleted;
    LayoutType layout;
    int piecesPerRow;
    int pieces;
    int maxRotations;
    bool forceSquare;
    bool firstLevel;
};

TEST(LevelPlan, LayoutPiecesTurnsAndHoleOfEveryKindOfLevel) {
    const PlanCase cases[] = {
        {0, ModeType::Swap, GameSize::Small, 0, LayoutType::Square, 3, 9, 4, false, true},
        {0, ModeType::Swap, GameSize::Small, 1, LayoutType::Square, 4, 16, 4, false, false},
        {0, ModeType::Swap, GameSize::Medium, 0, LayoutType::Square, 6, 36, 4, false, false},
        {0, ModeType::Flip, GameSize::Small, 0, LayoutType::Square, 6, 36, 4, false, false},
        {1, ModeType::Swap, GameSize::Medium, 1, LayoutType::Diamond, 6, 36, 4, false, false},
        {2, ModeType::Swap, GameSize::Small, 1, LayoutType::Hexagonal, 3, 18, 6, false, false},
        {2, ModeType::Swap, GameSize::Large, 1, LayoutType::Hexagonal, 6, 72, 6, false, false},
        {2, ModeType::Rotate, GameSize::Small, 1, LayoutType::Diamond, 6, 36, 4, true, false},
        {2, ModeType::Flip, GameSize::Insane, 1, LayoutType::Hexagonal, 4, 32, 6, false, false},
        {3, ModeType::Swap, GameSize::Insane, 1, LayoutType::Square, 12, 144, 4, false, false},
        {3, ModeType::Rotate, GameSize::Large, 1, LayoutType::Square, 6, 36, 4, true, false},
        {5, ModeType::Swap, GameSize::Insane, 1, LayoutType::Hexagonal, 10, 200, 6, false, false},
        {139, ModeType::Flip, GameSize::Small, 9, LayoutType::Diamond, 6, 36, 4, false, false},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " mode " << static_cast<int>(c.mode) << " size "
                                        << static_cast<int>(c.size) << " done " << c.levelsCompleted);
        LevelPlan plan = PlanLevel(c.scene, c.mode, c.size, c.levelsCompleted);
        EXPECT_EQ(plan.layout, c.layout);
        EXPECT_EQ(plan.piecesPerRow, c.piecesPerRow);
        EXPECT_EQ(PlayableCount(plan), c.pieces);
        EXPECT_EQ(plan.maxRotations, c.maxRotations);
        EXPECT_EQ(plan.forceSquare, c.forceSquare);
        EXPECT_EQ(plan.firstLevel, c.firstLevel);
    }
}

TEST(LevelPlan, SwapAtSmallHasDeeperSlabsAndTallerHexagons) {
    for (GameSize size : kSizes)
        for (ModeType mode : kModes) {
            LevelPlan plan = PlanLevel(2, mode, size, 1);
            bool small = mode == ModeType::Swap && size == GameSize::Small;
            EXPECT_FLOAT_EQ(plan.pieceDepth, small ? 0.4f : 0.2f);
            EXPECT_FLOAT_EQ(plan.selectedZ, small ? -1 : -0.5f);
            EXPECT_FLOAT_EQ(plan.selectedParticlesZ, small ? 0.5f : 0.3f);
            EXPECT_FLOAT_EQ(plan.selectedParticleScale, small ? 2 : 1.5f);
            EXPECT_FLOAT_EQ(plan.hexagonHeight, small ? 1.44f : 1.39f);
        }
}

// ---------------------------------------------------------------- shuffle

TEST(Shuffle, EveryBoardIsOneCycleWithNoPieceAtHome) {
    for (int scene : {1, 2, 3, 5})
        for (ModeType mode : kModes)
            for (GameSize size : kSizes) {
                Board board = DealtBoard(scene, mode, size, 1);
                SCOPED_TRACE(testing::Message() << "scene " << scene << " pieces " << board.size());
                std::set<int> seen;
                int id = 1;
                for (int step = 0; step < board.size(); ++step) {
                    EXPECT_NE(board.piece(id).slot, id);
                    seen.insert(id);
                    id = board.piece(id).slot;
                }
                EXPECT_EQ(id, 1);
                EXPECT_EQ(static_cast<int>(seen.size()), board.size());
                for (int p = 1; p <= board.size(); ++p) {
                    EXPECT_EQ(board.PieceInSlot(board.piece(p).slot), p);
                    EXPECT_FALSE(board.piece(p).matched);
                    EXPECT_GE(board.piece(p).rotation, 0);
                    EXPECT_LT(board.piece(p).rotation, board.maxRotations());
                    if (mode != ModeType::Rotate) {
                        EXPECT_EQ(board.piece(p).rotation, 0);
                    }
                    if (mode != ModeType::Flip) {
                        EXPECT_FALSE(board.piece(p).flipped);
                    }
                }
            }
}

TEST(Shuffle, FirstBoardHasItsFixedOrderAndTheSameSeedDealsTheSameBoard) {
    Board first = DealtBoard(0, ModeType::Swap, GameSize::Small, 0);
    const int slotOf[] = {0, 2, 1, 8, 3, 7, 9, 5, 6, 4};
    ASSERT_EQ(first.size(), 9);
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(first.piece(id).slot, slotOf[id]) << "piece " << id;

    auto slots = [](const Board& b) {
        std::vector<int> out;
        for (int id = 1; id <= b.size(); ++id) out.push_back(b.piece(id).slot * 100 + b.piece(id).rotation);
        return out;
    };
    EXPECT_EQ(slots(DealtBoard(1, ModeType::Rotate, GameSize::Small, 1)),
              slots(DealtBoard(1, ModeType::Rotate, GameSize::Small, 1)));
    EXPECT_NE(slots(DealtBoard(1, ModeType::Rotate, GameSize::Small, 1)),
              slots(DealtBoard(1, ModeType::Rotate, GameSize::Small, 1, kSeed + 1)));
}

// ---------------------------------------------------------------- moves

TEST(Moves, SwapFlipAndTurnChangeOnlyTheirPieces) {
    Board board(4, ModeType::Flip, 4);
    board.Apply(Move::Swap(1, 3));
    EXPECT_EQ(board.piece(1).slot, 3);
    EXPECT_EQ(board.piece(3).slot, 1);
    EXPECT_EQ(board.PieceInSlot(1), 3);
    board.Apply(Move::Flip(2));
    EXPECT_TRUE(board.piece(2).flipped);
    board.Apply(Move::Flip(2));
    EXPECT_FALSE(board.piece(2).flipped);
    board.Apply(Move::RotateTo(4, 3));
    EXPECT_EQ(board.piece(4).rotation, 3);
    // Moves naming no piece change nothing.
    for (Move m : {Move::Swap(0, 1), Move::Swap(1, 5), Move::Flip(-1), Move::Rotate(9), Move::RotateTo(0, 2)}) {
        Board before = board;
        board.Apply(m);
        for (int id = 1; id <= 4; ++id) {
            EXPECT_EQ(board.piece(id).slot, before.piece(id).slot);
            EXPECT_EQ(board.piece(id).flipped, before.piece(id).flipped);
            EXPECT_EQ(board.piece(id).rotation, before.piece(id).rotation);
        }
    }
    EXPECT_EQ(board.PieceInSlot(7), 0);
}

struct WalkCase {
    int maxRotations;
    int start;
    std::vector<int> indices;  // after each turn, once it has settled
};

TEST(Moves, EachTurnTakesTheShorterWayAndAFullTurnSettlesUpright) {
    const WalkCase cases[] = {{4, 1, {0}},         {4, 2, {3, 0}},    {4, 3, {0}},
                              {4, 0, {-1, -2, -3, 0}}, {6, 2, {1, 0}}, {6, 3, {4, 5, 0}}};
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxRotations << " from " << c.start);
        Board board(2, ModeType::Rotate, c.maxRotations);
        board.Apply(Move::Swap(1, 2));  // away from home: no turn matches
        board.Apply(Move::RotateTo(1, c.start));
        int id = 1;
        for (int expected : c.indices) {
            board.Apply(Move::Rotate(1));
            board.Settle({&id, 1}, 0);
            EXPECT_EQ(board.piece(1).rotation, expected);
        }
    }
}

// ---------------------------------------------------------------- checks

TEST(Checks, PiecesThatLandInPlaceAreMatchedAndAMissEndsTheStreak) {
    Board board(4, ModeType::Swap, 4);
    board.Apply(Move::Swap(1, 2));
    board.Apply(Move::Swap(3, 4));
    board.score.streak = 2;
    int pair[] = {1, 3};
    Matches miss = board.Settle(pair, 0);
    EXPECT_TRUE(miss.matched.empty());
    EXPECT_EQ(board.score.streak, 0);
    EXPECT_FALSE(board.score.perfect);
    EXPECT_EQ(board.score.points, 0);

    board = Board(4, ModeType::Swap, 4);
    board.Apply(Move::Swap(1, 2));
    board.Apply(Move::Swap(1, 2));  // both back home
    int both[] = {2, 1};
    Matches hit = board.Settle(both, 0);
    ASSERT_EQ(hit.matched.size(), 2u);
    EXPECT_EQ(hit.matched[0].piece, 2) << "in the order given";
    EXPECT_EQ(board.score.points, 2 * GameSettings::BASE_SWAP_SCORE);
    EXPECT_EQ(board.score.streak, 2);
    EXPECT_TRUE(board.score.perfect);
    EXPECT_FALSE(hit.levelEnds);

    // A piece matched before that lands again is neither scored nor a miss.
    Matches again = board.Settle(both, 1);
    EXPECT_TRUE(again.matched.empty());
    EXPECT_EQ(board.score.streak, 2);
    EXPECT_TRUE(board.score.perfect);
}

TEST(Checks, AtHomeButFaceDownOrTurnedIsNoMatch) {
    Board board(2, ModeType::Flip, 4);
    int one = 1;
    board.Apply(Move::Flip(1));
    EXPECT_FALSE(board.Ready(1));
    EXPECT_TRUE(board.Settle({&one, 1}, 0).matched.empty());
    board.Apply(Move::Flip(1));
    EXPECT_EQ(board.Settle({&one, 1}, 0).matched.size(), 1u);
    EXPECT_EQ(board.score.points, GameSettings::BASE_FLIP_SCORE);

    Board turned(2, ModeType::Rotate, 4);
    turned.Apply(Move::RotateTo(1, 3));
    turned.Apply(Move::Rotate(1));  // 3 -> 4: a full turn, upright once it settles
    EXPECT_FALSE(turned.Ready(1));
    EXPECT_EQ(turned.Settle({&one, 1}, 0).matched.size(), 1u);
    EXPECT_EQ(turned.piece(1).rotation, 0);
}

TEST(Checks, TheLastMatchEndsTheLevel) {
    Board board(3, ModeType::Swap, 4);
    int ids[] = {1, 2, 3};
    EXPECT_FALSE(board.Match({ids, 2}, 0).levelEnds);
    EXPECT_FALSE(board.Solved());
    EXPECT_FALSE(board.Match({}, 0).levelEnds) << "an empty check ends nothing";
    Matches last = board.Match({ids + 2, 1}, 0);
    EXPECT_TRUE(last.levelEnds);
    EXPECT_TRUE(board.Solved());
    EXPECT_FALSE(Board().Match(ids, 0).levelEnds) << "a board with no pieces is no level to end";
}

// ---------------------------------------------------------------- score

TEST(Score, BaseSpeedAndStreakBonuses) {
    std::vector<BonusCase> cases = kBonusCases;
    // The window's edge and unpaid bonuses, on the board's own clock.
    cases.push_back({"ThirdMatchOnTheWindowsEdge", ModeType::Swap, {0, 2, 1}, 150 + 200, 1, {}});
    cases.push_back({"NoBonusesPaysTheBaseOnly", ModeType::Rotate, {0, 0.1f, 0.1f, 0.1f, 0.1f}, 150 * 5, 0, {}, false});
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(static_cast<int>(c.gaps.size()), c.mode, 4);
        float now = 0;
        int id = 1, quick = 0;
        std::vector<int> streaks;
        for (float gap : c.gaps) {
            now += gap;
            int piece = id++;
            for (const MatchEvent& e : board.Match({&piece, 1}, now, c.bonuses).matched) {
                quick += e.quick ? 1 : 0;
                if (e.streak) streaks.push_back(e.streak);
            }
        }
        EXPECT_EQ(board.score.points, c.expected);
        EXPECT_EQ(quick, c.quick);
        EXPECT_EQ(streaks, c.streaks);
    }
}

// ---------------------------------------------------------------- determinism

// Every level of every world dealt as the game deals it at Play: the plan of
// (scene, mode, size, levels done), the pieces its layout cuts, and the
// shuffle. The game deals from the engine's generator, which a run seeds
// once (--seed, else the clock); here each level is dealt from a generator
// fresh from one seed, so each level's deal stands on its own.
//
// The pinned number changes only when a layout, a piece count, the seeding
// of the generator or the order of the shuffle's draws changes. Any such
// change must be deliberate: it deals every player different boards.
TEST(Determinism, ShuffleOfEveryLevelOfEveryWorld) {
    constexpr int kWorlds = 7;           // the largest edition
    constexpr int kLevelsPerWorld = 20;  // save/SaveLoad.h
    Fnv1a hash;
    auto add = [&](int scene, ModeType mode, GameSize size, int levelsCompleted) {
        LevelPlan plan = PlanLevel(scene, mode, size, levelsCompleted);
        Board board = DealtBoard(scene, mode, size, levelsCompleted);
        for (int v : {scene, static_cast<int>(mode), static_cast<int>(size), static_cast<int>(plan.layout),
                      plan.piecesPerRow, board.size()})
            hash.Add(v);
        for (int id = 1; id <= board.size(); ++id) {
            const Board::Piece& p = board.piece(id);
            hash.Add(p.slot);
            hash.Add(p.flipped);
            hash.Add(p.rotation);
        }
    };
    add(0, ModeType::Swap, GameSize::Small, 0);  // the first board, before any level is done
    for (int scene = 0; scene < kWorlds * kLevelsPerWorld; ++scene)
        for (ModeType mode : kModes)
            for (GameSize size : kSizes) add(scene, mode, size, 1);
    EXPECT_EQ(hash.h, 0x234abc21382b5a8eull) << std::hex << hash.h;
}

// A scripted play-through of one Rotate board: each round puts the lowest
// unmatched piece right (a swap home, else one turn), and the pieces it moved
// are judged when they land, a swap 0.4 s and a turn 0.25 s later, as on the
// puzzle screen. The move log and the score are hashed. The pinned number
// changes only with the deal, the moves' rules or the scoring; any such
// change must be deliberate: it changes the score a player earns.
TEST(Determinism, ScriptedPlayThroughScoreAndMoves) {
    Board board = DealtBoard(1, ModeType::Rotate, GameSize::Small, 1);
    ASSERT_EQ(board.size(), 36);
    Fnv1a hash;
    float now = 0;
    int moves = 0;
    while (!board.Solved() && moves < 1000) {
        int id = 1;
        while (board.piece(id).matched) ++id;
        Move move = board.piece(id).slot != id ? Move::Swap(id, board.PieceInSlot(id)) : Move::Rotate(id);
        board.Apply(move);
        hash.Add(static_cast<int>(move.kind));
        hash.Add(move.piece);
        hash.Add(move.other);
        ++moves;
        bool swap = move.kind == Move::Kind::Swap;
        now += swap ? 0.4f : 0.25f;
        std::vector<int> landed = {move.piece};
        if (swap) landed.push_back(move.other);
        board.Settle(landed, now);
    }
    ASSERT_TRUE(board.Solved());
    hash.Add(board.score.points);
    hash.Add(board.score.streak);
    hash.Add(board.score.perfect);
    EXPECT_EQ(board.score.points, 12600);
    EXPECT_EQ(hash.h, 0xbda1ae3114e39b36ull) << std::hex << hash.h << " after " << std::dec << moves << " moves";
}

}  // namespace
