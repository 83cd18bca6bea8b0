/*
 * Draws the gate to the next world from the saved record and carries out the taps on it. Init
 * picks between the open look and the closed one with its star bar. A tap on a gate with enough
 * stars first saves the unlocked flag, then starts the shake, and the frame that finds the shake
 * ended puts up the open look. The gate of world w depends on the flag of world w + 1.
 */
#include "map/MapLock.h"

#include <algorithm>
#include <string>

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/UI.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

constexpr int kStarsToOpen = GameSettings::GAME_STARS_PER_MAP_LOCK;

// An index outside the saved list counts as not open, so callers can pass a world number plus one
// without checking it.
bool WorldOpen(const GamePersistence& save, int world) {
    return world >= 0 && world < static_cast<int>(save.mapsUnlocked.size()) && save.mapsUnlocked[static_cast<size_t>(world)];
}

void StopSparkle(eng::ParticleSystem& particles) {
    particles.Stop(true);
    particles.Hide();
}

}  // namespace

std::vector<eng::Wire> MapLock::Wires() const {
    return {{"model", model},
            {"lockImage", lockImage},
            {"lockText", lockText},
            {"nextWorldPanel", nextWorldPanel},
            {"starParticles", starParticles},
            {"goProgressInner", goProgressInner},
            {"progressPanel", progressPanel}};
}

void MapLock::Init(int index) {
    mapIndex = index;
    if (WorldOpen(*GamePersistence::current, index + 1)) {
        StopSparkle(*starParticles);
        lockImage->sprite = lockOpened;
        progressPanel->SetActive(false);
        nextWorldPanel->SetActive(true);
        return;
    }
    const int stars = model->gameCore->GetStarCountInMap(index);
    lockImage->sprite = lockClosed;
    // The raw count: a closed gate on 35 stars reads "35 / 20" over a full bar.
    lockText->text = std::to_string(stars) + " / " + std::to_string(kStarsToOpen);
    progressPanel->SetActive(true);
    // Cleared before the star count is judged, so a sparkle left from a full gate does not carry
    // over to a world still short of stars.
    StopSparkle(*starParticles);
    nextWorldPanel->SetActive(false);
    // The cast keeps the fraction: 10 of 20 stars give 0.5 and, with the default full width of
    // 0.74, an x scale of 0.37; 35 stars would give 1.75 and are held at 1.
    const float f = std::min(static_cast<float>(stars) / kStarsToOpen, 1.0f);
    goProgressInner->transform().localScale = {f * fullFillScale.x, fullFillScale.y, 1};
    if (f >= 1) {
        starParticles->Show();
        starParticles->Play();
    }
}

void MapLock::AnimateOpen() {
    if (!shake_.Shake(*this, lockImage->gameObject(), kShake)) return;
    progressPanel->SetActive(false);
}

void MapLock::Update() {
    if (shake_.Ended()) ShowOpen();
}

void MapLock::ShowOpen() {
    lockImage->sprite = lockOpened;
    model->gameCore->PlaySound(GameCore::SOUND_UNLOCK);
    StopSparkle(*starParticles);
    nextWorldPanel->SetActive(true);
}

// --- the map's operations on its gate -------------------------------------------

void GameMapModel::UpdateMapLock() { mapLock->Init(gameCore->currentMap); }

void GameMapModel::MapLockClicked() {
    // The last world has no gate; an opening gate waits for its shake to end.
    if (!gameActive || !HasMapLock(gameCore->currentMap) || mapLock->shaking()) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    if (WorldOpen(*GamePersistence::current, gameCore->currentMap + 1)) {
        gameCore->ShowWorldChooser();
        return;
    }
    const int stars = gameCore->GetStarCountInMap(gameCore->currentMap);
    if (stars >= kStarsToOpen) {
        ClickUnlockMapLock();
        return;
    }
    // With 14 of 20 stars the message asks for 6 more. ShowMessage also switches gameActive off,
    // so further taps on the gate are ignored until it is on again.
    ShowMessage("You need to collect " + std::to_string(kStarsToOpen - stars) +
                " more stars on this map to unlock the gate!");
    gameCore->gameState = GameSettings::GAME_STATE_PLAYING_GENERAL_MESSAGE;
}

void GameMapModel::ClickUnlockMapLock() {
    GamePersistence& save = *GamePersistence::current;
    const int next = gameCore->currentMap + 1;
    // Checked before anything is written: a record too short for the next world is neither changed
    // nor saved, and the gate does not shake.
    if (next < 0 || next >= static_cast<int>(save.mapsUnlocked.size())) {
        gameCore->LogError("warning", "The saved record has no world " + std::to_string(next) + " to open");
        return;
    }
    gameActive = true;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    save.mapsUnlocked[static_cast<size_t>(next)] = true;
    SaveLoad::Save(engine().prefs());
    gameCore->SendInfluenceMobileEvent("world_unlocked_" + std::to_string(next));
    mapLock->AnimateOpen();
}

bool GameMapModel::HasMapLock(int world) const {
    // With 5 art sets, worlds 0 to 3 have a gate and world 4 has none.
    return world >= 0 && world < gameCore->gameConfig->TOTAL_ART_SETS - 1;
}
