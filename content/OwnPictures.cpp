/*
 * Turns files of the pictures folder into textures and copies new files in, refusing with a
 * sentence that names the file. Load and Import both read through ReadChecked, which hands the
 * bytes to CheckBytes; the decoder then gets those same checked bytes, not a second read of the
 * file. Thumbnail builds on Load, crops and shrinks the result and remembers it in thumbnails_,
 * the state that changes as pictures are shown. Names pass IsPictureName before they are opened,
 * because joining them to folder_ must not lead elsewhere.
 */
#include "content/OwnPictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/DurableFile.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// `why` is a clause without a full stop, since the sentence is closed here.
eng::Error Refusal(const std::string& name, const std::string& why) {
    return eng::Error(Quoted(name) + " cannot be played: " + why + ".");
}

// Rounds up, so a file one byte over the limit reads as 41 MB and not as a puzzling "40 MB, at
// most 40 MB"; the limit itself still gives 40.
std::string Megabytes(uintmax_t bytes) { return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB"; }

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> head) {
    // The size test comes first because std::equal reads as many bytes as `head` has.
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
}

// A PNG ends with its IEND chunk; a cut file has none.
bool PngComplete(std::span<const uint8_t> bytes) {
    constexpr std::array<uint8_t, 8> kEnd{'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // IEND carries no data, so its checksum is the same in every PNG and can be matched with the
    // name. The search covers the whole file, so extra bytes after the chunk do no harm.
    return std::search(bytes.begin(), bytes.end(), kEnd.begin(), kEnd.end()) != bytes.end();
}

// A JPEG's picture ends with an end-of-image marker after its first scan.
// Inside a scan a 0xFF byte is always followed by 0 or a restart marker, so
// the marker found there is the real end; one in an embedded thumbnail,
// before the scan, does not count.
bool JpegComplete(std::span<const uint8_t> bytes) {
    // Starts after the two-byte start-of-image marker.
    size_t pos = 2;
    while (pos + 4 <= bytes.size()) {
        if (bytes[pos] != 0xFF) return false;
        const uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA) break;  // the first scan
        const size_t length = static_cast<size_t>(bytes[pos + 2]) << 8 | bytes[pos + 3];
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        pos += 2 + length;
    }
    // Also reached when the segments run out before a scan; fewer than four bytes are then left at
    // pos, so the loop body never runs and the file counts as cut.
    for (size_t i = pos + 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9) return true;
    return false;
}

struct Size {
    int width = 0, height = 0;
};

int Big16(std::span<const uint8_t> b, size_t at) { return b[at] << 8 | b[at + 1]; }

// The width and height a header gives, read here rather than by the decoder,
// which refuses a picture it finds too large without saying how large.
std::optional<Size> HeaderSize(std::span<const uint8_t> bytes, bool png) {
    if (png) {
        // Signature, the IHDR chunk's length and type, then width and height.
        if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return std::nullopt;
        auto big32 = [&](size_t at) {
            const uint32_t v = static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
                               static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
            // A value above INT32_MAX would turn negative as an int; capped, it stays huge and
            // CheckBytes refuses it as too large.
            return static_cast<int>(std::min<uint32_t>(v, INT32_MAX));
        };
        return Size{big32(16), big32(20)};
    }
    // The segments up to the frame header (any SOF marker but DHT, JPG and DAC).
    for (size_t pos = 2; pos + 4 <= bytes.size();) {
        if (bytes[pos] != 0xFF) return std::nullopt;
        const uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The frame header holds marker (2 bytes), length (2), sample precision (1), height
            // (2) and width (2), so nine bytes must be there, and height comes before width.
            if (pos + 9 > bytes.size()) return std::nullopt;
            return Size{Big16(bytes, pos + 7), Big16(bytes, pos + 5)};
        }
        // A scan or the end of the image before any frame header means there is no size to find.
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        pos += 2 + static_cast<size_t>(Big16(bytes, pos + 2));
    }
    return std::nullopt;
}

// The part of a picture at width-to-height `aspect`, centred, as large as fits.
eng::TexturePtr CentreAt(const eng::Texture& picture, float aspect) {
    const int w = picture.width(), h = picture.height();
    int cw = w, ch = h;
    if (aspect > 0) {
        // Only one side is cut. A 400 x 300 picture at aspect 1 is too wide, so cw becomes 300 and
        // x0 is 50; an aspect of 0 or less keeps the whole picture.
        if (static_cast<float>(w) / static_cast<float>(h) > aspect)
            cw = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect)));
        else
            ch = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)));
    }
    auto out = std::make_shared<eng::Texture>(cw, ch);
    const int x0 = (w - cw) / 2, y0 = (h - ch) / 2;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) out->SetPixel(x, y, picture.GetPixel(x0 + x, y0 + y));
    return out;
}

}  // namespace

