#pragma once
// One playable piece of the puzzle (and the frame, id 0): who it is, which
// slot it stands in, whether it lies face down or turned, and its selection
// sparkle. It animates its own flips (a half turn about the vertical axis,
// showing the back of the slab on the way) and rotations (steps about the
// view axis) frame by frame and reports the end of each to the controller,
// which decides whether the piece is now in place. Moving between slots is
// the controller's business, not the piece's.

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {
class ParticleSystem;
}

class PuzzleLogic;

class PuzzlePiece : public eng::Component {
public:
    int pieceId = 0;
    int pieceSlot = 0;
    bool flipped = false;
    int targetRotationIndex = 0;
    int maxRotations = 0;
    eng::Vec3 originalPosition;

    void Initialize(int pId, PuzzleLogic* g);
    void SetSelected(bool selected);
    void FlipPiece();
    void RotatePiece();
    void ForceRotatePiece(int r);

    // Read-only views for the controller's checks and for tests.
    bool isAnimating() const { return flipping || rotating; }
    int rotationIndexReached() const { return currentRotationIndex; }
    eng::ParticleSystem* sparkle() const { return selectedParticles; }

protected:
    void Update() override;

private:
    int RotationStep() const { return maxRotations > 0 ? 360 / maxRotations : 0; }
    void ShowSparkle(bool on);
    // Advances rotateCurrent towards rotateTarget at `speed` degrees per
    // second; returns the signed step taken and whether the target was reached.
    float StepTowardsTarget(float speed, float dt, bool& done);
    // Pose and angle at the start of the running turn.
    eng::Quat turnStart;
    float rotateFrom = 0;

    PuzzleLogic* model = nullptr;
    eng::ParticleSystem* selectedParticles = nullptr;
    float rotateCurrent = 0;
    float rotateTarget = 0;
    bool flipping = false;
    bool rotating = false;
    int currentRotationIndex = 0;
};
