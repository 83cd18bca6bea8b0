#include "core/GameTextObject.h"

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
    if (now - lastTextSent < 0.5f) {
        lastTextSent += 0.5f;
        Invoke("SendAndFade", lastTextSent - now + 0.5f, [this] { SendAndFade(); });
    } else {
        lastTextSent = now;
        SendAndFade();
    }
}

void GameTextObject::SendAndFade() {
    SetAlpha(1);
    gameObject().SetActive(true);
    textStartTime = Now();
    fadeOutText = true;
}

void GameTextObject::Update() {
    if (!fadeOutText) return;
    textT = (Now() - textStartTime) / fadeSecondsText;
    float alpha = eng::mathf::Lerp(1.0f, 0.0f, textT);
    SetAlpha(alpha);
    if (auto* rect = GetComponent<eng::RectTransform>()) {
        // A canvas lays out by anchored position, not by the transform.
        rect->anchoredPosition = {originalAnchoredPosition.x,
                                  eng::mathf::Lerp(originalAnchoredPosition.y, originalAnchoredPosition.y + riseCanvasUnits, textT)};
    } else {
        transform().SetPosition({originalPosition.x, eng::mathf::Lerp(originalPosition.y, originalPosition.y + 1, textT),
                                 originalPosition.z});
    }
    if (alpha <= 0) {
        fadeOutText = false;
        scene().Destroy(&gameObject());
    }
}

std::vector<eng::Wire> GameTextObject::Wires() const { return {{"actionText", actionText}}; }
