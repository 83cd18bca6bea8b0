/*
 * Builds the daily part of the map in two stages: the two map buttons with their bar, sparkles and
 * countdown, then the three chest panels. BuildDailyButtons puts the MapDailyFeatures component on
 * the map canvas, and BuildDailyPanels has to be given that same component, because each panel
 * takes it as its model and it keeps a pointer to each panel. The small helpers above them make
 * the shared pieces and return the component whose state changes later. Nothing here decides what
 * the player sees next: state groups are only set to a starting visibility, and taps go through
 * lambdas to a panel or to the daily component.
 */
#include "scene/DailyScreens.h"

#include <cmath>
#include <memory>

#include "core/GameCore.h"
#include "daily/DailyChestPanel.h"
#include "daily/GameDailyChest.h"
#include "daily/GameDailyQuest.h"
#include "daily/GamePlayMeterPanel.h"
#include "daily/MapDailyFeatures.h"
#include "map/GameMapModel.h"
#include "play/GamePickAChest.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// As many as tools/artgen paints (kDailyRayFrames), over the 30 degrees after which the rays repeat.
constexpr int kRayFrames = 10;
// Degrees of turn after which the rays look the same again. Over ten frames that is 30 / 10 = 3
// degrees from one picture to the next. BuildChest hands it to the panel together with the frames,
// so a differently painted set means changing both constants.
constexpr float kRayPeriod = 30;

// Shared by the rect that takes the taps and the two looks laid on it, so what is seen and what is
// tapped keep one size. The burst's radius follows it as well: 380 * 0.7 = 266.
constexpr eng::Vec2 kChestSize{380, 380};
// The map's dark strip, opaque: the holders' numbers lie under it.
const eng::Color kStrip = eng::Color::Hex(0x2B1B10);

// A copy of a picture that nine-slices with `border` pixels kept at each edge.
eng::SpritePtr Sliced(eng::SpritePtr sprite, float border) {
    // A picture that could not be found stays null here, so the image is made without a sprite
    // instead of a null being dereferenced on the next line.
    if (!sprite) return nullptr;
    // The border is set on a copy because the sprite is held by shared pointer: writing to the
    // original would change it for whoever else holds it.
    auto sliced = std::make_shared<eng::Sprite>(*sprite);
    sliced->border = {border, border, border, border};
    return sliced;
}

// A bar: the gold-rimmed trough, and its fill from the left (the returned image).
eng::Image* Bar(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                eng::Vec2 position, eng::Vec2 size, const SceneArt& art) {
    // The rim picture is sliced so that it can be stretched to any length while its ends keep
    // their shape. With 38 pixels kept at each edge, only 4 of its 80 rows stretch in height, so
    // bars are best kept 80 high, as the callers do.
    eng::Image* frame = Picture(scene, name + "Frame", parent, anchor, position, size,
                                Sliced(art.Sprite("ui/progress_frame.png"), 38), false);
    frame->type = eng::Image::Type::Sliced;
    // The trough's window is 284 x 36 of the frame's 320 x 80.
    eng::GameObject* window = Rect(scene, name + "Window", &frame->gameObject(), {0.5f, 0.5f}, {0, 0},
                                   {size.x - 36 * size.y / 80, size.y * 36 / 80});
    // The fill sits on the window and not on the frame, so a full bar ends at the trough's edge
    // instead of running over the rim. A 720 x 80 bar gets a window of 684 x 36, a 200 x 80 bar
    // one of 164 x 36. Callers rely on this nesting: the parent of the returned image is the
    // frame, where they put text that covers the whole bar.
    eng::Image* fill = window->AddComponent<eng::Image>();
    // The object carrying the returned image takes the plain name, the one of the field that will
    // hold it; the frame keeps its suffix.
    window->name = name;
    fill->sprite = art.Sprite("ui/progress_fill.png");
    fill->type = eng::Image::Type::Filled;
    fill->fillAmount = 0;
    // The fill is left out of hit tests, so a bar lying on a button does not catch the taps
    // itself.
    fill->raycastTarget = false;
    return fill;
}

