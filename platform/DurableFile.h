#pragma once
// Writing a file so that a crash or a power cut at any instant leaves either
// its old or its new contents under its name, never a torn mixture: the new
// bytes go to a temporary file beside it, which is fsynced, renamed over the
// file, and the folder is fsynced so the rename itself survives.
//
// With a backup asked for, the file being replaced is first kept as
// "<file>.bak". A hard link keeps the file's name filled at every instant;
// on a file system without links the old file is moved, and in the instant
// between the two renames the old contents are under the backup's name only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/Result.h"

namespace eng {

struct DurableWrite {
    // Where the bytes are written first; empty means "<file>.tmp". It must be
    // in the file's folder, or the rename would not be atomic.
    std::filesystem::path temp;
    // Keep the file being replaced as "<file>.bak".
    bool keepBackup = false;
};

// Writes bytes under file. On failure the temporary file is removed, the
// file keeps its old contents, and the error names the path that failed.
Result<void> WriteFileDurably(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                              const DurableWrite& how = {});
Result<void> WriteFileDurably(const std::filesystem::path& file, std::string_view text, const DurableWrite& how = {});

// Puts a temporary file someone else wrote (a pack library writing its own
// file, say) in file's place the same way: fsyncs it, keeps the backup if
// asked, renames it over file and fsyncs the folder. The temporary file is
// removed on failure.
Result<void> ReplaceFileDurably(const std::filesystem::path& temp, const std::filesystem::path& file,
                                bool keepBackup = false);

// Whether new files can be written in folder (it exists, may be written and
// the disk has room): writes a few kilobytes to a new file there and removes
// it. The error says why not.
Result<void> ProbeWritableFolder(const std::filesystem::path& folder);

// "<file>.bak": where keepBackup puts the replaced file.
std::filesystem::path BackupPathOf(const std::filesystem::path& file);

}  // namespace eng
