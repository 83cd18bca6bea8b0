#pragma once
// Wiring that fails loudly. A controller whose references to scene objects
// are filled in by the scene wiring (scene/) derives from Wired and lists the
// references it cannot work without; once the scene is built, the wiring
// calls CheckWiring, which reports each missing one as an error that names
// the controller and the field ("GameCore.goTitleCanvas is not wired"). The
// errors go to the log and come back as a list, so a test can build a scene
// and read them. References a controller can do without (a panel a later
// screen adds) are left off its list and keep their null checks.
//
// This module checks; it does not decide what a missing wire means for a
// run: scene/ does (the main scene does not start the game).

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scene;

// One reference a controller needs, and whether it is set.
struct Wire {
    const char* field;
    bool present;

    Wire(const char* name, bool set) : field(name), present(set) {}
    template <class T> Wire(const char* name, T* reference) : field(name), present(reference != nullptr) {}
    template <class T> Wire(const char* name, const std::shared_ptr<T>& reference) : field(name), present(reference != nullptr) {}
};

class Wired {
public:
    virtual ~Wired() = default;
    // The controller's name in errors ("GameCore").
    virtual const char* WiringName() const = 0;
    // Every reference the controller needs, set or not.
    virtual std::vector<Wire> Wires() const = 0;
};

// The missing references of one controller, as error lines; none when it is whole.
std::vector<std::string> MissingWires(const Wired& controller);
// The missing references of every controller in the scene (inactive ones
// too), each logged as an error.
std::vector<std::string> CheckWiring(const Scene& scene);

}  // namespace eng
