// The tessellator's way in, and its fallback: GLU's tessellator for the
// contours the fast way (TessellatorFast.cpp) does not take.
#include "engine/Tessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/Debug.h"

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

// Vertex data travels through GLU as (index + 2): never null (GLU takes a
// null combine result as a missing callback), and -1 stays representable.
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
// them) and where two edges cross. A merge keeps the existing point, and so
// does a "crossing" that lands on a contour point: float outlines repeat a
// shared corner with a last-bit difference, and the edges between such twins
// touch rather than cross. A true crossing becomes a new vertex after the
// contour's points. (A frame's bridge edge, walked there and back, crosses
// whatever lies between the outer corner and the hole; the even-odd rule
// cancels it, but the triangles on either side still meet at the crossings.)
void CALLBACK OnCombine(GLdouble coords[3], void* data[4], GLfloat weight[4], void** outData, void* user) {
    auto& run = *static_cast<Run*>(user);
    double best = 1e-6;  // well above float rounding of coordinates near 1, well below any real feature
    *outData = nullptr;
    for (int i = 0; i < 4; ++i) {
        int idx = data[i] ? FromData(data[i]) : -1;
        if (idx < 0 || idx >= static_cast<int>(run.contour.size())) continue;
        const Vec3& p = run.contour[static_cast<size_t>(idx)];
        double d = std::max(std::fabs(p.x - coords[0]), std::fabs(p.y - coords[1]));
        if (d <= best) {
            best = d;
            *outData = data[i];
        }
    }
    if (*outData) return;
    float z = 0;
    for (int i = 0; i < 4; ++i) {
        int idx = data[i] ? FromData(data[i]) : -1;
        if (idx >= 0) z += weight[i] * run.out->vertices[static_cast<size_t>(idx)].z;
    }
    run.out->vertices.push_back({static_cast<float>(coords[0]), static_cast<float>(coords[1]), z});
    *outData = ToData(static_cast<int>(run.out->vertices.size()) - 1);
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

void TessellateWithGlu(std::span<const Vec3> contour, Tessellation& out) {
    thread_local Tessellator t;
    out.vertices.assign(contour.begin(), contour.end());
    out.elements.clear();
    out.elements.reserve(contour.size() * 3);
    out.elementCount = 0;
    thread_local std::vector<std::array<GLdouble, 3>> coords;
    coords.resize(contour.size());
    Run run{contour, &out};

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
        out.elements.clear();
        out.elementCount = 0;
    }
    out.elements.resize(static_cast<size_t>(out.elementCount) * 3);
}

void TessellateContour(std::span<const Vec3> contour, Tessellation& out) {
    if (!TessellateFast(contour, out)) TessellateWithGlu(contour, out);
}

}  // namespace eng
