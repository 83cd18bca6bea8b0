/*
 * Cameras turn scene data into view and projection matrices and convert points between world and
 * screen; both directions build on PixelSize and aspect, so they must keep to the same
 * conventions. Camera order, sprite creation and the engine's list of debug lines are small
 * helpers beside this. FitRenderTextures works on a gathered draw list in two passes: it first
 * measures how large the screen's cameras show each texture, then resizes the targets whose pixels
 * no longer suit that.
 */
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
    // A target without height gives 1, so the projection never divides by zero here.
    return p.y > 0 ? p.x / p.y : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // The camera's own scale never distorts the view.
    const Transform& t = transform();
    return Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // Ortho takes half extents: size 5 on a 1920 x 1080 target gives h = 5 and w = 8.89.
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
    // Clip space runs from -1 to 1, so 0.5 on a width of 1000 lands at pixel 750. z is the view
    // depth, not the clip depth, as ScreenToWorldPoint expects it.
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
        // Half the view height at distance 1; it grows with depth, so a 60 degree camera sees 5.77
        // units up and down at z = 10.
        float th = std::tan(fieldOfView * kDeg2Rad * 0.5f);
        view = {nx * screen.z * th * aspect(), ny * screen.z * th, screen.z};
    }
    const Transform& t = transform();
    // Position and rotation without scale, the exact inverse of ViewMatrix.
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().rotation() * Vec3{0, 0, 1}};
    // Perspective rays fan out from the camera through the near plane, orthographic ones run
    // parallel. Both start on the near plane, so a hit's distance is measured from there. The
    // perspective case needs a near plane above 0, or the two points coincide and give no
    // direction.
    return {nearPoint, (nearPoint - transform().position()).Normalized()};
}

void SetUpCamera(Camera& camera, const CameraDesc& desc) {
    GameObject& go = camera.gameObject();
    if (!desc.tag.empty()) go.tag = desc.tag;
    go.layer = desc.layer;
    go.transform().localPosition = desc.position;
    go.transform().localRotation = desc.rotation;
    // Assigns just the settings part of the camera, and all of it: a field left out of the
    // description goes back to its default.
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
    // The stable sort keeps cameras of equal depth in the order the scene found them, so
    // overlapping views don't swap between frames.
    std::stable_sort(cams.begin(), cams.end(), DrawsBefore);
    return cams;
}

bool Camera::DrawsBefore(const Camera* a, const Camera* b) {
    // Depth is compared only within a group: a texture camera at depth 10 still draws before a
    // screen camera at depth 0.
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr tex, float ppu, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // The name and size must be read before the move below empties tex, which must not be null.
    s->name = tex->name;
    s->texture = std::move(tex);
    s->pixelsPerUnit = ppu;
    s->pivot = pivot;
    return s;
}

void DebugLines::Draw(Engine& engine, Vec3 from, Vec3 to, Color color, float duration) {
    // With a duration of 0 the line expires at the current engine time.
    Of(engine).push_back({from, to, color, engine.time().time + duration});
}

std::vector<DebugLine>& DebugLines::Of(Engine& engine) { return engine.debugLines; }

