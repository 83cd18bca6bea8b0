/*
 * Renders labels into GL textures of white glyphs and keeps them, so that a label asked for again
 * with the same text, size and layout costs only a lookup. On a miss, Get renders with a font from
 * Font, which opens faces on demand and keeps them too. EndFrame advances the frame count with
 * which Get marks use, and frees textures that have gone unused. Making and deleting textures
 * needs the GL context to be current, in the destructor as well.
 */
#include "sdl/TextCache.h"

#include <SDL2/SDL_ttf.h>

#include "engine/Debug.h"

namespace eng {
namespace {

constexpr int kKeepFrames = 120;
constexpr int kOutlinePixels = 2;

// The "Title" font has a single face, so `bold` makes no difference to it.
std::string FaceOf(const Text& t) {
    if (t.font == "Title") return "Comfortaa-Bold.ttf";
    return t.bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

int WrappedAlign(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

TextCache::TextCache(std::filesystem::path fontDir) : fontDir_(std::move(fontDir)) {
    if (TTF_Init() != 0) {
        Debug::Log(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        fontsFound_ = false;
        return;
    }
    ttfStarted_ = true;
}

// Fonts must be closed before TTF_Quit, and a face that failed to open is stored as null, hence
// the test.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.image.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

// Looks in the game's folder first, then in the system's; an empty path means the face is in none
// of them.
std::filesystem::path TextCache::FontFile(const std::string& face) const {
    std::filesystem::path p = fontDir_ / face;
    if (std::filesystem::exists(p)) return p;
    // The system copies the build's data folder is made from.
    for (const char* dir : {"/usr/share/fonts/truetype/comfortaa", "/usr/share/fonts/truetype/dejavu"}) {
        p = std::filesystem::path(dir) / face;
        if (std::filesystem::exists(p)) return p;
    }
    return {};
}

TTF_Font* TextCache::Font(const std::string& face, int px, bool outline) {
    // Size and outline are set on the TTF_Font itself, so each combination needs a font of its
    // own.
    std::string key = face + "|" + std::to_string(px) + (outline ? "|o" : "");
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    auto file = FontFile(face);
    if (file.empty()) {
        // Only the first missing face is logged; the flag then stays false.
        if (fontsFound_) Debug::Log("text: font " + face + " not found in " + fontDir_.string() + "; labels are not drawn");
        fontsFound_ = false;
    } else {
        f = TTF_OpenFont(file.string().c_str(), px);
        if (!f) Debug::Log("text: cannot open " + file.string() + ": " + TTF_GetError());
        else if (outline) TTF_SetFontOutline(f, kOutlinePixels);
    }
    // A failure is stored as null too, so the disk is not searched again for that face and size at
    // each draw.
    fonts_[key] = f;
    return f;
}

// Null means there is nothing to draw. Otherwise the pointer leads into the cache entry and holds
// until EndFrame drops that entry.
const TextImage* TextCache::Get(const Text& t, int px, Vec2 box, bool outline) {
    if (!ttfStarted_ || t.text.empty() || px <= 0) return nullptr;
    // The outline's glyphs stand out by its width on every side: its box grows
    // by as much, so that it breaks its lines (and best fits) where the text
    // it rings does.
    if (outline) box += Vec2{2.0f * kOutlinePixels, 2.0f * kOutlinePixels};
    // A wrap width of 0 makes SDL_ttf break lines only at newlines, so a wrapped label in a very
    // narrow box gets at least 1.
    int wrap = t.wrap ? std::max(1, static_cast<int>(box.x)) : 0;
    // The text comes last, so a bar inside it cannot be mistaken for a separator.
    std::string key = std::to_string(px) + "|" + std::to_string(wrap) + "|" + std::to_string(static_cast<int>(box.y)) +
                      "|" + FaceOf(t) + "|" + std::to_string(static_cast<int>(t.alignment)) + "|" +
                      (t.bestFit ? "f" : "") + (outline ? "o" : "") + "|" + t.text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.image;
    }
    SDL_Surface* surf = nullptr;
    int size = px;
    for (;;) {
        TTF_Font* font = Font(FaceOf(t), size, outline);
        if (!font) return nullptr;
        TTF_SetFontWrappedAlign(font, WrappedAlign(t.alignment));
        surf = TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), SDL_Color{255, 255, 255, 255},
                                              static_cast<Uint32>(wrap));
        if (!surf) {
            Debug::Log(std::string("text: cannot draw a label: ") + TTF_GetError());
            return nullptr;
        }
        bool fits = surf->w <= box.x + 1 && surf->h <= box.y + 1;
        // Best fit shrinks by a tenth, rounded down, until the label fits or reaches half the
        // size. From 40 it tries 36, 32, 28, 25, 22 and 20, and the last is kept even if it still
        // overflows.
        if (!t.bestFit || fits || size <= px / 2) break;
        SDL_FreeSurface(surf);
        size = std::max(px / 2, size * 9 / 10);
    }
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the order
    // glTexImage2D is told to read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return nullptr;
    Entry e;
    e.image.width = rgba->w;
    e.image.height = rgba->h;
    e.image.pixelSize = size;
    e.lastUsed = frame_;
    glGenTextures(1, &e.image.texture);
    glBindTexture(GL_TEXTURE_2D, e.image.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may be padded, so GL is given the row length in pixels (4 bytes each). It is
    // set back to 0 afterwards because it would skew later uploads elsewhere.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // There are no mipmaps, and GL's default minifying filter would treat the texture as
    // incomplete without them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto [pos, inserted] = entries_.emplace(key, e);
    return &pos->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A label last used in frame 10 survives up to frame 130 and goes when the count reaches
        // 131.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.image.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
