// The pick-a-chest panel and the in-level powerup bank, each a cream panel
// over the puzzle screen wired to its controller and to the one PuzzleLogic.

#include <array>
#include <string>

#include "engine/UI.h"
#include "play/GamePickAChest.h"
#include "play/GamePowerupShop.h"
#include "play/PuzzleLogic.h"
#include "scene/PuzzlePanels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// Gold sparkles laid on the middle of a chest, which fly out as it opens.
ChestBurst* MakeBurst(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                      const SceneArt& art) {
    // All ten sparks start stacked on one point, the centre of a 10 by 10 holder that is far
    // smaller than the 80-unit sprites, so they are told apart only once they move.
    constexpr int kSparks = 10;
    eng::GameObject* go = Rect(scene, name, parent, {0.5f, 0.5f}, position, {10, 10});
    for (int k = 0; k < kSparks; ++k) {
        eng::Image* spark = Picture(scene, name + "Spark", go, {0.5f, 0.5f}, {0, 0}, {80, 80},
                                    art.Sprite("ui/particle_sparkle.png"));
        spark->color = kGold;
    }
    // The component joins a holder that already has its sparks as children, and the holder is
    // switched off last, so a burst stays unseen until the panel turns it on.
    auto* burst = go->AddComponent<ChestBurst>();
    go->SetActive(false);
    return burst;
}

// Fills the panel's parallel arrays: slot i of the bursts, pictures, buttons and both sprite lists
// belongs to the same chest, and i is also the number its click passes on. A new chest needs a
// slot in each array.
void BuildChests(eng::Scene& scene, GamePickAChest& panel, eng::GameObject* box, const SceneArt& art) {
    eng::GameObject* row = Rect(scene, "ChestRow", box, {0.5f, 1}, {0, -540}, {900, 300});
    const eng::SpritePtr closed = art.Sprite("ui/chest_closed.png");
    const eng::SpritePtr opened = art.Sprite("ui/chest_open.png");
    for (size_t i = 0; i < 3; ++i) {
        // Gives x = -290, 0 and 290 for i = 0, 1 and 2. The chests are 270 wide, so 20 units stay
        // free between neighbours.
        const eng::Vec2 at{-290.0f + 290.0f * static_cast<float>(i), 0};
        const std::string n = std::to_string(i);
        // The burst lies under its chest.
        panel.chestParticleSystems[i] = MakeBurst(scene, "chestParticleSystem" + n, row, at, art);
        eng::Image* chest = Picture(scene, "chest" + n, row, {0.5f, 0.5f}, at, {270, 270}, closed);
        // The button goes on the picture's own object, so the picture has to be a raycast target
        // for taps to land on it.
        chest->raycastTarget = true;
        auto* button = chest->gameObject().AddComponent<eng::Button>();
        // Copied into the lambda by value, so each chest keeps its own number after the loop has
        // moved on. The panel is captured by reference to the component itself, not to a local,
        // and stays valid after this function returns.
        const int index = static_cast<int>(i);
        button->AddListener(&panel, [&panel, index] { panel.ClickOpenChest(index); });
        panel.chests[i] = chest;
        panel.chestButtons[i] = button;
        // The three chests share one pair of sprites, yet each slot holds its own entry, so code
        // that opens chest i needs only i.
        panel.chestClosedSprites[i] = closed;
        panel.chestOpenSprites[i] = opened;
    }
}

// The prize: its icon over its amount.
void BuildReward(eng::Scene& scene, GamePickAChest& panel, eng::GameObject* box, const SceneArt& art) {
    eng::GameObject* reward = Rect(scene, "panelReward", box, {0.5f, 1}, {0, -880}, {800, 340});
    RowLabel(scene, "RewardHeading", reward, {0.5f, 1}, {0, -35}, {760, 70}, "YOU FOUND", 52, kAmber, "Title");
    eng::GameObject* group = Rect(scene, "rewardGroup", reward, {0.5f, 1}, {0, -200}, {600, 260});
    // The position in this list is the slot in rewardImages, so reordering it changes which icon a
    // prize number shows: 0 is the hint, 1 the coin, 4 the super swap.
    static const std::array<const char*, 5> kIcons = {"ui/powerup_hint.png", "ui/coin.png", "ui/letter_tile.png",
                                                      "ui/powerup_swap.png", "ui/powerup_superswap.png"};
    for (size_t k = 0; k < kIcons.size(); ++k) {
        eng::Image* icon = Picture(scene, "rewardImage" + std::to_string(k), group, {0.5f, 1}, {0, -80}, {150, 150},
                                   art.Sprite(kIcons[k]));
        // All five icons lie on the same spot and start hidden; turning on a second without hiding
        // the first would draw one over the other.
        icon->gameObject().SetActive(false);
        panel.rewardImages[k] = &icon->gameObject();
    }
    panel.textReward = RowLabel(scene, "textReward", group, {0.5f, 0}, {0, 45}, {560, 90}, "", 84, kPanelInk, "Title");
    panel.rewardGroup = group;
    panel.panelReward = reward;
    // The whole prize area starts hidden, heading included. The icons are hidden separately, so
    // showing the area alone brings up the heading and no icon.
    reward->SetActive(false);
}

