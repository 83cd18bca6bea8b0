#pragma once
// One playable piece of the puzzle (and the frame, id 0) as the player sees
// it: who it is and its selection sparkle (with, while the outline setting is
// on, a thick outline and a check mark, for players who cannot tell the
// sparkle's colour). Where it stands, whether it lies
// face down and how far it is turned are the board's (PuzzleLogic::board);
// the piece reads them from there. Once a move has changed the board, the
// piece animates it frame by frame: flips (a half turn about the vertical
// axis, showing the back of the slab on the way) and rotations (steps about
// the view axis), and reports the end of each to the controller, which has
// the board judge it. Moving between slots is the controller's business.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "play/Board.h"

namespace eng {
class ParticleSystem;
}

class PuzzleLogic;

class PuzzlePiece : public eng::Component {
public:
    int pieceId = 0;
    eng::Vec3 originalPosition;

    void Initialize(int pId, PuzzleLogic* g);
    void SetSelected(bool selected);
    // The outline shown or put away after the outline setting changed.
    void RefreshOutline();
    // The gold of the selection outline's band.
    static constexpr eng::Color kSelectionBand = eng::Color::Hex(0xFFC21A);
    // Animations of a move the board has just taken: the half turn to the
    // face the board now shows; one step from the index reached to the
    // board's; and a turn from the present pose by the board's index (the
    // shuffle's turns, and the solver's turn back to 0, which stays put).
    void ShowFlip();
    void ShowTurn();
    void ShowTurnFromPose();
    // Takes the board's face and turn at once, from the pose it was built
    // with (a resumed board).
    void ShowPoseNow();

    // The board's state of this piece.
    int pieceSlot() const { return rules().slot; }
    bool flipped() const { return rules().flipped; }
    int targetRotationIndex() const { return rules().rotation; }
    // Read-only views for the controller's checks and for tests.
    bool isAnimating() const { return flipping || rotating; }
    int rotationIndexReached() const { return currentRotationIndex; }
    eng::ParticleSystem* sparkle() const { return selectedParticles; }
    // The selection outline, once it was first shown.
    eng::GameObject* outline() const { return outline_; }

protected:
    void Update() override;

private:
    const Board::Piece& rules() const;
    int MaxRotations() const;
    int RotationStep() const { return MaxRotations() > 0 ? 360 / MaxRotations() : 0; }
    void ShowSparkle(bool on);
    // The outline follows the sparkle, on the selected piece only.
    void ShowOutline(bool on);
    // Advances rotateCurrent towards rotateTarget at `speed` degrees per
    // second; returns the signed step taken and whether the target was reached.
    float StepTowardsTarget(float speed, float dt, bool& done);
    // Pose and angle at the start of the running turn.
    eng::Quat turnStart;
    float rotateFrom = 0;

    PuzzleLogic* model = nullptr;
    eng::ParticleSystem* selectedParticles = nullptr;
    eng::GameObject* outline_ = nullptr;
    bool selected_ = false;
    float rotateCurrent = 0;
    float rotateTarget = 0;
    bool flipping = false;
    bool rotating = false;
    int currentRotationIndex = 0;
};
