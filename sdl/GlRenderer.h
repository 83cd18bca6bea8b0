#pragma once
// The OpenGL ES 3.0 renderer: draws the frame's draw list (every camera's
// view, render texture cameras first, then the canvases) into an offscreen
// frame that is presented to the window and kept for screenshots.

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawList.h"
#include "engine/UI.h"

namespace eng {

class SdlWindow;
class TextCache;
class ParticleSystem;

class GlRenderer : public IRenderer {
public:
    GlRenderer(std::shared_ptr<SdlWindow> window, const std::filesystem::path& fontDir);
    ~GlRenderer() override;
    void Render(const DrawList& list) override;
    int DrawCalls() const override { return stats_.drawCalls; }
    std::optional<Vec2> MeasureText(const Text& text, int pixelSize, Vec2 box) override;
    Vec2 WindowSize() const override;
    bool Screenshot(const std::string& path) override;

    // The one directional light of "Shaders/Diffuse": the direction light
    // travels in the world, its colour and the ambient light.
    Vec3 lightDirection{0.35f, -0.55f, 0.75f};
    Color lightColor{0.62f, 0.6f, 0.56f, 1};
    Color ambientColor{0.46f, 0.47f, 0.5f, 1};

    // A run of opaque mesh parts that draw alike (DrawList.h) goes to the
    // GPU as one merged mesh in world space, kept from frame to frame and
    // rewritten only where a part moved or its mesh changed. False draws
    // every part on its own, one draw call each: the reference picture the
    // merged one is checked against.
    bool mergeMeshRuns = true;
    // A frame equal to the last one drawn is left (FrameStats::skipped).
    // False draws every frame: the reference the benches measure against.
    bool leaveUnchangedFrames = true;

    // A render texture's camera whose still part (everything it films but
    // its particles) is one draw keeps a copy of that part, made as it
    // films; while the still part stays the same, a filming puts the copy
    // back only where the particles were and are, then draws the particles,
    // in as many draws as a whole filming. False films the whole picture
    // each time: the reference the benches measure against.
    bool keepStillFilms = true;
    // Triangles of merged parts at rest that turn away from a camera at rest
    // are left out of what the GPU is sent (culling drops them anyway, after
    // shading their vertices). False sends every triangle: the reference.
    bool cullRestingParts = true;
    // Each merged run is handed to the GPU as soon as it is queued, so a
    // renderer that rasterises on the CPU's threads starts on it while this
    // thread queues the next run, instead of starting on the whole frame
    // when it is presented. True where the driver rasterises on the CPU
    // (a GPU that renders in tiles would pay for a pass split this way).
    bool flushAfterRuns = false;

    struct FrameStats {
        int cameras = 0, meshDraws = 0, quads = 0, batches = 0;
        int mergedParts = 0;     // mesh parts drawn within a merged run
        int rewrittenParts = 0;  // of those, the ones moved or changed since the run's last frame
        int drawCalls = 0;  // every glDraw* call
        int sentTriangles = 0;  // of merged runs, after leaving out those of resting parts that turn away
        int stillRestores = 0;  // render textures filmed by putting their kept still part back
        // The frame equalled the last one drawn (DrawList::signature, no
        // render texture filmed): nothing was drawn and the window kept
        // showing that one.
        bool skipped = false;
    };
    const FrameStats& lastFrame() const { return stats_; }
    // The pixel textures and render targets on the GPU now.
    size_t texturesHeld() const { return textures_.size(); }

private:
    struct Program {
        GLuint id = 0;
        GLint mvp = -1, model = -1, normalMatrix = -1, color = -1, mainTex = -1, parallaxMap = -1, offset = -1,
              lightDir = -1, lightColor = -1, ambient = -1;
    };
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  // first index, count
    };
    struct GpuTexture {
        std::weak_ptr<TextureBase> owner;
        uint64_t version = 0;
        GLuint texture = 0, fbo = 0, depth = 0;
        int lastDrawn = 0;  // the frame it was last bound in
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        bool mipmapped = false;
        int width = 0, height = 0;  // the pixels made: fewer than the picture's when it was shrunk
        int shrink = 1;             // what its size was divided by
    };
    // A run's parts merged into one mesh. Its vertices are the parts'
    // vertices that their sub-meshes use, moved into world space; a part
    // keeps its slice of them and the pose and mesh version they were made at.
    struct MergedRun {
        struct Part {
            const MeshRenderer* renderer = nullptr;
            int subMesh = 0;
            std::weak_ptr<Mesh> mesh;
            uint64_t version = 0;
            Mat4 model;
            GLsizei firstVertex = 0;
            std::vector<uint32_t> sources;  // the mesh's vertex of each of the slice's vertices
            std::vector<uint32_t> triangles;  // its triangles, three indices of the merged vertices each
            int placedFrame = 0;              // the frame it was last placed in
            // At rest under a camera at rest: the triangles that do not turn
            // away from the camera, the only ones the run sends.
            bool culled = false;
            std::vector<uint32_t> facing;
        };
        struct PartKey {
            const MeshRenderer* renderer;
            int subMesh;
            bool operator==(const PartKey&) const = default;
        };
        struct PartKeyHash {
            size_t operator()(const PartKey& k) const {
                return std::hash<const void*>()(k.renderer) ^ (static_cast<size_t>(k.subMesh) * 0x9E3779B97F4A7C15ull);
            }
        };
        std::vector<Part> parts;
        std::unordered_map<PartKey, size_t, PartKeyHash> partOf;
        std::vector<float> vertices;  // 8 floats a vertex: position, normal, UV
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        int lastFrame = 0;  // the last frame that drew it
        Mat4 viewProj;      // of the camera that drew it last
        bool manyCameras = false;  // drawn by two cameras in a frame: nothing is culled
        int culledFrame = -1;      // the last frame a camera drew it
        std::vector<uint32_t> indices;  // sent to the GPU, reused
    };
    struct BatchVertex {
        float x, y, z, u, v;
        uint8_t r, g, b, a;
    };
    enum MeshShader { kUnlit, kDiffuse, kParallax, kMeshShaders };

