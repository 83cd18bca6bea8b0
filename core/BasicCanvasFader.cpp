#include "core/BasicCanvasFader.h"

#include "engine/Engine.h"
#include "engine/Math.h"

float BasicCanvasFader::Now() const { return engine().time().time; }

eng::CanvasGroup& BasicCanvasFader::Group() {
    auto* group = GetComponent<eng::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<eng::CanvasGroup>();
    return *group;
}

void BasicCanvasFader::Apply() { Group().alpha = currentAlpha; }

void BasicCanvasFader::FadePanel(bool fadingIn) {
    if (fadingIn) {
        // The latest request wins: a fade-out still running would otherwise
        // write last and put the panel away just after it was asked back.
        fadeIn = true;
        fadeOut = false;
        currentAlpha = 0;
    } else {
        fadeOut = true;
        currentAlpha = 1;
    }
    Apply();
    gameObject().SetActive(true);
    startTime = Now();
}

void BasicCanvasFader::HideNow() {
    fadeIn = false;
    fadeOut = false;
    currentAlpha = 0;
    Apply();
    gameObject().SetActive(false);
}

float BasicCanvasFader::Progress() const {
    // A zero duration fades at once (and never divides 0 by 0).
    const float seconds = quickFades_ ? fadeSeconds * kQuickFadeShare : fadeSeconds;
    return seconds > 0 ? (Now() - startTime) / seconds : 1.0f;
}

void BasicCanvasFader::Update() {
    if (fadeIn) {
        t = Progress();
        currentAlpha = eng::mathf::Lerp(0, 1, t);
        Apply();
        if (currentAlpha >= 1) fadeIn = false;
    }
    if (fadeOut) {
        t = Progress();
        currentAlpha = eng::mathf::Lerp(1, 0, t);
        Apply();
        if (currentAlpha <= 0) {
            fadeOut = false;
            gameObject().SetActive(false);
        }
    }
}
