#include "daily/DailyChestPanel.h"

#include <cmath>

#include "core/GameCore.h"
#include "daily/MapDailyFeatures.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "play/GamePickAChest.h"

// --- sparkles -------------------------------------------------------------------

void Sparkles::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    gameObject().SetActive(true);
}

void Sparkles::Stop() {
    playing_ = false;
    gameObject().SetActive(false);
}

void Sparkles::Update() {
    if (!playing_) return;
    time_ += engine().time().deltaTime;
    const int n = transform().childCount();
    for (int i = 0; i < n; ++i) {
        // Each sparkle starts its twinkle a share of the period after the one before.
        const float phase = std::fmod(time_ / period + static_cast<float>(i) / static_cast<float>(n), 1.0f);
        const float k = std::sin(phase * 3.14159265f);
        eng::GameObject& spark = transform().GetChild(i)->gameObject();
        spark.transform().localScale = {0.3f + 0.7f * k, 0.3f + 0.7f * k, 1};
        if (auto* g = spark.GetComponent<eng::Graphic>()) g->color.a = k;
    }
}

// --- the chest panel ----------------------------------------------------------------

GameCore& DailyChestPanel::Core() const { return *model->map->gameCore; }

void DailyChestPanel::CloseChest(bool tappable) {
    // A shake left running by an earlier opening (the panel closed during
    // it) must not open this one: it ends here, and the chest is back at rest.
    StopAllCoroutines();
    shake_ = eng::ShakeLatch{};
    shakeView_.Release();
    chestClosed->SetActive(true);
    chestOpen->SetActive(false);
    particlesPop->Hide();
    goChest->interactable = tappable;
}

bool DailyChestPanel::ShakeChest() {
    eng::GameObject& chest = goChest->gameObject();
    shakeView_.Hold(chest);
    if (!shake_.Shake(*this, chest, kChestShake)) {
        shakeView_.Release();
        return false;
    }
    goChest->interactable = false;
    return true;
}

void DailyChestPanel::OpenChest() {
    chestClosed->SetActive(false);
    chestOpen->SetActive(true);
    particlesPop->Play();
}

void DailyChestPanel::TurnRays(float deltaTime) {
    if (!bRotatingRays || rayFrames.empty() || rayPeriod <= 0) return;
    rotationZ += deltaTime * rotationSpeed;
    if (rotationZ > 360) rotationZ = 0;
    // The picture of the rays turned to this angle, within one period of their symmetry.
    const float within = std::fmod(rotationZ, rayPeriod) / rayPeriod;
    const auto frame = static_cast<size_t>(within * static_cast<float>(rayFrames.size())) % rayFrames.size();
    for (eng::Image* rays : goRays) rays->sprite = rayFrames[frame];
}

void DailyChestPanel::Update() {
    if (shake_.shaking()) shakeView_.Follow();
    if (shake_.Ended()) {
        shakeView_.Release();
        ShowTheReward();
    }
    TurnRays(engine().time().deltaTime);
    BasicCanvasFader::Update();
}

void DailyChestPanel::AppendChestWires(std::vector<eng::Wire>& wires) const {
    wires.insert(wires.end(), {{"model", model},
                               {"goChest", goChest},
                               {"chestClosed", chestClosed},
                               {"chestOpen", chestOpen},
                               {"particlesPop", particlesPop}});
    for (eng::Image* rays : goRays) wires.emplace_back("goRays", rays);
    if (goRays.empty()) wires.emplace_back("goRays", false);
}