    void CreatePrograms();
    const Program& ProgramFor(const std::string& shader);
    GpuMesh* MeshFor(const MeshPtr& mesh);
    // The GPU copy of a texture, made (or made again) when missing or out of
    // date. texelsShown is how many of the picture's pixels, across and up,
    // the draw puts on the screen: a JPEG shown at half its size or less is
    // decoded and kept at that scale, and made again at more pixels when a
    // later draw shows more of them. None given: the whole picture.
    GLuint TextureFor(const TextureBasePtr& tex, Vec2 texelsShown = {});
    GpuTexture* RenderTargetFor(const RenderTexturePtr& rt);
    void ApplySampler(GpuTexture& g, const TextureBase& t);
    void EnsureScreenTarget(int w, int h);
    void EnsureWindowTarget(int w, int h);
    // Puts the game's frame in its area of the window, the backdrop beside
    // it (GameArea.h), and presents; the frame shown stays for screenshots.
    void Present(int gameW, int gameH);
    void CollectGarbage();
    // Whether a render texture's camera films this frame: when due, and
    // also when its texture is new or resized, or went unfilmed longer than
    // its rate (frames this renderer was not given).
    bool Films(const CameraPass& pass, const DrawList& list);

    // A render texture's still part, kept (keepStillFilms).
    struct StillFilm {
        std::weak_ptr<TextureBase> owner;
        uint64_t version = 0;  // of the target it was made for
        uint64_t signature = 0;  // CameraPass::stillSignature; 0 while it holds nothing
        Vec3 light;
        Color lightColor, ambient;
        bool merged = true;
        int w = 0, h = 0;
        GLuint texture = 0, fbo = 0;
        // Where the last filming drew particles: target pixels.
        std::vector<CanvasDraw::PixelBox> particles;
    };
    // The still part kept for a pass that can have one, else null.
    StillFilm* StillFilmFor(const CameraPass& pass, const std::vector<DebugLine>& lines);
    // The pixel boxes of the target the pass's particles cover; false where
    // one cannot be bounded (a corner behind the camera).
    bool ParticleBoxes(const CameraPass& pass, const Mat4& viewProj, const CanvasDraw::PixelBox& viewport,
                       std::vector<CanvasDraw::PixelBox>& boxes) const;
    // Copies the pass's target, just filmed up to its particles, into the kept still part.
    void KeepStill(StillFilm& still, GLuint from, const CameraPass& pass);
    // Puts the kept still part back in the boxes (one draw).
    void RestoreStill(const StillFilm& still, const std::vector<CanvasDraw::PixelBox>& boxes);
    void DropStillFilms(bool all);

