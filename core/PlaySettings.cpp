/*
 * Reads and writes flags in the live saved record and pushes two of them onto the running scene.
 * FieldOf maps a setting to its flag, so getter and setter share one check for a missing record.
 * Setting a flag leaves the scene as it is; ApplyPlaySettings has to run afterwards.
 */
#include "core/PlaySettings.h"

#include <cmath>

#include "core/BasicCanvasFader.h"
#include "engine/Shake.h"
#include "engine/UI.h"
#include "save/GamePersistence.h"

namespace {
bool* FieldOf(PlaySetting setting) {
    GamePersistence* r = GamePersistence::current.get();
    if (!r) return nullptr;
    switch (setting) {
        case PlaySetting::Outline: return &r->outlineSelection;
        case PlaySetting::LargeText: return &r->largeText;
        case PlaySetting::ReducedMotion: return &r->reducedMotion;
    }
    return nullptr;
}
}  // namespace

bool PlaySettingOn(PlaySetting setting) {
    const bool* f = FieldOf(setting);
    return f && *f;
}

void SetPlaySetting(PlaySetting setting, bool on) {
    if (bool* f = FieldOf(setting)) *f = on;
}

void ApplyTextScale(eng::Scene& scene, float scale) {
    for (eng::Text* text : scene.FindObjectsOfType<eng::Text>(true)) {
        auto* own = text->GetComponent<TextOwnSize>();
        if (!own) {
            if (scale == 1) continue;  // never scaled: already at its own size
            own = text->gameObject().AddComponent<TextOwnSize>();
            own->fontSize = text->fontSize;
            own->bestFit = text->bestFit;
        }
        // Scales from the remembered size, not the current one, so repeated calls do not compound:
        // 30 at 1.25 gives 38 (37.5 rounded) however often it runs, and 30 again at 1.
        text->fontSize = static_cast<int>(std::lround(static_cast<float>(own->fontSize) * scale));
        // A larger text shrinks back only to fit its box, never below its own size's half.
        text->bestFit = own->bestFit || scale > 1;
    }
}

void ApplyPlaySettings(eng::Scene& scene) {
    ApplyTextScale(scene, PlaySettingOn(PlaySetting::LargeText) ? kLargeTextScale : 1);
    const bool still = PlaySettingOn(PlaySetting::ReducedMotion);
    eng::SetShakesStill(still);
    BasicCanvasFader::SetQuickFades(still);
}
