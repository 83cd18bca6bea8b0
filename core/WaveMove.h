#pragma once
// Sways a decorative object: its local position follows (sin x * xAmount,
// 0, sin y * yAmount) with the two phases advancing at their own speeds.

#include "engine/GameObject.h"

class WaveMove : public eng::Cloneable<WaveMove> {
public:
    float speedX = 0, speedY = 0;    // radians per second
    float xAmount = 0, yAmount = 0;  // world units

protected:
    void Update() override;

private:
    float curX = 0, curY = 0;
};
