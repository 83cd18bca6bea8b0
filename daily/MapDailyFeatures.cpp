/*
 * Links the map with the daily chest, play meter and quest panels. Opening a panel sets its own
 * game state, which makes MapTakesTaps refuse further taps until BackToMap restores the
 * level-select state. The map's meter and quest button are redrawn from the saved record at
 * set-up, each second and when a panel or quest changes them. The device clock decides when the
 * meter is cleared and when the next quest starts, and those changes are saved at once.
 */
#include "daily/MapDailyFeatures.h"

#include "core/GameCore.h"
#include "daily/DailyChestPanel.h"
#include "daily/DailyRules.h"
#include "daily/GameDailyChest.h"
#include "daily/GameDailyQuest.h"
#include "daily/GamePlayMeterPanel.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {
using S = GameSettings;
GamePersistence& Save() { return *GamePersistence::current; }
}  // namespace

std::vector<eng::Wire> MapDailyFeatures::Wires() const {
    return {{"map", map},
            {"goDailyChest", goDailyChest},
            {"goPlayMeterPanel", goPlayMeterPanel},
            {"goQuestPanel", goQuestPanel},
            {"playMeter", playMeter},
            {"playMeterText", playMeterText},
            {"playMeterBar", playMeterBar},
            {"playMeterParticles", playMeterParticles},
            {"questButton", questButton},
            {"questParticles", questParticles},
            {"questText", questText},
            {"questTimer", questTimer},
            {"questImage", questImage}};
}

GameCore& MapDailyFeatures::Core() const { return *map->gameCore; }

int MapDailyFeatures::RewardBase() const { return daily::RewardBase(Save()); }

bool MapDailyFeatures::MapTakesTaps() const {
    // Both are needed: the click handlers leave gameActive true while their panel is open, so only
    // the state tells that the map is covered.
    return map->gameActive && Core().gameState == S::GAME_STATE_LEVEL_SELECT;
}

void MapDailyFeatures::BackToMap() {
    map->gameActive = true;
    Core().gameState = S::GAME_STATE_LEVEL_SELECT;
}

// --- with the map --------------------------------------------------------------------

void MapDailyFeatures::MapInitialized() {
    // A quest revealed but never started (no reset time) is due at once.
    UpdatePlayMeter();
    // Comes before the timer call, which skips a record without a reset time; only this one can
    // start a first quest.
    UpdateDailyQuest();
    UpdateDailyQuestTimer();
}

void MapDailyFeatures::EverySecond() {
    // The once-a-second call is what notices midnight or a due quest while the player stays on the
    // map.
    UpdateDailyQuestTimer();
    UpdatePlayMeter();
}

// --- the daily chest ---------------------------------------------------------------------

void MapDailyFeatures::ShowDailyChest() {
    // Once a day, and never over a chest already on its way.
    if (!daily::DailyChestDue(Save().lastDailyReward, engine().device().Now())) return;
    // The chest can still be due while its panel is open, so the date check alone would set it up
    // a second time.
    if (goDailyChest->IsOpen()) return;
    goDailyChest->InitDailyChest();
    goDailyChest->FadePanel(true);
    Core().gameState = S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST;
}

void MapDailyFeatures::CloseDailyChest() {
    Core().PlaySound(GameCore::SOUND_TAP1);
    goDailyChest->Closed();
    goDailyChest->FadePanel(false);
    BackToMap();
}

void MapDailyFeatures::DailyChestReceived() { Core().DailyChestReceived(); }

// --- the play meter ----------------------------------------------------------------------

void MapDailyFeatures::UpdatePlayMeter() {
    GamePersistence& save = Save();
    // A meter not yet revealed is emptied when it is revealed; until then it is left alone.
    if (save.playMeterVisible && daily::ClearMeterAtMidnight(save, engine().device().Now()))
        SaveLoad::Save(engine().prefs());
    playMeter->gameObject().SetActive(save.playMeterVisible);
    // Levels played on a full meter push the fill past 1; the meter shows, and keeps, a full one.
    if (save.playMeterFill > 1) save.playMeterFill = 1;
    // Read after the clamp, so text, bar and sparkles agree: a fill of 1.2 is handled as 1. The
    // clamp itself changes the record without saving it; the next save writes it.
    playMeterText->text = daily::MeterPercentText(save.playMeterFill);
    playMeterBar->fillAmount = daily::MeterShare(save.playMeterFill);
    if (save.playMeterVisible && daily::MeterFull(save.playMeterFill))
        playMeterParticles->Play();
    else
        playMeterParticles->Stop();
}

