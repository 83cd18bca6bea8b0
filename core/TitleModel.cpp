/*
 * Runs the title screen: it drops the title art into place, fades the buttons in and keeps the
 * daily chest indicator current. Initialize sets the screen up, and TitleComplete starts the fade,
 * either when the drop ends or at once when the edition has no title art. From then on Update
 * carries the fade forward by the engine's clock. Taps on play and on the chest are passed on to
 * the game core.
 */
#include "core/TitleModel.h"

#include "content/BaseGameConfig.h"
#include "content/ArtManager.h"
#include "core/GameCore.h"
#include "platform/Device.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "save/GamePersistence.h"

float TitleModel::Now() const { return engine().time().time; }

std::string TitleModel::CountdownText(int hour, int minute, int second) {
    // Seconds left until midnight, shown as hours and minutes with the seconds dropped. At
    // 22:30:15 there are 5385 left, which gives 1 hour and 89 % 60 = 29 minutes, so "1:29".
    int left = 24 * 3600 - (hour * 3600 + minute * 60 + second);
    int hours = left / 3600;
    int minutes = left / 60 % 60;
    return "Available in: " + std::to_string(hours) + ":" + GameCore::ConvertIntToPaddedString(minutes, 2);
}

void TitleModel::Initialize() {
    Reset();
    const BaseGameConfig* config = gameCore->gameConfig;
    if (config->hasTitleArt) {
        eng::Vec3 from = goTitle->transform().localPosition;
        // Only the height is animated. A UI element's start is read from its anchored position, so
        // that x is handed back unchanged.
        if (auto* rect = goTitle->GetComponent<eng::RectTransform>()) from = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
        engine().tweens().MoveLocal(goTitle, {from.x, config->titleTweenY, from.z},
                                    {.duration = 2, .ease = eng::Ease::OutBounce, .onComplete = [this] { TitleComplete(); }});
    } else {
        goTitle->SetActive(false);
        TitleComplete();
    }
}

void TitleModel::Reset() {
    const BaseGameConfig* config = gameCore->gameConfig;
    if (auto* renderer = background->GetComponent<eng::MeshRenderer>())
        renderer->SetMaterial(gameCore->artManager().GetSceneMaterial(config->backgroundTexture, 1000,
                                                                      config->titleLiveEffect, MaterialType::Live));
    if (config->hasTitleArt)
        if (auto* image = goTitle->GetComponent<eng::Image>()) image->sprite = config->titleGraphic;

    ShowChestIndicator();
    goSaveWarning->SetActive(!engine().dataWritable());
}

void TitleModel::ClickFacebook() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenEditionPage(gameCore->gameConfig->SOCIAL_PAGE_URL, "social page");
}

void TitleModel::ShowChestIndicator() {
    eng::LocalDateTime now = engine().device().Now();
    // The date is one number with the year first, so a plain comparison orders days, even across a
    // year's end. Without a record the chest shows as unavailable.
    bool available = GamePersistence::current && GamePersistence::current->lastDailyReward < now.yyyymmdd();
    goChestAvailable->SetActive(available);
    goChestUnavailable->SetActive(!available);
    if (!available)
        goUnavailableTextDetails->text = CountdownText(now.hour, now.minute, now.second);
    // Sets the time of the next refresh, so Update rebuilds the countdown about once a second and
    // not every frame.
    nextIndicatorRefresh = Now() + 1;
}

void TitleModel::ClickPlay() {
    gameCore->ClickPlay();
}

void TitleModel::ClickDailyChest() {
    // Only the title's own screen answers, and only while a chest waits.
    if (gameCore->gameState != GameSettings::GAME_STATE_MAIN_MENU || !goChestAvailable->activeInHierarchy()) return;
    gameCore->ClickDailyChest();
}

void TitleModel::SetButtonsAlpha(float alpha) {
    for (eng::GameObject* go : {goChestPanel, goButtonPlay, goButtonClassicMode}) {
        auto* group = go->GetComponent<eng::CanvasGroup>();
        // Added on the first call and found again on later ones, so the fade does not pile up
        // components.
        if (!group) group = go->AddComponent<eng::CanvasGroup>();
        group->alpha = alpha;
    }
}

void TitleModel::TitleComplete() {
    fadeIn = true;
    startTime = Now();
    currentAlpha = 0;
    // The alpha goes to 0 before the objects are activated; the other way round they could show at
    // full strength for a moment.
    SetButtonsAlpha(0);
    for (eng::GameObject* go : {goChestPanel, goButtonPlay, goButtonClassicMode}) go->SetActive(true);
}

void TitleModel::Update() {
    if (Now() >= nextIndicatorRefresh) ShowChestIndicator();
    if (!fadeIn) return;
    t = (Now() - startTime) / fadeSeconds;
    currentAlpha = eng::mathf::Lerp(0.0f, 1.0f, t);
    SetButtonsAlpha(currentAlpha);
    // Tested with >= because a frame seldom lands exactly on the end of the fade.
    if (currentAlpha >= 1) fadeIn = false;
}

std::vector<eng::Wire> TitleModel::Wires() const {
    return {{"gameCore", gameCore},
            {"goTitleCanvas", goTitleCanvas},
            {"background", background},
            {"goTitle", goTitle},
            {"goButtonPlay", goButtonPlay},
            {"goButtonClassicMode", goButtonClassicMode},
            {"goButtonFacebookLogin", goButtonFacebookLogin},
            {"goChestPanel", goChestPanel},
            {"goChestAvailable", goChestAvailable},
            {"goChestUnavailable", goChestUnavailable},
            {"goUnavailableTextDetails", goUnavailableTextDetails},
            {"goSaveWarning", goSaveWarning}};
}
