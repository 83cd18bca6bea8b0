/*
 * Turns a scene into the list of what one frame draws. Build gathers cameras and renderers in one
 * walk, gives each camera its own culled and sorted copy of the items, then lays out the canvases.
 * Materials get look numbers during the walk; these later order the opaque parts, mark the runs
 * drawn together and index the hashes in Sign. Sign runs last, because it hashes the finished list
 * into signatures by which frames can be compared. DrawCalls needs only a built list and counts
 * calls by replaying its batching.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/UI.h"

namespace eng {

// Runs the chain of casts once per dynamic type and remembers the answer, so later components of
// that type cost one lookup. The first match wins, and a derived class takes the role of its
// listed base, which the static_casts in Build rely on.
DrawListBuilder::Role DrawListBuilder::RoleOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = roles_.find(type);
    if (it != roles_.end()) return it->second;
    Role role = dynamic_cast<const Camera*>(&c)           ? Role::Camera
                : dynamic_cast<const MeshRenderer*>(&c)   ? Role::MeshRenderer
                : dynamic_cast<const SpriteRenderer*>(&c) ? Role::SpriteRenderer
                : dynamic_cast<const ParticleSystem*>(&c) ? Role::Particles
                : dynamic_cast<const Image*>(&c)          ? Role::Image
                : dynamic_cast<const Text*>(&c)           ? Role::Text
                                                          : Role::None;
    roles_.emplace(type, role);
    return role;
}

namespace {
// True when no particle reaches the near plane, measured along the camera's forward axis; one that
// does ends the search. An empty system also counts as behind, but Build drops those earlier.
bool Behind(const ParticleSystem& ps, Vec3 camPos, Vec3 forward, float nearPlane) {
    const Mat4 toWorld = ps.transform().localToWorldMatrix();
    for (const Particle& p : ps.particles()) {
        const Vec3 at = ps.desc.worldSpace ? p.position : toWorld.MultiplyPoint(p.position);
        // Half the diagonal of a square is about 0.707 of its side, so 0.75 leaves a margin at any
        // rotation. With size 2 the reach is 1.5: a particle 1 behind the camera gets to 0.5 and
        // is kept for a near plane at 0.3.
        const float reach = ps.SizeOf(p) * 0.75f;  // over the quad's half diagonal
        if (Vec3::Dot(at - camPos, forward) + reach >= nearPlane) return false;
    }
    return true;
}
}  // namespace

// Compares by content, so two separate materials with equal settings can share a run. The queue is
// part of the test, which means that parts of one look also sit in one queue.
bool DrawAlike(const Material& a, const Material& b) {
    return &a == &b || (a.shader == b.shader && a.renderQueue == b.renderQueue && a.color == b.color &&
                        a.textures == b.textures && a.floats == b.floats);
}

// Returns the material's index in looks_, adding it if nothing there draws alike. The map by
// address spares the comparison when the same material comes again. Both hold bare pointers and
// settings that may change between frames, so Build clears them at its start.
int DrawListBuilder::LookOf(const Material& m) {
    auto seen = lookOf_.find(&m);
    if (seen != lookOf_.end()) return seen->second;
    // A frame holds a handful of looks: a scan of them is cheaper than a hash of a material.
    int look = 0;
    while (look < static_cast<int>(looks_.size()) && !DrawAlike(*looks_[static_cast<size_t>(look)], m)) ++look;
    if (look == static_cast<int>(looks_.size())) looks_.push_back(&m);
    lookOf_.emplace(&m, look);
    return look;
}

// Refills the builder's own list and returns a reference to it, so the next call overwrites what
// the caller holds. The list keeps plain pointers into the scene, which must outlive its use.
const DrawList& DrawListBuilder::Build(const Scene& scene, Vec2 screen) {
    renderables_.clear();
    cameras_.clear();
    looks_.clear();
    lookOf_.clear();
    scene.ForEach(
        [&](GameObject& go) {
            // The mask keeps the shift within 32 bits; layer 33 would share bit 1 with layer 1.
            const uint32_t layerBit = 1u << (go.layer & 31);
            for (auto& c : go.components()) {
                if (c->isDestroyed() || !c->enabled()) continue;
                Component* comp = c.get();
                switch (RoleOf(*comp)) {
                case Role::Camera:
                    cameras_.push_back(static_cast<Camera*>(comp));
                    break;
                case Role::MeshRenderer: {
                    auto* mr = static_cast<const MeshRenderer*>(comp);
                    // The check for no materials also keeps size() - 1 below from wrapping round
                    // to a huge index.
                    if (!mr->mesh || mr->sharedMaterials.empty()) break;
                    const Vec3 position = go.transform().position();
                    const Mat4 model = go.transform().localToWorldMatrix();
                    for (int s = 0; s < mr->mesh->subMeshCount(); ++s) {
                        // Sub-meshes past the last material use the last one.
                        size_t mi = std::min(static_cast<size_t>(s), mr->sharedMaterials.size() - 1);
                        // With three sub-meshes and two materials, sub-meshes 1 and 2 both take
                        // slot 1. An empty slot leaves its sub-mesh undrawn.
                        const Material* m = mr->sharedMaterials[mi].get();
                        if (!m) continue;
                        DrawItem item{.kind = DrawItem::Kind::MeshPart, .object = &go, .model = model, .meshRenderer = mr,
                                      .subMesh = s, .material = m, .queue = m->renderQueue,
                                      .sortingOrder = mr->sortingOrder, .look = LookOf(*m)};
                        renderables_.push_back({item, layerBit, position});
                    }
                    break;
                }
                case Role::SpriteRenderer: {
                    auto* sr = static_cast<const SpriteRenderer*>(comp);
                    // A sprite with zero alpha is dropped here, before it costs any camera a copy
                    // or a sort. Sprites get the transparent queue whatever their material says,
                    // so they never reach the opaque list.
                    if (sr->sprite && sr->color.a > 0)
                        renderables_.push_back({{.kind = DrawItem::Kind::Sprite, .object = &go,
                                                 .model = go.transform().localToWorldMatrix(), .spriteRenderer = sr,
                                                 .material = sr->sharedMaterial.get(), .queue = kTransparentQueue,
                                                 .sortingOrder = sr->sortingOrder},
                                                layerBit, go.transform().position()});
                    break;
                }
                case Role::Particles: {
                    auto* ps = static_cast<const ParticleSystem*>(comp);
                    if (ps->visible() && !ps->particles().empty())
                        renderables_.push_back({{.kind = DrawItem::Kind::Particles, .object = &go,
                                                 .model = go.transform().localToWorldMatrix(), .particles = ps,
                                                 .queue = kTransparentQueue, .sortingOrder = ps->sortingOrder},
                                                layerBit, go.transform().position()});
                    break;
                }
                // Images and texts are not drawn from this walk; they come in through their canvas
                // further down, where layout gives them a rectangle.
                case Role::Image:
                case Role::Text:
                case Role::None:
                    break;
                }
            }
        },
        false);

    // Stable, so that cameras which tie keep the order in which the scene walk found them.
    std::stable_sort(cameras_.begin(), cameras_.end(), Camera::DrawsBefore);
    // Resizing keeps the passes already there, so their vectors are cleared below and filled again
    // without allocating anew each frame.
    list_.cameras.resize(cameras_.size());
    for (size_t i = 0; i < cameras_.size(); ++i) {
        CameraPass& pass = list_.cameras[i];
        const Camera& cam = *cameras_[i];
        pass.camera = &cam;
        const int every = std::max(1, cam.drawEvery);
        // A camera without a target texture redraws each frame. With one, drawEvery 3 redraws on
        // frames 0, 3 and 6; the max above keeps a zero from becoming the divisor.
        pass.redraw = !cam.targetTexture || scene.engine().time().frameCount % every == 0;
        pass.opaque.clear();
        pass.transparent.clear();
        const Vec3 camPos = cam.transform().position();
        const Vec3 camForward = cam.transform().rotation() * Vec3{0, 0, 1};
        for (const Renderable& r : renderables_) {
            if (!(cam.cullingMask & r.layerBit)) continue;
            // A copy, because the distance differs from camera to camera while the gathered item
            // is shared.
            DrawItem item = r.item;
            // Depth along the view direction, not straight-line distance: from the origin looking
            // down +Z, an object at (3, 0, 4) has distance 4, not 5.
            item.distance = Vec3::Dot(r.position - camPos, camForward);
            // Particles wholly behind the near plane cannot show (a live
            // effect's rig seen from the screen's cameras): left out, so
            // their motion does not count as a change of the screen.
            if (item.kind == DrawItem::Kind::Particles && Behind(*item.particles, camPos, camForward, cam.nearClipPlane))
                continue;
            (item.queue >= kTransparentQueue ? pass.transparent : pass.opaque).push_back(item);
        }
        // Opaque by look, so that parts drawn alike come together and draw
        // at once; near to far within a look (fewer shaded pixels when
        // they are drawn one by one). The depth test makes the order of
        // opaque parts invisible.
        std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.look != b.look) return a.look < b.look;
            return a.distance < b.distance;
        });
        // Cuts the sorted list into stretches of equal look, each a first index and a count. Looks
        // 0, 0, 1 give {0, 2} and {2, 1}. This works only after the sort, which brings equal looks
        // together.
        pass.opaqueRuns.clear();
        for (int k = 0; k < static_cast<int>(pass.opaque.size()); ++k) {
            if (k == 0 || pass.opaque[static_cast<size_t>(k)].look != pass.opaque[static_cast<size_t>(k - 1)].look)
                pass.opaqueRuns.push_back({k, 0});
            ++pass.opaqueRuns.back().count;
        }
        // Then the blended ones: by queue, sorting order, and far to near.
        std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            // Blending depends on order, so nothing is grouped by look here. Items equal in all
            // three keys keep their gathered order, which stops them from swapping between frames.
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.distance > b.distance;
        });
    }

    std::vector<Canvas*> roots = UISystem::Canvases(scene);
    list_.canvases.resize(roots.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        CanvasPass& pass = list_.canvases[i];
        pass.canvas = roots[i];
        pass.scale = roots[i]->ScaleFactor();
        pass.graphics.clear();
        for (const LaidOutGraphic& e : UISystem::LayOut(*roots[i])) {
            Color c = e.graphic->color;
            // The group's alpha is multiplied in before the visibility test, so a graphic inside a
            // faded-out group is dropped even when its own colour is opaque.
            c.a *= e.groupAlpha;
            if (c.a <= 0.001f || e.screenRect.width <= 0 || e.screenRect.height <= 0) continue;
            switch (RoleOf(*e.graphic)) {
            case Role::Image:
                pass.graphics.push_back({.kind = CanvasDraw::Kind::Image, .image = static_cast<const Image*>(e.graphic),
                                         .screenRect = e.screenRect, .color = c, .clipped = e.masked, .clip = e.clip});
                break;
            case Role::Text:
                pass.graphics.push_back({.kind = CanvasDraw::Kind::Text, .text = static_cast<const Text*>(e.graphic),
                                         .screenRect = e.screenRect, .color = c, .clipped = e.masked, .clip = e.clip});
                break;
            default:
                break;
            }
        }
    }

    list_.lines = scene.engine().debugLines;
    list_.frame = scene.engine().time().frameCount;
    // Sign reads the target textures' pixel sizes, so any fitting has to come before it, as do the
    // lines and frame data above.
    FitRenderTextures(list_, screen);
    Sign();
    return list_;
}

namespace {

// FNV-1a over the bytes of what a back end reads.
struct Signer {
    uint64_t h = 1469598103934665603ull;
    // Eight bytes a step: a frame signs every mesh part's matrix.
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            // Copied out rather than read through a cast pointer, since the bytes need not be
            // aligned for a 64-bit read.
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            h = (h ^ word) * 1099511628211ull;
            // Multiplying carries bits only upward; the shift folds the high ones back into the
            // low half so that they affect the whole hash.
            h ^= h >> 29;
        }
        // The tail goes byte by byte: 12 bytes make one word step and four single ones.
        for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        // Raw bytes are hashed, padding included, so a type with padding needs an overload that
        // names its fields; otherwise equal values could sign differently.
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& text) {
        // The length goes first so that neighbouring strings cannot run together: "ab", "c" and
        // "a", "bc" sign differently.
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    void Add(const Color& c) { Add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }
    void Add(const Rect& r) { Add(std::array<float, 4>{r.x, r.y, r.width, r.height}); }
    void Add(const Vec2& v) { Add(std::array<float, 2>{v.x, v.y}); }
    void Add(const Vec3& v) { Add(std::array<float, 3>{v.x, v.y, v.z}); }
    void Add(const Mat4& m) { Bytes(m.m, sizeof m.m); }
    void Texture(const TextureBase* t) {
        // The address and version stand for the pixels, which are not read. A null texture still
        // adds its null address, so gaining or losing one changes the hash.
        Add(t);
        if (!t) return;
        Add(t->version());
        Add(static_cast<int>(t->filterMode));
        Add(static_cast<int>(t->wrapMode));
    }
    // Covers the fields that DrawAlike compares, plus each texture's state; a field added to one
    // belongs in the other too.
    void Look(const Material& m) {
        Add(m.shader);
        Add(m.color);
        Add(m.renderQueue);
        for (const auto& [name, tex] : m.textures) {
            Add(name);
            Texture(tex.get());
        }
        for (const auto& [name, value] : m.floats) {
            Add(name);
            Add(value);
        }
    }
    void Sprite(const eng::Sprite* s) {
        Add(s);
        if (!s) return;
        Texture(s->texture.get());
        Add(s->rect);
        Add(s->pivot);
        Add(s->pixelsPerUnit);
        Add(std::array<float, 4>{s->border.x, s->border.y, s->border.z, s->border.w});
    }
};

}  // namespace

// Gives each camera pass two signatures and the screen one. Whatever affects the picture has to be
// added here, or a change in it goes unnoticed by anyone comparing signatures.
void DrawListBuilder::Sign() {
    // Every look drawn this frame, once.
    std::vector<uint64_t> looks(looks_.size());
    for (size_t k = 0; k < looks_.size(); ++k) {
        Signer s;
        s.Look(*looks_[k]);
        looks[k] = s.h;
    }
    auto item = [&](Signer& s, const DrawItem& d) {
        s.Add(static_cast<int>(d.kind));
        s.Add(d.object);
        s.Add(d.model);
        switch (d.kind) {
        case DrawItem::Kind::MeshPart:
            s.Add(d.meshRenderer);
            s.Add(d.meshRenderer->mesh.get());
            s.Add(d.meshRenderer->mesh->version());
            s.Add(d.subMesh);
            s.Add(d.material);
            // Only mesh parts are given a look by Build, so the index is used in this case alone.
            s.Add(looks[static_cast<size_t>(d.look)]);
            break;
        case DrawItem::Kind::Sprite: {
            const SpriteRenderer& sr = *d.spriteRenderer;
            s.Sprite(sr.sprite.get());
            s.Add(sr.color);
            s.Add(sr.flipX);
            s.Add(sr.DrawsGrey());
            break;
        }
        case DrawItem::Kind::Particles: {
            const ParticleSystem& ps = *d.particles;
            s.Texture(ps.texture.get());
            s.Add(ps.desc.additive);
            s.Add(ps.desc.worldSpace);
            // Each particle is signed, so a system in motion changes the pass signature from frame
            // to frame.
            for (const Particle& p : ps.particles()) {
                s.Add(p.position);
                s.Add(p.rotation);
                s.Add(ps.SizeOf(p));
                s.Add(ps.ColorOf(p));
            }
            break;
        }
        }
    };
    Signer screen;
    for (CameraPass& pass : list_.cameras) {
        const Camera& cam = *pass.camera;
        Signer s;
        s.Add(&cam);
        s.Add(cam.ViewMatrix());
        s.Add(cam.ProjectionMatrix());
        s.Add(cam.viewport);
        s.Add(cam.clearColor);
        s.Add(cam.backgroundColor);
        s.Texture(cam.targetTexture.get());
        if (cam.targetTexture) {
            s.Add(cam.targetTexture->pixelWidth());
            s.Add(cam.targetTexture->pixelHeight());
        }
        for (const DrawItem& d : pass.opaque) item(s, d);
        // The copy is taken after the camera and opaque parts and then follows the transparent
        // items without the particles. When only particles move, the full signature changes and
        // this one stays the same.
        Signer still = s;
        for (const DrawItem& d : pass.transparent) {
            item(s, d);
            if (d.kind != DrawItem::Kind::Particles) item(still, d);
        }
        pass.signature = s.h;
        pass.stillSignature = still.h;
        // Cameras drawing into a texture keep their hash to themselves; only those drawing to the
        // screen feed its signature.
        if (!cam.targetTexture) screen.Add(s.h);
    }
    for (const DebugLine& l : list_.lines) {
        screen.Add(l.from);
        screen.Add(l.to);
        screen.Add(l.color);
    }
    for (const CanvasPass& pass : list_.canvases) {
        screen.Add(pass.canvas);
        screen.Add(pass.scale);
        for (const CanvasDraw& g : pass.graphics) {
            screen.Add(static_cast<int>(g.kind));
            screen.Add(g.screenRect);
            screen.Add(g.color);
            screen.Add(g.clipped);
            // The rectangle of an unclipped graphic has no effect, so a change in it must not
            // alter the signature.
            if (g.clipped) screen.Add(g.clip);
            if (g.kind == CanvasDraw::Kind::Image) {
                const Image& img = *g.image;
                screen.Add(g.image);
                screen.Sprite(img.sprite.get());
                screen.Add(static_cast<int>(img.type));
                screen.Add(static_cast<int>(img.fillMethod));
                screen.Add(img.fillAmount);
                screen.Add(img.fillClockwise);
                screen.Add(img.preserveAspect);
            } else {
                const Text& t = *g.text;
                screen.Add(g.text);
                // The label's content is signed besides its address, since it can change while the
                // object stays the same.
                screen.Add(t.text);
                screen.Add(t.font);
                screen.Add(t.fontSize);
                screen.Add(static_cast<int>(t.alignment));
                screen.Add(t.bold);
                screen.Add(t.wrap);
                screen.Add(t.bestFit);
                screen.Add(t.outlineColor);
            }
        }
    }
    list_.signature = screen.h;
}

// Rounds the edges rather than the size, so that clips sharing an edge meet without a gap. With x
// 10.4 and width 5.2 the edges land on 10 and 16, a width of 6, where rounding 5.2 alone would
// give 5. A negative size becomes an empty box.
CanvasDraw::PixelBox CanvasDraw::ClipPixels() const {
    int x0 = static_cast<int>(std::lround(clip.x)), y0 = static_cast<int>(std::lround(clip.y));
    int x1 = static_cast<int>(std::lround(clip.x + clip.width)), y1 = static_cast<int>(std::lround(clip.y + clip.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Replays the list in drawing order without drawing. Neighbouring quads of one source and variant
// share a call: textures A, A, B cost two, but A, B, A cost three, because order must be kept.
int DrawList::DrawCalls() const {
    // The quads waiting to be drawn together: one texture (null for the back
    // end's own white or dot texture; a label's own), one blending and one
    // sprite shader.
    enum Variant : uint8_t { Blended, Additive, Outline, Grey };
    struct Run {
        const void* source = nullptr;
        Variant variant = Blended;
        bool pending = false;
    } run;
    int calls = 0;
    auto flush = [&] {
        calls += run.pending;
        run.pending = false;
    };
    auto quads = [&](const void* source, Variant variant, bool any) {
        if (source != run.source || variant != run.variant) flush();
        run.source = source;
        run.variant = variant;
        // A batch with nothing to show adds no call of its own, yet it still splits a run: A, an
        // empty B, then A again counts as two.
        run.pending = run.pending || any;
    };
    for (const CameraPass& pass : cameras) {
        if (!pass.redraw) continue;
        auto triangles = [](const DrawItem& item) {
            return item.meshRenderer->mesh->GetTriangles(item.subMesh).size() >= 3;
        };
        auto meshPart = [&](const DrawItem& item) { calls += triangles(item); };
        for (const MeshRun& run : pass.opaqueRuns) {
            auto first = pass.opaque.begin() + run.first;
            // A run counts once however many parts it has, and not at all if none of them holds a
            // full triangle. The opaque list contains only mesh parts, so meshRenderer is set.
            calls += std::any_of(first, first + run.count, triangles);
        }
        for (const DrawItem& item : pass.transparent) {
            switch (item.kind) {
            case DrawItem::Kind::MeshPart:
                // Quads gathered so far lie behind this part and have to be drawn before it, even
                // when the part itself turns out empty.
                flush();
                meshPart(item);
                break;
            case DrawItem::Kind::Sprite: {
                const TexturePtr& tex = item.spriteRenderer->sprite->texture;
                if (tex && tex->width() > 0) quads(tex.get(), item.spriteRenderer->DrawsGrey() ? Grey : Blended, true);
                break;
            }
            case DrawItem::Kind::Particles: {
                const ParticleSystem& ps = *item.particles;
                bool any = std::any_of(ps.particles().begin(), ps.particles().end(),
                                       [&](const Particle& p) { return ps.SizeOf(p) > 0; });
                quads(ps.texture.get(), ps.desc.additive ? Additive : Blended, any);
                break;
            }
            }
        }
        // Quads never join across cameras, so the last run is counted before the next pass begins.
        flush();
        // Debug lines cost one more call for each camera that redraws.
        calls += !lines.empty();
    }
    for (const CanvasPass& pass : canvases) {
        // Quads under another clip wait for the scissor to change.
        std::optional<CanvasDraw::PixelBox> clip;
        for (const CanvasDraw& g : pass.graphics) {
            std::optional<CanvasDraw::PixelBox> box;
            if (g.clipped) box = g.ClipPixels();
            // Clips are compared as whole pixels, so rectangles that round to the same box can
            // still share a call. No box means unclipped, which differs from any box, even an
            // empty one.
            if (box != clip) flush();
            clip = box;
            if (g.kind == CanvasDraw::Kind::Text) {
                if (g.text->text.empty()) continue;
                // The label itself is the source, so different labels never join. An outlined one
                // costs two calls, outline first; a plain one costs one.
                if (g.text->outlineColor.a > 0) quads(g.text, Outline, true);
                quads(g.text, Blended, true);
                continue;
            }
            const Sprite* s = g.image->sprite.get();
            bool textured = s && s->texture && s->texture->width() > 0 && s->texture->height() > 0;
            bool empty = g.image->type == Image::Type::Filled && g.image->fillAmount <= 0;
            // Images without a usable texture all pass null, so plain ones in a row share a call.
            // A filled image at amount 0 has no quad to add.
            quads(textured ? s->texture.get() : nullptr, Blended, !empty);
        }
        flush();
    }
    return calls;
}

}  // namespace eng
