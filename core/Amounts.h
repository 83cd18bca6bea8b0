#pragma once
// Amounts of coins and points as the player reads them on every panel.

#include <string>

// Group separators every three digits, no decimals: "12,000"; a negative
// amount keeps its sign ("-1,500").
std::string FormatAmount(int amount);

// One step of a counter that counts towards `target` (not below 0): `jump`
// nearer, and never past it.
int CountTowards(int current, int target, int jump);
