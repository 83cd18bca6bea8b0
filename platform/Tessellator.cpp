#include "platform/Tessellator.h"

#include <GL/glu.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/Debug.h"

namespace eng {

namespace {

#ifndef CALLBACK
#define CALLBACK
#endif

// One tessellation in progress; GLU hands it back to every callback.
struct Run {
    std::span<const Vec3> contour;
    Tessellation* out = nullptr;
    GLenum error = 0;
};

// Vertex data travels through GLU as (index + 2), so that an invented vertex
// (index -1) is still non-null: GLU takes a null result as a missing combine.
void* ToData(int index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index + 2)); }
int FromData(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)) - 2; }

void CALLBACK OnBegin(GLenum, void*) {}
void CALLBACK OnEdgeFlag(GLboolean, void*) {}  // registered so that GLU emits plain triangles
void CALLBACK OnEnd(void*) {}

void CALLBACK OnVertex(void* data, void* user) {
    auto& run = *static_cast<Run*>(user);
    run.out->elements.push_back(FromData(data));
    if (run.out->elements.size() % 3 == 0) ++run.out->elementCount;
}

// GLU asks for a vertex both when two contour points coincide (it merges
// them) and where two edges cross. A merge keeps the existing point; a
// crossing has no contour point, which the caller sees as -1.
void CALLBACK OnCombine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** outData, void* user) {
    auto& run = *static_cast<Run*>(user);
    *outData = ToData(-1);
    for (int i = 0; i < 4; ++i) {
        int idx = data[i] ? FromData(data[i]) : -1;
        if (idx < 0 || weight[i] <= 0) continue;
        const Vec3& p = run.contour[static_cast<size_t>(idx)];
        if (static_cast<double>(p.x) == coords[0] && static_cast<double>(p.y) == coords[1]) {
            *outData = data[i];
            return;
        }
    }
}

void CALLBACK OnError(GLenum code, void* user) { static_cast<Run*>(user)->error = code; }

// One GLU tessellator object per thread, set up once.
struct Tessellator {
    GLUtesselator* tess = gluNewTess();
    Tessellator() {
        using Fn = void(CALLBACK*)();
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<Fn>(&OnBegin));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Fn>(&OnEdgeFlag));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Fn>(&OnVertex));
        gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<Fn>(&OnEnd));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Fn>(&OnCombine));
        gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Fn>(&OnError));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0, 0, 0);  // let GLU follow the contour's own orientation
    }
    ~Tessellator() { gluDeleteTess(tess); }
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;
};

}  // namespace

Tessellation TessellateContour(std::span<const Vec3> contour) {
    thread_local Tessellator t;
    Tessellation result;
    result.vertices.assign(contour.begin(), contour.end());
    result.elements.reserve(contour.size() * 3);
    thread_local std::vector<std::array<GLdouble, 3>> coords;
    coords.resize(contour.size());
    Run run{contour, &result};

    gluTessBeginPolygon(t.tess, &run);
    gluTessBeginContour(t.tess);
    for (size_t i = 0; i < contour.size(); ++i) {
        coords[i] = {contour[i].x, contour[i].y, contour[i].z};
        gluTessVertex(t.tess, coords[i].data(), ToData(static_cast<int>(i)));
    }
    gluTessEndContour(t.tess);
    gluTessEndPolygon(t.tess);

    if (run.error != 0) {
        Debug::Log(std::string("Tessellation failed: ") + reinterpret_cast<const char*>(gluErrorString(run.error)));
        result.elements.clear();
        result.elementCount = 0;
    }
    result.elements.resize(static_cast<size_t>(result.elementCount) * 3);
    return result;
}

}  // namespace eng
