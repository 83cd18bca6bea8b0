#pragma once
// The keyboard's cursor over the board: arrow keys move it from slot to
// slot, space or enter plays the piece under it as a tap would. The cursor
// keeps to a slot (the place, not the piece), so it stays where the player
// put it while pieces swap under it.

#include <vector>

#include "engine/Math.h"

// The slot to move to from `from` in direction `dir` (a unit step along an
// axis), given every slot's centre (index 0 unused): the nearest centre
// ahead of it within 60 degrees of the direction, nearer the line counting
// more; `from` when there is none.
int CursorStep(const std::vector<eng::Vec2>& centres, int from, eng::Vec2 dir);
