#pragma once
// A fresh data folder for one test, removed with everything in it when the
// test is done. Declare it before whatever writes into it (a game, its
// preferences writer), so that it is removed after they have gone. And the
// whole of a file in it read or written as a test sets it up or checks it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "headless/Headless.h"

struct TempDir {
    std::filesystem::path path = eng::MakeTempDataDir();

    TempDir() = default;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;  // a folder already gone is no failure
        std::filesystem::remove_all(path, ec);
    }
};

// A file's bytes, all of them; empty when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` as the whole of the file, in place of what it held.
inline void WriteFileText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}
