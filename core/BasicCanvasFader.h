#pragma once
// The base of every panel and screen canvas that fades: FadePanel(true)
// makes the panel active at alpha 0 and brings its canvas group to 1 over
// fadeSeconds; FadePanel(false) makes it active at alpha 1, brings it to 0
// and then makes it inactive. A fade-in ends a fade-out that is still
// running, so a panel asked back while it fades away (a detail closed and
// reopened at once, a canvas whose screen returns) ends shown. A fade-out
// started during a fade-in wins as well: both run, the fade-out's alpha is
// written last and the panel ends inactive.
//
// A panel with per-frame work of its own overrides Update and calls
// BasicCanvasFader::Update() at the end of it, so it keeps fading.

#include "engine/GameObject.h"
#include "engine/UI.h"

class BasicCanvasFader : public eng::Component {
public:
    void FadePanel(bool fadingIn);
    // Ends any fade at once and puts the panel away, inactive at alpha 0, for
    // a screen that starts afresh with nothing of before showing or pending.
    // A panel that is shown again without a fade-in (set active at full
    // alpha) needs it: a fade-out cut short when its canvas was switched off
    // would otherwise finish on it.
    void HideNow();
    // Reduced motion: every fade takes kQuickFadeShare of its time.
    static void SetQuickFades(bool quick) { quickFades_ = quick; }
    static bool quickFades() { return quickFades_; }
    static constexpr float kQuickFadeShare = 0.4f;

protected:
    void Update() override;
    void SetFadeSeconds(float seconds) { fadeSeconds = seconds; }
    // The group the fade drives (added to the panel when it has none).
    eng::CanvasGroup& Group();

private:
    float Now() const;
    float Progress() const;
    void Apply();

    bool fadeIn = false;
    bool fadeOut = false;
    float currentAlpha = 0;
    float startTime = 0;
    float fadeSeconds = 0.5f;
    float t = 0;
    static inline bool quickFades_ = false;
};
