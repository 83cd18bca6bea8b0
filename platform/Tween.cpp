#include "platform/Tween.h"

namespace eng {

void TweenSystem::Step(float) {}

}  // namespace eng
