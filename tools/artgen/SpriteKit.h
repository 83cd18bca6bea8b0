#pragma once
// The shared brushes of the interface sprites: one glossy bevelled shape
// from a signed-distance function, the drop shadow every sprite ends with,
// and a few shape helpers. Each group of sprites is painted in its own file
// and appends its pictures to the list by name.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Paint.h"

namespace art {

using Sdf = std::function<float(float, float)>;

// One chunky, glossy shape: dark outline, vertical body gradient, a bevel lit
// from the upper left and a soft gloss on its upper half.
struct Style {
    Col top, bottom, outline;
    float outlineWidth = 5;
    float gloss = 0.35f;
    float bevel = 8;
};

inline void PaintShape(Image& img, float x0, float y0, float x1, float y1, const Sdf& sd, const Style& st) {
    float hgt = std::max(1.0f, y1 - y0);
    FillSdf(img, int(x0) - 2, int(y0) - 2, int(x1) + 2, int(y1) + 2, sd, [&](float x, float y, float d) {
        float t = Clamp01((y - y0) / hgt);
        Col c = Mix(st.top, st.bottom, t);
        if (d > -st.outlineWidth) return Mix(st.outline, c * 0.8f, Clamp01((-d - st.outlineWidth + 1.2f) / 1.2f));
        float inner = -d - st.outlineWidth;
        if (inner < st.bevel) {
            float gx = sd(x + 1, y) - sd(x - 1, y), gy = sd(x, y + 1) - sd(x, y - 1);
            float gl = std::hypot(gx, gy);
            if (gl > 1e-4f) {
                float lambert = (-gx * -0.6f + -gy * -0.8f) / gl;  // outward normal against the light
                float k = (1 - inner / st.bevel);
                c = lambert > 0 ? Mix(c, c * 0.7f, lambert * k * 0.8f) : Mix(c, Mix(c, Col{1, 1, 1}, 0.5f), -lambert * k * 0.8f);
            }
        }
        float gloss = st.gloss * (1 - Smooth(0.1f, 0.5f, t)) * Smooth(st.bevel * 0.5f, st.bevel * 1.5f, inner);
        return Mix(c, Col{1, 1, 1}, gloss);
    });
}

inline Image Finish(Image img, float shadow = 0.35f, float dy = 6, float blur = 8) {
    return WithDropShadow(img, 0, dy, blur, shadow);
}

inline Col Lighter(Col c, float k) { return Mix(c, Col{1, 1, 1}, k); }

inline std::vector<Pt> StarPoints(float cx, float cy, float ro, float ri, int points = 5) {
    std::vector<Pt> p;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi * 0.5f + i * kPi / points;
        float r = (i & 1) ? ri : ro;
        p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
}

using SpriteList = std::vector<std::pair<std::string, Image>>;
// The powerup buttons' faces: "powerup_hint", "powerup_swap", "powerup_superswap",
// and each with "_selected" for the face of the active powerup.
void AppendPowerupSprites(SpriteList& out);
// The tutorial's pointer: "pointer".
void AppendTutorialSprites(SpriteList& out);
// Chest prizes and the powerup bank: "piggy_bank", "letter_tile".
void AppendRewardSprites(SpriteList& out);
// The coin store's product picture: "coin_stack".
void AppendStoreSprites(SpriteList& out);
// The world chooser's tabs: "world_tab" (an open world), "world_tab_disabled" (a closed one).
void AppendWorldSprites(SpriteList& out);
// The map's gate and the bars of its star goals: "gate_closed", "gate_open",
// "progress_frame", "progress_fill", "next_world_sign", and the bands the
// map scrolls under, "map_header" and "map_footer".
void AppendMapGoalSprites(SpriteList& out);
// The gallery's grid button icon: "gallery_grid".
void AppendGallerySprites(SpriteList& out);
// The prize spinner and the guess-the-word chest: "spinner_wheel" (its twelve
// segments as the prize table has them), "spinner_frame", "powerup_all" and
// "rays". Painted from sprites already in `out` (coin, letter tile, powerups).
void AppendSpinnerSprites(SpriteList& out);
// The daily features: "rays_0" to "rays_<kDailyRayFrames - 1>" (the chests'
// light rays turned in equal steps through the 30 degrees after which they
// repeat; the main scene loads as many), "badge_round", "quest_scroll",
// "key_big", "key_big_empty", "video_sign".
inline constexpr int kDailyRayFrames = 10;
void AppendDailySprites(SpriteList& out);
// The win moment's banner: "win_ribbon".
void AppendWinSprites(SpriteList& out);

}  // namespace art