// A powerup's row in the bank: its picture (a button that buys it too), its
// name over its stock, its price beside a coin, and its buy button.
struct BankRow {
    // Ends the names of the row's objects, as in "PowerupRowHint" and "textPowerupHintCost".
    const char* name;       // "Hint", "Swap", "SuperSwap"
    const char* caption;    // "HINT"
    const char* icon;       // "ui/powerup_hint.png"
    // The four pointers below are addresses of the shop's own fields. BuildBankRow writes the new
    // widgets through them, so one function can fill different fields for each row, and none of
    // the four may be null.
    eng::Text** cost;
    eng::Text** count;
    eng::Button** picture;
    eng::Button** buy;
};

// The index is not used for layout, which comes from y; it is only what a tap hands to
// ClickBuyPowerup.
void BuildBankRow(eng::Scene& scene, GamePowerupShop& bank, eng::GameObject* box, int index, float y,
                  const BankRow& r, const SceneArt& art) {
    const std::string name = r.name;
    eng::GameObject* row = Rect(scene, "PowerupRow" + name, box, {0.5f, 1}, {0, y}, {860, 200});
    // Both buttons of the row get a copy of this one handler, so the picture and BUY cannot drift
    // apart in what they buy.
    auto buy = [&bank, index] { bank.ClickBuyPowerup(index); };
    *r.picture = MakeButton(scene, {.name = "buttonBankPowerup" + name,
                                    .parent = row,
                                    .position = {-320, 0},
                                    .size = {160, 160},
                                    .face = art.Sprite(r.icon),
                                    .onClick = buy,
                                    .owner = &bank});
    RowLabel(scene, "PowerupName" + name, row, {0.5f, 0.5f}, {-85, 38}, {300, 70}, r.caption, 48, kPanelInk, "Title");
    *r.count = RowLabel(scene, "textPowerup" + name + "Count", row, {0.5f, 0.5f}, {-85, -40}, {300, 64}, "x0", 46,
                       kAmber, "Title");
    // The coin is 64 wide around x = 80 and ends at 112; the price box is 126 wide around 178 and
    // begins at 115. With the price aligned left, its digits start right beside the coin however
    // many there are.
    Picture(scene, "PowerupCoin" + name, row, {0.5f, 0.5f}, {80, 0}, {64, 64}, art.Sprite("ui/coin.png"));
    *r.cost = RowLabel(scene, "textPowerup" + name + "Cost", row, {0.5f, 0.5f}, {178, 0}, {126, 70}, "0", 50, kPanelInk,
                      "Title");
    (*r.cost)->alignment = eng::TextAnchor::MiddleLeft;
    *r.buy = MakeButton(scene, {.name = "buttonPurchase" + name,
                                .parent = row,
                                .position = {328, 0},
                                .size = {170, 96},
                                .caption = "BUY",
                                .face = art.Sprite("ui/button_green.png"),
                                .onClick = buy,
                                .owner = &bank,
                                .fontSize = 50});
}

}  // namespace

