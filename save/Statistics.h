#pragma once
// The record's statistics per scene, mode and size (PlayStatistics in
// GamePersistence::levelStatistics): a play is counted when its board is
// shuffled, and its end (a win, or the level left early) adds its moves and,
// for a win, may set the best time, score and fewest moves. Plain rules on
// the record; the callers save it.

#include <string>

#include "save/GamePersistence.h"

// The entry of a scene, mode and size; null when it was never played.
const PlayStatistics* FindStatistics(const GamePersistence& record, int scene, int mode, int size);
// The same, made (with nothing counted) when missing.
PlayStatistics& StatisticsOf(GamePersistence& record, int scene, int mode, int size);

void BookPlayStarted(GamePersistence& record, int scene, int mode, int size);
struct PlayEnd {
    bool won = false;
    float seconds = 0;
    int score = 0;
    int moves = 0;
};
void BookPlayEnded(GamePersistence& record, int scene, int mode, int size, const PlayEnd& end);

// "1:05" for 65 seconds, "1:02:03" past an hour; "-" for none (0).
std::string PlayTimeText(float seconds);
