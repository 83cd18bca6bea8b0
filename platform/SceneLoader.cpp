/*
 * Gives SceneLoader its destructor and a Poll that does nothing.
 */
#include "platform/SceneLoader.h"

namespace eng {

SceneLoader::~SceneLoader() = default;
void SceneLoader::Poll() {}

}  // namespace eng
