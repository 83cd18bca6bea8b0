#pragma once
// Turns a piece outline (picture space) into a solid bevelled slab: front and
// back faces showing the piece's part of the picture, a side wall round the
// outline, and 45-degree bevel strips cut into both rims. Vertices are in
// world units, centred on the inset outline's bounding box; the offset that
// puts the piece back at its home position comes out separately.
//
// Vertex blocks, in order: faces (per triangle three front vertices, then
// three back ones), side wall (pairs front rim / back rim along the outline,
// first point repeated), front bevel, back bevel. Sub-meshes: 0 faces, 1 side
// wall, 2 bevels (only with a bevel).

#include <vector>

#include "geometry/IShapeFactory.h"
#include "engine/Mesh.h"
#include "engine/Tessellator.h"

class MeshFactory {
public:
    void SetMeshScale(float width, float height) {
        imageWidth = width;
        imageHeight = height;
    }

    // Takes the piece's bevel from the generator, then builds its mesh.
    eng::MeshPtr CreateMeshFromShapeFactory(IShapeFactory& factory, int pieceId, eng::Vec2& centerOffset);
    // centerOffset: where the piece object stands, relative to the picture's
    // root, for the piece to lie at its home position.
    eng::MeshPtr CreateMeshFromBoundary(const Boundary& boundary, eng::Vec2& centerOffset);
    // The same with the bevel given (0: none), as for a generator's piece.
    eng::MeshPtr CreateMeshFromBoundary(const Boundary& boundary, float bevel, eng::Vec2& centerOffset);
    // The outline moved by `expansion` world units along each edge's left
    // normal (outwards for a clockwise outline), corners mitred; same length
    // and order as the input.
    Boundary ExpandBoundary(const Boundary& boundary, float expansion) const;

    float depth = 0;           // slab thickness, world units
    float bevelSize = 0.05f;   // bevel width and depth, world units; set per piece
    bool includeBackfaces = true;
    bool includeBevel = true;  // set per piece
    // The part of the texture (normalised) that picture space shows: the
    // whole texture, or the crop that lets a picture of another shape cover
    // the board undistorted (PictureCrop.h).
    eng::Rect pictureRect{0, 0, 1, 1};

private:
    // The inset outline into `result` (its buffer reused).
    void ExpandInto(const Boundary& boundary, float expansion, Boundary& result) const;

    // Lowered a little for every mesh so that coplanar faces of different
    // pieces never fight in the depth buffer.
    float zFightCorrection = 0;
    float imageWidth = 0;
    float imageHeight = 0;
    // The inset outline and the tessellator's input and output, kept from
    // one piece to the next.
    Boundary inner_;
    std::vector<eng::Vec3> contour_;
    eng::Tessellation tessellation_;
    // The tessellation's points placed in the mesh and in the texture.
    std::vector<eng::Vec2> placed_, texels_;
};
