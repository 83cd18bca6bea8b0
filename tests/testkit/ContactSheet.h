#pragma once
// A contact sheet: screenshots shrunk to thumbnails in rows, each with its
// name printed under it, on one PNG, so a change to any screen is reviewed
// at a glance. Names are printed in a tiny built-in 5 x 7 pixel type
// (capitals, digits and the dash; anything else is a gap), which needs no
// font and reads at any size of shot.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "platform/Result.h"

namespace contact_sheet {

// Rows of five pixels, top row first, '#' inked.
inline const std::array<const char*, 7>* Glyph(char c) {
    struct Entry {
        char c;
        std::array<const char*, 7> rows;
    };
    static const Entry kGlyphs[] = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    };
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Entry& e : kGlyphs)
        if (e.c == c) return &e.rows;
    return nullptr;
}

// An RGBA picture, top row first, as the PNG writer takes it.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Sheet(int w, int h, eng::Pixel fill) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, fill);
    }
    void Set(int x, int y, eng::Pixel p) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* at = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        at[0] = p.r, at[1] = p.g, at[2] = p.b, at[3] = 255;
    }
    // `text` in the built-in type, `scale` screen pixels a type pixel, its top left at (x, y).
    void Print(const std::string& text, int x, int y, int scale, eng::Pixel ink) {
        for (char c : text) {
            if (const auto* rows = Glyph(c))
                for (int r = 0; r < 7; ++r)
                    for (int col = 0; col < 5; ++col)
                        if ((*rows)[r][col] == '#')
                            for (int dy = 0; dy < scale; ++dy)
                                for (int dx = 0; dx < scale; ++dx) Set(x + col * scale + dx, y + r * scale + dy, ink);
            x += 6 * scale;
        }
    }
    // `picture` (row 0 at the bottom, as pictures load) shrunk into the w x h
    // box at (x, y), each thumbnail pixel the mean of the shot's pixels under it.
    void Place(const eng::Texture& picture, int x, int y, int w, int h) {
        const float sx = static_cast<float>(picture.width()) / w, sy = static_cast<float>(picture.height()) / h;
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < w; ++tx) {
                const int x0 = static_cast<int>(tx * sx), x1 = std::max(x0 + 1, static_cast<int>((tx + 1) * sx));
                const int y0 = static_cast<int>(ty * sy), y1 = std::max(y0 + 1, static_cast<int>((ty + 1) * sy));
                int sum[3] = {0, 0, 0}, n = 0;
                for (int py = y0; py < y1; ++py)
                    for (int px = x0; px < x1; ++px) {
                        const eng::Pixel p = picture.GetPixel(px, picture.height() - 1 - py);
                        sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, ++n;
                    }
                Set(x + tx, y + ty,
                    {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n), static_cast<uint8_t>(sum[2] / n)});
            }
    }
};

struct Shot {
    std::string name;
    std::filesystem::path file;
};

// Writes the shots as one sheet of `columns` thumbnails `thumbWidth` wide
// (their height keeps the first shot's aspect), each named under it, to `out`.
inline eng::Result<std::filesystem::path> Write(const std::vector<Shot>& shots, const std::filesystem::path& out,
                                                int columns = 8, int thumbWidth = 264) {
    if (shots.empty()) return eng::Error("no shots for a contact sheet");
    std::vector<eng::TexturePtr> pictures;
    for (const Shot& s : shots) {
        auto picture = eng::LoadImageFile(s.file);
        if (!picture) return eng::Error(s.name + ": " + picture.error());
        pictures.push_back(*picture);
    }
    const int gap = 12, labelHeight = 24;
    const int thumbHeight = thumbWidth * pictures[0]->height() / pictures[0]->width();
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    Sheet sheet(gap + columns * (thumbWidth + gap), gap + rows * (thumbHeight + labelHeight + gap), {52, 46, 58});
    for (size_t i = 0; i < shots.size(); ++i) {
        const int x = gap + static_cast<int>(i % columns) * (thumbWidth + gap);
        const int y = gap + static_cast<int>(i / columns) * (thumbHeight + labelHeight + gap);
        sheet.Place(*pictures[i], x, y, thumbWidth, thumbHeight);
        // Twice the type's size where the name fits so, else its own size.
        const int scale = static_cast<int>(shots[i].name.size()) * 12 <= thumbWidth ? 2 : 1;
        sheet.Print(shots[i].name, x, y + thumbHeight + (labelHeight - 7 * scale) / 2, scale, {250, 236, 200});
    }
    if (!eng::WritePngTopDown(sheet.width, sheet.height, sheet.rgba, out)) return eng::Error("cannot write " + out.string());
    return out;
}

}  // namespace contact_sheet
