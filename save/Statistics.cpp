/*
 * Keeps totals and best results in the record's list of entries, where a linear scan takes the
 * first match. Both booking functions go through StatisticsOf, which adds a missing entry, while
 * FindStatistics leaves the record unchanged. A best time or fewest moves of zero means no result
 * yet.
 */
#include "save/Statistics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxCount = 1'000'000'000;
// Adds in 64 bits, so the sum cannot overflow before the cap: 999,999,999 + 5 gives 1,000,000,000.
int AddCapped(int a, int b) { return static_cast<int>(std::min<int64_t>(int64_t{a} + b, kMaxCount)); }

bool Is(const PlayStatistics& s, const PlayKey& key) {
    return s.scene == key.scene && s.mode == key.mode && s.size == key.size && s.shape == key.shape;
}
}  // namespace

const PlayStatistics* FindStatistics(const GamePersistence& record, const PlayKey& key) {
    for (const PlayStatistics& s : record.levelStatistics)
        if (Is(s, key)) return &s;
    return nullptr;
}

PlayStatistics& StatisticsOf(GamePersistence& record, const PlayKey& key) {
    for (PlayStatistics& s : record.levelStatistics)
        if (Is(s, key)) return s;
    PlayStatistics made;
    made.scene = key.scene;
    made.mode = key.mode;
    made.size = key.size;
    made.shape = key.shape;
    record.levelStatistics.push_back(made);
    return record.levelStatistics.back();
}

void BookPlayStarted(GamePersistence& record, const PlayKey& key) {
    PlayStatistics& s = StatisticsOf(record, key);
    s.plays = AddCapped(s.plays, 1);
}

void BookPlayEnded(GamePersistence& record, const PlayKey& key, const PlayEnd& end) {
    PlayStatistics& s = StatisticsOf(record, key);
    s.moves = AddCapped(s.moves, std::max(end.moves, 0));
    // Without a win only the moves count.
    if (!end.won) return;
    s.wins = AddCapped(s.wins, 1);
    // A play resumed from an older version may not have been counted as begun.
    s.plays = std::max(s.plays, s.wins);
    // A NaN or infinite time becomes 0, which sets no best time, though the win still counts.
    const float seconds = std::isfinite(end.seconds) ? std::max(end.seconds, 0.0f) : 0.0f;
    if (seconds > 0 && (s.bestTime <= 0 || seconds < s.bestTime)) s.bestTime = seconds;
    s.bestScore = std::max(s.bestScore, end.score);
    if (end.moves > 0 && (s.fewestMoves <= 0 || end.moves < s.fewestMoves)) s.fewestMoves = end.moves;
}

std::string PlayTimeText(float seconds) {
    // Negated so that NaN gives the dash too.
    if (!(seconds > 0)) return "-";
    // Rounds up: 59.2 shows as 1:00, and 0.3 as 0:01 rather than 0:00.
    const long total = std::lround(std::ceil(seconds));
    const long h = total / 3600, m = total / 60 % 60, s = total % 60;
    auto two = [](long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}
