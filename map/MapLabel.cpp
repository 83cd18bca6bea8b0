/*
 * Keeps a canvas label over a point in the world: once a frame the object's offset is turned into
 * a world point, then a screen point, then a position within the label's parent.
 */
#include "map/MapLabel.h"

#include "engine/Render.h"
#include "engine/UI.h"

bool PlaceLabelOver(eng::Text& label, eng::Vec3 world, const eng::Camera& camera) {
    eng::GameObject& go = label.gameObject();
    auto* rect = go.GetComponent<eng::RectTransform>();
    auto* canvas = go.GetComponentInParent<eng::Canvas>();
    auto* parentRect = go.parent() ? go.parent()->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !canvas || !parentRect) return false;
    const float k = canvas->ScaleFactor();
    if (k <= 0) return false;
    const eng::Vec3 screen = camera.WorldToScreenPoint(world);
    // With a scale factor of 2 and no offset, screen point (600, 400) is (300, 200) on the canvas;
    // under a parent at (50, 20) the label goes to (250, 180).
    const eng::Vec2 onCanvas = (screen.xy() - canvas->ScreenOffset()) / k;
    const eng::Rect parent = parentRect->CanvasRect();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = onCanvas - eng::Vec2{parent.x, parent.y};
    return true;
}

void MapLabel::OnEnable() {
    if (label) label->gameObject().SetActive(true);
}

void MapLabel::OnDisable() {
    if (label) label->gameObject().SetActive(false);
}

void MapLabel::LateUpdate() {
    if (label && camera) PlaceLabelOver(*label, transform().TransformPoint({offset.x, offset.y, 0}), *camera);
}
