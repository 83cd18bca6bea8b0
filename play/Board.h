#pragma once
// The rules of one level as plain data: which slot each piece stands in,
// whether it lies face down or turned, which pieces are matched, and the
// score with its speed and streak bonuses. Moves change the board at once;
// the pieces a move touched are judged when they come to rest (Settle), as
// the player sees them land, and a piece at home, face up and upright is
// matched there. The board knows no scene object and no clock of its own:
// the puzzle screen (PuzzleLogic) applies the player's taps to it as moves
// and shows the result, and rules tests play it on its own.
//
// Pieces are numbered 1..size() and so are slots; slot s is piece s's home.

#include <span>
#include <vector>

#include "core/GameSettings.h"

namespace eng {
class Random;
}

struct Move {
    enum class Kind { Swap, Flip, Rotate, RotateTo };
    Kind kind = Kind::Swap;
    int piece = 0;
    int other = 0;  // Swap: the other piece; RotateTo: the turn index

    static Move Swap(int a, int b) { return {Kind::Swap, a, b}; }
    static Move Flip(int p) { return {Kind::Flip, p}; }
    // One step round, the shorter way back to upright.
    static Move Rotate(int p) { return {Kind::Rotate, p}; }
    static Move RotateTo(int p, int index) { return {Kind::RotateTo, p, index}; }
};

// One piece matched by a check, with the bonuses it earned.
struct MatchEvent {
    int piece = 0;
    bool quick = false;  // third match within the speed window
    int streak = 0;      // matches in a row when the streak bonus paid (4 and up), else 0
};

struct Matches {
    std::vector<MatchEvent> matched;
    bool levelEnds = false;  // the check was given pieces and the board is solved
};

class Board {
public:
    struct Piece {
        int slot = 0;
        bool flipped = false;
        // Turn index in steps of 360 / maxRotations; negative turns run the
        // other way. A turn that reaches +-maxRotations reads 0 once it settles.
        int rotation = 0;
        bool matched = false;
        bool operator==(const Piece&) const = default;
    };
    struct Score {
        int points = 0;
        int streak = 0;              // matches in a row since the last miss
        std::vector<float> recent;   // times of the matches in the speed window
        bool perfect = true;         // no check has missed yet
    };

    // Seconds within which three matches earn the speed bonus.
    static constexpr float kQuickWindow = 3;

    Board() = default;
    // Every piece at home, face up and upright, none matched.
    Board(int pieces, ModeType mode, int maxRotations);

    // Deals the pieces out from their homes: a single cycle through every
    // slot, so no piece starts at home (the first board has its own fixed
    // order), then a random turn for each piece in Rotate and a coin toss
    // for face down in Flip. The draws come from rng in that order.
    void Shuffle(bool firstLevel, eng::Random& rng);

    int size() const { return static_cast<int>(pieces_.size()); }
    ModeType mode() const { return mode_; }
    int maxRotations() const { return maxRotations_; }
    bool Has(int id) const { return id >= 1 && id <= size(); }
    const Piece& piece(int id) const { return pieces_[static_cast<size_t>(id - 1)]; }
    // The piece standing in a slot; 0 for none.
    int PieceInSlot(int slot) const;
    // At home, face up and upright.
    bool Ready(int id) const;
    // Every piece matched (a board with no pieces is no level to solve).
    bool Solved() const;

    // Every piece, piece 1 first (a saved board).
    std::span<const Piece> pieces() const { return pieces_; }
    // Puts the pieces as a saved board has them; false, and the board
    // unchanged, unless there are size() of them in distinct slots 1..size()
    // with turns within +-maxRotations.
    bool Restore(std::span<const Piece> saved);

    // Changes the board; ids that name no piece change nothing.
    void Apply(const Move& move);
    // The pieces came to rest at `now`. Those ready and not matched yet are
    // matched; when none of them is ready the streak ends and the game is no
    // longer perfect. bonuses = false pays the base score only (a powerup's
    // or the slow solver's matches).
    Matches Settle(std::span<const int> ids, float now, bool bonuses = true);
    // Matches the pieces wherever they stand (those matched already count
    // once), scoring each in turn.
    Matches Match(std::span<const int> ids, float now, bool bonuses = true);

    Score score;

private:
    std::vector<Piece> pieces_;
    ModeType mode_ = ModeType::Swap;
    int maxRotations_ = 4;
};