// Pictures laid on one point that fly out from it as a burst (ChestBurst).
ChestBurst* Burst(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                  eng::SpritePtr sprite, eng::Color tint, int count, float size, float radius, float seconds = 0.9f) {
    // The holder marks only a point: the pieces are centred on it and are larger than its 10 x 10,
    // which does not limit them.
    eng::GameObject* go = Rect(scene, name, parent, {0.5f, 0.5f}, position, {10, 10});
    for (int k = 0; k < count; ++k)
        Picture(scene, name + "Piece", go, {0.5f, 0.5f}, {0, 0}, {size, size}, sprite)->color = tint;
    // Added once all the pieces are children, and the holder is switched off last, so the burst is
    // complete but invisible until its object is activated.
    auto* burst = go->AddComponent<ChestBurst>();
    burst->radius = radius;
    burst->seconds = seconds;
    go->SetActive(false);
    return burst;
}

// A ring of gold sparkles around a rect of `size`, twinkling while it plays.
Sparkles* SparkleRing(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 size,
                      const SceneArt& art) {
    // The ring's rect has the size of what it surrounds, and the sparkles stand on the ellipse
    // that touches its sides, so a rect that is not square gets an oval ring.
    eng::GameObject* ring = Rect(scene, name, parent, {0.5f, 0.5f}, {0, 0}, size);
    constexpr int kSparks = 7;
    for (int k = 0; k < kSparks; ++k) {
        // Seven even steps of about 51 degrees, turned by 0.4 radians so that no sparkle stands
        // exactly to the right. On a 170 x 170 badge the first one lands near (78, 33) from the
        // centre.
        const float a = 2 * 3.14159265f * static_cast<float>(k) / kSparks + 0.4f;
        eng::Image* spark = Picture(scene, name + "Spark", ring, {0.5f, 0.5f},
                                    {std::cos(a) * size.x * 0.5f, std::sin(a) * size.y * 0.5f}, {110, 110},
                                    art.Sprite("ui/particle_sparkle.png"));
        spark->color = kGold;
    }
    auto* sparkles = ring->AddComponent<Sparkles>();
    ring->SetActive(false);
    return sparkles;
}

// The chest and what it shares with the other chest panels: the rays turning
// behind it (one picture, or two of different sizes turning together), the
// chest's two looks on its button, and its burst.
void BuildChest(eng::Scene& scene, DailyChestPanel& panel, eng::GameObject* parent, eng::Vec2 at,
                const std::vector<float>& raySizes, const SceneArt& art, std::function<void()> onTap) {
    // The first picture is goRays and the next goRays2, and so on. Later ones are drawn over
    // earlier ones, so sizes go from large to small, as in {760, 520}; the other way round the
    // large rays would cover the small.
    for (size_t k = 0; k < raySizes.size(); ++k) {
        eng::Image* rays = Picture(scene, k == 0 ? "goRays" : "goRays" + std::to_string(k + 1), parent, {0.5f, 0.5f},
                                   at, {raySizes[k], raySizes[k]}, nullptr);
        panel.goRays.push_back(rays);
    }
    // A frame that is not found is skipped, so rayFrames can hold fewer than ten pictures, or
    // none, and its indices then no longer match the numbers in the file names.
    for (const std::string& path : DailyRayFramePaths())
        if (eng::SpritePtr frame = art.Sprite(path)) panel.rayFrames.push_back(frame);
    // Sprites are given only now, when the frames have been collected. With no frame at all the
    // images keep the null sprite they were made with.
    for (eng::Image* rays : panel.goRays)
        if (!panel.rayFrames.empty()) rays->sprite = panel.rayFrames[0];
    panel.rayPeriod = kRayPeriod;

    // Made after the rays and before the chest, which places it between them: the sparkles come
    // out from behind the chest and in front of the rays.
    panel.particlesPop = Burst(scene, "particlesPop", parent, at, art.Sprite("ui/particle_sparkle.png"), kGold, 12, 90,
                               kChestSize.x * 0.7f);
    // The chest's rect takes the taps; its two looks lie on it.
    eng::GameObject* chest = Rect(scene, "goChest", parent, {0.5f, 0.5f}, at, kChestSize);
    // The button needs a graphic to be hit. A fully transparent one lets the whole 380 x 380 rect
    // answer whichever look is showing.
    chest->AddComponent<eng::Image>()->color = eng::Color::Clear();
    panel.goChest = chest->AddComponent<eng::Button>();
    // The callback is moved into the listener, so onTap must not be used after this line.
    panel.goChest->AddListener(&panel, std::move(onTap));
    panel.chestClosed =
        &Picture(scene, "chestClosed", chest, {0.5f, 0.5f}, {0, 0}, kChestSize, art.Sprite("ui/chest_closed.png"))->gameObject();
    panel.chestOpen =
        &Picture(scene, "chestOpen", chest, {0.5f, 0.5f}, {0, 0}, kChestSize, art.Sprite("ui/chest_open.png"))->gameObject();
    // The two looks lie on the same spot, so only one should be active at a time. The chest starts
    // closed.
    panel.chestOpen->SetActive(false);
}

