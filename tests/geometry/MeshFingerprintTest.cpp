// The piece meshes of every board the game builds and of the jigsaw seeds,
// pinned bit for bit: positions, UVs, sub-meshes, bounds and home offsets go
// into one FNV-1a hash per group of boards, taken from the straightforward
// mesh builder these meshes were first made with. A faster builder has to
// give the very same meshes. Normals are compared with the engine's general
// RecalculateNormals over the same vertices and triangles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GameBoards.h"
#include "geometry/MeshFactory.h"
#include "geometry/PictureCrop.h"

using boards::Board;
using eng::Vec2;
using eng::Vec3;

namespace {

class Fingerprint {
public:
    void Add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Add(bits);
    }
    void Add(uint32_t bits) {
        for (int k = 0; k < 4; ++k) h_ = (h_ ^ ((bits >> (8 * k)) & 0xFF)) * 1099511628211ull;
    }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// Adds one mesh to the fingerprint, and checks its normals against the
// general recalculation (worst difference kept in `normalError`).
void AddMesh(const eng::Mesh& mesh, Vec2 offset, Fingerprint& f, float& normalError, const std::string& what) {
    f.Add(static_cast<uint32_t>(mesh.subMeshCount()));
    f.Add(static_cast<uint32_t>(mesh.vertices.size()));
    for (Vec3 v : mesh.vertices) f.Add(v);
    for (Vec2 v : mesh.uv) f.Add(v);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        f.Add(static_cast<uint32_t>(mesh.GetTriangles(s).size()));
        for (int i : mesh.GetTriangles(s)) f.Add(static_cast<uint32_t>(i));
    }
    f.Add(mesh.bounds().center);
    f.Add(mesh.bounds().extents);
    f.Add(offset);

    eng::Mesh general = mesh;
    general.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), general.normals.size()) << what;
    for (size_t i = 0; i < general.normals.size(); ++i) {
        const Vec3 d = mesh.normals[i] - general.normals[i];
        const float e = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        normalError = std::max(normalError, e);
        if (e > 1e-5f) {
            ADD_FAILURE() << what << ": normal " << i << " is off by " << e;
            return;
        }
    }
}

struct Variant {
    float depth;
    bool backfaces = true;
};

// Every piece of a board as a level builds it (bevelled, then its flat
// copy), all through one mesh factory as in a level.
void AddBoard(const Board& board, Variant v, Fingerprint& f, float& normalError) {
    std::shared_ptr<IShapeFactory> shapes = board.make();
    MeshFactory meshes;
    meshes.SetMeshScale(board.width, board.height);
    meshes.depth = v.depth;
    meshes.includeBackfaces = v.backfaces;
    if (board.framed) meshes.pictureRect = CoverCrop({768, 1024}, {board.width, board.height});
    for (int id = 0; id < shapes->GetPieceCount(); ++id) {
        const Boundary outline = shapes->CreateBoundary(id);
        const float bevel = shapes->GetBevelDistance(id);
        Vec2 offset;
        const std::string what = board.name + " piece " + std::to_string(id);
        AddMesh(*meshes.CreateMeshFromBoundary(outline, bevel, offset), offset, f, normalError, what);
        if (bevel != 0) AddMesh(*meshes.CreateMeshFromBoundary(outline, 0, offset), offset, f, normalError, what + " flat");
    }
}

uint64_t FingerprintOf(const std::vector<Board>& boards, Variant v, float& normalError) {
    Fingerprint f;
    for (const Board& b : boards) AddBoard(b, v, f, normalError);
    return f.value();
}

}  // namespace

TEST(MeshFingerprint, EveryBoardsMeshesAreTheOnesFirstBuilt) {
    const std::vector<Board> game = boards::GameBoards();
    const std::vector<Board> jigsaws = boards::JigsawBoards();
    const std::vector<Board> some{game[3], jigsaws[12], jigsaws.back()};  // square 8, 5 x 5 seed 12, 12 x 12 seed 99
    struct Case {
        const char* name;
        const std::vector<Board>& boards;
        Variant variant;
        uint64_t hash;
    } cases[] = {
        {"game boards", game, {0.4f}, 17448287912380073153ull},
        {"jigsaws", jigsaws, {0.8f}, 12457671827337441949ull},
        {"no back faces", some, {0.4f, false}, 16723937212497155176ull},
        {"no depth", some, {0}, 8049911125259514397ull},
    };
    for (const Case& c : cases) {
        float normalError = 0;
        EXPECT_EQ(FingerprintOf(c.boards, c.variant, normalError), c.hash) << c.name;
        std::printf("%s: normals within %g of the general recalculation\n", c.name, normalError);
    }
}
