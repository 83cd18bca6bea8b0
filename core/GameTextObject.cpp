#include "core/GameTextObject.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/UI.h"

float GameTextObject::Now() const { return engine().time().time; }

void GameTextObject::SetAlpha(float a) {
    actionText->color.a = a;
}

void GameTextObject::ShowMessageAndFade(float& lastTextSent, const std::string& message) {
    gameObject().SetActive(false);
    originalPosition = transform().position();
    if (auto* rect = GetComponent<eng::RectTransform>()) originalAnchoredPosition = rect->anchoredPosition;
    actionText->text = message;
    float now = Now();
    // The last of this parent's texts to come up, shown or still waiting: a
    // text asked for within half a second of it waits too, even when the
    // spacing clock alone would let it through (it counts waiting texts from
    // their turn, half a second before they show).
    float latestDue = -1e9f;
    for (GameTextObject* other : Siblings())
        if (other->scheduled_) latestDue = std::max(latestDue, other->dueTime_);
    scheduled_ = true;
    if (now - lastTextSent < 0.5f || now < latestDue + 0.5f) {
        lastTextSent += 0.5f;
        dueTime_ = lastTextSent + 0.5f;
        Invoke("SendAndFade", dueTime_ - now, [this] { SendAndFade(); });
    } else {
        lastTextSent = now;
        dueTime_ = now;
        SendAndFade();
    }
}

std::vector<GameTextObject*> GameTextObject::Siblings() const {
    std::vector<GameTextObject*> out;
    for (GameTextObject* other : scene().FindObjectsOfType<GameTextObject>(true))
        if (other != this && !other->gameObject().destroyed() && other->gameObject().parent() == gameObject().parent())
            out.push_back(other);
    return out;
}

std::vector<float> GameTextObject::StackedBottoms(std::vector<float> bottoms, float lineHeight) {
    for (size_t i = 1; i < bottoms.size(); ++i) bottoms[i] = std::max(bottoms[i], bottoms[i - 1] + lineHeight);
    return bottoms;
}

void GameTextObject::SendAndFade() {
    SetAlpha(1);
    gameObject().SetActive(true);
    textStartTime = Now();
    fadeOutText = true;
    textT = 0;
    lift = 0;
    Place();
    // The texts of this parent still on screen, newest first, make room.
    std::vector<GameTextObject*> shown;
    for (GameTextObject* other : Siblings())
        if (other->fadeOutText) shown.push_back(other);
    if (shown.empty()) return;
    std::stable_sort(shown.begin(), shown.end(),
                     [](const GameTextObject* a, const GameTextObject* b) { return a->textStartTime > b->textStartTime; });
    std::vector<float> bottoms{Bottom()};
    for (GameTextObject* other : shown) bottoms.push_back(other->Bottom());
    bottoms = StackedBottoms(std::move(bottoms), LineHeight());
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i]->lift += bottoms[i + 1] - shown[i]->Bottom();
        shown[i]->Place();
    }
}

float GameTextObject::LineHeight() const {
    if (auto* rect = GetComponent<eng::RectTransform>()) return rect->sizeDelta.y;
    return worldLineHeight;
}

float GameTextObject::Bottom() const {
    if (auto* rect = GetComponent<eng::RectTransform>()) return rect->anchoredPosition.y - rect->pivot.y * rect->sizeDelta.y;
    return transform().position().y - 0.5f * worldLineHeight;
}

void GameTextObject::Place() {
    const float t = textT;
    if (auto* rect = GetComponent<eng::RectTransform>()) {
        // A canvas lays out by anchored position, not by the transform.
        rect->anchoredPosition = {originalAnchoredPosition.x,
                                  eng::mathf::Lerp(originalAnchoredPosition.y, originalAnchoredPosition.y + riseCanvasUnits, t) + lift};
    } else {
        transform().SetPosition({originalPosition.x, eng::mathf::Lerp(originalPosition.y, originalPosition.y + 1, t) + lift,
                                 originalPosition.z});
    }
}

void GameTextObject::Update() {
    if (!fadeOutText) return;
    textT = (Now() - textStartTime) / fadeSecondsText;
    float alpha = eng::mathf::Lerp(1.0f, 0.0f, textT);
    SetAlpha(alpha);
    Place();
    // Gone once it can no longer be seen (an alpha under one 8-bit step), so
    // a text never lingers a frame past its second for a rounding of the clock.
    if (alpha < 1.0f / 512) {
        fadeOutText = false;
        scene().Destroy(&gameObject());
    }
}

std::vector<eng::Wire> GameTextObject::Wires() const { return {{"actionText", actionText}}; }
