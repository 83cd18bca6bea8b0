#pragma once
// Text labels rasterised by SDL2_ttf into GL textures, cached by what they
// show so that a label costs one upload until it changes. "Title" is the
// rounded face (Comfortaa Bold), "Body" the plain sans (DejaVu Sans).

#include <GLES3/gl3.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/UI.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextImage {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels; row 0 is the top line
    int pixelSize = 0;          // font size it was drawn at
};

class TextCache {
public:
    explicit TextCache(std::filesystem::path fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label drawn white (tinted when drawn) at `pixelSize`, wrapped to
    // `wrapWidth` pixels (0: only at line breaks); with bestFit the size
    // shrinks (to half at most) until it fits `box`. Null when there is no font.
    const TextImage* Get(const Text& text, int pixelSize, Vec2 box, bool outline);
    // Frees the labels no frame asked for in a while.
    void EndFrame();
    bool hasFonts() const { return fontsFound_; }

private:
    TTF_Font* Font(const std::string& face, int px, bool outline);
    std::filesystem::path FontFile(const std::string& face) const;
    std::filesystem::path fontDir_;
    bool fontsFound_ = true;
    bool ttfStarted_ = false;
    std::map<std::string, TTF_Font*> fonts_;
    struct Entry {
        TextImage image;
        int lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    int frame_ = 0;
};

}  // namespace eng
