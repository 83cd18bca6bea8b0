// The puzzle controller's side of the pick-a-chest panel that follows a map
// level's win panel.

#include "play/PuzzleLogic.h"

void PuzzleLogic::OpenPickPanel() { BookLevelAndLeave(); }
bool PuzzleLogic::ClosePickPanel() { return false; }

std::vector<eng::Wire> PuzzleLogic::PickWires() const { return {}; }
