/*
 * Plays a piece's flips and turns over several frames and keeps its sparkle and outline in step
 * with them. The board must already hold the move when ShowFlip or a turn method is called,
 * because the target is read from it. That call records the starting pose, Update advances the
 * angle until the target is reached, and the controller then hears of it through FlipComplete.
 * ShowPoseNow takes the board's state without animation or report.
 */
#include "play/PuzzlePiece.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Particles.h"
#include "play/PuzzleLogic.h"
#include "play/SelectionOutline.h"
#include "save/GamePersistence.h"

namespace {
// A flip covers 180 degrees, so it lasts a quarter of a second.
constexpr float kFlipDegreesPerSecond = 720;
constexpr float kRotateDegreesPerSecond = 360;
}  // namespace

// The piece must already stand in its place, since originalPosition is taken here. Without a
// sparkle template selectedParticles stays null, so later uses test it first.
void PuzzlePiece::Initialize(int pId, PuzzleLogic* g) {
    pieceId = pId;
    model = g;
    if (g->particlesSelected) {
        eng::GameObject* copy = scene().Instantiate(g->particlesSelected->gameObject(), &gameObject());
        copy->name = "SelectedParticles";
        copy->transform().localPosition = {0, 0, g->plan.selectedParticlesZ};
        copy->transform().localRotation = eng::Quat::Identity();
        float s = g->plan.selectedParticleScale;
        copy->transform().localScale = {s, s, s};
        copy->SetActive(true);
        selectedParticles = copy->GetComponent<eng::ParticleSystem>();
        if (selectedParticles) {
            selectedParticles->Stop(true);
            selectedParticles->Hide();
        }
    }
    originalPosition = transform().position();
}

const Board::Piece& PuzzlePiece::rules() const {
    // A piece outside the board (the frame, or between levels) stands at home.
    static const Board::Piece kOutside;
    return model && model->board.Has(pieceId) ? model->board.piece(pieceId) : kOutside;
}

int PuzzlePiece::MaxRotations() const { return model ? model->board.maxRotations() : 0; }

void PuzzlePiece::ShowSparkle(bool on) {
    ShowOutline(on);
    if (!selectedParticles) return;
    if (on)
        selectedParticles->Show();
    else
        selectedParticles->Hide();
}

// Built on the first call that really shows it; hiding an outline never built does nothing. An
// unselected piece gets none, even when ShowSparkle(true) runs at the end of its turn.
void PuzzlePiece::ShowOutline(bool on) {
    on = on && selected_ && GamePersistence::current && GamePersistence::current->outlineSelection;
    if (!outline_) {
        if (!on) return;
        auto* renderer = GetComponent<eng::MeshRenderer>();
        if (!renderer || !renderer->mesh) return;
        outline_ = MakeOutline(scene(), gameObject(), *renderer->mesh,
                               {"SelectionOutline", kSelectionBand, model ? model->imageSelectionMark : nullptr});
        if (!outline_) return;
    }
    outline_->SetActive(on);
}

// During a flip or turn the outline stays away; the ShowSparkle(true) that ends it reads the
// setting again.
void PuzzlePiece::RefreshOutline() { ShowOutline(selected_ && !isAnimating()); }

void PuzzlePiece::SetSelected(bool selected) {
    // Must be set first, as ShowOutline reads it.
    selected_ = selected;
    ShowOutline(selected);
    if (!selectedParticles) return;
    if (selected) {
        selectedParticles->Show();
        selectedParticles->Play();
    } else {
        selectedParticles->Stop(true);
        selectedParticles->Hide();
    }
}

void PuzzlePiece::ShowFlip() {
    turnStart = transform().rotation();
    // The board has already changed, so flipped() is the new face: going face down runs to 180,
    // coming back to -180.
    rotateTarget = flipped() ? 180.0f : -180.0f;
    rotateCurrent = 0;
    ShowSparkle(false);
    flipping = true;
}

