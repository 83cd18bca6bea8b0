/*
 * Keeps the map's spinner button in step with the saved record and the device's clock, and opens
 * and closes the panel behind it. UpdateSpinner works out the remaining wait and flips
 * spinnerActive when the wait starts or ends, while the frame update only turns the small wheel. A
 * click hands over to the panel and changes the game state; the panel's back button and the back
 * key both return through CloseSpinner. The grey look changes only on a flip, so InitFeature has
 * to set the starting look from the saved flag.
 */
#include "daily/PrizeSpinnerButton.h"

#include "core/GameCore.h"
#include "daily/PrizeSpinner.h"
#include "daily/PrizeSpinnerPanel.h"
#include "engine/Engine.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/LocalNotificationHandler.h"

namespace {
// Looked up anew on each call, so a record must be current before a method that reads the save
// runs.
GamePersistence& Save() { return *GamePersistence::current; }
}  // namespace

std::vector<eng::Wire> PrizeSpinnerButton::Wires() const {
    return {{"model", model},
            {"goSpinnerPanel", goSpinnerPanel},
            {"spinnerButton", spinnerButton},
            {"spinnerPictures", spinnerPictures},
            {"spinnerWheel", spinnerWheel},
            {"spinnerFrame", spinnerFrame},
            {"spinnerArrow", spinnerArrow},
            {"spinnerText", spinnerText}};
}

int64_t PrizeSpinnerButton::WaitLeft() const {
    return SpinWaitLeft(Save().spinnerLastSpun, engine().device().Now().Ticks());
}

void PrizeSpinnerButton::InitFeature() {
    const GamePersistence& save = Save();
    if (!save.spinnerVisible) return;
    ShowGrey(!save.spinnerActive);
    spinnerText->gameObject().SetActive(!save.spinnerActive);
}

void PrizeSpinnerButton::UpdateSpinner() {
    GamePersistence& save = Save();
    const bool visible = save.spinnerVisible;
    spinnerButton->gameObject().SetActive(visible);
    spinnerPictures->SetActive(visible);
    if (!visible) spinnerText->gameObject().SetActive(false);

    const int64_t now = engine().device().Now().Ticks();
    // Has to come before WaitLeft: with a last spin at 1000 and a clock at 400, the stamp becomes
    // 400 and the wait is counted from there.
    if (save.spinnerLastSpun > now) {
        // The clock was moved back past the last spin: the wait starts again from now.
        model->gameCore->LogError("info", "The clock stands before the last spin; the free spin waits from now");
        save.spinnerLastSpun = now;
        SaveLoad::Save(engine().prefs());
    }
    const int64_t left = WaitLeft();
    if (left > 0) {
        spinnerText->text = SpinCountdown(left);
        spinnerButton->interactable = false;
        // Clearing the flag makes this run once per wait, so the save, the grey look and the
        // notification are not repeated on every update. While the button is hidden the flip is
        // put off.
        if (save.spinnerActive && visible) {
            save.spinnerActive = false;
            SaveLoad::Save(engine().prefs());
            ShowGrey(true);
            spinnerText->gameObject().SetActive(true);
            model->gameCore->localNotificationHandler->LoadSpinnerNotification();
        }
        return;
    }
    spinnerButton->interactable = true;
    if (!save.spinnerActive && visible) {
        save.spinnerActive = true;
        SaveLoad::Save(engine().prefs());
        ShowGrey(false);
        spinnerText->gameObject().SetActive(false);
    }
}

void PrizeSpinnerButton::ClickSpinner() {
    if (!model->gameActive || !spinnerButton->interactable) return;
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    goSpinnerPanel->InitPlayPanel();
    goSpinnerPanel->FadePanel(true);
    model->gameActive = true;
    model->gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_SPINNER;
}

void PrizeSpinnerButton::CloseSpinner() {
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    goSpinnerPanel->FadePanel(false);
    // The prize was booked when the wheel started; the counter counts up to it quietly.
    model->UpdateCoinDisplay(false, true);
    // After a spin the record holds a new last-spun time, so this call greys the button as the
    // panel closes.
    UpdateSpinner();
    model->gameActive = true;
    model->gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

bool PrizeSpinnerButton::CloseFeaturePanel(int gameState) {
    if (gameState != GameSettings::GAME_STATE_LEVEL_SELECT_SPINNER) return false;
    // As the back button, the back key waits for the wheel to stop.
    if (!goSpinnerPanel->bSpinning) CloseSpinner();
    // The key counts as handled even while the wheel still turns and the panel stays open.
    return true;
}

void PrizeSpinnerButton::Update() {
    if (!spinnerPictures->activeSelf()) return;
    rotationZ += engine().time().deltaTime * rotationSpeed;
    // A full turn takes 360 / 75 = 4.8 seconds at the default speed; the wrap drops the small
    // overshoot.
    if (rotationZ > 360) rotationZ = 0;
    spinnerWheel->transform().localRotation = eng::Quat::AngleAxis(rotationZ, {0, 0, 1});
}

void PrizeSpinnerButton::ShowGrey(bool grey) {
    const eng::MaterialPtr& material = grey ? model->grayMaterial : model->defaultSpriteMaterial;
    for (eng::SpriteRenderer* picture : {spinnerWheel, spinnerFrame, spinnerArrow}) picture->sharedMaterial = material;
}