// A button that doubles a reward for a video: the video sign beside its caption.
eng::Button* DoubleButton(eng::Scene& scene, eng::GameObject* parent, eng::Vec2 position, const SceneArt& art,
                          eng::Component* owner, std::function<void()> onClick) {
    // Made without a caption because a centred one would run into the sign. The sign covers x from
    // -168 to -72 and the caption's row from -65 to 155, which leaves 7 between them inside the
    // button's half width of 200.
    eng::Button* b = MakeButton(scene, {.name = "buttonDouble",
                                        .parent = parent,
                                        .position = position,
                                        .size = {400, 171},
                                        .face = art.Sprite("ui/button_orange.png"),
                                        .onClick = std::move(onClick),
                                        .owner = owner});
    Picture(scene, "buttonDoubleVideo", &b->gameObject(), {0.5f, 0.5f}, {-120, 8}, {96, 96}, art.Sprite("ui/video_sign.png"));
    eng::GameObject* row = Rect(scene, "buttonDoubleCaptionRow", &b->gameObject(), {0.5f, 0.5f}, {45, 8}, {220, 90});
    Label(scene, "buttonDoubleLabel", row, "2X", 72);
    return b;
}

// The owner is the component the callback calls into: the panel itself, or the daily component for
// the play meter's close button. Keep the two in step when changing a callback.
eng::Button* GreenButton(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                         eng::Vec2 size, const std::string& caption, const SceneArt& art, eng::Component* owner,
                         std::function<void()> onClick, int fontSize = 64) {
    return MakeButton(scene, {.name = name,
                              .parent = parent,
                              .position = position,
                              .size = size,
                              .caption = caption,
                              .face = art.Sprite("ui/button_green.png"),
                              .onClick = std::move(onClick),
                              .owner = owner,
                              .fontSize = fontSize});
}

// A coin beside an amount, the line of every chest's reward.
eng::Text* CoinLine(eng::Scene& scene, const std::string& textName, eng::GameObject* parent, eng::Vec2 position,
                    const SceneArt& art) {
    // Laid out for the 760 width: the coin covers x from -350 to -230 and the text's row from -220
    // to 340, so a long amount has 560 to fit in. The text starts empty and is filled through the
    // returned pointer.
    eng::GameObject* line = Rect(scene, textName + "Line", parent, {0.5f, 0.5f}, position, {760, 140});
    Picture(scene, textName + "Coin", line, {0.5f, 0.5f}, {-290, 0}, {120, 120}, art.Sprite("ui/coin.png"));
    return RowLabel(scene, textName, line, {0.5f, 0.5f}, {60, 0}, {560, 140}, "", 110, kAmber, "Title");
}

// A group of widgets that is shown or hidden as one. It stretches over the whole box, so positions
// inside it are measured from the box's centre just as if they were placed on the box. It starts
// hidden; a caller that wants it visible at first has to activate it.
eng::GameObject* SubPanel(eng::Scene& scene, const std::string& name, eng::GameObject* box) {
    eng::GameObject* panel = scene.CreateObject(name, box);
    panel->AddComponent<eng::RectTransform>()->Stretch();
    panel->SetActive(false);
    return panel;
}

