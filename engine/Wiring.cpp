/*
 * Collects a controller's unset references as readable error lines, and does the same for a whole
 * scene, where each line is also logged with the scene's name.
 */
#include "engine/Wiring.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace eng {

std::vector<std::string> MissingWires(const Wired& controller) {
    std::vector<std::string> missing;
    for (const Wire& w : controller.Wires())
        if (!w.present) missing.push_back(std::string(controller.WiringName()) + "." + w.field + " is not wired");
    return missing;
}

std::vector<std::string> CheckWiring(const Scene& scene) {
    std::vector<std::string> missing;
    for (const Wired* controller : scene.FindObjectsOfType<Wired>(true))
        for (std::string& line : MissingWires(*controller)) {
            // Logged first, because the move below gives the line's text away.
            Debug::Log("Wiring: error: " + line + " in scene '" + scene.name() + "'");
            missing.push_back(std::move(line));
        }
    return missing;
}

}  // namespace eng
