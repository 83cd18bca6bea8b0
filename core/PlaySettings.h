#pragma once
// Play for everyone: the three settings of the pause panels (stored in the
// saved record) and what they change outside the puzzle's own controller.
// Larger text scales every text of the scene by a quarter and lets each
// shrink back only as far as its box needs (best fit); reduced motion stills
// the shakes and shortens panel fades (the puzzle also lowers its particle
// counts, play/PuzzleLogic); the outline is the puzzle pieces' business.

#include "engine/GameObject.h"

enum class PlaySetting { Outline, LargeText, ReducedMotion };

inline constexpr float kLargeTextScale = 1.25f;

// The live record's value; false without a record.
bool PlaySettingOn(PlaySetting setting);
// Sets it in the live record (the caller saves).
void SetPlaySetting(PlaySetting setting, bool on);

// Applies the live record's settings: every text in `scene` at its own size
// times kLargeTextScale or back at its own size, and the motion of shakes
// and fades. Texts made later from a scaled one (copies of a template) carry
// its own size with them.
void ApplyPlaySettings(eng::Scene& scene);
void ApplyTextScale(eng::Scene& scene, float scale);

// A text's size and fit as it was built, before any scaling.
class TextOwnSize : public eng::Cloneable<TextOwnSize> {
public:
    int fontSize = 0;
    bool bestFit = false;
};