// Two states share one box: panelWaiting with the invitation, and panelReward with the coins, the
// streak and the buttons. The chest belongs to neither.
GameDailyChest* BuildDailyChest(eng::Scene& scene, GameCore& core, MapDailyFeatures& daily, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameDailyChest>(scene,
                                            {.name = "goDailyChest", .parent = core.goMapCanvas, .size = {960, 1560},
                                             .title = "DAILY CHEST", .box = art.Sprite("ui/panel.png")},
                                            &parts);
    panel->model = &daily;
    eng::GameObject* box = parts.box;
    // The chest hangs on the box itself, so it stays in view when the sub-panels change places.
    // They are built after it and lie over it, but have no graphic of their own that could take
    // its taps.
    BuildChest(scene, *panel, box, {0, 300}, {720}, art, [panel] { panel->ClickOpenChest(); });

    eng::GameObject* waiting = SubPanel(scene, "panelWaiting", box);
    RowLabel(scene, "textTapTheChest", waiting, {0.5f, 0.5f}, {0, -140}, {800, 110}, "TAP THE CHEST TO OPEN IT!", 56,
             kPanelInk, "Body")
        ->bold = true;
    RowLabel(scene, "textComeBack", waiting, {0.5f, 0.5f}, {0, -290}, {800, 150},
             "A new chest waits every day. Days in a row multiply its coins, up to 7 times!", 44);
    // Undoes the hidden start from SubPanel: the invitation is the state this panel is built in.
    waiting->SetActive(true);
    panel->panelWaiting = waiting;

    eng::GameObject* reward = SubPanel(scene, "panelReward", box);
    panel->panelReward = reward;
    // Only the text is kept by the panel; the coin beside it needs no further change.
    panel->goRewardCoinsText = CoinLine(scene, "goRewardCoinsText", reward, {0, -110}, art);
    // The streak: a bar from day 1 to day 7 with the days marked under it, a burst of coins at each.
    eng::GameObject* streak = Rect(scene, "multiplierPanel", reward, {0.5f, 0.5f}, {0, -280}, {800, 160});
    panel->multiplierPanel = streak;
    constexpr float kBarWidth = 720;
    panel->multiplierBar = Bar(scene, "multiplierBar", streak, {0.5f, 0.5f}, {0, 30}, {kBarWidth, 80}, art);
    // The day marks have to span the trough and not the rim, so this repeats the 36 that Bar takes
    // off at a height of 80. First is -(720 - 36) / 2 = -342 and step is 684 / 6 = 114, which puts
    // day 4 at 0 and day 7 at 342. Another bar height would need the 36 scaled here too.
    const float first = -(kBarWidth - 36 * 1.0f) / 2, step = (kBarWidth - 36) / 6;
    // Bursts are added in day order, so the one for a day is coinParticles[day - 1]. Their radius
    // grows with the streak, from 90 + 12 = 102 on day 1 to 90 + 84 = 174 on day 7, and they stand
    // at the bar's own height of 30, above the labels.
    for (int day = 1; day <= 7; ++day) {
        const float x = first + step * static_cast<float>(day - 1);
        RowLabel(scene, "textDay" + std::to_string(day), streak, {0.5f, 0.5f}, {x, -45}, {100, 56},
                 std::to_string(day) + "x", 40, kPanelInk, "Title");
        panel->coinParticles.push_back(Burst(scene, "coinParticles" + std::to_string(day), streak, {x, 30},
                                             art.Sprite("ui/coin.png"), eng::Color::White(), 8, 64,
                                             90 + 12 * static_cast<float>(day), 1.4f));
    }
    panel->textMultiplier = RowLabel(scene, "textMultiplier", reward, {0.5f, 0.5f}, {0, -440}, {820, 110}, "", 50);
    // The two buttons are 400 wide and centred 225 to each side, so they leave a gap of 50 and
    // reach 425 from the middle, inside the box's half width of 480.
    panel->buttonDouble = DoubleButton(scene, reward, {-225, -615}, art, panel, [panel] { panel->DoubleIt(); });
    panel->buttonBack = GreenButton(scene, "buttonBack", reward, {225, -615}, {400, 171}, "COLLECT", art, panel,
                                    [panel] { panel->ClickBackToGame(); });
    return panel;
}

