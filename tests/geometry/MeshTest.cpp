// Piece meshes: vertex blocks, sub-meshes, bevel inset, depth offsets, and
// the piece objects built from a layout.
#include <gtest/gtest.h>

#include <cmath>

#include "GeometryChecks.h"
#include "geometry/MeshFactory.h"
#include "geometry/PictureCrop.h"
#include "geometry/PieceFactory.h"
#include "geometry/SquareShapeFactory.h"
#include "engine/Debug.h"
#include "engine/Engine.h"

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kW = 10, kH = 5;
const Boundary kSquare{{0.2f, 0.2f}, {0.2f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.2f}};

MeshFactory Factory(float depth, float bevel) {
    MeshFactory f;
    f.SetMeshScale(kW, kH);
    f.depth = depth;
    f.bevelSize = bevel;
    f.includeBevel = bevel != 0;
    return f;
}

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5) << what;
}

}  // namespace

// Vertex and index counts of each block, for the cases the game builds.
TEST(MeshFactory, BlockSizes) {
    struct Case {
        const char* name;
        float depth, bevel;
        bool backfaces;
        size_t vertices;
        int subMeshes;
        size_t faceIdx, sideIdx, bevelIdx;
    } cases[] = {
        {"bevelled square piece", 0.4f, 0.02f, true, 42, 3, 12, 24, 48},
        {"no back faces", 0.4f, 0.02f, false, 36, 3, 6, 24, 48},
        {"no bevel", 0.4f, 0, true, 22, 2, 12, 24, 0},
        {"no depth", 0, 0.02f, true, 32, 3, 12, 0, 48},
    };
    for (auto& c : cases) {
        MeshFactory f = Factory(c.depth, c.bevel);
        f.includeBackfaces = c.backfaces;
        Vec2 offset;
        eng::MeshPtr m = f.CreateMeshFromBoundary(kSquare, offset);
        EXPECT_EQ(m->vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(m->uv.size(), c.vertices) << c.name;
        EXPECT_EQ(m->normals.size(), c.vertices) << c.name;
        ASSERT_EQ(m->subMeshCount(), c.subMeshes) << c.name;
        EXPECT_EQ(m->GetTriangles(0).size(), c.faceIdx) << c.name;
        EXPECT_EQ(m->GetTriangles(1).size(), c.sideIdx) << c.name;
        if (c.subMeshes == 3) {
            EXPECT_EQ(m->GetTriangles(2).size(), c.bevelIdx) << c.name;
        }
    }
}

TEST(MeshFactory, BevelledPieceLayout) {
    MeshFactory f = Factory(0.4f, 0.25f);  // a wide bevel makes the inset easy to read
    Vec2 offset;
    eng::MeshPtr m = f.CreateMeshFromBoundary(kSquare, offset);
    const float zf = -0.00001f, half = 0.2f, bevel = 0.25f;
    // Inset by 0.25 world units: 0.025 across and 0.05 up in picture space.
    const Boundary inner{{0.225f, 0.25f}, {0.225f, 0.35f}, {0.375f, 0.35f}, {0.375f, 0.25f}};
    EXPECT_NEAR(offset.x, 0.3f * kW, 1e-5);
    EXPECT_NEAR(offset.y, 0.3f * kH, 1e-5);

    // Faces: front triangle then its mirrored back triangle.
    const auto& faces = m->GetTriangles(0);
    EXPECT_EQ(std::vector<int>(faces.begin(), faces.begin() + 6), (std::vector<int>{0, 1, 2, 5, 4, 3}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->vertices[static_cast<size_t>(i)].z, zf - half, 1e-7);
        EXPECT_NEAR(m->vertices[static_cast<size_t>(i + 3)].z, zf + half, 1e-7);
        EXPECT_EQ(m->uv[static_cast<size_t>(i)], m->uv[static_cast<size_t>(i + 3)]);
    }

    // Side wall: pairs along the full outline, u advancing by 0.5.
    for (size_t l = 0; l < 5; ++l) {
        Vec2 q = kSquare[l % 4];
        size_t at = 12 + 2 * l;
        ExpectNear(m->vertices[at], {(q.x - 0.3f) * kW, (q.y - 0.3f) * kH, zf + bevel - half}, "front rim");
        ExpectNear(m->vertices[at + 1], {(q.x - 0.3f) * kW, (q.y - 0.3f) * kH, zf + half - bevel}, "back rim");
        EXPECT_EQ(m->uv[at], Vec2(0.5f * static_cast<float>(l), 0));
        EXPECT_EQ(m->uv[at + 1], Vec2(0.5f * static_cast<float>(l), 1));
    }
    EXPECT_EQ(std::vector<int>(m->GetTriangles(1).begin(), m->GetTriangles(1).begin() + 6),
              (std::vector<int>{12, 13, 14, 15, 14, 13}));

    // Bevel strips: (outline, inset) pairs, then (inset, outline); UV is the picture point.
    for (size_t i = 0; i < 5; ++i) {
        Vec2 a = kSquare[i % 4], b = inner[i % 4];
        ExpectNear(m->vertices[22 + 2 * i], {(a.x - 0.3f) * kW, (a.y - 0.3f) * kH, zf + bevel - half}, "front strip outline");
        ExpectNear(m->vertices[23 + 2 * i], {(b.x - 0.3f) * kW, (b.y - 0.3f) * kH, zf - half}, "front strip inset");
        ExpectNear(m->vertices[32 + 2 * i], {(b.x - 0.3f) * kW, (b.y - 0.3f) * kH, zf + half}, "back strip inset");
        ExpectNear(m->vertices[33 + 2 * i], {(a.x - 0.3f) * kW, (a.y - 0.3f) * kH, zf + half - bevel}, "back strip outline");
        EXPECT_NEAR(m->uv[22 + 2 * i].x, a.x, 1e-6);
        EXPECT_NEAR(m->uv[23 + 2 * i].y, b.y, 1e-6);
    }
    // Quads k..k+1 as (a[k+1], b[k], a[k]) and (b[k], a[k+1], b[k+1]); the
    // last quad closes on pair 0, leaving the repeated b[0] unused.
    std::vector<int> strip;
    const int o = 22, n = 4;
    for (int i = 1; i <= n; ++i)
        strip.insert(strip.end(), {o + 2 * i, o + 2 * i - 1, o + 2 * i - 2, i == 1 ? o + 2 * n - 1 : o + 2 * i - 3,
                                   o + 2 * i - 2, o + 2 * i - 1});
    const auto& bevels = m->GetTriangles(2);
    EXPECT_EQ(std::vector<int>(bevels.begin(), bevels.begin() + 24), strip);
    for (int idx : bevels) EXPECT_NE(idx, o + 2 * n + 1);
}

// Normals: faces flat towards and away from the camera, the wall outwards.
TEST(MeshFactory, NormalsFaceOutwards) {
    MeshFactory f = Factory(0.4f, 0.02f);
    Vec2 offset;
    eng::MeshPtr m = f.CreateMeshFromBoundary(kSquare, offset);
    ExpectNear(m->normals[0], {0, 0, -1}, "front face");
    ExpectNear(m->normals[3], {0, 0, 1}, "back face");
    // Side wall vertices at the piece's corners point away from its centre.
    for (size_t at = 12; at < 22; ++at) {
        Vec3 n = m->normals[at], p = m->vertices[at];
        EXPECT_GT(n.x * p.x + n.y * p.y, 0) << at;
        EXPECT_NEAR(n.z, 0, 1e-5) << at;
    }
    // The front bevel leans towards the camera, the back one away.
    EXPECT_LT(m->normals[23].z, 0);
    EXPECT_GT(m->normals[32].z, 0);
}

TEST(MeshFactory, FrameKeepsItsHoleEmpty) {
    SquareShapeFactory square(4);
    MeshFactory f;
    f.SetMeshScale(kW, kH);
    f.depth = 0.2f;
    Vec2 offset;
    eng::LogCapture log;
    eng::MeshPtr m = f.CreateMeshFromShapeFactory(square, 0, offset);
    EXPECT_EQ(log.Count("Bad triangulation?"), 0);
    EXPECT_FALSE(f.includeBevel);
    EXPECT_EQ(m->subMeshCount(), 2);
    double area = 0;
    for (auto& t : checks::FrontTriangles(*m)) {
        area += checks::SignedArea(t.a, t.b, t.c);
        Vec2 centre{(t.a.x + t.b.x + t.c.x) / 3, (t.a.y + t.b.y + t.c.y) / 3};
        EXPECT_FALSE(centre.x > 0.05f && centre.x < 0.95f && centre.y > 0.05f && centre.y < 0.95f);
    }
    EXPECT_NEAR(area, -(1 - 0.9 * 0.9), 1e-5);
    // The side wall follows the whole contour: outer square, bridge and hole.
    EXPECT_EQ(m->GetTriangles(1).size(), 6u * 10);
    EXPECT_NEAR(offset.x, 0.5f * kW, 1e-6);
    EXPECT_NEAR(offset.y, 0.5f * kH, 1e-6);
}

TEST(MeshFactory, EveryMeshSitsALittleNearer) {
    MeshFactory f = Factory(0.4f, 0.02f);
    Vec2 offset;
    for (int k = 1; k <= 50; ++k) {
        eng::MeshPtr m = f.CreateMeshFromBoundary(kSquare, offset);
        EXPECT_NEAR(m->vertices[0].z, -0.2f - k * 0.00001f, 1e-6) << k;
        EXPECT_NEAR(m->vertices[3].z, 0.2f - k * 0.00001f, 1e-6) << k;
    }
}

TEST(MeshFactory, ExpandBoundary) {
    MeshFactory f;
    f.SetMeshScale(10, 5);
    struct Case {
        const char* name;
        Boundary in;
        float e;
        Boundary out;
    } cases[] = {
        {"unit square inwards", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -0.5f, {{0.05f, 0.1f}, {0.05f, 0.9f}, {0.95f, 0.9f}, {0.95f, 0.1f}}},
        {"unit square outwards", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.5f, {{-0.05f, -0.1f}, {-0.05f, 1.1f}, {1.05f, 1.1f}, {1.05f, -0.1f}}},
        // A straight run of two edges: the middle point has no corner to
        // mitre and takes the next edge's end, still in picture space.
        {"collinear run", {{0, 0}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0}}, -0.5f,
         {{0.05f, 0.1f}, {0.05f, 1.0f}, {0.05f, 0.9f}, {0.95f, 0.9f}, {0.95f, 0.1f}}},
    };
    for (auto& c : cases) {
        Boundary got = f.ExpandBoundary(c.in, c.e);
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.out[i].x, 1e-5) << c.name << " " << i;
            EXPECT_NEAR(got[i].y, c.out[i].y, 1e-5) << c.name << " " << i;
        }
    }
}

