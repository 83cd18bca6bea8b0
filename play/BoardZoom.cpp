/*
 * Holds two views, the one shown and the one asked for, both measured from the camera pose stored
 * by Attach. ZoomAt, Pan and Show change only the target and clamp it; Step and Settle bring the
 * shown view towards it, and Apply writes the result to the camera. As Apply starts from the
 * stored pose each time, no error builds up over frames.
 */
#include "play/BoardZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Render.h"

namespace {
constexpr float kDegrees = 3.14159265358979f / 180;
// Closer than this to the target, the camera is there.
constexpr float kArrived = 1e-4f;
}  // namespace

void BoardZoom::Attach(eng::Camera* camera, bool enabled) {
    // The pose is read only from a new camera. Attaching the same one again while zoomed in would
    // otherwise take the zoomed view for the whole board.
    if (camera_ != camera) {
        camera_ = camera;
        if (camera_) {
            home_ = camera_->transform().localPosition;
            homeFieldOfView_ = camera_->fieldOfView;
            homeOrthographicSize_ = camera_->orthographicSize;
        }
    }
    enabled_ = enabled;
    Reset();
}

void BoardZoom::Reset() {
    zoom_ = targetZoom_ = 1;
    offset_ = targetOffset_ = {};
    Apply();
}

float BoardZoom::HalfHeight() const {
    if (camera_->orthographic) return homeOrthographicSize_;
    return std::fabs(home_.z) * std::tan(homeFieldOfView_ * 0.5f * kDegrees);
}

float BoardZoom::WorldPerPixel(float zoom) const {
    float pixels = camera_->PixelSize().y;
    // With a half height of 5, zoom 2 and 1000 pixels, a pixel spans 0.005 units. A view without
    // pixels gives 0, so it neither divides by zero nor pans.
    return pixels > 0 ? 2 * HalfHeight() / zoom / pixels : 0;
}

eng::Vec2 BoardZoom::ScreenCentre() const { return camera_->PixelSize() * 0.5f; }

void BoardZoom::ZoomAt(eng::Vec2 screen, float factor) {
    // Written as a negated test so that a NaN factor is turned away too.
    if (!enabled() || !(factor > 0)) return;
    const float next = std::clamp(targetZoom_ * factor, 1.0f, kMaxZoom);
    const eng::Vec2 fromCentre = screen - ScreenCentre();
    // The board point under the pointer, as the target view sees it, stays under it.
    const eng::Vec2 under = targetOffset_ + fromCentre * WorldPerPixel(targetZoom_);
    // With a half height of 5 and 1000 pixels, a pointer 200 pixels right of the centre is over x
    // = 2. Going from zoom 1 to 2 halves its reach to 1, so the offset becomes 1.
    targetOffset_ = under - fromCentre * WorldPerPixel(next);
    targetZoom_ = next;
    ClampTarget();
}

void BoardZoom::Pan(eng::Vec2 from, eng::Vec2 to) {
    if (!enabled()) return;
    // The view moves against the drag, so the board follows the pointer.
    targetOffset_ -= (to - from) * WorldPerPixel(targetZoom_);
    ClampTarget();
}

void BoardZoom::Show(eng::Vec3 world) {
    if (!enabled()) return;
    const float halfH = HalfHeight() / targetZoom_, halfW = halfH * camera_->aspect();
    const eng::Vec2 p = world.xy() - home_.xy();
    // A margin of a tenth of the view keeps the point clear of the edge.
    const float mx = 0.8f * halfW, my = 0.8f * halfH;
    targetOffset_.x = std::clamp(targetOffset_.x, p.x - mx, p.x + mx);
    targetOffset_.y = std::clamp(targetOffset_.y, p.y - my, p.y + my);
    ClampTarget();
}

void BoardZoom::ClampTarget() {
    // The zoomed view stays inside the whole-board view.
    const float spare = 1 - 1 / targetZoom_;
    // At zoom 2 and half height 5 the centre may move 2.5, and the view's own half of 2.5 then
    // just reaches the edge. At zoom 1 nothing is spare and the offset returns to 0.
    const float maxY = HalfHeight() * spare, maxX = HalfHeight() * camera_->aspect() * spare;
    targetOffset_.x = std::clamp(targetOffset_.x, -maxX, maxX);
    targetOffset_.y = std::clamp(targetOffset_.y, -maxY, maxY);
}

void BoardZoom::Step(float dt) {
    if (!camera_) return;
    // The exponential makes the easing independent of the frame rate: two steps of dt / 2 close
    // the same gap as one of dt.
    const float k = 1 - std::exp(-kEase * std::max(dt, 0.0f));
    zoom_ += (targetZoom_ - zoom_) * k;
    offset_ += (targetOffset_ - offset_) * k;
    if (std::fabs(targetZoom_ - zoom_) < kArrived) zoom_ = targetZoom_;
    if ((targetOffset_ - offset_).Length() < kArrived) offset_ = targetOffset_;
    Apply();
}

void BoardZoom::Settle() {
    zoom_ = targetZoom_;
    offset_ = targetOffset_;
    Apply();
}

void BoardZoom::Apply() {
    if (!camera_) return;
    camera_->transform().localPosition = {home_.x + offset_.x, home_.y + offset_.y, home_.z};
    camera_->orthographicSize = homeOrthographicSize_ / zoom_;
    // The tangent is divided, not the angle, because the visible height follows the tangent: 60
    // degrees at zoom 2 becomes about 32.2, not 30.
    camera_->fieldOfView = 2 * std::atan(std::tan(homeFieldOfView_ * 0.5f * kDegrees) / zoom_) / kDegrees;
}