    void DrawCamera(const CameraPass& pass, const std::vector<DebugLine>& lines);
    void DrawMesh(const DrawItem& item, const Mat4& viewProj);
    void DrawRun(const CameraPass& pass, const MeshRun& run, const Mat4& viewProj);
    MergedRun& MergedRunFor(const CameraPass& pass, const MeshRun& run);
    // Sends the run's triangles that can show from the camera: of a part at
    // rest under a camera at rest, the ones that face it (what culling would
    // keep); of any other part, all of them.
    void CullRun(MergedRun& merged, const Mat4& viewProj);
    void SendIndices(MergedRun& merged);
    void MergeRun(MergedRun& merged, const CameraPass& pass, const MeshRun& run);
    void PlacePart(MergedRun& merged, MergedRun::Part& part, const Mesh& mesh, const Mat4& model);
    void DropUnusedRuns();
    // Binds the material's program, textures and uniforms.
    void UseMaterial(const Material& m, const Mat4& mvp, const Mat4& normalMatrix);
    void DrawSprite(const DrawItem& item);
    void DrawParticles(const DrawItem& item, const Camera& cam);
    void DrawDebugLines(const std::vector<DebugLine>& lines, const Mat4& viewProj);
    void DrawCanvas(const CanvasPass& canvas);
    void DrawImage(const Image& img, Rect r, Color c, float canvasScale);
    void DrawText(const Text& t, Rect r, Color c, float canvasScale);

    // Textured triangles of the 2D/billboard path; flushed when the texture,
    // the blending or the sprite shader (colour or grey tones) changes, and
    // on a canvas where the scissor of the masks changes.
    void BatchBegin(const Mat4& viewProj);
    void BatchTexture(GLuint tex, bool additive = false, bool grey = false);
    void BatchQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec2 uv0, Vec2 uv2, Color c);
    void BatchTriangle(const Vec3 p[3], const Vec2 uv[3], Color c);
    void BatchFlush();

    std::shared_ptr<SdlWindow> window_;
    std::unique_ptr<TextCache> text_;
    Program meshPrograms_[kMeshShaders];
    // By shader name; the sprite, UI and particle names share the unlit program.
    std::unordered_map<std::string, const Program*> programs_;
    std::unordered_map<std::string, bool> unknownShaders_;
    Program batchProgram_, batchGreyProgram_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const TextureBase*, GpuTexture> textures_;
    std::vector<std::unique_ptr<MergedRun>> mergedRuns_;
    GLuint white_ = 0, dot_ = 0;
    GLuint batchVao_ = 0, batchVbo_ = 0;
    std::vector<BatchVertex> batch_;
    GLuint batchTex_ = 0;
    bool batchAdditive_ = false;
    bool batchGrey_ = false;
    Mat4 batchViewProj_;
    Vec2 viewportPixels_;  // the size of the camera's viewport being drawn
    GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    int screenW_ = 0, screenH_ = 0;
    // The whole window, composed only when the game stands in part of it.
    GLuint windowFbo_ = 0, windowColor_ = 0;
    int windowW_ = 0, windowH_ = 0;
    // The frame last presented: the screen's, or the window's.
    GLuint shownFbo_ = 0;
    int shownW_ = 0, shownH_ = 0;
    bool haveFrame_ = false;
    struct Filmed {
        std::weak_ptr<TextureBase> owner;
        uint64_t version = 0;
        int frame = 0;
    };
    std::unordered_map<const TextureBase*, Filmed> filmed_;
    std::unordered_map<const TextureBase*, StillFilm> stillFilms_;
    std::vector<CanvasDraw::PixelBox> particleBoxes_;  // the frame's, reused
    std::vector<Vec4> cullClip_;                       // a part's vertices in clip space, reused
    // What the frame last drawn was made of, beyond the list's signature.
    struct Drawn {
        uint64_t signature = 0;
        int w = 0, h = 0;
        Vec2 window;
        bool merged = true;
        Vec3 light;
        Color lightColor, ambient;
        bool operator==(const Drawn&) const = default;
    } drawn_;
    int unchangedFrames_ = 0;
    int frame_ = 0;       // every frame asked for, drawn or left
    int drawnFrame_ = 0;  // the last one drawn
    // Half a second at 60 frames. A cross-fade draws both its screens, so
    // neither is idle while it runs; a screen left is let go soon after.
    static constexpr int kIdleFramesBeforeRelease = 30;
    FrameStats stats_;
};

}  // namespace eng