bool OwnPictures::IsPictureName(const std::string& name) {
    // The leading dot rules out ".." as well as hidden files, and separators would reach into
    // other folders. A NUL is refused because system calls end a path there, so the name opened
    // would differ from the one tested.
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    const std::string ext = Lower(fs::path(name).extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::vector<std::string> OwnPictures::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec), end;
    // The error_code forms do not throw: an absent folder sets ec and skips the loop, and a
    // failure midway ends it with the names found so far.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // symlink_status: a link is never followed, wherever it points.
        std::error_code sec;
        if (!IsPictureName(name) || !fs::is_regular_file(fs::symlink_status(it->path(), sec))) continue;
        names.push_back(name);
    }
    // Sorted before the cut, so the names kept do not depend on the order the directory gives. The
    // order is by byte: "Z.png" comes before "a.png".
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxListed) names.resize(kMaxListed);
    return names;
}

eng::Result<void> OwnPictures::CheckBytes(const std::string& name, std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxBytes)
        return Refusal(name, "it is " + Megabytes(bytes.size()) + ", and a picture may be at most " + Megabytes(kMaxBytes));
    // The bytes decide the format, not the extension, so a PNG named .jpg passes.
    const bool png = StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    const bool jpeg = StartsWith(bytes, {0xFF, 0xD8, 0xFF});
    const std::optional<Size> size = png || jpeg ? HeaderSize(bytes, png) : std::nullopt;
    if (!size) return Refusal(name, "it is not a PNG or JPEG picture");
    if (size->width <= 0 || size->height <= 0 || size->width > kMaxSide || size->height > kMaxSide)
        return Refusal(name, "it is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
                                 " pixels, and a picture may be at most " + std::to_string(kMaxSide) + " pixels a side");
    if (!(png ? PngComplete(bytes) : JpegComplete(bytes))) return Refusal(name, "the file ends before its picture does");
    return {};
}

