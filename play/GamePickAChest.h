#pragma once
// The pick-a-chest panel that follows the win panel of every map level
// (never a classic one): three closed chests, one free pick, and another
// pick of the chests still closed for each rewarded video watched. A picked
// chest shakes, then opens with a burst and a random prize (powerups, a
// guess-the-word letter or coins) that goes into the saved record and is
// saved at once. The panel's way out is the controller's
// BackToMapFromPicker, which books the level; while a chest is opening there
// is no way out, so every prize drawn is shown and kept. Which chests are
// still closed lives for one visit only: Init closes all three again.

#include <array>
#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Shake.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "play/PanelShake.h"

class GamePersistence;
class PuzzleLogic;

// A chest's prize; the value is also the index of its icon in rewardImages.
enum class ChestPrize { Hints = 0, Coins = 1, Letter = 2, Swaps = 3, SuperSwap = 4 };

struct ChestReward {
    ChestPrize prize = ChestPrize::Coins;
    int amount = 0;  // units of the powerup, letters, or coins
    bool operator==(const ChestReward&) const = default;
};

// The prize of draw r (0 to 98) for a record with `unlockedLevels` unlocked
// levels: 95-98 one super swap, 80-94 one letter, 65-79 two swaps, 45-64 two
// hints, 0-44 coins, floor(f x (8000 + 2000 x unlockedLevels)) with f the
// coin draw in [0.1, 0.5].
ChestReward ChestPrizeFor(int r, float f, int unlockedLevels);
// One draw from the game's random generator (the coin draw only for coins).
ChestReward DrawChestPrize(eng::Random& random, int unlockedLevels);
// What the prize line shows: the units, or the coins with grouped thousands.
std::string ChestRewardText(const ChestReward& reward);
// The levels of the record that are unlocked.
int UnlockedLevelCount(const GamePersistence& save);

// The burst of light a chest gives as it opens: the sparkles laid under it
// fly out from its middle, growing and fading.
class ChestBurst : public eng::Component {
public:
    float radius = 230;
    float seconds = 0.9f;
    void Play();
    void Hide();
};

class GamePickAChest : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GamePickAChest"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene. Each chest's picture carries its pick button.
    PuzzleLogic* model = nullptr;
    std::array<eng::Image*, 3> chests{};
    std::array<eng::SpritePtr, 3> chestOpenSprites, chestClosedSprites;
    std::array<eng::Button*, 3> chestButtons{};
    std::array<ChestBurst*, 3> chestParticleSystems{};
    eng::GameObject* panelPickOne = nullptr;
    eng::GameObject* panelReward = nullptr;
    eng::Text* textReward = nullptr;
    eng::GameObject* rewardGroup = nullptr;
    // Prize icons: 0 hints, 1 coins, 2 letter, 3 swaps, 4 super swap.
    std::array<eng::GameObject*, 5> rewardImages{};
    eng::Button* buttonPickAgain = nullptr;
    eng::Button* buttonBackToMap = nullptr;
    // The tint of a chest opened earlier in the visit (the canvas draws its
    // pictures without materials).
    eng::Color grayTint = eng::Color(0.45f, 0.45f, 0.5f, 1);

    // A new visit: all three chests closed and available, the pick shown.
    void Init();
    // The pick: the chests still closed can be picked, the opened ones grey.
    void Reset();
    void ClickOpenChest(int chestIndex);
    // Opens the chest whose shake has ended and grants its prize.
    void ShowTheReward();
    void ClickPickAgain();
    void ClickBackToMap();
    // The way out has been taken: false (nothing done) unless the panel is
    // open and no chest is opening; otherwise the panel fades out.
    bool Close();
    bool IsOpen() const { return open_; }
    bool ChestAvailable(int chestIndex) const;

protected:
    void Update() override;

private:
    void SetChestLook(int chestIndex, bool available);
    void GrantPrize(const ChestReward& reward);
    void ShowPrizeIcon(ChestPrize prize);

    eng::ShakeLatch shake_;
    PanelShake shakeView_;
    int currentChest = 0;
    std::array<bool, 3> chestsAvailable{true, true, true};
    bool open_ = false;
    // The closed chests answer a tap (after Reset, until one is tapped).
    bool picking_ = false;
    // A chest was tapped and its prize is not shown yet.
    bool opening_ = false;
    // Counts the visits, so a video that answers after its visit ended
    // grants nothing to the next one.
    int visit_ = 0;
};
