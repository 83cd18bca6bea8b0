/*
 * Advances two phases by frame time and overwrites the local position, swaying about zero.
 */
#include "core/WaveMove.h"

#include <cmath>

#include "engine/Engine.h"

void WaveMove::Update() {
    float dt = engine().time().deltaTime;
    curX += speedX * dt;
    curY += speedY * dt;
    transform().localPosition = {std::sin(curX) * xAmount, 0, std::sin(curY) * yAmount};
}
