/*
 * Supplies a particle step that leaves the scene as it is.
 */
#include "platform/Particles.h"

namespace eng {

void ParticleSystems::Step(Scene&, float) {}

}  // namespace eng