// Angles count from upright: with four rotations, going from index 1 to 2 runs from 90 to 180
// degrees.
void PuzzlePiece::ShowTurn() {
    turnStart = transform().rotation();
    rotateCurrent = static_cast<float>(currentRotationIndex * RotationStep());
    rotateFrom = rotateCurrent;
    rotateTarget = static_cast<float>(targetRotationIndex() * RotationStep());
    ShowSparkle(false);
    rotating = true;
}

// Counts from the present pose, so index -1 of four runs from 0 to -90. With index 0 the first
// Update finishes without moving and still reports FlipComplete.
void PuzzlePiece::ShowTurnFromPose() {
    turnStart = transform().rotation();
    rotateCurrent = 0;
    rotateFrom = 0;
    rotateTarget = static_cast<float>(targetRotationIndex() * RotationStep());
    ShowSparkle(false);
    rotating = true;
}

void PuzzlePiece::ShowPoseNow() {
    eng::Transform& t = transform();
    eng::Quat pose = t.rotation();
    if (flipped()) {
        // The flip and turn are added to the present pose, so a second call would flip a face-down
        // piece back.
        pose = eng::Quat::AngleAxis(180.0f, {0, 1, 0}) * pose;
        // The sparkle stays in front of the face shown, as after a flip.
        if (selectedParticles) selectedParticles->transform().localPosition.z *= -1;
    }
    const int turn = targetRotationIndex();
    if (turn != 0) pose = eng::Quat::AngleAxis(static_cast<float>(turn * RotationStep()), {0, 0, 1}) * pose;
    t.SetRotation(pose.Normalized());
    // The next ShowTurn starts from this index.
    currentRotationIndex = turn;
    flipping = rotating = false;
}

float PuzzlePiece::StepTowardsTarget(float speed, float dt, bool& done) {
    // The direction follows the sign of the target, as a turn towards a
    // negative index runs the other way round.
    float step = (rotateTarget > 0 ? speed : -speed) * dt;
    done = rotateTarget > 0 ? rotateCurrent + step >= rotateTarget : rotateCurrent + step <= rotateTarget;
    // The last step is cut to land exactly on the target: from 144 degrees, a step of 72 towards
    // 180 becomes 36.
    if (done) step = rotateTarget - rotateCurrent;
    rotateCurrent += step;
    return step;
}

void PuzzlePiece::Update() {
    float dt = engine().time().deltaTime;
    eng::Transform& t = transform();
    if (flipping) {
        bool done = false;
        StepTowardsTarget(kFlipDegreesPerSecond, dt, done);
        // Turning about the world vertical through the piece's own centre
        // shows the slab's side and then its back face to the camera. The
        // pose is taken from where the turn began, so steps add no drift.
        t.SetRotation((eng::Quat::AngleAxis(rotateCurrent, {0, 1, 0}) * turnStart).Normalized());
        if (done) {
            // Cleared before FlipComplete, so the controller no longer sees this piece as
            // flipping.
            flipping = false;
            if (selectedParticles) {
                eng::Vec3& lp = selectedParticles->transform().localPosition;
                lp.z = -lp.z;
            }
            ShowSparkle(true);
            if (model) model->FlipComplete(this);
        }
    }
    if (rotating) {
        bool done = false;
        StepTowardsTarget(kRotateDegreesPerSecond, dt, done);
        // turnStart already contains rotateFrom, so only the difference is applied: at 120 degrees
        // in a turn from 90, that is 30.
        t.SetRotation((eng::Quat::AngleAxis(rotateCurrent - rotateFrom, {0, 0, 1}) * turnStart).Normalized());
        if (done) {
            rotating = false;
            // A full turn is upright again; the board settles its index
            // the same way when the controller reports the turn.
            currentRotationIndex = targetRotationIndex();
            // With four rotations, 4 or -4 becomes 0, so the next ShowTurn does not start from 360
            // degrees.
            if (std::abs(currentRotationIndex) == MaxRotations()) currentRotationIndex = 0;
            ShowSparkle(true);
            if (model) model->FlipComplete(this);
        }
    }
}
