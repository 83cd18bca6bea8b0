#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>  // before libjpeg's headers, which use FILE
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/Debug.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eng {

TexturePtr TextureCache::GetOrMake(const std::string& key, const std::function<TexturePtr()>& make) {
    std::lock_guard lock(mutex_);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    TexturePtr made = make();
    if (made) textures_[key] = made;
    return made;
}

namespace {

// The one allocator of pixel buffers: stb_image's (malloc), so that a
// decoded picture's buffer becomes the texture's as it is.
Pixel* AllocatePixels(size_t count) {
    auto* p = static_cast<Pixel*>(std::malloc(std::max<size_t>(count, 1) * sizeof(Pixel)));
    if (!p) throw std::bad_alloc();
    return p;
}

struct ImageSize {
    int w = 0, h = 0;
};

Result<ImageSize> CheckImage(std::span<const uint8_t> bytes, int maxSide) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Error("empty or oversized image data");
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp))
        return Error(std::string("not a PNG or JPEG image: ") + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return Error("image of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the limit of " +
                     std::to_string(maxSide) + " pixels a side");
    return ImageSize{w, h};
}

bool IsJpeg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// Where a JPEG's decoded scanlines go, top row first: begin(w, h) with the
// size decoded, row(scanline) the memory for one scanline, done(first,
// count) after each band of scanlines.
struct JpegSink {
    void* context;
    void (*begin)(void* context, int w, int h);
    unsigned char* (*row)(void* context, int scanline);
    void (*done)(void* context, int first, int count);
};

constexpr int kBandRows = 32;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void LeaveOnJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A stream that ends early is an error (the rest would be made up); other
// warnings (stray bytes between segments) are passed over, and trace
// messages are not wanted.
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) LeaveOnJpegError(info);
}

