#pragma once
// The frame's draw list: everything the back ends draw, in the order they
// draw it, built once per frame by the engine. It owns the drawing rules:
// cameras of render textures first, then the screen cameras by depth; each
// camera sees the objects whose layer bit is in its culling mask; opaque mesh
// parts (render queue below 3000) by queue, then grouped by how their
// materials draw (shader, textures, colour, floats), near to far within a
// group; then the blended ones (mesh parts of queue 3000 and up, sprites,
// particles) by queue, sorting order and far to near; the canvases last, by
// sorting order, their graphics laid out back to front. A group of opaque
// mesh parts that draw alike is one run: the GLES back end draws a run of
// several parts as one merged mesh, with its textures bound once. A back end
// only turns the list into pixels (or, headless, keeps it for tests to read).
//
// The list points into the scene: it is valid for the frame it was built in,
// until the engine removes the frame's destroyed objects.

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Render.h"

namespace eng {

class Canvas;
class Image;
class ParticleSystem;
class Text;

// Render queues from this one up draw blended, after the opaque ones, without depth writes.
constexpr int kTransparentQueue = 3000;

// One thing a camera draws.
struct DrawItem {
    enum class Kind : uint8_t { MeshPart, Sprite, Particles };
    Kind kind = Kind::MeshPart;
    const GameObject* object = nullptr;
    Mat4 model;  // the object's local-to-world matrix, made once a frame for all that draw it
    // The one that matches `kind`.
    const MeshRenderer* meshRenderer = nullptr;
    const SpriteRenderer* spriteRenderer = nullptr;
    const ParticleSystem* particles = nullptr;
    int subMesh = 0;                    // mesh parts: the sub-mesh and its material
    const Material* material = nullptr; // sprites: their material, null for the default sprite shader
    int queue = 2000;
    int sortingOrder = 0;
    float distance = 0;                 // along the camera's forward axis
    // Mesh parts: the frame's number for their material's look; parts of
    // one number draw alike, whichever material object they hold.
    int look = 0;
};

// Consecutive opaque mesh parts of one look: `opaque[first]` to
// `opaque[first + count - 1]`.
struct MeshRun {
    int first = 0, count = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    // False on a frame its render texture's camera is not due to film
    // (drawEvery); the texture shows what it filmed last.
    bool redraw = true;
    uint64_t signature = 0;  // of everything this pass draws
    // Of everything but its particles: equal still signatures draw equal
    // pixels wherever the particles of either frame are not.
    uint64_t stillSignature = 0;
    std::vector<DrawItem> opaque;       // in drawing order
    std::vector<MeshRun> opaqueRuns;    // `opaque` cut where the look changes
    std::vector<DrawItem> transparent;  // in drawing order
};

// Whether two materials draw the same pixels on the same mesh: one shader,
// one queue, one colour, the same textures and floats.
bool DrawAlike(const Material& a, const Material& b);

// One laid-out canvas graphic that shows (some alpha, some size).
struct CanvasDraw {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    const Image* image = nullptr;  // the one that matches `kind`
    const Text* text = nullptr;
    Rect screenRect;               // screen pixels, origin bottom left
    Color color;                   // the graphic's colour, alpha times its canvas groups'
    // Under a RectMask: only the pixels inside `clip` (screen pixels, the
    // masks above it intersected) are drawn.
    bool clipped = false;
    Rect clip;
    // The pixel box a back end scissors to: the clip's edges rounded to whole pixels.
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelBox&) const = default;
    };
    PixelBox ClipPixels() const;
};

struct CanvasPass {
    const Canvas* canvas = nullptr;
    float scale = 1;                  // canvas units to screen pixels
    std::vector<CanvasDraw> graphics;  // back to front
};

struct DrawList {
    std::vector<CameraPass> cameras;   // in drawing order
    std::vector<CanvasPass> canvases;  // in drawing order, over every camera
    std::vector<DebugLine> lines;      // drawn by every camera over its blended pass
    // Of the screen's part: its cameras' passes, the canvases and the lines.
    // Equal signatures draw equal pixels, given equal render textures.
    uint64_t signature = 0;
    int frame = 0;  // the engine's frame the list was built in

    // The draw calls a back end issues for the list when it draws each run
    // of opaque mesh parts at once, each blended mesh part on its own and a
    // run of quads of one texture, blending and clip at once (every label its
    // own texture), as the GLES back end does.
    int DrawCalls() const;
};

// Builds the frame's list; the engine keeps one and reuses its storage.
class DrawListBuilder {
public:
    // Rebuilds the list from the scene's active objects, fits the render
    // textures that fit the screen to what they cover on a screen of that
    // size (FitRenderTextures), then signs the list.
    const DrawList& Build(const Scene& scene, Vec2 screen);
    const DrawList& list() const { return list_; }

private:
    // What the list needs to know of a component class.
    enum class Role : uint8_t { None, Camera, MeshRenderer, SpriteRenderer, Particles, Image, Text };
    Role RoleOf(const Component& c);

    // A renderer of the frame, gathered once and handed to every camera its layer shows to.
    struct Renderable {
        DrawItem item;
        uint32_t layerBit;
        Vec3 position;
    };
    DrawList list_;
    std::unordered_map<const std::type_info*, Role> roles_;  // one lookup per class, not per component
    // The look of a mesh part's material: the number of the first material
    // of the frame that draws alike.
    int LookOf(const Material& m);

    void Sign();

    std::vector<Renderable> renderables_;
    std::vector<Camera*> cameras_;
    std::vector<const Material*> looks_;                 // the first material of each look, by number
    std::unordered_map<const Material*, int> lookOf_;  // every material of the frame seen so far
};

}  // namespace eng