// Here the states are nested: panelLocked or panelUnlocked, and within the latter subPanelWaiting
// or subPanelReward. All four are left hidden, so the panel shows only its box and close button
// until one is activated.
GamePlayMeterPanel* BuildPlayMeterPanel(eng::Scene& scene, GameCore& core, MapDailyFeatures& daily,
                                        const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GamePlayMeterPanel>(scene,
                                                {.name = "goPlayMeterPanel", .parent = core.goMapCanvas,
                                                 .size = {960, 1560}, .title = "PLAY-O-METER",
                                                 .box = art.Sprite("ui/panel.png")},
                                                &parts);
    panel->model = &daily;
    eng::GameObject* box = parts.box;

    // Not yet full: the key filling up, its percentage, and when it empties.
    eng::GameObject* locked = SubPanel(scene, "panelLocked", box);
    panel->panelLocked = locked;
    Picture(scene, "keyEmpty", locked, {0.5f, 0.5f}, {0, 290}, {480, 480}, art.Sprite("ui/key_big_empty.png"));
    // The full key lies exactly over the empty one with the same rect, so its fill amount decides
    // how much of the empty key is covered. Moving or resizing one means doing the same to the
    // other.
    panel->keyFill = Picture(scene, "keyFill", locked, {0.5f, 0.5f}, {0, 290}, {480, 480}, art.Sprite("ui/key_big.png"));
    panel->keyFill->type = eng::Image::Type::Filled;
    panel->textKeyPercentage =
        RowLabel(scene, "textKeyPercentage", locked, {0.5f, 0.5f}, {0, -10}, {600, 150}, "0%", 130, kAmber, "Title");
    RowLabel(scene, "textMeterHow", locked, {0.5f, 0.5f}, {0, -190}, {820, 170},
             "Every level you finish fills the meter. Fill it up to open a big chest of coins!", 46);
    panel->textReset =
        RowLabel(scene, "textReset", locked, {0.5f, 0.5f}, {0, -360}, {820, 80}, "", 50, kPanelInk, "Title");

    // Full: the chest with two sets of rays, the invitation, then the reward.
    eng::GameObject* unlocked = SubPanel(scene, "panelUnlocked", box);
    panel->panelUnlocked = unlocked;
    // Unlike in the other two panels, the chest hangs on the unlocked group and not on the box, so
    // chest, rays and burst vanish with it while the meter is still filling.
    BuildChest(scene, *panel, unlocked, {0, 300}, {760, 520}, art, [panel] { panel->ClickOpenChest(); });
    eng::GameObject* waiting = SubPanel(scene, "subPanelWaiting", unlocked);
    panel->subPanelWaiting = waiting;
    RowLabel(scene, "textMeterFull", waiting, {0.5f, 0.5f}, {0, -110}, {800, 100}, "THE METER IS FULL!", 64, kAmber,
             "Title");
    RowLabel(scene, "textMeterTap", waiting, {0.5f, 0.5f}, {0, -230}, {800, 100}, "TAP THE CHEST TO OPEN IT!", 52,
             kPanelInk, "Body")
        ->bold = true;
    eng::GameObject* reward = SubPanel(scene, "subPanelReward", unlocked);
    panel->subPanelReward = reward;
    panel->goRewardCoinsText = CoinLine(scene, "goRewardCoinsText", reward, {0, -130}, art);
    RowLabel(scene, "textMeterAgain", reward, {0.5f, 0.5f}, {0, -300}, {800, 150},
             "The meter starts again from empty. Watch a video to double your coins!", 46);
    panel->buttonDouble = DoubleButton(scene, reward, {-225, -600}, art, panel, [panel] { panel->DoubleIt(); });
    panel->buttonCollect = GreenButton(scene, "buttonCollect", reward, {225, -600}, {400, 171}, "COLLECT", art, panel,
                                       [panel] { panel->ClickBackToGame(); });

    // It hangs on the box, so switching the groups does not hide it, and being built last it lies
    // over them. It stands in the same strip as the reward's two buttons at -600, so it has to be
    // hidden while they show. It calls the daily component and not the panel.
    panel->buttonClose = GreenButton(scene, "buttonClose", box, {0, -590}, kPanelButton, "CONTINUE", art, &daily,
                                     [&daily] { daily.ClosePlayMeter(); }, 72);
    return panel;
}

