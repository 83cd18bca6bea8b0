#pragma once
// A ring around a piece's outline, for looks that do not lean on colour
// alone: the selected piece's thick outline with its check mark (shown with
// the sparkle while the outline setting is on) and the keyboard's cursor.
// The ring is a mesh of its own, a dark edge under a bright band, laid just
// in front of the piece's face (and behind its back, for a piece turned face
// down) around the piece's silhouette (the convex hull of its outline, grown
// outwards), so it reads on any picture.

#include <string>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Render.h"

// The ring around `piece` (a piece mesh, its face towards -z), `width`
// world units wide, whose outer edge lies `grow` outside the silhouette, on
// the face or (`back`) on the slab's back, facing away from it. Empty when
// the piece has fewer than three distinct corners.
eng::MeshPtr OutlineRing(const eng::Mesh& piece, float width, float grow, bool back = false);

struct OutlineLook {
    std::string name;
    eng::Color band;
    eng::SpritePtr mark;  // drawn at the top right corner; none: the ring alone
};

// A ring object (with its mark) under `parent`, around the piece mesh
// `piece`, inactive; null when the piece has no outline to ring.
eng::GameObject* MakeOutline(eng::Scene& scene, eng::GameObject& parent, const eng::Mesh& piece, const OutlineLook& look);
