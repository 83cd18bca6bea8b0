#pragma once
// A fresh data folder for one test, removed with everything in it when the
// test is done. Declare it before whatever writes into it (a game, its
// preferences writer), so that it is removed after they have gone.

#include <filesystem>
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