// Waiting and reward are separate groups on the box, as in the daily chest. The waiting one covers
// a quest under way as well as a finished one, so it holds the progress bar, the open button and
// the way back together.
GameDailyQuest* BuildQuestPanel(eng::Scene& scene, GameCore& core, MapDailyFeatures& daily, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameDailyQuest>(scene,
                                            {.name = "goQuestPanel", .parent = core.goMapCanvas, .size = {960, 1560},
                                             .title = "DAILY QUEST", .box = art.Sprite("ui/panel.png")},
                                            &parts);
    panel->model = &daily;
    eng::GameObject* box = parts.box;
    BuildChest(scene, *panel, box, {0, 330}, {680}, art, [panel] { panel->ClickOpenChest(); });

    eng::GameObject* waiting = SubPanel(scene, "panelWaiting", box);
    waiting->SetActive(true);
    panel->panelWaiting = waiting;
    panel->textQuest = RowLabel(scene, "textQuest", waiting, {0.5f, 0.5f}, {0, -50}, {820, 150}, "", 60, kPanelInk, "Title");
    panel->goProgressBar = Bar(scene, "goProgressBar", waiting, {0.5f, 0.5f}, {0, -190}, {720, 80}, art);
    // Put on the bar's frame, the parent of the fill, so the text has the full 80 of height
    // instead of the trough's 36. It is created after the trough and is therefore drawn over the
    // fill.
    panel->textQuestCompletion =
        Label(scene, "textQuestCompletion", panel->goProgressBar->gameObject().parent(), "", 40, kCream, "Title");
    // A second way to do what a tap on the chest does: both call ClickOpenChest, so a condition
    // for opening belongs in that method and not in either callback.
    panel->buttonOpenIt = MakeButton(scene, {.name = "buttonOpenIt",
                                             .parent = waiting,
                                             .position = {0, -370},
                                             .size = kPanelButton,
                                             .caption = "OPEN IT!",
                                             .face = art.Sprite("ui/button_orange.png"),
                                             .onClick = [panel] { panel->ClickOpenChest(); },
                                             .owner = panel,
                                             .fontSize = 72});
    // This button and buttonCollect stand in the same place, each in its own group, and call the
    // same method. The argument tells them apart: false for leaving while waiting, true for
    // collecting the reward.
    panel->buttonBack = GreenButton(scene, "buttonBack", waiting, {0, -600}, kPanelButton, "CONTINUE", art, panel,
                                    [panel] { panel->ClickBackToGame(false); }, 72);

    eng::GameObject* reward = SubPanel(scene, "panelReward", box);
    panel->panelReward = reward;
    RowLabel(scene, "textQuestDone", reward, {0.5f, 0.5f}, {0, -60}, {800, 110}, "QUEST COMPLETE!", 72, kAmber, "Title");
    panel->textReward = CoinLine(scene, "textReward", reward, {0, -220}, art);
    // Climbs two levels from the text, so it depends on how CoinLine and RowLabel nest their
    // objects. A level added or removed in either would make this point at another object, with no
    // error from the compiler.
    panel->rewardGroup = panel->textReward->gameObject().parent()->parent();
    RowLabel(scene, "textNextQuest", reward, {0.5f, 0.5f}, {0, -370}, {800, 100},
             "A new quest comes at midnight.", 46);
    panel->buttonCollect = GreenButton(scene, "buttonCollect", reward, {0, -600}, kPanelButton, "COLLECT", art, panel,
                                       [panel] { panel->ClickBackToGame(true); }, 72);
    return panel;
}

