#pragma once
// Running the game executable from an end-to-end test and reading its
// screenshots the way they appear on screen.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Texture.h"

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
    // Median of one channel over a square patch (particles drift through).
    int Median(int cx, int cyFromTop, int half, uint8_t eng::Pixel::*channel) const {
        std::vector<int> v;
        for (int y = cyFromTop - half; y <= cyFromTop + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) v.push_back(At(x, y).*channel);
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
};

}  // namespace e2e