void MapDailyFeatures::ClickPlayMeter() {
    if (!MapTakesTaps()) return;
    Core().PlaySound(GameCore::SOUND_TAP1);
    goPlayMeterPanel->InitPlayPanel();
    goPlayMeterPanel->FadePanel(true);
    map->gameActive = true;
    Core().gameState = S::GAME_STATE_LEVEL_SELECT_PLAY_METER;
}

void MapDailyFeatures::ClosePlayMeter() {
    Core().PlaySound(GameCore::SOUND_TAP1);
    goPlayMeterPanel->Closed();
    goPlayMeterPanel->FadePanel(false);
    // Redraws the key from the record, in case the fill changed while the panel was open.
    UpdatePlayMeter();
    BackToMap();
}

// --- the daily quest -----------------------------------------------------------------------

void MapDailyFeatures::ResetDailyQuest() {
    // The new quest must leave NextQuestDue false. UpdateDailyQuest, called below, would otherwise
    // come straight back here, and the two would call each other without end.
    daily::StartQuest(Save(), daily::DrawQuestKind(engine().random()), engine().device().Now());
    SaveLoad::Save(engine().prefs());
    UpdateDailyQuest();
}

void MapDailyFeatures::UpdateDailyQuest() {
    GamePersistence& save = Save();
    if (daily::NextQuestDue(save, engine().device().Now())) {
        ResetDailyQuest();
        // ResetDailyQuest has already called this method again for the new quest, so the button is
        // up to date.
        return;
    }
    // Saves only when the call reports a change, so repeated refreshes do not write the record
    // each time.
    if (daily::NoticeQuestComplete(save)) SaveLoad::Save(engine().prefs());
    ShowQuestButton();
}

void MapDailyFeatures::UpdateDailyQuestTimer() {
    const GamePersistence& save = Save();
    // Zero means no quest has been started yet; that case is left to UpdateDailyQuest.
    if (save.dailyQuestResetTime <= 0) return;
    // One reading of the clock serves both the due check and the countdown, so they cannot
    // disagree around the moment of the change.
    const eng::LocalDateTime now = engine().device().Now();
    if (daily::NextQuestDue(save, now)) {
        ResetDailyQuest();
        return;
    }
    // Written even while the strip is hidden; ShowQuestButton alone decides whether it shows.
    questText->text = daily::QuestCountdownText(now.Ticks(), save.dailyQuestResetTime);
}

void MapDailyFeatures::ShowQuestButton() {
    const GamePersistence& save = Save();
    questButton->gameObject().SetActive(save.dailyQuestVisible);
    // A revealed quest of type 0 means none is running and the next is awaited. An unrevealed
    // quest never counts as waiting.
    const bool waitingForNext = save.dailyQuestVisible && save.dailyQuestType == 0;
    questButton->interactable = !waitingForNext;
    questImage->color = waitingForNext ? grayTint : eng::Color::White();
    questTimer->SetActive(waitingForNext);
    // Filled in here as well, so the strip does not appear with an old countdown until the next
    // second's refresh.
    if (waitingForNext)
        questText->text = daily::QuestCountdownText(engine().device().Now().Ticks(), save.dailyQuestResetTime);
    if (save.dailyQuestVisible && save.dailyQuestComplete)
        questParticles->Play();
    else
        questParticles->Stop();
}

void MapDailyFeatures::ClickDailyQuest() {
    if (!MapTakesTaps() || !questButton->interactable) return;
    Core().PlaySound(GameCore::SOUND_TAP1);
    goQuestPanel->Init();
    goQuestPanel->FadePanel(true);
    map->gameActive = true;
    Core().gameState = S::GAME_STATE_LEVEL_SELECT_DAILY_QUEST;
}

void MapDailyFeatures::CloseDailyQuest() {
    Core().PlaySound(GameCore::SOUND_TAP1);
    goQuestPanel->Closed();
    goQuestPanel->FadePanel(false);
    BackToMap();
    // Runs last, once the map has its state back, so the features refresh against the map and not
    // the closing panel.
    map->UpdateFeatures();  // a quest's coins may change what the other features show
}