// The map's two buttons under the corner buttons: the meter's key with its
// bar and percentage on the left, the quest's scroll with its countdown on the right.
void BuildMapButtons(eng::Scene& scene, GameMapModel& map, MapDailyFeatures& daily, const SceneArt& art) {
    // The buttons become children of the map's own object and are anchored to its upper corners,
    // {0, 1} on the left and {1, 1} on the right, so their offsets hold at any canvas width.
    eng::GameObject* canvas = &map.gameObject();
    constexpr eng::Vec2 kBadge{170, 170};
    daily.playMeter = MakeButton(scene, {.name = "playMeter",
                                         .parent = canvas,
                                         .anchor = {0, 1},
                                         .position = {110, -300},
                                         .size = kBadge,
                                         .face = art.Sprite("ui/badge_round.png"),
                                         .onClick = [&daily] { daily.ClickPlayMeter(); },
                                         .owner = &daily});
    eng::GameObject* meter = &daily.playMeter->gameObject();
    // The ring is made before the key, so the sparkles twinkle over the badge but behind the key's
    // picture. The quest button below keeps the same order.
    daily.playMeterParticles = SparkleRing(scene, "playMeterParticles", meter, kBadge, art);
    Picture(scene, "playMeterKey", meter, {0.5f, 0.5f}, {0, 6}, {112, 112}, art.Sprite("ui/key.png"));
    daily.playMeterBar = Bar(scene, "playMeterBar", meter, {0.5f, 0.5f}, {0, -112}, {200, 80}, art);
    // The percentage over the whole bar, rim included: the trough alone is too low for it.
    daily.playMeterText = Label(scene, "playMeterText", daily.playMeterBar->gameObject().parent(), "0%", 34, kCream, "Title");
    // The button is built hidden, and the ring, key, bar and percentage go with it since they are
    // its children.
    meter->SetActive(false);

    daily.questButton = MakeButton(scene, {.name = "questButton",
                                           .parent = canvas,
                                           .anchor = {1, 1},
                                           .position = {-110, -300},
                                           .size = kBadge,
                                           .face = art.Sprite("ui/badge_round.png"),
                                           .onClick = [&daily] { daily.ClickDailyQuest(); },
                                           .owner = &daily});
    eng::GameObject* quest = &daily.questButton->gameObject();
    daily.questParticles = SparkleRing(scene, "questParticles", quest, kBadge, art);
    daily.questImage = Picture(scene, "questImage", quest, {0.5f, 0.5f}, {0, 4}, {120, 120}, art.Sprite("ui/quest_scroll.png"));
    quest->SetActive(false);
    // The countdown lies beside the button, not on it, so it stays clear while the button is greyed.
    eng::GameObject* timer = Rect(scene, "questTimer", canvas, {1, 1}, {-110, -412}, {170, 56});
    timer->AddComponent<eng::Image>()->color = kStrip;
    daily.questText = Label(scene, "questText", timer, "", 40, kGold, "Title");
    daily.questTimer = timer;
    timer->SetActive(false);
}

}  // namespace

// Gives ui/rays_0.png to ui/rays_9.png in turning order. BuildChest loads from this same list, so
// a caller that uses it to prepare pictures cannot drift from what the chests ask for.
std::vector<std::string> DailyRayFramePaths() {
    std::vector<std::string> paths;
    for (int k = 0; k < kRayFrames; ++k) paths.push_back("ui/rays_" + std::to_string(k) + ".png");
    return paths;
}

MapDailyFeatures& BuildDailyButtons(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    // The component lives on the map canvas object, which owns it; the returned reference and
    // core.modelDaily only point to it and are valid as long as that object is.
    auto* daily = core.goMapCanvas->AddComponent<MapDailyFeatures>();
    daily->map = &map;
    // The buttons are made before the core gets its pointer, so whoever finds modelDaily set also
    // finds the button fields filled.
    BuildMapButtons(scene, map, *daily, art);
    core.modelDaily = daily;
    return *daily;
}

// Needs the component from BuildDailyButtons. Until this has run, the three panel fields it fills
// have not been set here, so the panels cannot be opened yet. All three go on the same canvas, and
// a later one is drawn over an earlier one.
void BuildDailyPanels(eng::Scene& scene, GameCore& core, MapDailyFeatures& daily, const SceneArt& art) {
    daily.goDailyChest = BuildDailyChest(scene, core, daily, art);
    daily.goPlayMeterPanel = BuildPlayMeterPanel(scene, core, daily, art);
    daily.goQuestPanel = BuildQuestPanel(scene, core, daily, art);
}
