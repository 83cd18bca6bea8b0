#pragma once
// Textures: pixel textures the game can read and write (RGBA8, row 0 at the
// bottom, as UV v = 0), and render textures that a camera draws into. The GPU
// back end uploads a pixel texture when its version changes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "platform/Result.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class TextureBase {
public:
    virtual ~TextureBase() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    uint64_t version() const { return version_; }

protected:
    TextureBase(int w, int h) : width_(w), height_(h) {}
    int width_, height_;
    uint64_t version_ = 1;
};

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// A pixel texture. A decoded picture also keeps the bytes it was decoded
// from, so its pixels can be let go once the GPU holds them and decoded again
// when something reads them later; one decoded later (DecodeImageLater)
// holds only those bytes until its pixels are first asked for. A texture
// whose pixels are written (the non-const pixels(), SetPixel, Fill) keeps
// them from then on: they are no longer what its bytes decode to.
class Texture : public TextureBase {
public:
    Texture(int w, int h);
    Pixel GetPixel(int x, int y) const;
    Color GetPixelColor(int x, int y) const;
    // Bilinear sample at UV (0..1).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Pixel p);
    void SetPixel(int x, int y, Color c);
    void Fill(Pixel p);
    std::span<Pixel> pixels();
    std::span<const Pixel> pixels() const { return {EnsurePixels(), PixelCount()}; }
    // Marks the pixels changed so the GPU copy is refreshed.
    void Apply() { ++version_; }

    // The GPU back end's side: the pixels to upload (decoded first when they
    // are not in memory), then, once the GPU has its copy, the CPU copy let
    // go if the picture's bytes can make it again. A picture decoded ahead
    // that nothing has drawn yet lets them go the same way. A picture's
    // pixels are let go and decoded again on the thread that draws; a
    // texture is not read from two threads at once.
    const Pixel* PixelsForUpload() const { return EnsurePixels(); }
    // A JPEG whose pixels are not in memory can be handed to the GPU a band
    // of rows at a time as it is decoded, at 1/shrink of its width and
    // height (1, 2, 4 or 8, rounded up), so no whole copy of it is made on
    // the CPU. begin(w, h) comes first with the size handed over, then
    // band(y, rows, pixels) for each band, its rows bottom row first at row
    // y (row 0 the bottom). Any other picture is handed over whole, at full
    // size, whatever shrink asks. A picture that does not decode hands over
    // grey, and says why in the log.
    bool streamsScaled() const { return !pixels_ && encoded_ && isJpeg_; }
    void StreamPixels(int shrink, const std::function<void(int w, int h)>& begin,
                      const std::function<void(int y, int rows, const Pixel* pixels)>& band) const;
    void LetPixelsGo();
    // Whether the pixels are in memory now (false for a picture decoded
    // later that nothing has asked for yet, or one let go after its upload).
    bool pixelsInMemory() const { return pixels_ != nullptr; }
    // Whether the pixels can be let go: the picture's bytes are kept and
    // nothing has written the pixels.
    bool canLetPixelsGo() const { return encoded_ != nullptr; }

private:
    friend Result<TexturePtr> DecodeImage(std::vector<uint8_t> bytes, int maxSide);
    friend Result<TexturePtr> DecodeImageLater(std::vector<uint8_t> bytes, int maxSide);
    struct FreePixels {
        void operator()(Pixel* p) const;
    };
    using PixelBuffer = std::unique_ptr<Pixel[], FreePixels>;
    Texture(int w, int h, PixelBuffer pixels, std::shared_ptr<const std::vector<uint8_t>> encoded);
    size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
    // The pixels, decoded from the kept bytes when they are not in memory.
    Pixel* EnsurePixels() const;
    Pixel* OwnPixels();

    mutable PixelBuffer pixels_;
    mutable std::shared_ptr<const std::vector<uint8_t>> encoded_;  // null: the pixels are the only copy
    bool isJpeg_ = false;  // the kept bytes are a JPEG
};

// A render texture's width and height are what it was made for (its camera's
// aspect and the layout read them); the pixels drawn into it may be fewer.
// One that fits the screen is drawn at no more pixels than it can cover
// there: a picture of the reference size shown on a smaller screen is drawn
// at the screen's size, never larger than it was made.
class RenderTexture : public TextureBase {
public:
    RenderTexture(int w, int h, bool depth = true) : TextureBase(w, h), hasDepth(depth), pixelW_(w), pixelH_(h) {}
    bool hasDepth;
    bool fitsScreen = false;
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    // The pixels drawn for a screen of that size: the width and height scaled
    // down, both alike, until the picture just covers the screen.
    void FitTo(Vec2 screen);

private:
    int pixelW_, pixelH_;
};

using TextureBasePtr = std::shared_ptr<TextureBase>;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// Pictures that code makes once and shares (particle shapes and the like),
// by name, for one engine: each engine keeps its own, so two engines in one
// process never share a texture. Safe to ask from the loader's worker.
class TextureCache {
public:
    // The picture kept under key, made by make() on first use; a null one is
    // not kept, so the next call asks make() again.
    TexturePtr GetOrMake(const std::string& key, const std::function<TexturePtr()>& make);

private:
    std::mutex mutex_;
    std::map<std::string, TexturePtr> textures_;
};

// Decoding and encoding (PNG and JPEG in; PNG out; JPEGs by libjpeg, PNGs by
// stb_image). Decoding refuses images
// over maxSide pixels on either side. A decoded texture is never null.
// DecodeImage decodes now, straight into the texture's own buffer, and the
// texture keeps the bytes (see Texture); DecodeImageLater reads only the
// picture's size now and decodes when its pixels are first needed (a
// picture that fails to decode then shows grey, and says why in the log).
Result<TexturePtr> DecodeImage(std::vector<uint8_t> bytes, int maxSide = 4096);
Result<TexturePtr> DecodeImageLater(std::vector<uint8_t> bytes, int maxSide = 4096);
inline Result<TexturePtr> DecodeImage(std::span<const uint8_t> bytes, int maxSide = 4096) {
    return DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()), maxSide);
}
enum class Decode { Now, Later };
Result<TexturePtr> LoadImageFile(const std::filesystem::path& path, int maxSide = 4096, Decode when = Decode::Now);
bool WritePng(const Texture& tex, const std::filesystem::path& path);
// Writes raw RGBA rows given top row first (a screenshot).
bool WritePngTopDown(int w, int h, std::span<const uint8_t> rgba, const std::filesystem::path& path);

}  // namespace eng
