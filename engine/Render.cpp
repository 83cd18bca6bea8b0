#include "engine/Render.h"

#include <algorithm>

#include "engine/DrawList.h"
#include "engine/Engine.h"

namespace eng {

Vec2 Camera::PixelSize() const {
    if (targetTexture)
        return {static_cast<float>(targetTexture->width()) * viewport.width,
                static_cast<float>(targetTexture->height()) * viewport.height};
    Vec2 s = const_cast<Camera*>(this)->engine().renderer().ScreenSize();
    return {s.x * viewport.width, s.y * viewport.height};
}

float Camera::aspect() const {
    Vec2 p = PixelSize();
    return p.y > 0 ? p.x / p.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // The camera's own scale never distorts the view.
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 view = ViewMatrix().MultiplyPoint(world);
    Vec4 clip = ProjectionMatrix() * Vec4(view, 1);
    float w = clip.w != 0 ? clip.w : 1;
    Vec2 px = PixelSize();
    Vec2 origin = targetTexture ? Vec2{} : Vec2{viewport.x, viewport.y};
    return {(clip.x / w + 1) * 0.5f * px.x + origin.x, (clip.y / w + 1) * 0.5f * px.y + origin.y, view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 px = PixelSize();
    float nx = px.x > 0 ? (screen.x - viewport.x) / px.x * 2 - 1 : 0;
    float ny = px.y > 0 ? (screen.y - viewport.y) / px.y * 2 - 1 : 0;
    Vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        float th = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        view = {nx * screen.z * th * aspect(), ny * screen.z * th, screen.z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().rotation() * Vec3{0, 0, 1}};
    return {nearPoint, (nearPoint - transform().position()).Normalized()};
}

void SetUpCamera(Camera& camera, const CameraDesc& desc) {
    GameObject& go = camera.gameObject();
    if (!desc.tag.empty()) go.tag = desc.tag;
    go.layer = desc.layer;
    go.transform().localPosition = desc.position;
    go.transform().localRotation = desc.rotation;
    static_cast<CameraSettings&>(camera) = desc.settings;
}

Camera* CreateCamera(Scene& scene, std::string name, const CameraDesc& desc, GameObject* parent) {
    Camera* camera = scene.CreateObject(std::move(name), parent)->AddComponent<Camera>();
    SetUpCamera(*camera, desc);
    return camera;
}

std::vector<Camera*> Camera::AllCameras(const Scene& scene) {
    auto cams = scene.FindObjectsOfType<Camera>();
    std::erase_if(cams, [](Camera* c) { return !c->enabled(); });
    std::stable_sort(cams.begin(), cams.end(), DrawsBefore);
    return cams;
}

bool Camera::DrawsBefore(const Camera* a, const Camera* b) {
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr tex, float ppu, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->name = tex->name;
    s->texture = std::move(tex);
    s->pixelsPerUnit = ppu;
    s->pivot = pivot;
    return s;
}

void DebugLines::Draw(Engine& engine, Vec3 from, Vec3 to, Color color, float duration) {
    Of(engine).push_back({from, to, color, engine.time().time + duration});
}

std::vector<DebugLine>& DebugLines::Of(Engine& engine) { return engine.debugLines; }

void FitRenderTextures(const DrawList& list, Vec2 screen) {
    for (const CameraPass& pass : list.cameras)
        if (const RenderTexturePtr& target = pass.camera->targetTexture; target && target->fitsScreen) target->FitTo(screen);
}

}  // namespace eng
