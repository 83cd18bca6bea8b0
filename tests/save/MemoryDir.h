#pragma once
// A fresh folder for one test in a memory-backed file system where the
// machine has one (/dev/shm), else in the temp folder; removed with
// everything in it when the test is done. For runs of thousands of starts
// or kills that measure the saving code, not the disk: a killed process
// leaves the page cache behind either way.

#include <filesystem>
#include <system_error>

#include "testkit/TempDir.h"

struct MemoryDir {
    TempDir named;  // a unique name, and the fallback folder
    std::filesystem::path path = Place(named.path);

    MemoryDir() = default;
    MemoryDir(const MemoryDir&) = delete;
    MemoryDir& operator=(const MemoryDir&) = delete;
    ~MemoryDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

private:
    static std::filesystem::path Place(const std::filesystem::path& fallback) {
        std::error_code ec;
        if (!std::filesystem::is_directory("/dev/shm", ec)) return fallback;
        std::filesystem::path p = std::filesystem::path("/dev/shm") / fallback.filename();
        return std::filesystem::create_directories(p, ec) ? p : fallback;
    }
};