namespace {

class RecordingPieceFactory : public PieceFactory {
public:
    std::vector<std::pair<int, std::string>> calls;

protected:
    void AddComponents(int pieceId, eng::GameObject& piece) override {
        // Positioned before the hook runs.
        EXPECT_NEAR(piece.transform().localPosition.z, -0.0001f * static_cast<float>(pieceId), 1e-9);
        calls.emplace_back(pieceId, piece.name);
    }
};

}  // namespace

TEST(PieceFactory, OneObjectPerPieceAtItsHome) {
    eng::Engine engine;
    eng::GameObject* root = engine.scene().CreateObject("goPuzzle");
    auto square = std::make_shared<SquareShapeFactory>(3);
    std::vector<eng::MaterialPtr> materials{std::make_shared<eng::Material>("Shaders/Unlit"),
                                            std::make_shared<eng::Material>("Shaders/Diffuse"),
                                            std::make_shared<eng::Material>("Shaders/Diffuse")};
    RecordingPieceFactory factory;
    factory.Initialize(square, 0.4f, kW, kH, materials, &root->transform());
    EXPECT_EQ(factory.meshFactory->depth, 0.4f);
    std::vector<eng::GameObject*> pieces = factory.CreatePieces();

    ASSERT_EQ(pieces.size(), 10u);
    ASSERT_EQ(factory.calls.size(), 10u);
    for (int id = 0; id < 10; ++id) {
        eng::GameObject* p = pieces[static_cast<size_t>(id)];
        EXPECT_EQ(p->name, "Piece " + std::to_string(id));
        EXPECT_EQ(factory.calls[static_cast<size_t>(id)], std::make_pair(id, p->name));
        EXPECT_EQ(p->parent(), root);
        auto* r = p->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sharedMaterials, materials);
        EXPECT_EQ(r->mesh->subMeshCount(), id == 0 ? 2 : 3);
        // The piece's picture points land where the picture lies in the root's space.
        const Vec3 v = r->mesh->vertices[0];
        const Vec2 uv = r->mesh->uv[0];
        Vec3 local = p->transform().localPosition + Vec3{v.x, v.y, 0};
        EXPECT_NEAR(local.x, uv.x * kW, 1e-4) << id;
        EXPECT_NEAR(local.y, uv.y * kH, 1e-4) << id;
    }
    EXPECT_EQ(engine.scene().Find("Piece 7"), pieces[7]);
    EXPECT_NEAR(pieces[7]->transform().localPosition.z, 7 * -0.0001f, 1e-9);
    // The ninth mesh of this factory.
    EXPECT_NEAR(pieces[8]->GetComponent<eng::MeshRenderer>()->mesh->vertices[0].z, -0.2f - 9 * 0.00001f, 1e-6);
}

