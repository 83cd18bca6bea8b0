#pragma once
// `--demo render`: the visual check of the back end. A bevelled box with a
// picture, lit and slowly turning, under a canvas with a fading panel, a
// title, a button that counts its taps, a slider that sets the turning speed,
// and sparkles rising past the box.

#include <memory>

#include "engine/Engine.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

// A box of width x height x depth whose front face (z = 0, facing -z) has
// a bevel of `bevel` all round. Sub-mesh 0 is the front, 1 the bevel and
// sides, 2 the back; 42 vertices, each face with its own for crisp shading.
eng::MeshPtr MakeBevelledBox(float width, float height, float depth, float bevel);

// A painted test picture: sky, sun, hills and a frame, different in each part.
eng::TexturePtr MakeTestPicture(int size);

std::unique_ptr<eng::Scene> MakeDemoRenderScene(eng::Engine& engine);