eng::Result<std::vector<uint8_t>> OwnPictures::ReadChecked(const fs::path& path, const std::string& name) const {
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(path, ec);
    if (ec) return Refusal(name, "the file cannot be read (" + ec.message() + ")");
    // Tested before the buffer is allocated, so a huge file costs no memory.
    if (bytes > kMaxBytes)
        return Refusal(name, "it is " + Megabytes(bytes) + ", and a picture may be at most " + Megabytes(kMaxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refusal(name, "the file cannot be opened");
    // Never more than the limit, even from a file that grows while it is read.
    std::vector<uint8_t> data(static_cast<size_t>(bytes) + 1);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Reading into the spare byte normally hits the end of the file and sets the stream's fail
    // bit, so gcount, not the stream state, tells what was read.
    data.resize(static_cast<size_t>(in.gcount()));
    if (data.size() > kMaxBytes) return Refusal(name, "it grew past " + Megabytes(kMaxBytes) + " while it was read");
    if (eng::Result<void> ok = CheckBytes(name, data); !ok) return eng::Error(ok.error());
    return data;
}

eng::Result<eng::TexturePtr> OwnPictures::Load(const std::string& name, int maxSide) const {
    if (!IsPictureName(name)) return Refusal(name, "it is not a PNG or JPEG file of the pictures folder");
    const fs::path path = folder_ / name;
    std::error_code ec;
    // Tested again here because the file may have gone or been replaced since List ran.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)))
        return Refusal(name, "it is no longer a file in the pictures folder");
    eng::Result<std::vector<uint8_t>> bytes = ReadChecked(path, name);
    if (!bytes) return eng::Error(bytes.error());
    eng::Result<eng::TexturePtr> decoded = eng::DecodeImage(*bytes, kMaxSide);
    if (!decoded) return Refusal(name, "the picture does not decode (" + decoded.error() + ")");
    eng::TexturePtr picture = ScaledToFit(*decoded, maxSide);
    picture->name = "own/" + name;
    return picture;
}

eng::Result<eng::TexturePtr> OwnPictures::Thumbnail(const std::string& name, float aspect) {
    std::error_code ec;
    const fs::path path = folder_ / name;
    const uintmax_t bytes = IsPictureName(name) ? fs::file_size(path, ec) : 0;
    // Skipped after a failed file_size, because a successful call would clear ec. With ec set the
    // kept thumbnail is passed over and Load reports the reason. Size and time are taken before
    // the read, so a change during it makes the next call build anew.
    const fs::file_time_type written = ec ? fs::file_time_type{} : fs::last_write_time(path, ec);
    if (auto it = thumbnails_.find(name); it != thumbnails_.end() && !ec && it->second.bytes == bytes &&
                                          it->second.written == written && it->second.aspect == aspect)
        return it->second.thumbnail;
    eng::Result<eng::TexturePtr> picture = Load(name, kPlaySide);
    if (!picture) {
        // Drops what was kept for an earlier state of the file.
        thumbnails_.erase(name);
        return picture;
    }
    // Cropping comes first, so the limit applies to the part shown: 4000 x 3000 loads as 2048 x
    // 1536, is cut to 1536 x 1536 at aspect 1 and ends as 192 x 192.
    eng::TexturePtr thumbnail = ScaledToFit(CentreAt(**picture, aspect), kThumbnailSide);
    thumbnail->name = "own-thumbnail/" + name;
    // One entry per name: asking for another aspect replaces it.
    thumbnails_[name] = {bytes, written, aspect, thumbnail};
    return thumbnail;
}

eng::Result<std::string> OwnPictures::Import(const fs::path& file) {
    const std::string name = file.filename().string();
    if (!IsPictureName(name)) return Refusal(name, "only PNG and JPEG files (.png, .jpg, .jpeg) can be added");
    std::error_code ec;
    // The player chose this file: a link to it is followed, but it must be a file.
    if (!fs::is_regular_file(fs::status(file, ec))) return Refusal(name, "it is not a file");
    eng::Result<std::vector<uint8_t>> bytes = ReadChecked(file, name);
    if (!bytes) return eng::Error(bytes.error());
    // Decoded only to prove that it can be; the file's original bytes are what gets written.
    if (eng::Result<eng::TexturePtr> decoded = eng::DecodeImage(*bytes, kMaxSide); !decoded)
        return Refusal(name, "the picture does not decode (" + decoded.error() + ")");

    fs::create_directories(folder_, ec);
    if (ec) return eng::Error("The pictures folder " + folder_.string() + " cannot be made: " + ec.message() + ".");
    // Its own name, or "name (2).png" and on when another picture has it.
    const fs::path stem = fs::path(name).stem(), ext = fs::path(name).extension();
    // Tries "cat.png", "cat (2).png" and so on to "cat (999).png". The name returned may differ
    // from the file's own, so callers must use the answer.
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = n == 1 ? name : stem.string() + " (" + std::to_string(n) + ")" + ext.string();
        const fs::path target = folder_ / candidate;
        std::error_code sec;
        const fs::file_status status = fs::symlink_status(target, sec);
        if (fs::exists(status)) {
            // A folder or link holds the name too; since symlink_status does not follow links,
            // nothing is written through one.
            if (!fs::is_regular_file(status)) continue;
            std::ifstream in(target, std::ios::binary);
            std::vector<uint8_t> there((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (there == *bytes) return candidate;  // already among the pictures
            continue;
        }
        if (eng::Result<void> written = eng::WriteFileDurably(target, *bytes); !written)
            return eng::Error(Quoted(name) + " cannot be added to the pictures: " + written.error() + ".");
        return candidate;
    }
    return eng::Error(Quoted(name) + " cannot be added: too many pictures have that name.");
}

eng::TexturePtr OwnPictures::ScaledToFit(const eng::TexturePtr& picture, int maxSide) {
    const int w = picture->width(), h = picture->height();
    // Returns the caller's own texture, not a copy, so changing the result changes the original; a
    // maxSide of 0 or less means no limit.
    if (maxSide <= 0 || (w <= maxSide && h <= maxSide)) return picture;
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    // A very thin picture would round to no pixels: 5000 x 1 fitted to 192 gives a height of 0.04,
    // raised to 1.
    const int nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int nh = std::max(1, static_cast<int>(std::lround(h * scale)));
    auto out = std::make_shared<eng::Texture>(nw, nh);
    const double sx = static_cast<double>(w) / nw, sy = static_cast<double>(h) / nh;
    std::span<const eng::Pixel> in = std::as_const(*picture).pixels();
    for (int y = 0; y < nh; ++y) {
        // Rounds the covered range outwards, so neighbours may share a source row: 5 rows made 3
        // use rows 0-1, 1-3 and 3-4. At least one row is taken, which keeps n above 0 in the
        // divisions below.
        const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(h, static_cast<int>(std::ceil((y + 1) * sy))));
        for (int x = 0; x < nw; ++x) {
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(w, static_cast<int>(std::ceil((x + 1) * sx))));
            uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const eng::Pixel& p = in[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                    a += p.a;
                    ++n;
                }
            out->SetPixel(x, y, eng::Pixel{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                           static_cast<uint8_t>(b / n), static_cast<uint8_t>(a / n)});
        }
    }
    return out;
}
