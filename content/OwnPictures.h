#pragma once
// The player's own pictures: the PNG and JPEG files directly inside one
// folder (the data folder's "pictures"), played in classic mode like a
// scene. This owns what is read from that folder and how: only regular
// files with a .png, .jpg or .jpeg name (any case) directly inside it are
// listed and read, never a link nor a subfolder, and a name that is not a
// plain file name is refused, so nothing outside the folder is read. Every
// file is checked before it is decoded: at most 40 MB, a header that gives
// at most 8192 pixels a side, and a file that does not end before its
// picture does. A picture is then decoded and scaled down to what a board
// shows (2048 pixels a side at most), and small thumbnails are kept per
// file until the file changes. A refusal is a message fit for the player,
// naming the file.
//
// A file dropped on the window is copied into the folder after the same
// checks (Import), under its own name, or a numbered one when another file
// has that name.
//
// The screens that show the pictures (classic mode) own when to list and
// what to do with a refusal; nothing here touches a scene.

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "platform/Result.h"

class OwnPictures {
public:
    static constexpr uintmax_t kMaxBytes = 40u * 1024 * 1024;
    static constexpr int kMaxSide = 8192;
    // The largest side a picture keeps for play, and a thumbnail's.
    static constexpr int kPlaySide = 2048;
    static constexpr int kThumbnailSide = 192;
    // The most files listed (the first by name).
    static constexpr size_t kMaxListed = 100;

    explicit OwnPictures(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }

    // Whether a name is one this folder lists: a plain file name (no folder
    // part, not hidden) ending in .png, .jpg or .jpeg, in any case.
    static bool IsPictureName(const std::string& name);

    // The pictures' file names, sorted; an absent folder lists none.
    std::vector<std::string> List() const;

    // A listed picture decoded, scaled down to fit maxSide; refused with
    // the reason (the file's name in it) when it cannot be played.
    eng::Result<eng::TexturePtr> Load(const std::string& name, int maxSide = kPlaySide) const;
    // Its thumbnail: the centre of the picture at width-to-height `aspect`,
    // kThumbnailSide pixels on its longer side; kept until the file changes.
    eng::Result<eng::TexturePtr> Thumbnail(const std::string& name, float aspect);

    // Copies a file from anywhere (a file dropped on the window) into the
    // folder after the same checks; answers the name it has there. A file
    // with the same bytes already there is not copied again.
    eng::Result<std::string> Import(const std::filesystem::path& file);

    // The checks on a file's bytes before it is decoded; `name` for the message.
    static eng::Result<void> CheckBytes(const std::string& name, std::span<const uint8_t> bytes);
    // A picture at most maxSide pixels a side: the same one when it fits,
    // else an average of the pixels each new one covers.
    static eng::TexturePtr ScaledToFit(const eng::TexturePtr& picture, int maxSide);

private:
    eng::Result<std::vector<uint8_t>> ReadChecked(const std::filesystem::path& path, const std::string& name) const;

    std::filesystem::path folder_;
    struct Kept {
        uintmax_t bytes = 0;
        std::filesystem::file_time_type written;
        float aspect = 0;
        eng::TexturePtr thumbnail;
    };
    std::map<std::string, Kept> thumbnails_;
};
