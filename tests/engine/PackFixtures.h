#pragma once
// Pictures and zip archives for pack tests. RawZip writes exactly what it is
// given (including names the game must refuse), unlike eng::WritePackFile.

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/Texture.h"

namespace packfix {

inline void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h picture whose pixel (x, y) (top row first) has red = seed, green = x, blue = y.
inline std::vector<uint8_t> Rgb(int w, int h, uint8_t seed) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
            p[0] = seed;
            p[1] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[2] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
        }
    return rgb;
}

inline std::vector<uint8_t> Png(int w, int h, uint8_t seed = 200) {
    std::vector<uint8_t> out;
    auto rgb = Rgb(w, h, seed);
    stbi_write_png_to_func(Append, &out, w, h, 3, rgb.data(), w * 3);
    return out;
}

inline std::vector<uint8_t> Jpeg(int w, int h, uint8_t seed = 200) {
    std::vector<uint8_t> out;
    auto rgb = Rgb(w, h, seed);
    stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 90);
    return out;
}

// Only the header of a PNG that claims w x h (the game must stop before decoding).
inline std::vector<uint8_t> PngHeaderOnly(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
    for (uint8_t c : {8, 2, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);  // depth, colour type, ..., CRC
    return b;
}

// A JPEG start that claims w x h in its frame header, after an APP0 segment.
inline std::vector<uint8_t> JpegHeaderOnly(uint16_t w, uint16_t h) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                              0xFF, 0xC0, 0x00, 0x11, 0x08};
    b.push_back(static_cast<uint8_t>(h >> 8));
    b.push_back(static_cast<uint8_t>(h));
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
    for (uint8_t c : {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}) b.push_back(c);
    return b;
}

struct RawEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    bool link = false;  // stored as a symbolic link to the path in `bytes`
};

inline bool RawZip(const std::filesystem::path& out, const std::vector<RawEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (auto& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_RAW);
        if (index < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
        if (e.link)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, 0120777u << 16);
    }
    return zip_close(z) == 0;
}

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The archive of one entry with a 32-bit field of its headers changed: the
// field at `localAt` in the local header and at `centralAt` in the central
// directory's header (the CRC at 14 and 16, the inflated size at 22 and 24).
inline std::vector<uint8_t> WithHeaderField(std::vector<uint8_t> zip, size_t localAt, size_t centralAt,
                                            uint32_t value) {
    auto patch = [&](size_t at) {
        for (int i = 0; i < 4; ++i) zip[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    patch(localAt);
    for (size_t i = zip.size() - 4; i-- > 0;)
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) {
            patch(i + centralAt);
            break;
        }
    return zip;
}

// Every file under root, relative, sorted.
inline std::vector<std::string> Tree(const std::filesystem::path& root) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        out.push_back(std::filesystem::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace packfix
