/*
 * Draws a DrawList with OpenGL ES 3. Render picks the camera passes that are due, leaves the frame
 * alone if nothing changed, and otherwise draws the cameras and then the canvases into an
 * off-screen frame that Present copies to the window. Within a camera, opaque meshes go first,
 * merged into shared buffers where possible, then blended meshes, sprites and particles in list
 * order through a batch that gathers quads until the texture, blending or shader changes. GPU
 * copies are kept in maps keyed by address and checked by a weak owner and a version, while the
 * counter frame_ decides what is stale enough to delete. A current GL context is needed from
 * construction to destruction.
 */
#include "sdl/GlRenderer.h"

#include <algorithm>
#include <limits>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "sdl/SdlWindow.h"
#include "sdl/TextCache.h"

namespace eng {
namespace {

// ---------- shaders (GLSL ES 3.00) ----------

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMVP;
uniform mat4 uNormalMatrix;
out vec2 vUv;
out vec3 vNormal;
void main() {
    vUv = aUv;
    vNormal = mat3(uNormalMatrix) * aNormal;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D _MainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv) * uColor; }
)";

// uLightDir points the way the light travels, so a surface facing the light has a normal opposite
// to it, hence the minus signs. A normal 60 degrees off the light gives a dot product of 0.5: with
// ambient 0.2 and light 0.8 the texture is multiplied by 0.2 + 0.8 * 0.5 = 0.6. Alpha is not lit.
const char* kDiffuseFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D _MainTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 tex = texture(_MainTex, vUv) * uColor;
    float len = length(vNormal);
    // A mesh without normals is lit as if it faced the light.
    vec3 n = len > 1e-4 ? vNormal / len : -uLightDir;
    vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    fragColor = vec4(tex.rgb * light, tex.a);
}
)";

// The red channel of _ParallaxMap scales how far the picture slides at each point: with uOffset
// (0.1, 0), a depth of 0.5 reads _MainTex 0.05 further along u, and a depth of 0 does not move at
// all.
const char* kParallaxFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec3 vNormal;
uniform sampler2D _MainTex;
uniform sampler2D _ParallaxMap;
uniform vec2 uOffset;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    float depth = texture(_ParallaxMap, vUv).r;
    fragColor = texture(_MainTex, vUv + depth * uOffset) * uColor;
}
)";

// Locations 0 and 2 mean the same as in the mesh shader and 1 stays unused, so the numbers must
// match the attribute set-up in the constructor. The colour arrives as four bytes scaled to 0..1.
const char* kBatchVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// The tint comes with the vertices and not from a uniform, so quads of different colours can share
// one draw call.
const char* kBatchFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv) * vColor; }
)";

// The sprite in grey tones (its luminance), tint and alpha kept.
const char* kBatchGreyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUv) * vColor;
    fragColor = vec4(vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), c.a);
}
)";

// A shader that fails is logged and still returned: linking then fails and is logged as well, and
// the renderer carries on. The caller owns the returned shader and deletes it.
GLuint Compile(GLenum type, const char* src, const std::string& name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::Log("render: shader " + name + " does not compile: " + log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const std::string& name) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here. GL keeps it until the program itself is
    // deleted, so nobody needs to remember the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::Log("render: shader " + name + " does not link: " + log);
    }
    return p;
}

// The number of mipmap levels of a w x h texture, down to 1 x 1.
int MipLevels(int w, int h) {
    // Halving rounds down, as GL sizes its levels: for 540 x 960 the longer side runs 960, 480,
    // 240, 120, 60, 30, 15, 7, 3, 1, which is 10 levels. glTexStorage2D refuses a count above
    // this.
    int levels = 1;
    for (int side = std::max(w, h); side > 1; side /= 2) ++levels;
    return levels;
}

// What a picture's width and height can be divided by (1, 2, 4 or 8) and
// still give the screen every pixel a draw shows of it: 1 when none are
// given or it cannot be decoded at a smaller scale. A hundredth is allowed
// for a picture drawn at just its shrunk size.
int ShrinkFor(const Texture& tex, Vec2 texelsShown) {
    if (!tex.streamsScaled() || texelsShown.x <= 0 || texelsShown.y <= 0) return 1;
    // Rounds up, so an odd side keeps its last partial pixel: 5 shrunk by 2 is 3.
    auto shrunk = [](int side, int by) { return static_cast<float>((side + by - 1) / by); };
    int shrink = 1;
    // Doubles the divisor while both sides still cover what is shown. A 1000 x 1000 picture shown
    // at 300 x 300 passes at 2 (500 against 297) and stops before 4 (250 is too small), so the
    // result is 2.
    while (shrink < 8 && shrunk(tex.width(), shrink * 2) >= texelsShown.x * 0.99f &&
           shrunk(tex.height(), shrink * 2) >= texelsShown.y * 0.99f)
        shrink *= 2;
    return shrink;
}

// How many of a sprite's texture pixels, across and up, its quad (corners
// p0, p1 along its width and p3 up its height, in the world) covers on a
// viewport of that size.
Vec2 TexelsShown(const Sprite& s, const Mat4& viewProj, Vec2 viewport, Vec3 p0, Vec3 p1, Vec3 p3) {
    // An empty rect would divide by zero below. The zero result makes ShrinkFor answer 1, the full
    // size.
    if (s.rect.width <= 0 || s.rect.height <= 0) return {};
    auto onScreen = [&](Vec3 p) {
        // Device coordinates span 2 units across the viewport, hence the half. The viewport's own
        // offset is left out because just the differences between corners are used.
        Vec3 ndc = viewProj.MultiplyPoint(p);
        return Vec2{ndc.x * viewport.x * 0.5f, ndc.y * viewport.y * 0.5f};
    };
    const Vec2 a = onScreen(p0), across = onScreen(p1) - a, up = onScreen(p3) - a;
    // Lengths along the quad's own edges, so a turned sprite measures the same as an upright one.
    const float w = std::hypot(across.x, across.y), h = std::hypot(up.x, up.y);
    // Scaled from the sprite's rect up to the whole texture, since the texture is shrunk as a
    // whole. A sprite 100 pixels wide in a 400 pixel texture that covers 50 screen pixels needs 50
    // * 400 / 100 = 200 texels across.
    return {w * static_cast<float>(s.texture->width()) / s.rect.width,
            h * static_cast<float>(s.texture->height()) / s.rect.height};
}

// Twice a triangle's area in normalised device units (a pixel of a 540 x 960
// screen is 7.7e-6) that a turned-away triangle must pass to be left out.
constexpr float kTurnedAway = 2e-6f;

// Mesa's llvmpipe and softpipe and Google's SwiftShader draw on the CPU.
bool RasterisesOnTheCpu() {
    // glGetString gives null when it fails, for instance without a current context. That counts as
    // a real GPU.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string renderer = name;
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("SwiftShader") != std::string::npos;
}

// Clamps before scaling, so a colour outside 0..1 saturates instead of wrapping round in the byte.
// 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float f) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(f) * 255.0f)); }

// With null pixels the storage is made but its contents are undefined. The new texture stays bound
// on return, and RenderTargetFor relies on that when it calls ApplySampler next. The caller owns
// the name.
GLuint MakeTexture(int w, int h, const void* rgba, bool linear) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