// Builds the panel in the order its parts hang together: frame, prompt, chests, prize, then the
// two buttons. Logic and panel end up pointing at each other, through model and goPickPanel.
void BuildPickPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GamePickAChest>(scene,
                                            {.name = "goPickPanel", .parent = canvas, .size = {960, 1640},
                                             .title = "PICK A CHEST!", .box = art.Sprite("ui/panel.png")},
                                            &parts);
    panel->model = &logic;
    eng::GameObject* box = parts.box;
    // The prompt has a holder of its own, so it can be hidden without touching the chests or the
    // prize.
    eng::GameObject* prompt = Rect(scene, "panelPickOne", box, {0.5f, 1}, {0, -250}, {800, 110});
    PanelLabel(scene, "PickOneLabel", prompt, "TAP A CHEST TO OPEN IT!", 52, kPanelInk, "Body")->bold = true;
    panel->panelPickOne = prompt;
    BuildChests(scene, *panel, box, art);
    BuildReward(scene, *panel, box, art);
    // The handler copies the panel pointer, since the local variable is gone by the time anyone
    // taps.
    panel->buttonPickAgain = MakeButton(scene, {.name = "buttonPickAgain",
                                                .parent = box,
                                                .anchor = {0.5f, 1},
                                                .position = {0, -1190},
                                                .size = kPanelButton,
                                                .caption = "PICK AGAIN",
                                                .face = art.Sprite("ui/button_orange.png"),
                                                .onClick = [panel] { panel->ClickPickAgain(); },
                                                .owner = panel,
                                                .fontSize = 70});
    // The caption reads CONTINUE, but the tap goes to ClickBackToMap.
    panel->buttonBackToMap = MakeButton(scene, {.name = "buttonBackToMap",
                                                .parent = box,
                                                .anchor = {0.5f, 1},
                                                .position = {0, -1420},
                                                .size = kPanelButton,
                                                .caption = "CONTINUE",
                                                .face = art.Sprite("ui/button_green.png"),
                                                .onClick = [panel] { panel->ClickBackToMap(); },
                                                .owner = panel,
                                                .fontSize = 70});
    logic.goPickPanel = panel;
}

void BuildPowerupShop(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* bank = MakePanel<GamePowerupShop>(scene,
                                            {.name = "goPowerupShop", .parent = canvas, .size = {960, 1370},
                                             .title = "POWERUP BANK", .box = art.Sprite("ui/panel.png")},
                                            &parts);
    // Set before anything can be tapped, as the rows' handlers call straight into the shop.
    bank->model = &logic;
    eng::GameObject* box = parts.box;

    eng::GameObject* balance = Rect(scene, "BankRow", box, {0.5f, 1}, {0, -310}, {860, 220});
    // Picture returns the image; the field keeps the address of the object that carries it.
    bank->piggieBank = &Picture(scene, "piggieBank", balance, {0.5f, 0.5f}, {-310, 0}, {220, 220},
                                art.Sprite("ui/piggy_bank.png"))
                            ->gameObject();
    // Twelve zeros are only the starting text.
    bank->textBank = RowLabel(scene, "textBank", balance, {0.5f, 0.5f}, {120, 0}, {580, 120}, "000000000000", 80,
                             kAmber, "Title");

    // Row order is the powerup number given to ClickBuyPowerup: 0 hint, 1 swap, 2 super swap.
    // Moving a row here without changing that method would make its buttons buy something else.
    // The table may be a local, because it only holds addresses of fields that live in the shop.
    const BankRow rows[] = {
        {"Hint", "HINT", "ui/powerup_hint.png", &bank->textPowerupHintCost, &bank->textPowerupHintCount,
         &bank->buttonPowerupHint, &bank->buttonPurchaseHint},
        {"Swap", "SWAP", "ui/powerup_swap.png", &bank->textPowerupSwapCost, &bank->textPowerupSwapCount,
         &bank->buttonPowerupSwap, &bank->buttonPurchaseSwap},
        {"SuperSwap", "SUPER SWAP", "ui/powerup_superswap.png", &bank->textPowerupSuperSwapCost,
         &bank->textPowerupSuperSwapCount, &bank->buttonPowerupSuperSwap, &bank->buttonPurchaseSuperSwap}};
    // Rows land at y = -530, -735 and -940; at 200 high and 205 apart they leave 5 units between
    // them. The count of 3 is written by hand and has to follow the table.
    for (int i = 0; i < 3; ++i) BuildBankRow(scene, *bank, box, i, -530.0f - 205.0f * static_cast<float>(i), rows[i], art);

    // Two buttons 400 wide at x = -215 and 215 sit side by side with 30 units between them, inside
    // the 960-unit panel.
    const eng::Vec2 half{400, 171};
    MakeButton(scene, {.name = "buttonPowerupShopCoins",
                       .parent = box,
                       .anchor = {0.5f, 1},
                       .position = {-215, -1175},
                       .size = half,
                       .caption = "GET COINS",
                       .face = art.Sprite("ui/button_orange.png"),
                       .onClick = [bank] { bank->ClickOpenShop(); },
                       .owner = bank,
                       .fontSize = 56});
    MakeButton(scene, {.name = "buttonClosePowerupShop",
                       .parent = box,
                       .anchor = {0.5f, 1},
                       .position = {215, -1175},
                       .size = half,
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [bank] { bank->ClickClose(); },
                       .owner = bank,
                       .fontSize = 56});
    logic.goPowerupShop = bank;
}
