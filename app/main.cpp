#include "platform/Debug.h"
#include "platform/Engine.h"

int main(int argc, char** argv) {
    eng::Engine engine;
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    eng::Debug::Log("Ambertiles engine ran 10 frames");
    return 0;
}
