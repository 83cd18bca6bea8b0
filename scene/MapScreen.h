#pragma once
// The adventure map's screen: the world-space map holder (the map picture,
// the clickable character, the level holders copied from their template)
// with its cloud layer, the coin and star icons that shake on screen, and the
// map canvas: the holders' numbers, the counters along the top, the world
// title under them, the back and pause buttons in the top corners, the
// gallery and like buttons along the bottom, and the debug panel of
// debugging editions. The map's panels are built on this canvas by
// BuildMapPanels (scene/MapPanels.h).

class GameCore;
class GameMapModel;
struct SceneArt;
namespace eng {
class Scene;
}

// The default places of the holders, the gate and the chest (the first
// world's generated positions), relative to the data folder.
inline constexpr const char* kMapPositionsText = "maps/map1_positions.txt";

GameMapModel* BuildMapScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);
