/*
 * Answers through pointerHitTest, or false while none is set.
 */
#include "core/GameSettings.h"

bool GameSettings::IsPointerOverUIObject() { return pointerHitTest ? pointerHitTest() : false; }
