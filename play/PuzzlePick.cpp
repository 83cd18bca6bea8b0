// The puzzle controller's side of its two reward panels: the pick-a-chest
// panel that follows a map level's win panel, and the in-level powerup bank.

#include "play/PuzzleLogic.h"

void PuzzleLogic::OpenPickPanel() { BookLevelAndLeave(); }
bool PuzzleLogic::ClosePickPanel() { return false; }
void PuzzleLogic::OpenPowerupShop() {}
void PuzzleLogic::ClickClosePowerupShop() {}
void PuzzleLogic::ShopClosed() {}

std::vector<eng::Wire> PuzzleLogic::PickWires() const { return {}; }
