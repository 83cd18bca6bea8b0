#pragma once
// Text over things that stand on the map. The map is world sprites and has
// no text of its own, so a number or caption over a map object is a label on
// the map canvas that is put over the object's place every frame, after the
// map has scrolled. MapLabel is that label's keeper on the world object: the
// label shows while the object is active in the hierarchy (so hiding the
// object, or the whole map, hides it too) and follows the object's point.

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {
class Camera;
class Text;
}  // namespace eng

// Puts the centre of `label` (a rect on a canvas) over the world point
// `world` as `camera` sees it; false when the label is not on a canvas.
bool PlaceLabelOver(eng::Text& label, eng::Vec3 world, const eng::Camera& camera);

class MapLabel : public eng::Cloneable<MapLabel> {
public:
    eng::Text* label = nullptr;
    eng::Camera* camera = nullptr;  // the camera that draws the map
    eng::Vec2 offset;               // from the object's centre, in the object's own units

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};