// Decodes a JPEG at 1/shrink of its width and height through sink, RGBA;
// false, with the reason in why, when it does not decode. libjpeg reports
// an error by longjmp, so nothing here needs destroying but libjpeg's own.
bool ReadJpeg(std::span<const uint8_t> bytes, int shrink, const JpegSink& sink, char (&why)[JMSG_LENGTH_MAX]) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveOnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    if (setjmp(errors.jump)) {
        std::memcpy(why, errors.message, sizeof why);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(shrink);
    jpeg_start_decompress(&info);
    const int h = static_cast<int>(info.output_height);
    sink.begin(sink.context, static_cast<int>(info.output_width), h);
    JSAMPROW rows[kBandRows];
    while (static_cast<int>(info.output_scanline) < h) {
        const int first = static_cast<int>(info.output_scanline), count = std::min(kBandRows, h - first);
        for (int i = 0; i < count; ++i) rows[i] = sink.row(sink.context, first + i);
        for (int got = 0; got < count;)
            got += static_cast<int>(jpeg_read_scanlines(&info, rows + got, static_cast<JDIMENSION>(count - got)));
        sink.done(sink.context, first, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// A whole JPEG decoded into one buffer, row 0 at the bottom.
struct WholeJpeg {
    ImageSize expected;
    Pixel* pixels = nullptr;
    bool sizeMatches = false;
    std::vector<Pixel> discard;  // one row of a picture of another size, read through and dropped
    static void Begin(void* c, int w, int h) {
        auto* self = static_cast<WholeJpeg*>(c);
        self->sizeMatches = w == self->expected.w && h == self->expected.h;
        if (self->sizeMatches) self->pixels = AllocatePixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        else self->discard.resize(static_cast<size_t>(w));
    }
    static unsigned char* Row(void* c, int scanline) {
        auto* self = static_cast<WholeJpeg*>(c);
        if (!self->pixels) return reinterpret_cast<unsigned char*>(self->discard.data());
        const size_t row = static_cast<size_t>(self->expected.h - 1 - scanline);
        return reinterpret_cast<unsigned char*>(self->pixels + row * static_cast<size_t>(self->expected.w));
    }
    static void Done(void*, int, int) {}
};

// The picture's RGBA pixels, row 0 at the bottom (as UV v = 0), in a buffer
// of AllocatePixels; null when they do not decode to the size expected.
Pixel* DecodePixels(std::span<const uint8_t> bytes, ImageSize expected, std::string& why) {
    static_assert(sizeof(Pixel) == 4 && alignof(Pixel) == 1, "a pixel is four RGBA bytes");
    // What libjpeg cannot make RGBA of (CMYK, say) stb_image may.
    if (IsJpeg(bytes)) {
        WholeJpeg whole{expected};
        char message[JMSG_LENGTH_MAX] = {};
        if (ReadJpeg(bytes, 1, {&whole, WholeJpeg::Begin, WholeJpeg::Row, WholeJpeg::Done}, message) &&
            whole.sizeMatches)
            return whole.pixels;
        std::free(whole.pixels);
    }
    int w = 0, h = 0, comp = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!data) {
        why = std::string("image does not decode: ") + stbi_failure_reason();
        return nullptr;
    }
    if (w != expected.w || h != expected.h) {
        stbi_image_free(data);
        why = "image decodes to another size than its header gives";
        return nullptr;
    }
    return reinterpret_cast<Pixel*>(data);
}

// A JPEG handed over a band at a time: each band's scanlines are decoded
// into the band buffer bottom row first and handed on at their place.
struct StreamedJpeg {
    const std::function<void(int, int)>& begin;
    const std::function<void(int, int, const Pixel*)>& band;
    int w = 0, h = 0, first = 0, count = 0;
    std::vector<Pixel> rows;
    static void Begin(void* c, int w, int h) {
        auto* self = static_cast<StreamedJpeg*>(c);
        self->w = w;
        self->h = h;
        self->rows.resize(static_cast<size_t>(w) * kBandRows);
        self->begin(w, h);
    }
    static unsigned char* Row(void* c, int scanline) {
        auto* self = static_cast<StreamedJpeg*>(c);
        if (scanline >= self->first + self->count) {  // a new band: as many rows as are left, up to a band
            self->first = scanline;
            self->count = std::min(kBandRows, self->h - scanline);
        }
        const size_t row = static_cast<size_t>(self->first + self->count - 1 - scanline);
        return reinterpret_cast<unsigned char*>(self->rows.data() + row * static_cast<size_t>(self->w));
    }
    static void Done(void* c, int first, int count) {
        auto* self = static_cast<StreamedJpeg*>(c);
        self->band(self->h - first - count, count, self->rows.data());
    }
};

}  // namespace

void Texture::FreePixels::operator()(Pixel* p) const { std::free(p); }

Texture::Texture(int w, int h) : TextureBase(w, h), pixels_(AllocatePixels(PixelCount())) {
    std::fill_n(pixels_.get(), PixelCount(), Pixel{});
}

Texture::Texture(int w, int h, PixelBuffer pixels, std::shared_ptr<const std::vector<uint8_t>> encoded)
    : TextureBase(w, h), pixels_(std::move(pixels)), encoded_(std::move(encoded)), isJpeg_(encoded_ && IsJpeg(*encoded_)) {}

void Texture::StreamPixels(int shrink, const std::function<void(int w, int h)>& begin,
                           const std::function<void(int y, int rows, const Pixel* pixels)>& band) const {
    if (streamsScaled()) {
        StreamedJpeg stream{begin, band};
        char why[JMSG_LENGTH_MAX] = {};
        const int scale = shrink >= 8 ? 8 : shrink >= 4 ? 4 : shrink >= 2 ? 2 : 1;
        if (ReadJpeg(*encoded_, scale, {&stream, StreamedJpeg::Begin, StreamedJpeg::Row, StreamedJpeg::Done}, why))
            return;
        if (stream.w > 0) {  // failed on the way, begun at its size: grey over all of it
            Debug::Log("Picture '" + name + "' does not decode (" + why + "); it shows grey");
            encoded_.reset();  // the grey stays: nothing better can be made again
            const std::vector<Pixel> grey(static_cast<size_t>(stream.w) * static_cast<size_t>(stream.h),
                                          Pixel{128, 128, 128, 255});
            band(0, stream.h, grey.data());
            return;
        }
    }
    // Decoded whole (a JPEG libjpeg cannot begin is tried by stb_image), or grey.
    const Pixel* whole = EnsurePixels();
    begin(width_, height_);
    band(0, height_, whole);
}

Pixel* Texture::EnsurePixels() const {
    if (Pixel* p = pixels_.get()) return p;
    std::string why;
    Pixel* decoded = encoded_ ? DecodePixels(*encoded_, {width_, height_}, why) : nullptr;
    if (!decoded) {
        // Only a picture decoded later can get here: its header read, its body did not.
        Debug::Log("Picture '" + name + "' does not decode (" + (why.empty() ? "no bytes kept" : why) +
                   "); it shows grey");
        decoded = AllocatePixels(PixelCount());
        std::fill_n(decoded, PixelCount(), Pixel{128, 128, 128, 255});
        encoded_.reset();  // the grey stays: nothing better can be made again
    }
    pixels_.reset(decoded);
    return decoded;
}

Pixel* Texture::OwnPixels() {
    Pixel* p = EnsurePixels();
    encoded_.reset();  // written pixels are the only copy from now on
    return p;
}

std::span<Pixel> Texture::pixels() { return {OwnPixels(), PixelCount()}; }

void Texture::LetPixelsGo() {
    if (encoded_) pixels_.reset();
}

Pixel Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return EnsurePixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Color Texture::GetPixelColor(int x, int y) const {
    Pixel p = GetPixel(x, y);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

Color Texture::GetPixelBilinear(float u, float v) const {
    float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color a = Color::Lerp(GetPixelColor(x0, y0), GetPixelColor(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixelColor(x0, y0 + 1), GetPixelColor(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture::SetPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    OwnPixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = p;
}

void Texture::SetPixel(int x, int y, Color c) {
    auto q = [](float f) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(f) * 255.0f)); };
    SetPixel(x, y, Pixel{q(c.r), q(c.g), q(c.b), q(c.a)});
}

void Texture::Fill(Pixel p) { std::fill_n(OwnPixels(), PixelCount(), p); }

Result<TexturePtr> DecodeImage(std::vector<uint8_t> bytes, int maxSide) {
    auto size = CheckImage(bytes, maxSide);
    if (!size) return Error(size.error());
    std::string why;
    Pixel* pixels = DecodePixels(bytes, *size, why);
    if (!pixels) return Error(why);
    return TexturePtr(new Texture(size->w, size->h, Texture::PixelBuffer(pixels),
                                  std::make_shared<const std::vector<uint8_t>>(std::move(bytes))));
}

Result<TexturePtr> DecodeImageLater(std::vector<uint8_t> bytes, int maxSide) {
    auto size = CheckImage(bytes, maxSide);
    if (!size) return Error(size.error());
    return TexturePtr(new Texture(size->w, size->h, nullptr,
                                  std::make_shared<const std::vector<uint8_t>>(std::move(bytes))));
}

Result<TexturePtr> LoadImageFile(const std::filesystem::path& path, int maxSide, Decode when) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error("cannot open " + path.string());
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = when == Decode::Now ? DecodeImage(std::move(bytes), maxSide) : DecodeImageLater(std::move(bytes), maxSide);
    if (t) (*t)->name = path.stem().string();
    return t;
}

bool WritePng(const Texture& tex, const std::filesystem::path& path) {
    // Stored bottom row first; PNG wants the top row first.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.string().c_str(), tex.width(), tex.height(), 4, tex.pixels().data(), tex.width() * 4);
    stbi_flip_vertically_on_write(0);
    return ok != 0;
}

bool WritePngTopDown(int w, int h, std::span<const uint8_t> rgba, const std::filesystem::path& path) {
    if (rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    return stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

void RenderTexture::FitTo(Vec2 screen) {
    if (width_ <= 0 || height_ <= 0 || screen.x < 1 || screen.y < 1) return;
    const float scale = std::min(1.0f, std::max(screen.x / static_cast<float>(width_), screen.y / static_cast<float>(height_)));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    if (w == pixelW_ && h == pixelH_) return;
    pixelW_ = w;
    pixelH_ = h;
    ++version_;  // the drawing target is made anew at its new size
}

}  // namespace eng
