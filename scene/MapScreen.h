#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Render.h"
// The adventure map's screen: the world-space map holder (the map picture,
// the clickable character, the level holders copied from their template)
// with its cloud layer, the coin and star icons that shake on screen, and the
// map canvas: the holders' numbers, the counters along the top, the world
// title under them, the back and pause buttons in the top corners, the
// gallery and like buttons along the bottom, and the debug panel of
// debugging editions. The map scrolls between two painted bands: the header
// behind the counters and the corner buttons (a world sprite over the map
// and under the counters' icons, on a clear canvas rect that takes its
// taps) and the footer behind the bottom buttons (a canvas picture, shown
// with them); the labels on the map are cut off at the header. The gate and the super chest stand on the map holder
// (BuildMapGoals, scene/MapGoals.cpp). The map's panels are built on this canvas by
// BuildMapPanels (scene/MapPanels.h).

class GameCore;
class GameMapModel;
struct SceneArt;
namespace eng {
class Camera;
class GameObject;
class RectTransform;
class Scene;
}

// The default places of the holders, the gate and the chest (the first
// world's generated positions), relative to the data folder.
inline constexpr const char* kMapPositionsText = "maps/map1_positions.txt";

GameMapModel* BuildMapScreen(eng::Scene& scene, GameCore& core, const SceneArt& art);

// A sprite on the map, `width` map units wide (its height in proportion),
// drawn at `order` among the map's sprites.
eng::SpriteRenderer* MapSpritePart(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                                   eng::SpritePtr sprite, eng::Vec3 position, float width, int order);

// Puts a world sprite over a canvas rect (its centre, the rect's height),
// seen through `camera`: the map's icons that must shake or turn.
void PlaceOverRect(eng::GameObject& go, const eng::RectTransform& slot, const eng::Camera& camera);

// The gate and the super chest on the map holder, their texts on the canvas
// layer `labels`; wired into `map`.
void BuildMapGoals(eng::Scene& scene, GameMapModel* map, GameCore& core, eng::GameObject* labels, const SceneArt& art);
