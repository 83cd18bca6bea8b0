#pragma once
// Running the game executable from an end-to-end test and reading its
// screenshots the way they appear on screen.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Texture.h"

namespace e2e {

// Runs the game in `dir` with these arguments; its exit status.
inline int RunGame(const std::filesystem::path& exe, const std::filesystem::path& dir, std::vector<std::string> args) {
    args.insert(args.begin(), exe.string());
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Image pixels with the top row first, as the PNG shows them.
struct Shot {
    eng::TexturePtr tex;
    eng::Pixel At(int x, int yFromTop) const { return tex->GetPixel(x, tex->height() - 1 - yFromTop); }
    int w() const { return tex->width(); }
    int h() const { return tex->height(); }
};

}  // namespace e2e
