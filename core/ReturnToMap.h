#pragma once
// The saved record's side of the return from a finished level, as plain
// functions of the record: what a finish books (coins, the mode's star and
// best score, levels completed, the play meter, the daily quest), and the
// ladder of follow-ups that reveals the game's features one level at a time
// (gallery, spinner, daily quest, guess-the-word, play meter, social page,
// with review requests and the advert hint in between). GameCore runs them
// in BackToMap and does the screen work (saving, panels, postbacks, state);
// nothing here touches a screen or the store.

#include <cstdint>
#include <string>

#include "core/GameSettings.h"
#include "platform/Device.h"
#include "platform/Result.h"
#include "save/GamePersistence.h"

// The mode's name as the postbacks spell it: "Swap", "Flip" or "Rotate".
const char* ModeTypeName(ModeType mode);

// What the play meter fills by for one finish: 0.2 in Rotate, 0.1 in Flip,
// and in Swap by the size (0.03, 0.04, 0.05, 0.1 from Small to Insane).
float PlayMeterGain(ModeType mode, GameSize size);

struct FinishedLevel {
    int level = 0;  // global level number
    ModeType mode = ModeType::Swap;
    GameSize size = GameSize::Small;
    int score = 0;
    bool classic = false;  // classic finishes do not count towards the daily quest
    bool ownPicture = false;  // a picture of the player's own: only the score is paid, in coins
};

// Books a finish into the record (not saved). A level the record does not
// hold, or one without a mastery for the mode, is refused with the reason
// and the record is left untouched. An own picture's finish adds its score
// to the coins and nothing else.
eng::Result<void> BookFinishedLevel(GamePersistence& record, const FinishedLevel& finished);

enum class FollowUpKind { None, Message, Review };

// One rung of the ladder: its number (1 to 11, 0 for none), what it shows,
// the saved flag that marks it shown, and whether it reveals a feature
// button on the map.
struct FollowUp {
    int rule = 0;
    FollowUpKind kind = FollowUpKind::None;
    std::string message;
    bool GamePersistence::*flag = nullptr;
    bool revealsFeature = false;
};

// The first rung that applies after a return to the map, for the levels
// completed after this finish and the level just played; each rung applies
// only while its flag is clear, so each is shown at most once per record.
FollowUp MapFollowUp(const GamePersistence& record, int levelsCompleted, int currentLevel);

// The classic screen's ladder after a classic finish: the two review
// requests (more than nine levels, then thirty), the advert hint at forty
// and the first world's end; the same flags as the map's, so a request or a
// message shown on either screen is not shown on the other.
FollowUp ClassicFollowUp(const GamePersistence& record, int levelsCompleted, int currentLevel);

// Marks the rung shown and makes its changes to the record (not saved): the
// first daily quest, resetting at `nextMidnightTicks`; the play meter
// emptied when it is revealed.
void ApplyFollowUp(GamePersistence& record, const FollowUp& followUp, int64_t nextMidnightTicks);

// The local midnight that ends the day of `now`, in ticks.
int64_t NextLocalMidnightTicks(const eng::LocalDateTime& now);

// The first daily quest, started when the quest is revealed.
inline constexpr int kFirstQuestType = 1;
inline constexpr int kFirstQuestGoal = 10;
inline constexpr const char* kFirstQuestTitle = "Solve 10 levels in SWAP mode";
