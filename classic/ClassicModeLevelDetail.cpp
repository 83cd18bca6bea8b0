/*
 * Fills one reusable detail panel from either a saved level or a decoded picture, and answers its
 * buttons. Both Init methods set the subject and then call UpdateLevelDetail, which rebuilds the
 * panel from a reset state; a non-null picture selects the picture path there, in FillPlayMode and
 * in ClickPlay. Playing and closing are handed to the model, while purchases go through the Spend
 * methods and, when these succeed, refresh the coin display and the panel.
 */
#include "classic/ClassicModeLevelDetail.h"

#include <string>

#include "classic/ClassicModeModel.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "map/GameLevelDetail.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "save/Statistics.h"

namespace {

void Show(eng::GameObject* go, bool on) { go->SetActive(on); }

}  // namespace

std::vector<eng::Wire> ClassicModeLevelDetail::Wires() const {
    std::vector<eng::Wire> wires = SharedWires();
    wires.insert(wires.end(), {{"model", model}, {"textPlayMode", textPlayMode}, {"textClassicBest", textClassicBest}});
    return wires;
}

// Dereferences the model, so the wiring must be done before either Init method runs.
GameCore& ClassicModeLevelDetail::Core() const { return *model->gameCore; }

void ClassicModeLevelDetail::InitLevelDetail(int index) {
    // The panel is reused: a picture left from an earlier showing would send UpdateLevelDetail and
    // ClickPlay down the picture path.
    picture = nullptr;
    pictureIndex = -1;
    tapsAllowed = true;
    levelIndex = index;
    levelSet = index / SaveLoad::kLevelsPerWorld;
    Core().SetAnimatingCharacter(characterImage);
    goTitle->text = "LEVEL " + std::to_string(index + 1);
    UpdateLevelDetail();
}

// The texture must not be null, or the panel would fall back to the last level shown: levelIndex
// and levelSet keep their old values here.
void ClassicModeLevelDetail::InitPictureDetail(const std::string& name, int index, eng::TexturePtr decoded) {
    picture = std::move(decoded);
    pictureIndex = index;
    tapsAllowed = true;
    Core().SetAnimatingCharacter(characterImage);
    goTitle->text = name;
    UpdateLevelDetail();
}

void ClassicModeLevelDetail::UpdateLevelDetail() {
    // Runs first because each early return below leaves the panel just as this reset left it.
    ResetPanels();
    if (picture) {
        Show(panelPlay, true);
        levelImage->sprite = eng::Sprite::Create(picture);
        Show(&levelImage->gameObject(), true);
        // The gallery keeps the worlds' scenes only.
        Show(&buttonSaveToGallery->gameObject(), false);
        Show(textInGallery, false);
        FillPlayMode();
        return;
    }
    // Nothing to offer until the world's pictures are open.
    const std::vector<int>& packs = Core().bundleState;
    // The range is tested before the cast and the lookup, so a negative or too large world never
    // indexes the vector.
    if (levelSet < 0 || levelSet >= static_cast<int>(packs.size()) ||
        packs[static_cast<size_t>(levelSet)] != GameSettings::BUNDLE_STATE_LOADED)
        return;
    const Level* level = SavedLevel(levelIndex);
    if (!level) return;
    const int coins = GamePersistence::current->totalCoins;
    if (level->locked)
        FillPurchase(coins, ClassicModeModel::UnlockPrice(levelIndex), ClassicModeModel::HalfPrice(levelIndex));
    else
        FillPlay(*level, coins);
}

void ClassicModeLevelDetail::FillPlay(const Level& level, int coins) {
    Show(panelPlay, true);
    FillPictureAndGallery(level, coins);
    FillPlayMode();
}

void ClassicModeLevelDetail::FillPlayMode() {
    std::string mode = ClassicModeModel::ModeLabel(model->currentMode);
    mode += "  ";
    mode += ClassicModeModel::SizeLabel(model->currentSize);
    if (model->currentJigsaw) mode += "  JIGSAW";
    textPlayMode->text = mode;
    Show(&textClassicBest->gameObject(), !picture);
    if (picture) return;
    // The key takes the model's current choices, so the same scene can show a different best after
    // the mode, size or shape changes.
    const PlayKey key{levelIndex, ModeIndex(model->currentMode), SizeIndex(model->currentSize),
                      model->currentJigsaw ? kJigsawShape : kSceneShape};
    textClassicBest->text = GameLevelDetail::BestText(FindStatistics(*GamePersistence::current, key));
}

void ClassicModeLevelDetail::ClickPlay() {
    if (!tapsAllowed) return;
    // Play and back share this latch: after one of them, further taps on both are ignored until an
    // Init method sets it again.
    tapsAllowed = false;
    if (picture)
        model->ClickPlayOwnPicture(pictureIndex, picture);
    else
        model->ClickPlayLevel(levelIndex);
}

void ClassicModeLevelDetail::ClickBackToGame() {
    if (!tapsAllowed) return;
    tapsAllowed = false;
    model->CloseLevelDetail();
}

// A failed spend returns before anything is refreshed. The index may differ from the level on
// show: if the video was asked for at index 12 and the panel now shows 15, 12 is unlocked and the
// grid refreshed, but the panel is left alone.
bool ClassicModeLevelDetail::Unlock(int index, int price) {
    if (!SpendOnUnlock(index, price)) return false;
    model->UpdateCoinDisplay(true, false);
    if (index == levelIndex) UpdateLevelDetail();
    model->UpdateClassicLevelHolders();
    LogFirstUnlock(index);
    return true;
}

void ClassicModeLevelDetail::ClickUnlockCoins() { Unlock(levelIndex, ClassicModeModel::UnlockPrice(levelIndex)); }

void ClassicModeLevelDetail::ClickUnlockHalfPrice() {
    // The grant belongs to the level on show when the video was asked for.
    const int index = levelIndex;
    RewardedVideo::Offer(Core(), *this,
                         {.eventName = "HalfClassic",
                          .unavailableLog = "Reward Unavailable - Level Detail",
                          .button = buttonUnlockVideo},
                         [this, index] { OnRewardGranted(index); });
}

// The price comes from the granted index too, not from levelIndex, which may have moved on.
void ClassicModeLevelDetail::OnRewardGranted(int index) { Unlock(index, ClassicModeModel::HalfPrice(index)); }

void ClassicModeLevelDetail::ClickSaveToGallery() {
    if (!SpendOnGallery()) return;
    model->UpdateCoinDisplay(true, false);
    UpdateLevelDetail();
}
