#pragma once
// The record's statistics per scene, mode, size and shape (PlayStatistics in
// GamePersistence::levelStatistics): a play is counted when its board is
// shuffled, and its end (a win, or the level left early) adds its moves and,
// for a win, may set the best time, score and fewest moves. A classic jigsaw
// play of a scene is counted apart from its plays in the scene's own layout.
// Plain rules on the record; the callers save it.

#include <string>

#include "save/GamePersistence.h"

// PlayStatistics::shape.
inline constexpr int kSceneShape = 0;   // the scene's own layout
inline constexpr int kJigsawShape = 1;  // classic mode's jigsaw

// Which entry a play counts in.
struct PlayKey {
    int scene = 0;
    int mode = 0;  // ModeType index
    int size = 0;  // GameSize index
    int shape = kSceneShape;
};

// The entry of a scene, mode, size and shape; null when it was never played.
const PlayStatistics* FindStatistics(const GamePersistence& record, const PlayKey& key);
// The same, made (with nothing counted) when missing.
PlayStatistics& StatisticsOf(GamePersistence& record, const PlayKey& key);

void BookPlayStarted(GamePersistence& record, const PlayKey& key);
struct PlayEnd {
    bool won = false;
    float seconds = 0;
    int score = 0;
    int moves = 0;
};
void BookPlayEnded(GamePersistence& record, const PlayKey& key, const PlayEnd& end);

// "1:05" for 65 seconds, "1:02:03" past an hour; "-" for none (0).
std::string PlayTimeText(float seconds);