// A picture covers a board of another shape at its own shape: one picture
// pixel spans as much of the board across as up, the crop is centred, and
// nothing outside the picture is shown.
TEST(CoverCrop, KeepsThePicturesShapeCentredInsideThePicture) {
    struct Case {
        Vec2 picture, board;
        eng::Rect crop;
    } cases[] = {
        {{768, 1024}, {540, 864}, {1.0f / 12, 0, 5.0f / 6, 1}},  // a phone's board: the sides cut
        {{768, 1024}, {3, 4}, {0, 0, 1, 1}},                     // the picture's own shape
        {{768, 1024}, {10, 5}, {0, 0.3125f, 1, 0.375f}},         // a wide board: top and bottom cut
        {{0, 1024}, {10, 5}, {0, 0, 1, 1}},                      // no picture yet: left as it is
        {{768, 1024}, {10, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const eng::Rect r = CoverCrop(c.picture, c.board);
        EXPECT_NEAR(r.x, c.crop.x, 1e-6);
        EXPECT_NEAR(r.y, c.crop.y, 1e-6);
        EXPECT_NEAR(r.width, c.crop.width, 1e-6);
        EXPECT_NEAR(r.height, c.crop.height, 1e-6);
        if (c.picture.x > 0 && c.board.y > 0)
            EXPECT_NEAR(r.width * c.picture.x / c.board.x, r.height * c.picture.y / c.board.y, 1e-4);
    }
}

// Given a picture, the factory's pieces show the crop that covers the
// board: every face and bevel point's UV is the crop's part of its place on
// the board, for pieces and for the borderless ones built the same way.
TEST(PieceFactory, PiecesShowThePictureCroppedToTheBoard) {
    eng::Engine engine;
    eng::GameObject* root = engine.scene().CreateObject("goPuzzle");
    auto picture = std::make_shared<eng::Texture>(768, 1024);
    auto face = std::make_shared<eng::Material>("Shaders/Unlit");
    face->SetTexture("_MainTex", picture);
    auto side = std::make_shared<eng::Material>("Shaders/Diffuse");
    RecordingPieceFactory factory;
    factory.Initialize(std::make_shared<SquareShapeFactory>(3), 0.4f, kW, kH, {face, side, side}, &root->transform());
    const eng::Rect crop = CoverCrop({768, 1024}, {kW, kH});
    EXPECT_EQ(factory.meshFactory->pictureRect, crop);

    for (eng::GameObject* p : factory.CreatePieces()) {
        auto* r = p->GetComponent<eng::MeshRenderer>();
        const eng::Mesh& mesh = *r->mesh;
        // Sub-mesh 1 (the side wall) has UVs of its own; the rest map the picture.
        std::vector<bool> side(mesh.vertices.size(), false);
        for (int i : mesh.GetTriangles(1)) side[static_cast<size_t>(i)] = true;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (side[i]) continue;
            const Vec3 local = p->transform().localPosition + Vec3{mesh.vertices[i].x, mesh.vertices[i].y, 0};
            EXPECT_NEAR(mesh.uv[i].x, crop.x + local.x / kW * crop.width, 1e-4) << p->name << " " << i;
            EXPECT_NEAR(mesh.uv[i].y, crop.y + local.y / kH * crop.height, 1e-4) << p->name << " " << i;
        }
    }
}

namespace {

// Counts the outlines asked of it.
class CountingSquares : public SquareShapeFactory {
public:
    using SquareShapeFactory::SquareShapeFactory;
    Boundary CreateBoundary(int pieceId) override {
        ++outlines;
        return SquareShapeFactory::CreateBoundary(pieceId);
    }
    int outlines = 0;
};

}  // namespace

// The reference pieces: flat copies of the pieces made, their outlines kept
// rather than asked again, the frame's very mesh shared.
TEST(PieceFactory, FlatCopiesKeepTheOutlinesAndShareTheFramesMesh) {
    eng::Engine engine;
    eng::GameObject* root = engine.scene().CreateObject("goPuzzle");
    auto squares = std::make_shared<CountingSquares>(3);
    RecordingPieceFactory factory;
    factory.Initialize(squares, 0.4f, kW, kH, {}, &root->transform());
    std::vector<eng::GameObject*> pieces = factory.CreatePieces();
    ASSERT_EQ(squares->outlines, 10);
    squares->hideBevel = true;
    SquareShapeFactory same(3);
    for (int id = 0; id < 10; ++id) {
        SCOPED_TRACE(id);
        eng::GameObject* copy = factory.CreateFlatCopy(id, 0);
        const auto& mesh = *copy->GetComponent<eng::MeshRenderer>()->mesh;
        const auto& made = pieces[static_cast<size_t>(id)]->GetComponent<eng::MeshRenderer>()->mesh;
        EXPECT_EQ(copy->name, "Piece " + std::to_string(id));
        EXPECT_EQ(copy->parent(), root);
        EXPECT_EQ(mesh.subMeshCount(), 2);
        EXPECT_EQ(&mesh == made.get(), id == 0);
        // The side wall follows the piece's whole outline, and the copy stands at its home.
        const Boundary outline = same.CreateBoundary(id);
        const Vec3 rim = copy->transform().localPosition + mesh.vertices[static_cast<size_t>(mesh.GetTriangles(1)[0])];
        EXPECT_NEAR(rim.x, outline[0].x * kW, 1e-4);
        EXPECT_NEAR(rim.y, outline[0].y * kH, 1e-4);
        double area = 0;
        for (auto& t : checks::FrontTriangles(mesh)) area -= checks::SignedArea(t.a, t.b, t.c);
        EXPECT_NEAR(area, id == 0 ? 1 - 0.81 : -checks::SignedArea(outline), 1e-6);
    }
    EXPECT_EQ(squares->outlines, 10) << "no outline asked twice";
}