namespace {
Vec2 Lower(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vec2 Upper(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
Vec3 Lower(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Upper(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

void FitRenderTextures(const DrawList& list, Vec2 screen) {
    // What the screen's cameras show of each texture: the screen rectangle
    // its parts cover and the part of the texture (UV) they show there.
    struct Shown {
        // The limits start inside out, so the first part sets them whatever its values. If no part
        // gets that far, uvHi - uvLo stays negative and the texture falls back to the screen's
        // size.
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f}, uvLo{1e30f, 1e30f}, uvHi{-1e30f, -1e30f};
    };
    std::vector<std::pair<RenderTexture*, Shown>> shown;
    for (const CameraPass& pass : list.cameras) {
        const Camera& cam = *pass.camera;
        // Only cameras that draw to the screen tell how many screen pixels a texture fills.
        if (cam.targetTexture) continue;
        const Mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
        const Vec2 px = cam.PixelSize();
        // Parts come grouped by material: its texture is looked up once a group.
        const Material* lastMaterial = nullptr;
        RenderTexture* lastTarget = nullptr;
        auto look = [&](const DrawItem& item) {
            if (item.kind != DrawItem::Kind::MeshPart) return;
            if (item.material != lastMaterial) {
                lastMaterial = item.material;
                // The cast gives null for an ordinary texture, and such parts are passed over.
                lastTarget = dynamic_cast<RenderTexture*>(item.material->mainTexture().get());
            }
            RenderTexture* target = lastTarget;
            if (!target || !target->fitsScreen) return;
            const Mesh& mesh = *item.meshRenderer->mesh;
            if (mesh.vertices.empty() || mesh.uv.size() != mesh.vertices.size()) return;
            // The vertices the part's own triangles use: a mesh's other parts map the picture otherwise.
            const std::vector<int>& tris = mesh.GetTriangles(item.subMesh);
            const int n = static_cast<int>(mesh.vertices.size());
            bool any = false;
            Vec3 lo, hi;
            Vec2 uvLo, uvHi;
            for (int v : tris) {
                if (v < 0 || v >= n) continue;
                const Vec3 p = mesh.vertices[static_cast<size_t>(v)];
                const Vec2 uv = mesh.uv[static_cast<size_t>(v)];
                lo = any ? Lower(lo, p) : p;
                hi = any ? Upper(hi, p) : p;
                uvLo = any ? Lower(uvLo, uv) : uv;
                uvHi = any ? Upper(uvHi, uv) : uv;
                any = true;
            }
            if (!any) return;
            auto it = std::find_if(shown.begin(), shown.end(), [&](auto& s) { return s.first == target; });
            if (it == shown.end()) it = shown.insert(shown.end(), {target, Shown{}});
            Shown& s = it->second;
            const Mat4 mvp = viewProj * item.model;
            // The bits of c pick the box's corners: c = 5 takes hi.x, lo.y, hi.z. Projecting eight
            // corners instead of every vertex may overstate the part's size but not understate it.
            for (int c = 0; c < 8; ++c) {
                Vec4 clip = mvp * Vec4(Vec3{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z}, 1);
                if (clip.w <= 1e-6f) return;  // behind the camera: it tells nothing of the size
                Vec2 p{(clip.x / clip.w + 1) * 0.5f * px.x, (clip.y / clip.w + 1) * 0.5f * px.y};
                s.lo = Lower(s.lo, p);
                s.hi = Upper(s.hi, p);
            }
            s.uvLo = Lower(s.uvLo, uvLo);
            s.uvHi = Upper(s.uvHi, uvHi);
        };
        for (const DrawItem& item : pass.opaque) look(item);
        for (const DrawItem& item : pass.transparent) look(item);
    }
    auto scaleFor = [](const RenderTexture& t, Vec2 size) {
        // The larger ratio wins so that neither side falls short: a 2000 x 1000 texture shown at
        // 1000 x 600 needs 0.6, not 0.5. It never exceeds the full size.
        return std::min(1.0f, std::max(size.x / static_cast<float>(t.width()), size.y / static_cast<float>(t.height())));
    };
    for (const CameraPass& pass : list.cameras) {
        RenderTexture* target = pass.camera->targetTexture.get();
        if (!target || !target->fitsScreen || target->width() <= 0 || target->height() <= 0) continue;
        const float fitScreen = scaleFor(*target, screen);
        float want = fitScreen;
        bool covering = false;
        auto it = std::find_if(shown.begin(), shown.end(), [&](auto& s) { return s.first == target; });
        if (it != shown.end()) {
            const Shown& s = it->second;
            const Vec2 uv = s.uvHi - s.uvLo;
            if (uv.x > 1e-4f && uv.y > 1e-4f) {
                // Scales the covered pixels up to the whole texture: a part showing half its width
                // (UV 0.5) across 300 pixels asks for 600.
                const float cover = scaleFor(*target, {(s.hi.x - s.lo.x) / uv.x, (s.hi.y - s.lo.y) / uv.y});
                covering = cover < fitScreen;
                want = std::min(want, cover);
            }
        }
        const float have = static_cast<float>(target->pixelWidth()) / static_cast<float>(target->width());
        // Made anew only when it falls short, or stands well over what is
        // shown; then a little over what the parts cover, so that they may
        // move a little without making it anew.
        if (have + 1e-3f < want || have > want * 1.1f) {
            const float scale = covering ? std::min(fitScreen, want * 1.05f) : want;
            target->FitTo({static_cast<float>(target->width()) * scale, static_cast<float>(target->height()) * scale});
        }
    }
}

}  // namespace eng
