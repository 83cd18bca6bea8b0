/*
 * Deals, moves and judges the pieces of one level. Shuffle or Restore sets the layout, Apply
 * changes it without judging anything, and Settle later picks out the pieces that now stand right
 * and hands them to Match, which marks and scores them. Match can also be called directly, and
 * then a piece counts wherever it stands. The calls share pieces_ and score; ids and slots count
 * from 1, so piece id sits at index id - 1.
 */
#include "play/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Random.h"

namespace {
int BaseScore(ModeType mode) {
    return mode == ModeType::Swap   ? GameSettings::BASE_SWAP_SCORE
           : mode == ModeType::Flip ? GameSettings::BASE_FLIP_SCORE
                                    : GameSettings::BASE_ROTATE_SCORE;
}

// The first board's order: the slot of pieces 1 to 9.
constexpr int kFirstLevelSlots[] = {2, 1, 8, 3, 7, 9, 5, 6, 4};
}  // namespace

// A negative count is raised to 0 before the cast, since as a size_t it would ask for a huge
// vector.
Board::Board(int pieces, ModeType mode, int maxRotations)
    : pieces_(static_cast<size_t>(std::max(pieces, 0))), mode_(mode), maxRotations_(maxRotations) {
    for (int id = 1; id <= size(); ++id) pieces_[static_cast<size_t>(id - 1)].slot = id;
}

void Board::Shuffle(bool firstLevel, eng::Random& rng) {
    int n = size();
    std::vector<int> slots(static_cast<size_t>(n));
    if (firstLevel && n == static_cast<int>(std::size(kFirstLevelSlots))) {
        std::copy(std::begin(kFirstLevelSlots), std::end(kFirstLevelSlots), slots.begin());
    } else {
        // With three entries, draws of 0 and 0 turn {1, 2, 3} into {3, 2, 1} and then {2, 3, 1}:
        // piece 1 goes to slot 2, piece 2 to slot 3 and piece 3 to slot 1.
        for (int i = 0; i < n; ++i) slots[static_cast<size_t>(i)] = i + 1;
        // Sattolo's shuffle: j never equals k, so the result is one cycle
        // through every entry and no piece starts in its own slot.
        for (int k = n - 1; k >= 1; --k) std::swap(slots[static_cast<size_t>(k)], slots[static_cast<size_t>(rng.Range(0, k))]);
    }
    for (int id = 1; id <= n; ++id) {
        Piece& p = pieces_[static_cast<size_t>(id - 1)];
        p.slot = slots[static_cast<size_t>(id - 1)];
        if (mode_ == ModeType::Rotate)
            p.rotation = rng.Range(0, maxRotations_);
        else if (mode_ == ModeType::Flip && rng.Range(0, 2) == 0)
            p.flipped = !p.flipped;
    }
}

// Every entry is checked before the assign, so a bad one halfway leaves pieces_ as it was. The
// right count with distinct slots in range means each slot is filled exactly once. `saved` must
// not view this board's own pieces_, which vector::assign does not allow.
bool Board::Restore(std::span<const Piece> saved) {
    if (static_cast<int>(saved.size()) != size()) return false;
    std::vector<bool> taken(pieces_.size() + 1, false);
    for (const Piece& p : saved) {
        if (p.slot < 1 || p.slot > size() || taken[static_cast<size_t>(p.slot)] || std::abs(p.rotation) > maxRotations_)
            return false;
        taken[static_cast<size_t>(p.slot)] = true;
    }
    pieces_.assign(saved.begin(), saved.end());
    return true;
}

int Board::PieceInSlot(int slot) const {
    for (int id = 1; id <= size(); ++id)
        if (piece(id).slot == slot) return id;
    return 0;
}

bool Board::Ready(int id) const {
    if (!Has(id)) return false;
    const Piece& p = piece(id);
    return p.slot == id && !p.flipped && p.rotation == 0;
}

bool Board::Solved() const {
    // all_of is true for an empty range, hence the separate test for no pieces.
    return !pieces_.empty() && std::all_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.matched; });
}

void Board::Apply(const Move& move) {
    if (!Has(move.piece)) return;
    Piece& p = pieces_[static_cast<size_t>(move.piece - 1)];
    switch (move.kind) {
        case Move::Kind::Swap:
            if (Has(move.other)) std::swap(p.slot, pieces_[static_cast<size_t>(move.other - 1)].slot);
            break;
        case Move::Kind::Flip: p.flipped = !p.flipped; break;
        // With maxRotations_ at 4, index 1 goes to 0, but 3 goes to 4, which Ready refuses until
        // Settle folds it to 0.
        case Move::Kind::Rotate:
            // Indices below half a turn step down towards 0, the others up
            // towards a full turn.
            p.rotation = p.rotation < maxRotations_ / 2 ? p.rotation - 1 : p.rotation + 1;
            break;
        case Move::Kind::RotateTo: p.rotation = move.other; break;
    }
}

Matches Board::Settle(std::span<const int> ids, float now, bool bonuses) {
    std::vector<int> ready;
    for (int id : ids) {
        if (!Has(id)) continue;
        Piece& p = pieces_[static_cast<size_t>(id - 1)];
        if (maxRotations_ > 0 && std::abs(p.rotation) == maxRotations_) p.rotation = 0;
        // Ready ignores `matched`, so touching a piece matched earlier does not break the streak,
        // though Match pays nothing for it.
        if (Ready(id)) ready.push_back(id);
    }
    if (ready.empty()) {
        score.streak = 0;
        score.perfect = false;
        return {};
    }
    return Match(ready, now, bonuses);
}

Matches Board::Match(std::span<const int> ids, float now, bool bonuses) {
    Matches out;
    if (ids.empty()) return out;
    float multiplier = GameSettings::MASTERY_MULTIPLIERS[static_cast<size_t>(mode_)];
    for (int id : ids) {
        if (!Has(id) || piece(id).matched) continue;
        pieces_[static_cast<size_t>(id - 1)].matched = true;
        MatchEvent e{id};
        score.points += BaseScore(mode_);
        // The clearing comes before this match is counted below, so it ends as streak 1 with one
        // recent time: it earns no bonus itself, but the next match builds on it.
        if (!bonuses) {
            score.recent.clear();
            score.streak = 0;
        }
        // A match exactly 3 seconds old still counts, so times 10, 11.5 and 13 earn the bonus.
        // Pieces matched in one call share `now`, so three at once earn it too.
        std::erase_if(score.recent, [now](float t) { return now - t > kQuickWindow; });
        score.recent.push_back(now);
        if (score.recent.size() >= 3) {
            e.quick = true;
            score.points += static_cast<int>(std::ceil(multiplier * GameSettings::BASE_SPEED_MATCH_SCORE));
            score.recent.clear();
        }
        score.streak += 1;
        // The bonus grows with the run: the fourth match pays 4 times the base streak score, the
        // fifth 5 times, each times the multiplier and rounded up.
        if (score.streak > 3) {
            e.streak = score.streak;
            score.points += static_cast<int>(std::ceil(multiplier * score.streak * GameSettings::BASE_STREAK_SCORE));
        }
        out.matched.push_back(e);
    }
    out.levelEnds = Solved();
    return out;
}