// Calls GL straight away, so the window's context must be current by now. The winding, cull side
// and blend function set at the end are standing state for every later draw: code that changes one
// has to put it back, as BatchFlush does with the blend function.
GlRenderer::GlRenderer(std::shared_ptr<SdlWindow> window, const std::filesystem::path& fontDir)
    : window_(std::move(window)), text_(std::make_unique<TextCache>(fontDir)) {
    flushAfterRuns = RasterisesOnTheCpu();
    CreatePrograms();
    // One white texel stands in wherever a texture is missing: multiplying by it leaves the tint
    // colour unchanged, so no shader needs an untextured variant.
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
    // A soft round dot: the default particle.
    constexpr int n = 32;
    std::vector<uint8_t> dot(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: with n = 32, x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, so the dot is symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Opacity falls from the centre to 0 at radius 1. The corners lie beyond that radius
            // and would go negative, so they are clamped.
            float a = mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &dot[static_cast<size_t>((y * n + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // Smooths the straight falloff so neither the centre nor the rim shows a crease: 0.5
            // stays 0.5, while 0.25 becomes 0.0625 * 2.5 = 0.156. The colour is white right to the
            // edge, so filtering cannot darken the rim.
            p[3] = Byte(a * a * (3 - 2 * a));
        }
    dot_ = MakeTexture(n, n, dot.data(), true);

    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glBindVertexArray(batchVao_);
    // Must be bound before the pointers below, because each pointer remembers the buffer bound
    // when it is set. Later refills keep the same buffer name, so this set-up is done once.
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(3);
    // The byte offsets follow BatchVertex: three position floats at 0, two texture floats at 12,
    // four colour bytes at 20. GL_TRUE scales 255 to 1.0. Any change to the struct's layout has to
    // be repeated here.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);

    // Our meshes are clockwise seen from the front; the projection keeps the
    // left-handed view's orientation, so front faces stay clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Alpha has its own factors so that coverage adds up in a render texture that began
    // transparent. A source alpha of 0.5 over 0 leaves 0.5, where the colour factors would have
    // left 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GlRenderer::~GlRenderer() {
    // Let go by hand here, ahead of the other GL deletions, while window_ is still held: members
    // are destroyed after this body has run.
    text_.reset();
    frame_ = -1;  // no run was drawn in this frame
    DropUnusedRuns();
    DropStillFilms(true);
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) {
        glDeleteTextures(1, &t.texture);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (const Program& p : meshPrograms_) glDeleteProgram(p.id);
    glDeleteProgram(batchProgram_.id);
    glDeleteProgram(batchGreyProgram_.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
    glDeleteVertexArrays(1, &batchVao_);
    glDeleteBuffers(1, &batchVbo_);
    if (screenFbo_) {
        glDeleteFramebuffers(1, &screenFbo_);
        glDeleteRenderbuffers(1, &screenColor_);
        glDeleteRenderbuffers(1, &screenDepth_);
    }
    if (windowFbo_) {
        glDeleteFramebuffers(1, &windowFbo_);
        glDeleteRenderbuffers(1, &windowColor_);
    }
}

void GlRenderer::CreatePrograms() {
    // A uniform the shader does not use gets location -1, which UseMaterial tests before doing the
    // work of setting it. GL ignores a set on -1, so the untested ones do no harm either.
    auto make = [](const char* vs, const char* fs, const std::string& name) {
        Program p;
        p.id = Link(vs, fs, name);
        p.mvp = glGetUniformLocation(p.id, "uMVP");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.mainTex = glGetUniformLocation(p.id, "_MainTex");
        p.parallaxMap = glGetUniformLocation(p.id, "_ParallaxMap");
        p.offset = glGetUniformLocation(p.id, "uOffset");
        p.lightDir = glGetUniformLocation(p.id, "uLightDir");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambient = glGetUniformLocation(p.id, "uAmbient");
        // Sampler units belong to the program and are stored in the one in use, so they are set
        // once here: unit 0 for _MainTex and unit 1 for _ParallaxMap. UseMaterial binds its
        // textures to the same two units.
        glUseProgram(p.id);
        if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
        if (p.parallaxMap >= 0) glUniform1i(p.parallaxMap, 1);
        return p;
    };
    meshPrograms_[kUnlit] = make(kMeshVertex, kUnlitFragment, "Shaders/Unlit");
    meshPrograms_[kDiffuse] = make(kMeshVertex, kDiffuseFragment, "Shaders/Diffuse");
    meshPrograms_[kParallax] = make(kMeshVertex, kParallaxFragment, "Shaders/Parallax");
    // These are pointers into meshPrograms_, so that container must not be moved or resized after
    // this point.
    programs_["Shaders/Unlit"] = &meshPrograms_[kUnlit];
    programs_["Shaders/Diffuse"] = &meshPrograms_[kDiffuse];
    programs_["Shaders/Parallax"] = &meshPrograms_[kParallax];
    // Sprite, UI and particle materials on a mesh draw as the unlit shader does.
    for (const char* n : {"Shaders/Sprite", "Shaders/UI", "Shaders/Particle"}) programs_[n] = &meshPrograms_[kUnlit];
    batchProgram_ = make(kBatchVertex, kBatchFragment, "Shaders/Sprite");
    batchGreyProgram_ = make(kBatchVertex, kBatchGreyFragment, kGreyScaleSpriteShader);
    glUseProgram(0);
}

// Never fails: a name that is not in programs_ draws as unlit. unknownShaders_ remembers which
// names were reported, so a bad material logs one line and not one per draw.
const GlRenderer::Program& GlRenderer::ProgramFor(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it != programs_.end()) return *it->second;
    if (!unknownShaders_[shader]) {
        unknownShaders_[shader] = true;
        Debug::Log("render: unknown shader '" + shader + "', drawn as Shaders/Unlit");
    }
    return meshPrograms_[kUnlit];
}

// ---------- GPU copies of meshes and textures ----------

GlRenderer::GpuMesh* GlRenderer::MeshFor(const MeshPtr& mesh) {
    // The key is the mesh's bare address, which a new mesh may get after an old one is freed. The
    // weak owner tells the two apart and the version tells whether the same mesh has changed. In
    // either case the GL names already in the entry are kept and their buffers refilled.
    auto& g = meshes_[mesh.get()];
    if (g.owner.lock() == mesh && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version();
    std::vector<float> data;
    const size_t n = mesh->vertices.size();
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh->vertices[i];
        // A missing normal is stored as zero, the value the diffuse shader recognises and treats
        // as facing the light.
        Vec3 nr = i < mesh->normals.size() ? mesh->normals[i] : Vec3{};
        Vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vec2{};
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
    }
    std::vector<uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        GLsizei first = static_cast<GLsizei>(indices.size());
        for (int idx : tris)
            if (idx >= 0 && static_cast<size_t>(idx) < n) indices.push_back(static_cast<uint32_t>(idx));
        GLsizei count = static_cast<GLsizei>(indices.size()) - first;
        count -= count % 3;
        indices.resize(static_cast<size_t>(first + count));
        // Even an empty submesh gets an entry, so positions in this list keep matching
        // DrawItem::subMesh. DrawMesh passes over those with a count of 0.
        g.subMeshes.push_back({first, count});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it is made while g.vao is
    // bound. Unbinding it before the vertex array would leave the mesh without indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Eight floats, 32 bytes, per vertex: position at byte 0, normal at 12, texture coordinates at
    // 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    return &g;
}

// Acts on whatever is bound to GL_TEXTURE_2D, so the caller binds g.texture first. The filter and
// wrap are noted in g, which lets TextureFor notice a later change without uploading again.
void GlRenderer::ApplySampler(GpuTexture& g, const TextureBase& t) {
    g.filter = t.filterMode;
    g.wrap = t.wrapMode;
    bool linear = t.filterMode == FilterMode::Bilinear;
    // A mipmap filter on a texture without its levels makes GL treat it as incomplete and sample
    // black. A picture uploaded under a nearest filter and later switched to bilinear has one
    // level, so it gets plain GL_LINEAR.
    GLint minF = linear ? (g.mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
    GLint wrap = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Returns the target's GPU side, building it again when the address now belongs to another render
// texture or the version moved on. The rebuilt target starts empty, so whatever was filmed into
// the old one is gone.
GlRenderer::GpuTexture* GlRenderer::RenderTargetFor(const RenderTexturePtr& rt) {
    auto& g = textures_[rt.get()];
    g.lastDrawn = frame_;
    if (g.owner.lock() == rt && g.fbo && g.version == rt->version()) return &g;  // a new version is a new size
    if (g.texture) glDeleteTextures(1, &g.texture);
    if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
    if (g.depth) glDeleteRenderbuffers(1, &g.depth);
    g = {};
    g.owner = rt;
    g.version = rt->version();
    // A zero or negative size is raised to 1, since GL cannot complete a framebuffer without
    // pixels.
    const int w = std::max(1, rt->pixelWidth()), h = std::max(1, rt->pixelHeight());
    g.texture = MakeTexture(w, h, nullptr, true);
    ApplySampler(g, *rt);
    // A target first met as a material's texture is made in the middle of a
    // camera's pass: the pass goes on drawing where it drew.
    GLint drawingInto = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    if (rt->hasDepth) {
        glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::Log("render: render texture '" + rt->name + "' is not a complete target");
    // Never drawn yet: transparent rather than whatever memory held.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));
    return &g;
}

// Turns an engine texture into a GL name: null gives the white texel, a render texture gives its
// target's colour texture, and a picture gives its uploaded copy, made now if needed. An upload
// changes the binding on the active texture unit, so callers bind the result themselves
// afterwards.
GLuint GlRenderer::TextureFor(const TextureBasePtr& tex, Vec2 texelsShown) {
    if (!tex) return white_;
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(tex)) return RenderTargetFor(rt)->texture;
    auto pixels = std::static_pointer_cast<Texture>(tex);
    auto& g = textures_[tex.get()];
    g.lastDrawn = frame_;
    bool fresh = g.owner.lock() != tex;
    const int shrink = ShrinkFor(*pixels, texelsShown);
    // A smaller shrink is a finer copy. One made at 2 also serves a request for 4, but a request
    // for 1 decodes and uploads the picture again. Zooming out therefore costs nothing, while
    // zooming in may cost an upload.
    if (!fresh && g.version == tex->version() && shrink >= g.shrink) {
        if (g.filter != tex->filterMode || g.wrap != tex->wrapMode) {
            glBindTexture(GL_TEXTURE_2D, g.texture);
            ApplySampler(g, *tex);
        }
        return g.texture;
    }
    // The entry belonged to a picture that is gone and whose address was used again, so its
    // texture is dropped. When just the version or the shrink differs, the texture is kept and
    // refilled, provided the size is the same.
    if (fresh && g.texture) {
        glDeleteTextures(1, &g.texture);
        g = {};
    }
    g.owner = tex;
    g.version = tex->version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    pixels->StreamPixels(
        shrink,
        [&](int w, int h) {
            // Storage made by glTexStorage2D is fixed for good, so a different size needs a new
            // texture object.
            if (g.texture && (w != g.width || h != g.height)) {
                glDeleteTextures(1, &g.texture);
                g.texture = 0;
            }
            if (!g.texture) {
                // Every level's storage is made at once: a texture given level
                // 0 alone and then mipmaps is made again whole by the driver,
                // its first copy alive until the second is filled.
                glGenTextures(1, &g.texture);
                glBindTexture(GL_TEXTURE_2D, g.texture);
                g.mipmapped = tex->filterMode == FilterMode::Bilinear;
                glTexStorage2D(GL_TEXTURE_2D, g.mipmapped ? MipLevels(w, h) : 1, GL_RGBA8, w, h);
                g.width = w;
                g.height = h;
            }
            glBindTexture(GL_TEXTURE_2D, g.texture);
        },
        // Row 0 is the bottom, as GL expects.
        [&](int y, int rows, const Pixel* band) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, g.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band);
        });
    // If the pixels came at full width although a smaller scale was asked for, the copy is
    // recorded as 1. It then satisfies every later request and is not decoded again just because a
    // finer one comes.
    g.shrink = g.width < tex->width() ? shrink : 1;
    // Works on the texture the size callback left bound. The smaller levels come from level 0, so
    // this has to follow the last band.
    if (g.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampler(g, *tex);
    // The GPU has its copy now; a decoded picture lets its CPU copy go.
    pixels->LetPixelsGo();
    return g.texture;
}

// Render calls this on every 60th frame, either when it draws nothing or before its first camera,
// so no mesh or texture is deleted between being looked up and being drawn.
void GlRenderer::CollectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // A picture no screen has drawn for a while leaves the GPU when its bytes
    // can make it again: the title's art once the title is gone, a map while
    // a level plays. Under a software renderer the GPU's copy is the
    // process's own memory. Drawn again, it is decoded and uploaded again.
    // A render texture nothing has filmed or shown for as long leaves too
    // (the title's live picture once the title is gone): made again when
    // next used, it is filmed before it is shown.
    auto idle = [this](const GpuTexture& g) {
        // What the last frame drawn shows stays while it stands on the screen.
        if (g.lastDrawn == drawnFrame_ || frame_ - g.lastDrawn < kIdleFramesBeforeRelease) return false;
        if (g.fbo) return true;
        // A picture that cannot give up its pixels is kept, however long it has been out of sight.
        auto pixels = std::dynamic_pointer_cast<Texture>(g.owner.lock());
        return pixels && pixels->canLetPixelsGo();
    };
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired() || idle(it->second)) {
            // With its filming forgotten, Films takes the target for a new one and draws it on the
            // next chance, even if the camera's drawEvery interval has not passed.
            filmed_.erase(it->first);
            glDeleteTextures(1, &it->second.texture);
            if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
            if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// The GL names are made once and just the storage follows the size. New storage has undefined
// contents, which is fine because Render clears the frame straight after.
void GlRenderer::EnsureScreenTarget(int w, int h) {
    if (screenFbo_ && w == screenW_ && h == screenH_) return;
    if (!screenFbo_) {
        glGenFramebuffers(1, &screenFbo_);
        glGenRenderbuffers(1, &screenColor_);
        glGenRenderbuffers(1, &screenDepth_);
    }
    screenW_ = w;
    screenH_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::Log("render: the screen frame is not a complete target");
}

// No depth buffer here: this target receives a clear and a copy, never a draw with a depth test.
void GlRenderer::EnsureWindowTarget(int w, int h) {
    if (windowFbo_ && w == windowW_ && h == windowH_) return;
    if (!windowFbo_) {
        glGenFramebuffers(1, &windowFbo_);
        glGenRenderbuffers(1, &windowColor_);
    }
    windowW_ = w;
    windowH_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, windowColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, windowColor_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::Log("render: the window frame is not a complete target");
}

// ---------- the frame ----------

Vec2 GlRenderer::WindowSize() const { return window_->DrawableSize(); }

// When the game area is narrower than the window, backdrop and game are put together in a second
// target first, so that the complete picture exists off screen. shownFbo_, shownW_ and shownH_
// record which target was shown, for Screenshot to read later.
void GlRenderer::Present(int gameW, int gameH) {
    const Vec2 window = WindowSize();
    const Rect area = GameAreaIn(window);
    shownFbo_ = screenFbo_;
    shownW_ = gameW;
    shownH_ = gameH;
    if (area.width < window.x) {
        const int ww = static_cast<int>(window.x), wh = static_cast<int>(window.y);
        const int ax = static_cast<int>(area.x), ay = static_cast<int>(area.y);
        EnsureWindowTarget(ww, wh);
        glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
        glViewport(0, 0, ww, wh);
        glClearColor(kGameBackdrop.r, kGameBackdrop.g, kGameBackdrop.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Binding GL_FRAMEBUFFER above set both the reading and the drawing side. This changes the
        // reading side alone, so the copy goes from the game's frame into the window's.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        // One pixel to one pixel, moved but not scaled: a game 608 wide with ax = 656 fills
        // columns 656 to 1263.
        glBlitFramebuffer(0, 0, gameW, gameH, ax, ay, ax + gameW, ay + gameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shownFbo_ = windowFbo_;
        shownW_ = ww;
        shownH_ = wh;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, shownW_, shownH_, 0, 0, shownW_, shownH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Present();
}

// Decides whether a pass draws in this frame. A camera for the screen does. One with a render
// texture does when the target is new, a redraw is asked for, or drawEvery frames have passed:
// filmed in frame 10 with drawEvery 3, it skips 11 and 12 and draws in 13. A yes is also recorded
// as the latest filming, so this is asked once per pass.
bool GlRenderer::Films(const CameraPass& pass, const DrawList& list) {
    const RenderTexturePtr& target = pass.camera->targetTexture;
    if (!target) return true;
    Filmed& f = filmed_[target.get()];
    const bool fresh = f.owner.lock() != target || f.version != target->version();
    // A drawEvery of 0 or less counts as 1. If the list's frame number went backwards the target
    // is drawn, rather than waiting for the count to catch up.
    if (!fresh && !pass.redraw && list.frame - f.frame < std::max(1, pass.camera->drawEvery) && list.frame >= f.frame)
        return false;
    f = {target, target->version(), list.frame};
    return true;
}

void GlRenderer::Render(const DrawList& list) {
    Vec2 size = ScreenSize();
    int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
    std::vector<const CameraPass*> passes;
    // Set when a render texture is due. Such a frame cannot be left out even if the screen's own
    // contents compare equal, because the filming itself would be lost.
    bool filmed = false;
    for (const CameraPass& pass : list.cameras)
        if (Films(pass, list)) {
            passes.push_back(&pass);
            filmed = filmed || pass.camera->targetTexture;
        }
    // A frame that equals the last one drawn is left: the window shows it still.
    const Drawn frame{list.signature, w, h, WindowSize(), mergeMeshRuns, lightDirection, lightColor, ambientColor};
    // Frames left count too, so that a picture hidden while the screen stands still still leaves the GPU.
    ++frame_;
    if (leaveUnchangedFrames && haveFrame_ && !filmed && frame == drawn_) {
        stats_ = {.skipped = true};
        if (frame_ % 60 == 0) CollectGarbage();
        // Shown again now and then, for a window whose content the system lost.
        if (++unchangedFrames_ % 60 == 0)
            Present(w, h);
        else
            window_->Pace();
        return;
    }
    unchangedFrames_ = 0;
    drawn_ = frame;
    stats_ = {};
    EnsureScreenTarget(w, h);
    drawnFrame_ = frame_;
    if (frame_ % 60 == 0) CollectGarbage();
    if (frame_ % 600 == 0)
        std::erase_if(filmed_, [](const auto& f) { return f.second.owner.expired(); });
    if (frame_ % 60 == 0) DropStillFilms(false);

    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, w, h);
    // glClear obeys the depth mask: with depth writes off, the old depths would survive and hide
    // the new frame.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // In the list's order. A render texture shows this frame's filming just where the camera that
    // films it comes before the one that shows it; otherwise the earlier contents appear.
    for (const CameraPass* pass : passes) {
        DrawCamera(*pass, list.lines);
        ++stats_.cameras;
    }

    // The canvases over everything, in screen pixels.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const CanvasPass& canvas : list.canvases) DrawCanvas(canvas);
    text_->EndFrame();
    // After the last camera, so a run that any camera of this frame used still counts. A frame
    // that is left out returns before this and keeps its runs.
    DropUnusedRuns();

    Present(w, h);
    haveFrame_ = true;
}

// Reads the off-screen target that Present last showed and not the window, whose back buffer has
// undefined contents after a swap. Returns false until a first frame has been drawn.
bool GlRenderer::Screenshot(const std::string& path) {
    if (!haveFrame_) return false;
    // The whole window as it was presented, the backdrop beside the game included.
    std::vector<uint8_t> rgba(static_cast<size_t>(shownW_) * static_cast<size_t>(shownH_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, shownW_, shownH_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; PNG's at the top: turned over in place
    // (no second copy of the frame). The frame is opaque.
    const size_t row = static_cast<size_t>(shownW_) * 4;
    // Half the rows are enough, as each swap settles two: of 5 rows, 0 changes with 4 and 1 with
    // 3, and the middle one stays.
    for (int y = 0; y < shownH_ / 2; ++y)
        std::swap_ranges(&rgba[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(y + 1) * row],
                         &rgba[static_cast<size_t>(shownH_ - 1 - y) * row]);
    // Opaque meshes and a camera's background write their own alpha into the frame, so it may be
    // below 1 here and would make the PNG see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePngTopDown(shownW_, shownH_, rgba, path);
}

// Draws one camera in two stages: the opaque part, drawn afresh or put back from a kept copy, then
// the blended items over it. The blended stage tests against the depths the opaque stage left, so
// that depth buffer has to survive in between on both paths.
void GlRenderer::DrawCamera(const CameraPass& pass, const std::vector<DebugLine>& lines) {
    const Camera& cam = *pass.camera;
    GLuint fbo = screenFbo_;
    int tw = screenW_, th = screenH_;
    if (cam.targetTexture) {
        fbo = RenderTargetFor(cam.targetTexture)->fbo;
        tw = cam.targetTexture->pixelWidth();
        th = cam.targetTexture->pixelHeight();
    }
    // The camera's viewport is in fractions of the target: x = 0.5 and width = 0.5 on a target 540
    // wide start at pixel 270 and cover 270. A sliver still gets one pixel.
    int vx = static_cast<int>(cam.viewport.x * tw), vy = static_cast<int>(cam.viewport.y * th);
    int vw = std::max(1, static_cast<int>(cam.viewport.width * tw)), vh = std::max(1, static_cast<int>(cam.viewport.height * th));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    viewportPixels_ = {static_cast<float>(vw), static_cast<float>(vh)};

    const Mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    // The still part kept from an earlier filming, when only particles moved
    // since: put back where they were and are, the rest of the target as it is.
    StillFilm* still = StillFilmFor(pass, lines);
    // (Nothing to put back and no particle to draw: the filming draws it all, in its draws.)
    const bool restore = still && still->signature == pass.stillSignature &&
                         ParticleBoxes(pass, viewProj, {vx, vy, vw, vh}, particleBoxes_) &&
                         !(still->particles.empty() && particleBoxes_.empty());
    if (restore) {
        std::vector<CanvasDraw::PixelBox> boxes = still->particles;
        boxes.insert(boxes.end(), particleBoxes_.begin(), particleBoxes_.end());
        RestoreStill(*still, boxes);
        // The boxes of this filming become the places to clean in the next one.
        still->particles = particleBoxes_;
        ++stats_.stillRestores;
        // RestoreStill set the viewport to the whole target, so the camera's own is set again
        // before the particles.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(vx, vy, vw, vh);
    } else {
        // glClear pays no heed to the viewport, but it does to the scissor. Without it a camera
        // with a small viewport would wipe the whole target. The test is switched off right after,
        // since later clears and copies cover whole targets.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // A camera that does not clear colour draws over what is there, yet the depths go in
        // either case, so nothing from an earlier pass can hide its meshes.
        glClear((cam.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (!restore) {
        // Queues below kTransparentQueue are opaque: they replace what lies
        // behind them, so the rasteriser need not read the target back to blend.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        for (const MeshRun& run : pass.opaqueRuns) DrawRun(pass, run, viewProj);
        // The copy has to be taken now, while the target holds the opaque part and no particle has
        // been blended over it.
        if (still) {
            if (ParticleBoxes(pass, viewProj, {vx, vy, vw, vh}, particleBoxes_)) {
                KeepStill(*still, fbo, pass);
                still->particles = particleBoxes_;
            } else {
                still->signature = 0;  // nothing kept: the next filming draws it all
            }
        }
    }
    glEnable(GL_BLEND);

    // Blended items are hidden by opaque ones in front of them but write no depth, so they do not
    // cut holes in each other. Their order in the list decides what lies on top.
    glDepthMask(GL_FALSE);
    BatchBegin(viewProj);
    for (const DrawItem& item : pass.transparent) {
        switch (item.kind) {
        case DrawItem::Kind::MeshPart:
            // The quads gathered so far come earlier in the list, so they are drawn before the
            // mesh. This also has to come before culling is turned on, because sprites and
            // particles may face either way.
            BatchFlush();
            glEnable(GL_CULL_FACE);
            DrawMesh(item, viewProj);
            break;
        case DrawItem::Kind::Sprite:
            glDisable(GL_CULL_FACE);
            DrawSprite(item);
            break;
        case DrawItem::Kind::Particles:
            glDisable(GL_CULL_FACE);
            DrawParticles(item, cam);
            break;
        }
    }
    BatchFlush();
    DrawDebugLines(lines, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

// ---------- kept still parts of render textures ----------

GlRenderer::StillFilm* GlRenderer::StillFilmFor(const CameraPass& pass, const std::vector<DebugLine>& lines) {
    // Gives the kept copy for this target, or null when the pass cannot use one. A copy that no
    // longer fits comes back with signature 0, which sends DrawCamera down the full path. Debug
    // lines rule it out because they are drawn outside the particles' boxes and would not be
    // wiped.
    const RenderTexturePtr& target = pass.camera->targetTexture;
    // A camera that does not clear keeps what it drew before: there is no still part to keep.
    if (!keepStillFilms || !target || !lines.empty() || !pass.camera->clearColor) return nullptr;
    // Particles draw over the still part, so none of it may draw after them:
    // the blended part is particles alone. The still part is one draw, so a
    // filming that puts it back draws as often as one that draws it.
    if (pass.opaqueRuns.size() != 1 || pass.transparent.empty()) return nullptr;
    for (const DrawItem& item : pass.transparent)
        if (item.kind != DrawItem::Kind::Particles) return nullptr;
    const MeshRun& run = pass.opaqueRuns.front();
    const auto first = pass.opaque.begin() + run.first;
    // If no part of the run has a whole triangle, drawing it makes no draw call, while putting it
    // back would make one.
    if (std::none_of(first, first + run.count, [](const DrawItem& item) {
            return item.meshRenderer->mesh->GetTriangles(item.subMesh).size() >= 3;
        }))
        return nullptr;
    StillFilm& still = stillFilms_[target.get()];
    const int w = std::max(1, target->pixelWidth()), h = std::max(1, target->pixelHeight());
    if (still.owner.lock() != target || still.version != target->version() || still.w != w || still.h != h) {
        if (!still.texture) {
            glGenTextures(1, &still.texture);
            glGenFramebuffers(1, &still.fbo);
        }
        still.owner = target;
        still.version = target->version();
        still.w = w;
        still.h = h;
        // New storage holds no picture yet, so 0 marks it as not kept until KeepStill has filled
        // it.
        still.signature = 0;
        // Read back texel for texel: no filtering.
        glBindTexture(GL_TEXTURE_2D, still.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLint drawingInto = 0;
        // DrawCamera has its own framebuffer bound at this point and goes on drawing into it, so
        // the binding is saved and put back.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
        glBindFramebuffer(GL_FRAMEBUFFER, still.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, still.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::Log("render: the still part of '" + target->name + "' is not a complete target");
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));
    }
    // What the still part was drawn with beyond the list: the light, and merged runs or not.
    if (still.light != lightDirection || still.lightColor != lightColor || still.ambient != ambientColor ||
        still.merged != mergeMeshRuns)
        still.signature = 0;
    return &still;
}

// Works out the pixel boxes the particles cover, with the same sums as DrawParticles: a change to
// one has to be made in the other, or old particles leave traces. Returns false as soon as a
// corner lies at or behind the camera, where it cannot be projected. True with no boxes means no
// particle touches the viewport.
bool GlRenderer::ParticleBoxes(const CameraPass& pass, const Mat4& viewProj, const CanvasDraw::PixelBox& viewport,
                               std::vector<CanvasDraw::PixelBox>& boxes) const {
    boxes.clear();
    // The quads DrawParticles makes, projected; a pixel and a half more on
    // each side covers the rasteriser's rounding and the texture's filter.
    const Quat camRot = pass.camera->transform().rotation();
    const Vec3 right = camRot * Vec3{1, 0, 0}, up = camRot * Vec3{0, 1, 0};
    for (const DrawItem& item : pass.transparent) {
        const ParticleSystem& ps = *item.particles;
        const Mat4& toWorld = item.model;
        for (const Particle& p : ps.particles()) {
            const float half = ps.SizeOf(p) * 0.5f;
            if (half <= 0) continue;
            const Vec3 c = ps.desc.worldSpace ? p.position : toWorld.MultiplyPoint(p.position);
            const float r = p.rotation * kDeg2Rad, cs = std::cos(r) * half, sn = std::sin(r) * half;
            const Vec3 a = right * cs + up * sn, b = up * cs - right * sn;
            float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
            for (const Vec3& corner : {c - a - b, c + a - b, c + a + b, c - a + b}) {
                const Vec4 clip = viewProj * Vec4(corner, 1);
                if (clip.w <= 1e-4f) return false;
                // From device coordinates -1..1 to target pixels: x = 0.5 in a viewport 200 wide
                // starting at 0 lands on (0.25 + 0.5) * 200 = 150.
                const float x = static_cast<float>(viewport.x) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.width);
                const float y = static_cast<float>(viewport.y) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.height);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            const float lo = -1e6f, hi = 1e6f;  // far off the target either way: clipped below
            // The lower side rounds down and the upper side up, so the box can only grow. Edges at
            // 100.2 and 110.4 become 98 and 112, a width of 14.
            const int bx0 = std::max(viewport.x, static_cast<int>(std::floor(std::clamp(x0, lo, hi) - 1.5f)));
            const int by0 = std::max(viewport.y, static_cast<int>(std::floor(std::clamp(y0, lo, hi) - 1.5f)));
            const int bx1 = std::min(viewport.x + viewport.width, static_cast<int>(std::ceil(std::clamp(x1, lo, hi) + 1.5f)));
            const int by1 = std::min(viewport.y + viewport.height, static_cast<int>(std::ceil(std::clamp(y1, lo, hi) + 1.5f)));
            // A quad wholly outside the viewport has its clipped edges crossed or equal, and gives
            // no box.
            if (bx1 > bx0 && by1 > by0) boxes.push_back({bx0, by0, bx1 - bx0, by1 - by0});
        }
    }
    return true;
}

// Copies the colours alone. The depths need no copy: particles do not write any, so the target
// still holds the opaque part's depths at the next filming. The light and merge setting are stored
// with the signature because StillFilmFor compares them. The target is bound again at the end for
// the particles.
void GlRenderer::KeepStill(StillFilm& still, GLuint from, const CameraPass& pass) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, still.fbo);
    glBlitFramebuffer(0, 0, still.w, still.h, 0, 0, still.w, still.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    still.signature = pass.stillSignature;
    still.light = lightDirection;
    still.lightColor = lightColor;
    still.ambient = ambientColor;
    still.merged = mergeMeshRuns;
}

void GlRenderer::RestoreStill(const StillFilm& still, const std::vector<CanvasDraw::PixelBox>& boxes) {
    // Texel for texel: the whole target's pixels, no blending, no depth (the
    // depth the still part left stays for the particles' test).
    glViewport(0, 0, still.w, still.h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Blending has to be off so that kept pixels replace what is there, transparent ones included.
    // Otherwise old particles would shine through wherever the still part has an alpha below 1.
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    BatchBegin(Mat4::Ortho(0, static_cast<float>(still.w), 0, static_cast<float>(still.h), -1, 1));
    BatchTexture(still.texture);
    const float w = static_cast<float>(still.w), h = static_cast<float>(still.h);
    for (const CanvasDraw::PixelBox& b : boxes) {
        const float x0 = static_cast<float>(b.x), y0 = static_cast<float>(b.y);
        const float x1 = static_cast<float>(b.x + b.width), y1 = static_cast<float>(b.y + b.height);
        // The same box in pixels and in fractions of the kept texture: pixels 98 to 112 of a
        // target 200 wide read u from 0.49 to 0.56. Pixel and texel centres coincide, so the
        // nearest texel is the very same one.
        BatchQuad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0 / w, y0 / h}, {x1 / w, y1 / h}, Color::White());
    }
    // The batch draws with the GL state at the moment of the flush, so this must happen before
    // blending comes back on.
    BatchFlush();
    glEnable(GL_BLEND);
}

// With all set everything goes, as at destruction; otherwise just the copies whose render texture
// no longer exists. The GL objects are deleted inside the test because the entry is erased right
// after it.
void GlRenderer::DropStillFilms(bool all) {
    std::erase_if(stillFilms_, [all](const auto& entry) {
        const StillFilm& still = entry.second;
        if (!all && !still.owner.expired()) return false;
        glDeleteTextures(1, &still.texture);
        glDeleteFramebuffers(1, &still.fbo);
        return true;
    });
}

// Prepares the program, uniforms and textures for the next mesh draw. It holds nothing over from
// the previous material, so meshes and batches may alternate freely. mvp and normalMatrix have to
// match the space the vertices are in: merged runs pass world-space data with an identity normal
// matrix.
void GlRenderer::UseMaterial(const Material& m, const Mat4& mvp, const Mat4& normalMatrix) {
    const Program& p = ProgramFor(m.shader);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
    if (p.normalMatrix >= 0) glUniformMatrix4fv(p.normalMatrix, 1, GL_FALSE, normalMatrix.m);
    glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
    if (p.lightDir >= 0) {
        // Scaled to length 1 because the shader multiplies it straight into a dot product: a
        // longer vector would brighten the light.
        Vec3 l = lightDirection.Normalized();
        glUniform3f(p.lightDir, l.x, l.y, l.z);
        glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(p.ambient, ambientColor.r, ambientColor.g, ambientColor.b);
    }
    if (p.offset >= 0) glUniform2f(p.offset, m.GetFloat("_XOffset"), m.GetFloat("_YOffset"));
    if (p.parallaxMap >= 0) {
        // The unit is chosen before TextureFor runs, as an upload binds on the active unit. The
        // parallax map goes first so that unit 0 is active again afterwards, where the main
        // texture is bound.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.GetTexture("_ParallaxMap")));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture()));
}

void GlRenderer::DrawMesh(const DrawItem& item, const Mat4& viewProj) {
    GpuMesh* g = MeshFor(item.meshRenderer->mesh);
    // The material may name a submesh the mesh no longer has; such a part draws nothing.
    if (static_cast<size_t>(item.subMesh) >= g->subMeshes.size()) return;
    auto [first, count] = g->subMeshes[static_cast<size_t>(item.subMesh)];
    if (count == 0) return;
    const Mat4& model = item.model;
    // The inverse transpose keeps normals upright on their surface under uneven scaling: with x
    // scaled by 2, a normal (1, 1, 0) becomes (0.5, 1, 0), where the model matrix would have
    // tilted it to (2, 1, 0).
    UseMaterial(*item.material, viewProj * model, model.Inverse().Transposed());
    glBindVertexArray(g->vao);
    // With an index buffer bound, the last argument is an offset in bytes, hence 4 for each 32-bit
    // index.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    ++stats_.meshDraws;
}

// ---------- merged runs of opaque mesh parts ----------

void GlRenderer::DrawRun(const CameraPass& pass, const MeshRun& run, const Mat4& viewProj) {
    // A part alone in its run gains nothing from merging and is drawn from its own buffers. A
    // merged run is drawn once with the material of its first part, so its parts have to share one
    // material.
    if (!mergeMeshRuns || run.count == 1) {
        for (int k = run.first; k < run.first + run.count; ++k) DrawMesh(pass.opaque[static_cast<size_t>(k)], viewProj);
        return;
    }
    MergedRun& merged = MergedRunFor(pass, run);
    // Comes after MergedRunFor, which moves the parts: CullRun needs their new positions and the
    // frame in which each was last placed. If it leaves no triangle at all, no draw is made.
    CullRun(merged, viewProj);
    stats_.mergedParts += run.count;
    if (merged.indexCount == 0) return;
    // The vertices are in world space already.
    UseMaterial(*pass.opaque[static_cast<size_t>(run.first)].material, viewProj, Mat4::Identity());
    glBindVertexArray(merged.vao);
    glDrawElements(GL_TRIANGLES, merged.indexCount, GL_UNSIGNED_INT, nullptr);
    if (flushAfterRuns) glFlush();
    stats_.sentTriangles += merged.indexCount / 3;
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.meshDraws;
}

GlRenderer::MergedRun& GlRenderer::MergedRunFor(const CameraPass& pass, const MeshRun& run) {
    auto items = pass.opaque.begin() + run.first;
    // Equal counts and every item found mean the same set of parts, as long as a run does not list
    // a part twice.
    auto holds = [&](const MergedRun& m) {
        if (m.parts.size() != static_cast<size_t>(run.count)) return false;
        for (int k = 0; k < run.count; ++k)
            if (!m.partOf.count({items[k].meshRenderer, items[k].subMesh})) return false;
        return true;
    };
    // The same parts as a run of an earlier frame, in any order (near to far changes as pieces move).
    auto found = std::find_if(mergedRuns_.begin(), mergedRuns_.end(), [&](auto& m) { return holds(*m); });
    if (found == mergedRuns_.end()) {
        mergedRuns_.push_back(std::make_unique<MergedRun>());
        // The run lives on the heap behind its pointer, so this reference stays good when
        // mergedRuns_ grows.
        MergedRun& fresh = *mergedRuns_.back();
        glGenVertexArrays(1, &fresh.vao);
        glGenBuffers(1, &fresh.vbo);
        glGenBuffers(1, &fresh.ibo);
        MergeRun(fresh, pass, run);
        return fresh;
    }
    MergedRun& merged = **found;
    merged.lastFrame = frame_;
    // A part whose mesh changed may change the slices' sizes: the run is merged anew.
    for (int k = 0; k < run.count; ++k) {
        // Items come in this frame's order and parts lie in the order of the merge, so partOf
        // translates from one to the other.
        const MergedRun::Part& part = merged.parts[merged.partOf.at({items[k].meshRenderer, items[k].subMesh})];
        const MeshPtr& mesh = items[k].meshRenderer->mesh;
        // The same owner, told without taking a reference: the weak one keeps its record alive.
        const bool sameMesh = !part.mesh.owner_before(mesh) && !mesh.owner_before(part.mesh);
        if (!sameMesh || part.version != mesh->version()) {
            MergeRun(merged, pass, run);
            return merged;
        }
    }
    // Only the parts that moved are placed again, and only the span of vertices they cover is sent.
    GLsizei dirtyFirst = std::numeric_limits<GLsizei>::max(), dirtyEnd = 0;
    for (int k = 0; k < run.count; ++k) {
        MergedRun::Part& part = merged.parts[merged.partOf.at({items[k].meshRenderer, items[k].subMesh})];
        const Mat4& model = items[k].model;
        // Compared value for value: a part that rests keeps exactly the same matrix and costs no
        // vertex work and no upload.
        if (std::equal(std::begin(model.m), std::end(model.m), std::begin(part.model.m))) continue;
        PlacePart(merged, part, *items[k].meshRenderer->mesh, model);
        // CullRun reads this as a sign that the part is moving, and sends all its triangles in
        // this frame.
        part.placedFrame = frame_;
        ++stats_.rewrittenParts;
        dirtyFirst = std::min(dirtyFirst, part.firstVertex);
        dirtyEnd = std::max(dirtyEnd, part.firstVertex + static_cast<GLsizei>(part.sources.size()));
    }
    if (dirtyEnd > dirtyFirst) {
        glBindBuffer(GL_ARRAY_BUFFER, merged.vbo);
        // A vertex is 8 floats of 4 bytes. If parts covering vertices 0 to 99 and 300 to 349
        // moved, one upload of 350 * 32 = 11200 bytes covers both, the untouched ones in between
        // included.
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(dirtyFirst) * 8 * 4,
                        static_cast<GLsizeiptr>(dirtyEnd - dirtyFirst) * 8 * 4, &merged.vertices[static_cast<size_t>(dirtyFirst) * 8]);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return merged;
}

// Builds the run's buffers from nothing. Each part gets one unbroken slice of the vertex buffer
// holding just the vertices its triangles use, so a moved part can later be written again on its
// own. The parts are replaced by fresh ones first, which drops vertex and triangle lists from an
// earlier merge.
void GlRenderer::MergeRun(MergedRun& merged, const CameraPass& pass, const MeshRun& run) {
    merged.lastFrame = frame_;
    merged.parts.assign(static_cast<size_t>(run.count), {});
    merged.partOf.clear();
    merged.vertices.clear();
    std::vector<int> slot;  // a mesh vertex's place in its part's slice, -1 while unused
    GLsizei vertexCount = 0;
    for (int k = 0; k < run.count; ++k) {
        const DrawItem& item = pass.opaque[static_cast<size_t>(run.first + k)];
        const MeshPtr& mesh = item.meshRenderer->mesh;
        MergedRun::Part& part = merged.parts[static_cast<size_t>(k)];
        part.renderer = item.meshRenderer;
        part.subMesh = item.subMesh;
        part.mesh = mesh;
        part.version = mesh->version();
        part.firstVertex = vertexCount;
        part.placedFrame = frame_;
        merged.partOf[{item.meshRenderer, item.subMesh}] = static_cast<size_t>(k);
        const int n = static_cast<int>(mesh->vertices.size());
        slot.assign(static_cast<size_t>(n), -1);
        const std::vector<int>& tris = mesh->GetTriangles(item.subMesh);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            // A triangle naming a vertex the mesh does not have is left out whole.
            if (std::any_of(&tris[t], &tris[t] + 3, [n](int v) { return v < 0 || v >= n; })) continue;
            for (size_t c = t; c < t + 3; ++c) {
                // Numbers each vertex the first time a triangle uses it. For a slice starting at
                // 100, the indices 5, 7, 9, 5, 9, 2 get places 0, 1, 2, 0, 2, 3 and are stored as
                // 100, 101, 102, 100, 102, 103.
                int& s = slot[static_cast<size_t>(tris[c])];
                if (s < 0) {
                    s = static_cast<int>(part.sources.size());
                    part.sources.push_back(static_cast<uint32_t>(tris[c]));
                }
                part.triangles.push_back(static_cast<uint32_t>(vertexCount + s));
            }
        }
        vertexCount += static_cast<GLsizei>(part.sources.size());
        // The room has to be there before PlacePart, which writes through a bare pointer. Growing
        // the vector keeps the slices already filled.
        merged.vertices.resize(static_cast<size_t>(vertexCount) * 8);
        PlacePart(merged, part, *mesh, item.model);
    }
    glBindVertexArray(merged.vao);
    glBindBuffer(GL_ARRAY_BUFFER, merged.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged.vertices.size() * 4), merged.vertices.data(), GL_DYNAMIC_DRAW);
    // Leaves the run's vertex array bound and the vertex buffer binding alone; the attribute
    // pointers below depend on both.
    SendIndices(merged);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    stats_.rewrittenParts += run.count;
}

// Joins the parts' triangle lists into one index buffer, taking the shortened list where CullRun
// made one. The vertex buffer is not touched, so leaving out triangles costs an index upload and
// nothing more.
void GlRenderer::SendIndices(MergedRun& merged) {
    merged.indices.clear();
    for (const MergedRun::Part& part : merged.parts) {
        const std::vector<uint32_t>& sent = part.culled ? part.facing : part.triangles;
        merged.indices.insert(merged.indices.end(), sent.begin(), sent.end());
    }
    merged.indexCount = static_cast<GLsizei>(merged.indices.size());
    // Bound with the run's vertex array, which keeps it.
    glBindVertexArray(merged.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged.indices.size() * 4), merged.indices.data(),
                 GL_DYNAMIC_DRAW);
}

// Leaves out triangles facing away from the camera before they reach the GPU, for parts at rest
// under an unmoved camera. The picture is the same, since face culling would drop them anyway. A
// part placed in frame 10 is sent whole in 10 and shortened in 11, so the sorting is paid once and
// not on each frame of a movement.
void GlRenderer::CullRun(MergedRun& merged, const Mat4& viewProj) {
    const bool sameCamera = std::equal(std::begin(viewProj.m), std::end(viewProj.m), std::begin(merged.viewProj.m));
    // Two different cameras draw this run within one frame. Their shortened lists would replace
    // each other on each draw, so the run sends its full triangles from now on.
    if (merged.culledFrame == frame_ && !sameCamera) merged.manyCameras = true;
    merged.culledFrame = frame_;
    merged.viewProj = viewProj;
    bool changed = false;
    std::vector<Vec4>& clip = cullClip_;
    for (MergedRun::Part& part : merged.parts) {
        const bool rest = cullRestingParts && sameCamera && !merged.manyCameras && part.placedFrame < frame_;
        // Nothing changes for this part. A shortened list stays valid because it is kept just
        // while neither camera nor part moves; once one does, the part goes back to its full list
        // here.
        if (rest == part.culled) continue;
        changed = true;
        part.culled = rest;
        if (!rest) continue;
        // The slice's vertices where the camera puts them, as the vertex shader does.
        clip.resize(part.sources.size());
        for (size_t v = 0; v < part.sources.size(); ++v) {
            const float* p = &merged.vertices[(static_cast<size_t>(part.firstVertex) + v) * 8];
            clip[v] = viewProj * Vec4(Vec3{p[0], p[1], p[2]}, 1);
        }
        part.facing.clear();
        for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            // The triangles hold places in the whole run's buffer, while clip starts at this
            // part's first vertex, hence the subtraction.
            const Vec4& a = clip[part.triangles[t] - static_cast<uint32_t>(part.firstVertex)];
            const Vec4& b = clip[part.triangles[t + 1] - static_cast<uint32_t>(part.firstVertex)];
            const Vec4& c = clip[part.triangles[t + 2] - static_cast<uint32_t>(part.firstVertex)];
            // Front faces wind clockwise on the screen. Only a triangle wholly
            // in front of the camera and plainly wound the other way is one
            // culling drops: an edge-on one, whose winding rounding may
            // turn, is left to the GPU.
            bool away = a.w > 1e-4f && b.w > 1e-4f && c.w > 1e-4f;
            if (away) {
                const float ax = a.x / a.w, ay = a.y / a.w, bx = b.x / b.w, by = b.y / b.w, cx = c.x / c.w, cy = c.y / c.w;
                // Positive means counter-clockwise with y pointing up, which is a back face here:
                // corners (0, 0), (1, 0), (0, 1) give 1 and are dropped, and the same corners in
                // reverse order give -1 and stay.
                const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);  // twice the signed area, in NDC
                away = area > kTurnedAway;
            }
            if (!away) part.facing.insert(part.facing.end(), &part.triangles[t], &part.triangles[t] + 3);
        }
    }
    if (changed) SendIndices(merged);
}

// Writes the part's vertices in world space into the CPU copy; the caller sends them to the GPU.
// The slice must already have its full size, 8 floats for each entry of part.sources. Remembering
// the model here is what lets MergedRunFor see that the part has not moved.
void GlRenderer::PlacePart(MergedRun& merged, MergedRun::Part& part, const Mesh& mesh, const Mat4& model) {
    part.model = model;
    // What the mesh shader does with a part's own matrices, done once here.
    const Mat4 normalMatrix = model.Inverse().Transposed();
    float* out = &merged.vertices[static_cast<size_t>(part.firstVertex) * 8];
    for (uint32_t v : part.sources) {
        Vec3 p = model.MultiplyPoint(mesh.vertices[v]);
        // The normal's length is not restored here, as the diffuse shader does that. A missing one
        // stays zero and keeps its special meaning there.
        Vec3 n = v < mesh.normals.size() ? normalMatrix.MultiplyVector(mesh.normals[v]) : Vec3{};
        Vec2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vec2{};
        *out++ = p.x, *out++ = p.y, *out++ = p.z;
        *out++ = n.x, *out++ = n.y, *out++ = n.z;
        *out++ = uv.x, *out++ = uv.y;
    }
}

void GlRenderer::DropUnusedRuns() {
    // A run that this frame did not draw has changed its parts, or left the screen.
    std::erase_if(mergedRuns_, [&](const std::unique_ptr<MergedRun>& m) {
        if (m->lastFrame == frame_) return false;
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        return true;
    });
}

void GlRenderer::DrawSprite(const DrawItem& item) {
    const SpriteRenderer* sr = item.spriteRenderer;
    const Sprite& s = *sr->sprite;
    if (!s.texture || s.texture->width() == 0) return;
    Vec2 size = s.size();
    // The pivot is a fraction of the size and lies on the object's origin: with pivot (0.5, 0.5)
    // and size 2 x 1 the quad runs from -1 to 1 across and from -0.5 to 0.5 up.
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    const Mat4& m = item.model;
    Vec3 p0 = m.MultiplyPoint({x0, y0, 0}), p1 = m.MultiplyPoint({x0 + size.x, y0, 0});
    Vec3 p2 = m.MultiplyPoint({x0 + size.x, y0 + size.y, 0}), p3 = m.MultiplyPoint({x0, y0 + size.y, 0});
    float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    // Texture coordinates are fractions of the full texture, so they stay right when the GPU's
    // copy is a shrunken one. A rect at x = 64, 32 wide, in a texture 256 wide gives u from 0.25
    // to 0.375.
    Vec2 uv0{s.rect.x / tw, s.rect.y / th}, uv2{(s.rect.x + s.rect.width) / tw, (s.rect.y + s.rect.height) / th};
    // Flipping swaps the texture's sides and leaves the corners alone, so the sprite stays in
    // place about its pivot.
    if (sr->flipX) std::swap(uv0.x, uv2.x);
    // The size on screen is measured with the batch's matrix and the current viewport, so
    // BatchBegin and the viewport have to be set before any sprite is drawn.
    BatchTexture(TextureFor(s.texture, TexelsShown(s, batchViewProj_, viewportPixels_, p0, p1, p3)), false,
                 sr->DrawsGrey());
    BatchQuad(p0, p1, p2, p3, uv0, uv2, sr->color);
}

void GlRenderer::DrawParticles(const DrawItem& item, const Camera& cam) {
    const ParticleSystem* ps = item.particles;
    BatchTexture(ps->texture ? TextureFor(ps->texture) : dot_, ps->desc.additive);
    // The quads are spanned by the camera's own right and up, so they face it whichever way it is
    // turned.
    Quat camRot = cam.transform().rotation();
    Vec3 right = camRot * Vec3{1, 0, 0}, up = camRot * Vec3{0, 1, 0};
    const Mat4& toWorld = item.model;
    for (const Particle& p : ps->particles()) {
        Vec3 c = ps->desc.worldSpace ? p.position : toWorld.MultiplyPoint(p.position);
        float half = ps->SizeOf(p) * 0.5f;
        if (half <= 0) continue;
        float r = p.rotation * kDeg2Rad, cs = std::cos(r) * half, sn = std::sin(r) * half;
        // With half = 1 and a rotation of 90 degrees, cs is 0 and sn is 1: a becomes the camera's
        // up and b its left, a quarter turn.
        Vec3 a = right * cs + up * sn, b = up * cs - right * sn;  // rotated half axes
        BatchQuad(c - a - b, c + a - b, c + a + b, c - a + b, {0, 0}, {1, 1}, ps->ColorOf(p));
    }
}

void GlRenderer::DrawDebugLines(const std::vector<DebugLine>& lines, const Mat4& viewProj) {
    if (lines.empty()) return;
    // The waiting quads are drawn first, with the depth test still on. The lines then go over
    // everything with it off, and it is turned on again at the end.
    BatchFlush();
    glDisable(GL_DEPTH_TEST);
    std::vector<BatchVertex> v;
    for (const DebugLine& l : lines) {
        // The lines reuse the batch's vertex layout, program and buffer. With the one-texel white
        // texture any texture coordinate reads white, so just the vertex colour shows.
        BatchVertex a{l.from.x, l.from.y, l.from.z, 0.5f, 0.5f, Byte(l.color.r), Byte(l.color.g), Byte(l.color.b), Byte(l.color.a)};
        BatchVertex b = a;
        b.x = l.to.x, b.y = l.to.y, b.z = l.to.z;
        v.push_back(a);
        v.push_back(b);
    }
    glUseProgram(batchProgram_.id);
    glUniformMatrix4fv(batchProgram_.mvp, 1, GL_FALSE, viewProj.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(BatchVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// ---------- the 2D batch ----------

void GlRenderer::BatchBegin(const Mat4& viewProj) {
    // Quads gathered under the old matrix are drawn with it before it is replaced.
    BatchFlush();
    batchViewProj_ = viewProj;
}

// Quads pile up while texture, blending and shader stay the same. Sprites in the order A, A, B
// make two draws, and A, B, A make three. The flush comes before the members change, because it
// reads them to draw what was gathered under the old ones.
void GlRenderer::BatchTexture(GLuint tex, bool additive, bool grey) {
    if (tex == batchTex_ && additive == batchAdditive_ && grey == batchGrey_) return;
    BatchFlush();
    batchTex_ = tex;
    batchAdditive_ = additive;
    batchGrey_ = grey;
}

// Corners go round the quad: p0 takes uv0, p2 opposite takes uv2, and p1 and p3 mix the two. The
// order p0, p1, p2, p3 has to be kept, or the two triangles cross.
void GlRenderer::BatchQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec2 uv0, Vec2 uv2, Color c) {
    uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    BatchVertex v0{p0.x, p0.y, p0.z, uv0.x, uv0.y, r, g, b, a}, v1{p1.x, p1.y, p1.z, uv2.x, uv0.y, r, g, b, a},
        v2{p2.x, p2.y, p2.z, uv2.x, uv2.y, r, g, b, a}, v3{p3.x, p3.y, p3.z, uv0.x, uv2.y, r, g, b, a};
    // Two triangles sharing the edge from v0 to v2. There is no index buffer, so a quad takes six
    // vertices.
    batch_.insert(batch_.end(), {v0, v1, v2, v0, v2, v3});
    ++stats_.quads;
}

// For shapes that are not quads, with texture coordinates of their own for each corner. It joins
// the same batch as the quads, so BatchTexture must have been called for it as well.
void GlRenderer::BatchTriangle(const Vec3 p[3], const Vec2 uv[3], Color c) {
    uint8_t r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    for (int i = 0; i < 3; ++i) batch_.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, r, g, b, a});
}

// Draws what has been gathered, or nothing if the batch is empty, so callers may flush freely. It
// binds its own program, texture and buffers, but takes framebuffer, viewport, depth, culling and
// the blend switch as they stand now. Whoever changes one of those has to flush first, or earlier
// quads are drawn under the new state.
void GlRenderer::BatchFlush() {
    if (batch_.empty()) return;
    const Program& program = batchGrey_ ? batchGreyProgram_ : batchProgram_;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, batchViewProj_.m);
    glActiveTexture(GL_TEXTURE0);
    // Texture 0 means none was set, and the quads are drawn in their plain colour.
    glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_ : white_);
    // The source is added and nothing is taken from what lies behind: a colour of 0.8 at alpha 0.5
    // over 0.4 gives 0.8.
    if (batchAdditive_) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++stats_.drawCalls;
    glBindVertexArray(0);
    // Put back at once, as the blend function is otherwise set just in the constructor and blended
    // meshes rely on it.
    if (batchAdditive_) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.clear();
    ++stats_.batches;
}

}  // namespace eng
