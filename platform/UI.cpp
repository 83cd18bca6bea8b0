#include "platform/UI.h"

namespace eng {

void UISystem::ProcessInput(Scene&) {}

}  // namespace eng
