#pragma once
// What the game asks the renderer to draw: materials (a shader by name with
// texture, colour and float properties), cameras, mesh renderers, sprites,
// debug lines. These are plain scene data; the engine gathers them into the
// frame's draw list (engine/DrawList.h), which the back end (GLES or
// headless) draws once per frame in IRenderer::Render.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameArea.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

namespace eng {

// Shaders are looked up by name: "Shaders/Unlit", "Shaders/Diffuse",
// "Shaders/Parallax", "Shaders/Sprite", "Shaders/UI", "Shaders/Particle";
// sprites draw with "Sprites/Default" (full colour) or "Unlit/GreyScale"
// (the same picture in grey tones); any other shader draws a sprite as the
// default does.
class Material {
public:
    explicit Material(std::string shaderName = "Shaders/Unlit") : shader(std::move(shaderName)) {}
    std::string name;
    std::string shader;
    Color color = Color::White();
    int renderQueue = 2000;  // >= 3000 draws after opaque objects, blended, without depth writes

    void SetTexture(const std::string& prop, TextureBasePtr tex) { textures[prop] = std::move(tex); }
    TextureBasePtr GetTexture(const std::string& prop) const {
        auto it = textures.find(prop);
        return it == textures.end() ? nullptr : it->second;
    }
    TextureBasePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetFloat(const std::string& prop, float v) { floats[prop] = v; }
    float GetFloat(const std::string& prop, float fallback = 0) const {
        auto it = floats.find(prop);
        return it == floats.end() ? fallback : it->second;
    }
    bool HasProperty(const std::string& prop) const { return textures.count(prop) || floats.count(prop); }

    std::map<std::string, TextureBasePtr> textures;
    std::map<std::string, float> floats;
};
using MaterialPtr = std::shared_ptr<Material>;

// How a camera sees and where it draws; a Camera holds these as its fields.
struct CameraSettings {
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit per layer
    Color backgroundColor = Color::Hex(0x314D79);
    bool clearColor = true;  // false: keeps what earlier cameras drew (depth is still cleared)
    float depth = 0;         // lower draws first
    RenderTexturePtr targetTexture;
    Rect viewport{0, 0, 1, 1};  // normalised
    // A camera of a render texture films every n-th frame; in between its
    // texture shows the last picture (a slow ambient effect needs no more).
    int drawEvery = 1;
};

class Camera : public Cloneable<Camera>, public CameraSettings {
public:
    // Pixel size of what the camera draws into: its target texture, or the screen.
    Vec2 PixelSize() const;
    float aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Screen points are pixels with the origin at the bottom left; z is the
    // distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // The camera objects the engine draws with (main cameras and cameras of
    // render textures), active and enabled, in drawing order.
    static std::vector<Camera*> AllCameras(const Scene& scene);
    // The drawing order: cameras of render textures first, so the screen
    // cameras can show their results; then by depth.
    static bool DrawsBefore(const Camera* a, const Camera* b);
};

// A camera object as a scene puts it up, written with designated
// initialisers; whatever is left out keeps its default:
//     CreateCamera(scene, "cameraMenu", {.tag = "MainCamera", .position = {0, 0, -10},
//                                        .settings = {.orthographicSize = 9.6f}});
struct CameraDesc {
    std::string tag;  // the object's tag; left as it is when empty
    int layer = 0;
    Vec3 position;  // local to the parent
    Quat rotation = Quat::Identity();
    CameraSettings settings;
};

// Sets a camera and its object up as described.
void SetUpCamera(Camera& camera, const CameraDesc& desc);
// A new object holding a camera set up as described.
Camera* CreateCamera(Scene& scene, std::string name, const CameraDesc& desc, GameObject* parent = nullptr);

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshPtr mesh;
    // One per sub-mesh; shared between renderers unless replaced.
    std::vector<MaterialPtr> sharedMaterials;
    MaterialPtr material() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetMaterial(MaterialPtr m) { sharedMaterials.assign(1, std::move(m)); }
    int sortingOrder = 0;
};

inline constexpr const char* kSpriteShader = "Sprites/Default";
inline constexpr const char* kGreyScaleSpriteShader = "Unlit/GreyScale";

struct Sprite {
    TexturePtr texture;
    Rect rect;                // pixels of the texture
    Vec2 pivot{0.5f, 0.5f};   // normalised within rect
    float pixelsPerUnit = 100;
    // Nine-slice borders in pixels (left, bottom, right, top) for sliced images.
    Vec4 border;
    std::string name;
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    static std::shared_ptr<Sprite> Create(TexturePtr tex, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
};
using SpritePtr = std::shared_ptr<Sprite>;

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    SpritePtr sprite;
    // Only its shader counts: "Sprites/Default" (also when null) or "Unlit/GreyScale".
    MaterialPtr sharedMaterial;
    bool DrawsGrey() const { return sharedMaterial && sharedMaterial->shader == kGreyScaleSpriteShader; }
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
};

// Lines drawn in the world for a while (layout debugging).
struct DebugLine {
    Vec3 from, to;
    Color color;
    float expires;  // engine time
};
class DebugLines {
public:
    static void Draw(Engine& engine, Vec3 from, Vec3 to, Color color, float duration = 0);
    static std::vector<DebugLine>& Of(Engine& engine);
};

struct DrawList;
class Text;

// Sizes the render textures the frame's cameras draw into that fit the
// screen (RenderTexture::fitsScreen) to what they cover: the size the
// screen's cameras show the whole texture at, judged from the mesh parts
// that show it (a board of pieces shows it smaller than the screen), never
// more than the screen. A texture no screen camera shows fits the screen.
// The size is kept while it covers what is shown and is not far over it, so
// a piece lifted for a moment does not make the texture anew.
void FitRenderTextures(const DrawList& list, Vec2 screen);

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Draws the frame's list (every camera's view, then the canvases) and presents.
    virtual void Render(const DrawList& list) = 0;
    // The draw calls of the last frame.
    virtual int DrawCalls() const = 0;
    // Size of the window's drawable in pixels.
    virtual Vec2 WindowSize() const = 0;
    // Size of the game's screen in pixels: the part of the window the game
    // is drawn in (GameArea.h). Cameras, canvases and touches use this.
    Vec2 ScreenSize() const {
        const Rect area = GameAreaIn(WindowSize());
        return {area.width, area.height};
    }
    // Writes the last presented frame as PNG; false where there are no pixels.
    virtual bool Screenshot(const std::string& path) { return false; }
    // The size in pixels a label takes drawn at `pixelSize` in a `box` of
    // pixels (wrapped and fitted as it is drawn); none where text is not
    // measured (no fonts, no pixels).
    virtual std::optional<Vec2> MeasureText(const Text& text, int pixelSize, Vec2 box) { return std::nullopt; }
};

}  // namespace eng
