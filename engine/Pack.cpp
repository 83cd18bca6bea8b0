#include "engine/Pack.h"

// Packs are read through libzip straight from the archive: an entry is found
// by its name inside the archive and inflated into memory, so no name from a
// pack is ever joined to a folder path. Everything a hostile archive could use
// to exhaust memory (entry count, declared and actual inflated sizes, picture
// dimensions) is checked against PackLimits before the work is done.

#include <fcntl.h>
#include <sys/stat.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Debug.h"
#include "platform/DurableFile.h"

namespace eng {
namespace {

std::string Hex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        s.push_back(digits[data[i] >> 4]);
        s.push_back(digits[data[i] & 15]);
    }
    return s;
}

// Incremental SHA-256 over OpenSSL's EVP interface.
class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr); }
    ~Sha256() { EVP_MD_CTX_free(ctx_); }
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Update(const void* data, size_t n) { EVP_DigestUpdate(ctx_, data, n); }
    std::string HexDigest() {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx_, md, &len);
        return Hex(md, len);
    }

private:
    EVP_MD_CTX* ctx_;
};

std::string ToLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool IsPictureName(const std::string& name) {
    std::string l = ToLower(name);
    return EndsWith(l, ".png") || EndsWith(l, ".jpg") || EndsWith(l, ".jpeg");
}

// "set/12.jpg" -> "12".
std::string StemOf(const std::string& entry) {
    size_t slash = entry.rfind('/');
    std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Reads an entry's bytes in order, on demand, never past a cap.
class EntryStream {
public:
    EntryStream(zip_t* zip, zip_uint64_t index) : file_(zip_fopen_index(zip, index, 0)) {}
    ~EntryStream() {
        if (file_) zip_fclose(file_);
    }
    EntryStream(const EntryStream&) = delete;
    EntryStream& operator=(const EntryStream&) = delete;
    bool ok() const { return file_ != nullptr; }
    std::string error() const { return file_ ? zip_error_strerror(zip_file_get_error(file_)) : "cannot open entry"; }
    // Reads up to n bytes; -1 on a read error (damaged data, bad checksum).
    zip_int64_t Read(void* out, zip_uint64_t n) { return zip_fread(file_, out, n); }

private:
    zip_file_t* file_;
};

// Picture size from the first bytes of a PNG or JPEG stream, read through
// `next` (which returns false at the end or on an error). The scan reads at
// most `cap` bytes.
Result<std::pair<int, int>> ScanPictureHeader(EntryStream& in, uint64_t cap) {
    uint64_t used = 0;
    auto get = [&](uint8_t* out, size_t n) -> bool {
        if (used + n > cap) return false;
        size_t got = 0;
        while (got < n) {
            zip_int64_t r = in.Read(out + got, n - got);
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        used += n;
        return true;
    };
    auto be16 = [](const uint8_t* p) { return (p[0] << 8) | p[1]; };
    auto be32 = [](const uint8_t* p) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    };
    uint8_t head[2];
    if (!get(head, 2)) return Error("picture is empty or truncated");
    if (head[0] == 0x89 && head[1] == 'P') {
        uint8_t rest[22];  // signature tail (6), IHDR length and type (8), width and height (8)
        if (!get(rest, sizeof rest) || std::memcmp(rest + 10, "IHDR", 4) != 0) return Error("PNG header is damaged");
        uint32_t w = be32(rest + 14), h = be32(rest + 18);
        if (w > INT32_MAX || h > INT32_MAX) return Error("PNG header gives an impossible size");
        return std::pair{static_cast<int>(w), static_cast<int>(h)};
    }
    if (head[0] == 0xFF && head[1] == 0xD8) {
        for (;;) {
            uint8_t m[2];
            if (!get(m, 2) || m[0] != 0xFF) break;
            while (m[1] == 0xFF)
                if (!get(m + 1, 1)) break;
            uint8_t marker = m[1];
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
            if (marker == 0xD9 || marker == 0xDA) break;  // end of image or scan data before a frame header
            uint8_t len[2];
            if (!get(len, 2) || be16(len) < 2) break;
            size_t body = static_cast<size_t>(be16(len)) - 2;
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            std::vector<uint8_t> seg(body);
            if (!get(seg.data(), body)) break;
            if (sof) {
                if (body < 5) break;
                return std::pair{be16(seg.data() + 3), be16(seg.data() + 1)};
            }
        }
        return Error("JPEG frame header not found");
    }
    return Error("not a PNG or JPEG picture");
}

struct Entry {
    std::string name, stem;
    zip_uint64_t index = 0;
    uint64_t size = 0;
    bool picture = false;
    int width = 0, height = 0;
};

// Inflates an entry to its declared size and no further, with its CRC
// checked; room(got) says where the bytes from offset got go (at most to the
// declared size).
template <typename Room>
Result<void> InflateEntry(zip_t* zip, const Entry& e, Room room) {
    EntryStream in(zip, e.index);
    if (!in.ok()) return Error("entry \"" + e.name + "\" cannot be opened");
    uint64_t got = 0;
    while (got < e.size) {
        std::span<uint8_t> into = room(got);
        zip_int64_t r = in.Read(into.data(), into.size());
        if (r < 0) return Error("entry \"" + e.name + "\" is damaged: " + in.error());
        if (r == 0) break;
        got += static_cast<uint64_t>(r);
    }
    // Reading on at the end is where the stream checks its CRC.
    uint8_t extra;
    const zip_int64_t more = got == e.size ? in.Read(&extra, 1) : 0;
    if (more < 0) return Error("entry \"" + e.name + "\" is damaged: " + in.error());
    if (got != e.size || more != 0) return Error("entry \"" + e.name + "\" does not inflate to its declared size");
    return {};
}

// An entry's bytes.
Result<std::vector<uint8_t>> ReadEntry(zip_t* zip, const Entry& e) {
    std::vector<uint8_t> out(static_cast<size_t>(e.size));
    Result<void> read = InflateEntry(zip, e, [&](uint64_t got) { return std::span(out).subspan(got); });
    if (!read) return Error(read.error());
    return out;
}

// Bytes of an entry that is only checked, inflated into a window of this size in turn.
constexpr size_t kCheckWindow = 256u << 10;
// Bytes of entries that are only checked worth one more thread.
constexpr uint64_t kCheckBytesPerThread = 8u << 20;

// Reads a pack's entries through on a few threads, each on an archive of its
// own (libzip reads an archive on one thread at a time): the calling thread on
// the pack's own, each helper on the file opened again. Each entry is
// inflated to its declared size with its CRC checked, and, when asked, each
// picture is decoded; an entry that is only checked streams through a small
// window. Entries are taken in archive order, as many at once as keep their
// bytes and pixels within what one largest entry and one largest picture
// take, so that reading a pack through never holds much more than reading it
// one entry at a time would. The first failure in archive order is reported.
class ReadThroughJob {
public:
    ReadThroughJob(const std::vector<Entry>& entries, const PackLimits& limits, bool decodePictures)
        : entries_(entries), limits_(limits), decodePictures_(decodePictures),
          budget_(limits.maxEntryBytes +
                  (decodePictures ? 4 * static_cast<uint64_t>(limits.maxImageSide) * limits.maxImageSide : 0)) {}

    // openAnother gives a helper its archive (null: that helper does nothing).
    Result<void> Run(zip_t* own, const std::function<zip_t*()>& openAnother) {
        const unsigned cores = std::thread::hardware_concurrency();
        // One core is left to the frame loop. Entries that are only checked
        // go at gigabytes a second on one thread: a helper (and the archive
        // it opens) is worth it only for each further kCheckBytesPerThread.
        size_t threads = std::min<size_t>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 8u), entries_.size());
        if (!decodePictures_) {
            uint64_t bytes = 0;
            for (const Entry& e : entries_) bytes += e.size;
            threads = std::min<size_t>(threads, 1 + bytes / kCheckBytesPerThread);
        }
        std::vector<std::thread> helpers;
        for (size_t i = 1; i < threads; ++i)
            helpers.emplace_back([&] {
                if (zip_t* zip = openAnother()) {
                    Work(zip);
                    zip_discard(zip);
                }
            });
        Work(own);
        for (auto& t : helpers) t.join();
        if (firstFailure_ == SIZE_MAX) return {};
        return Error(failure_);
    }

private:
    uint64_t Cost(const Entry& e) const {
        if (!decodePictures_ || !e.picture) return std::min<uint64_t>(kCheckWindow, e.size);
        return e.size + 4 * static_cast<uint64_t>(e.width) * static_cast<uint64_t>(e.height);
    }

    // The entry's failure, or nothing.
    std::string Check(zip_t* zip, const Entry& e) const {
        if (!decodePictures_ || !e.picture) {
            std::vector<uint8_t> window(static_cast<size_t>(std::min<uint64_t>(kCheckWindow, e.size)));
            Result<void> read = InflateEntry(zip, e, [&](uint64_t got) {
                return std::span(window).first(static_cast<size_t>(std::min<uint64_t>(window.size(), e.size - got)));
            });
            return read ? std::string() : read.error();
        }
        Result<std::vector<uint8_t>> bytes = ReadEntry(zip, e);
        if (!bytes) return bytes.error();
        if (Result<TexturePtr> decoded = DecodeImage(std::move(*bytes), limits_.maxImageSide); !decoded)
            return "entry \"" + e.name + "\": " + decoded.error();
        return {};
    }

    void Work(zip_t* zip) {
        std::unique_lock lock(mutex_);
        // Nothing after a failure is taken: what comes before it still may fail first.
        while (next_ < entries_.size() && next_ < firstFailure_) {
            const size_t order = next_;
            const uint64_t cost = Cost(entries_[order]);
            if (inHand_ > 0 && inHand_ + cost > budget_) {
                changed_.wait(lock);
                continue;
            }
            ++next_;
            inHand_ += cost;
            lock.unlock();
            std::string failure = Check(zip, entries_[order]);
            lock.lock();
            inHand_ -= cost;
            if (!failure.empty() && order < firstFailure_) {
                firstFailure_ = order;
                failure_ = std::move(failure);
            }
            changed_.notify_all();
        }
    }

    const std::vector<Entry>& entries_;
    const PackLimits limits_;
    const bool decodePictures_;
    const uint64_t budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;       // the next entry to take
    uint64_t inHand_ = 0;   // bytes (and decoded pixels) of the entries being read
    size_t firstFailure_ = SIZE_MAX;
    std::string failure_;
};

class ZipPack : public ContentPack {
public:
    // file: the archive's file, whose device and inode were read as it was opened.
    ZipPack(std::string name, zip_t* zip, std::vector<Entry> entries, PackLimits limits, std::filesystem::path file,
            struct stat fileId)
        : name_(std::move(name)), zip_(zip), entries_(std::move(entries)), limits_(limits), file_(std::move(file)),
          fileId_(fileId) {}
    ~ZipPack() override { Close(); }

    const std::string& name() const override { return name_; }

    std::vector<std::string> AssetNames() const override {
        std::vector<std::string> out;
        for (auto& e : entries_) out.push_back(e.stem);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    std::vector<std::string> EntryNames() const override {
        std::vector<std::string> out;
        for (auto& e : entries_) out.push_back(e.name);
        return out;
    }

    bool Contains(const std::string& assetName) const override { return Find(assetName) != nullptr; }

    std::optional<std::pair<int, int>> ImageSize(const std::string& assetName) const override {
        const Entry* e = Find(assetName);
        if (!e || !e->picture) return std::nullopt;
        return std::pair{e->width, e->height};
    }

    Result<TexturePtr> LoadTexture(const std::string& assetName) override {
        auto fail = [&](std::string msg) { return Error("pack " + name_ + ": " + std::move(msg)); };
        if (!zip_) return fail("the pack is closed");
        const Entry* e = Find(assetName);
        if (!e) return fail("no asset named \"" + assetName + "\"");
        if (!e->picture) return fail("entry \"" + e->name + "\" is not a picture");
        Result<std::vector<uint8_t>> bytes = ReadEntry(zip_, *e);
        if (!bytes) return fail(bytes.error());
        Result<TexturePtr> tex = DecodeImage(std::move(*bytes), limits_.maxImageSide);
        if (!tex) return fail("entry \"" + e->name + "\": " + tex.error());
        (*tex)->name = e->stem;
        return tex;
    }

    Result<void> ReadThrough() const override { return ReadEntries(true); }

    // Inflates every entry with its CRC checked; decodes the pictures too when asked.
    Result<void> ReadEntries(bool decodePictures) const {
        auto fail = [&](std::string msg) { return Error("pack " + name_ + ": " + std::move(msg)); };
        if (!zip_) return fail("the pack is closed");
        ReadThroughJob job(entries_, limits_, decodePictures);
        if (Result<void> read = job.Run(zip_, [this] { return OpenAgain(); }); !read) return fail(read.error());
        return {};
    }

    void Close() override {
        if (zip_) zip_discard(zip_);
        zip_ = nullptr;
    }

private:
    // The same file as a second archive, for another thread; null if the
    // name no longer holds that file (it was replaced) or it cannot be read.
    zip_t* OpenAgain() const {
        int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != fileId_.st_dev || st.st_ino != fileId_.st_ino) {
            ::close(fd);
            return nullptr;
        }
        int zerr = 0;
        zip_t* zip = zip_fdopen(fd, 0, &zerr);  // owns fd from here on
        if (!zip) ::close(fd);
        return zip;
    }

    const Entry* Find(const std::string& name) const {
        for (auto& e : entries_)
            if (e.name == name) return &e;
        for (auto& e : entries_)
            if (e.stem == name) return &e;
        return nullptr;
    }

    std::string name_;
    zip_t* zip_;
    std::vector<Entry> entries_;
    PackLimits limits_;
    std::filesystem::path file_;
    struct stat fileId_;
};

constexpr uint64_t kHeaderScanCap = 1u << 20;

}  // namespace

bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == ".." || part == ".") return false;
        if (part.empty() && end != name.size()) return false;  // "a//b"
        start = end + 1;
    }
    return true;
}

bool IsPackVersion(const std::string& version) {
    return version.size() == 32 &&
           std::all_of(version.begin(), version.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string PackVersion(std::span<const uint8_t> bytes) {
    Sha256 sha;
    sha.Update(bytes.data(), bytes.size());
    return sha.HexDigest().substr(0, 32);
}

Result<std::string> PackVersionOfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error("cannot open " + file.string());
    Sha256 sha;
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        if (in.gcount() > 0) sha.Update(buf.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return Error("cannot read " + file.string());
    return sha.HexDigest().substr(0, 32);
}

Result<ContentPackPtr> OpenPackFile(const std::filesystem::path& file, PackLimits limits) {
    std::string packName = file.filename().string();
    auto fail = [&](std::string msg) { return Error("pack " + packName + ": " + std::move(msg)); };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("no such file: " + file.string());
    struct stat fileId;
    if (::stat(file.c_str(), &fileId) != 0) return fail("no such file: " + file.string());

    int zerr = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, zerr);
        std::string msg = std::string("not a readable zip archive (") + zip_error_strerror(&ze) + ")";
        zip_error_fini(&ze);
        return fail(msg);
    }
    // From here on the archive is discarded on every refusal.
    auto refuse = [&](std::string msg) {
        zip_discard(zip);
        return fail(std::move(msg));
    };

    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0) return refuse("cannot list entries");
    if (static_cast<uint64_t>(count) > limits.maxEntries)
        return refuse("has " + std::to_string(count) + " entries, more than the limit of " +
                      std::to_string(limits.maxEntries));

    std::vector<Entry> entries;
    std::set<std::string> seen;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return refuse("entry " + std::to_string(i) + " cannot be read");
        std::string name = st.name;
        if (!IsSafeEntryName(name)) return refuse("entry \"" + name + "\" has an unsafe name");
        if (!seen.insert(name).second) return refuse("entry \"" + name + "\" appears twice");
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX &&
            ((attributes >> 16) & S_IFMT) == S_IFLNK)
            return refuse("entry \"" + name + "\" is a link");
        if (name.back() == '/') continue;  // a folder
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse("entry \"" + name + "\" is encrypted");
        if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return refuse("entry \"" + name + "\" uses an unsupported compression method");
        if (st.size > limits.maxEntryBytes)
            return refuse("entry \"" + name + "\" inflates to " + std::to_string(st.size) +
                          " bytes, more than the limit of " + std::to_string(limits.maxEntryBytes));
        total += st.size;
        if (total > limits.maxTotalBytes)
            return refuse("entries inflate to more than the limit of " + std::to_string(limits.maxTotalBytes) +
                          " bytes");
        Entry e;
        e.name = name;
        e.stem = StemOf(name);
        e.index = i;
        e.size = st.size;
        e.picture = IsPictureName(name);
        if (e.picture) {
            EntryStream in(zip, i);
            if (!in.ok()) return refuse("entry \"" + name + "\" cannot be opened");
            auto size = ScanPictureHeader(in, std::min<uint64_t>(kHeaderScanCap, st.size));
            if (!size) return refuse("entry \"" + name + "\": " + size.error());
            auto [w, h] = *size;
            if (w <= 0 || h <= 0 || w > limits.maxImageSide || h > limits.maxImageSide)
                return refuse("entry \"" + name + "\" is a picture of " + std::to_string(w) + " x " +
                              std::to_string(h) + ", over the limit of " + std::to_string(limits.maxImageSide) +
                              " pixels a side");
            e.width = w;
            e.height = h;
        }
        entries.push_back(std::move(e));
    }
    return ContentPackPtr(std::make_shared<ZipPack>(packName, zip, std::move(entries), limits, file, fileId));
}

namespace {

// Opens a pack file and reads its entries through, decoding its pictures when asked.
Result<void> ReadPackFileThrough(const std::filesystem::path& file, const PackLimits& limits, bool decodePictures) {
    Result<ContentPackPtr> pack = OpenPackFile(file, limits);
    if (!pack) return Error(pack.error());
    // OpenPackFile makes nothing but ZipPacks.
    Result<void> read = static_cast<const ZipPack&>(**pack).ReadEntries(decodePictures);
    (*pack)->Close();
    return read;
}

}  // namespace

Result<void> CheckPackFile(const std::filesystem::path& file, PackLimits limits) {
    return ReadPackFileThrough(file, limits, true);
}

Result<void> WritePackFile(const std::filesystem::path& out, std::vector<PackEntryData> entries) {
    if (entries.empty()) return Error("a pack needs at least one entry");
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!IsSafeEntryName(entries[i].name) || entries[i].name.back() == '/')
            return Error("\"" + entries[i].name + "\" is not a safe entry name");
        if (i > 0 && entries[i].name == entries[i - 1].name) return Error("\"" + entries[i].name + "\" appears twice");
    }
    std::filesystem::path temp = out;
    temp += ".partial";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    int zerr = 0;
    zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!zip) return Error("cannot create " + temp.string());
    // 2020-01-01 00:00 in MS-DOS form, independent of the local time zone.
    constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1, kDosTime = 0;
    for (auto& e : entries) {
        zip_source_t* src = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t idx = src ? zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src) zip_source_free(src);
            std::string msg = zip_strerror(zip);
            zip_discard(zip);
            std::filesystem::remove(temp, ec);
            return Error("cannot add \"" + e.name + "\": " + msg);
        }
        auto i = static_cast<zip_uint64_t>(idx);
        zip_set_file_compression(zip, i, IsPictureName(e.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
        zip_file_set_dostime(zip, i, kDosTime, kDosDate, 0);
        zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(zip) != 0) {
        std::string msg = zip_strerror(zip);
        zip_discard(zip);
        std::filesystem::remove(temp, ec);
        return Error("cannot write " + out.string() + ": " + msg);
    }
    return ReplaceFileDurably(temp, out);
}

// ---------------------------------------------------------------------------
// PackStore
//
// A download streams into "<cache name>.part" beside its final name on the
// web client's transfer thread (through the PackDownload sink), while a
// thread of its own reads back and hashes what is written and starts the
// disk on it. Once the last byte is written, the hash catching up, the
// file's fsync and the check of every entry (inflated, CRC checked) run side
// by side; only a complete body whose hash matches the asked version and
// whose entries pass is renamed to its final name (and the folder synced),
// so a final name always holds a verified pack, whenever the game is killed;
// the pack is then opened there too. All of that runs on the download's own
// threads, whatever the frames do, and the frame that sees the download done
// only hands the pack over. Each step is time-stamped where it ends
// (DownloadTimes). A temporary is replaced by the next download of the same
// pack and removed when a store starts and by ClearCache.
//
// A failed attempt is classified once the web client reports it done: a cut,
// refused or silent transfer is retried after a growing wait (Poll compares
// deadlines with the wall clock, so no frame waits), resuming with a byte
// range from what was written; a server that answers a range with the whole
// body restarts the file from zero in the same transfer; one that refuses the
// range (416) or answers with another range is asked again from zero, and
// never for a range again. HTTP errors, a body over the size limit and a body
// that does not match its version end the fetch at once.

namespace {

using Clock = std::chrono::steady_clock;

// Written bytes are handed to the disk in steps of this size as they arrive.
constexpr uint64_t kWritebackStep = 1u << 20;

// Follows a file as it is written: reads back each new byte and hashes it,
// and hands what is written to the disk in steps (so that the sync at the
// end finds little left to write), on a thread of its own, so that the
// thread that writes the file only receives and writes. The writer says how
// far the file has grown after each write; Finish waits for the hash to
// catch up with the last size and gives it.
class FileFollower {
public:
    explicit FileFollower(int fd) : fd_(fd), thread_([this] { Run(); }) {}
    ~FileFollower() { Stop(true); }
    FileFollower(const FileFollower&) = delete;
    FileFollower& operator=(const FileFollower&) = delete;

    void Grew(uint64_t size) {
        size_ = size;
        // A follower that waits does so under the lock: taking it before the
        // wake-up means the wake-up cannot fall between its check and its wait.
        if (waiting_) {
            std::lock_guard lock(mutex_);
            wake_.notify_one();
        }
    }

    // The SHA-256 (hex) of the file up to the last size it was said to have, as read back.
    Result<std::string> Finish() {
        Stop(false);
        if (readError_ != 0) return Error(std::string("cannot read it back: ") + std::strerror(readError_));
        return sha_.HexDigest();
    }
    // When the hash caught up with the last size (after Finish).
    Clock::time_point caughtUpAt() const { return caughtUpAt_; }

private:
    // abandon: stops after the piece in hand; otherwise after the last byte.
    void Stop(bool abandon) {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            (abandon ? abandoned_ : finishing_) = true;
            wake_.notify_one();
        }
        thread_.join();
    }

    void Run() {
        std::vector<uint8_t> piece(1u << 20);
        uint64_t hashed = 0, handedToDisk = 0;
        for (;;) {
            if (abandoned_) return;
            const uint64_t size = size_;
            // Written bytes go to the disk as they are written, not once the
            // hash (the slowest step) has read them back.
            if (size - handedToDisk >= kWritebackStep) {
                ::sync_file_range(fd_, static_cast<off_t>(handedToDisk), static_cast<off_t>(size - handedToDisk),
                                  SYNC_FILE_RANGE_WRITE);
                handedToDisk = size;
            }
            if (hashed >= size) {
                std::unique_lock lock(mutex_);
                waiting_ = true;
                wake_.wait(lock, [&] { return size_ > hashed || finishing_ || abandoned_; });
                waiting_ = false;
                if (abandoned_) return;
                if (finishing_ && size_ <= hashed) {
                    caughtUpAt_ = Clock::now();
                    return;
                }
                continue;
            }
            const size_t want = static_cast<size_t>(std::min<uint64_t>(piece.size(), size - hashed));
            const ssize_t got = ::pread(fd_, piece.data(), want, static_cast<off_t>(hashed));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                readError_ = got < 0 ? errno : EIO;
                return;
            }
            sha_.Update(piece.data(), static_cast<size_t>(got));
            hashed += static_cast<uint64_t>(got);
        }
    }

    const int fd_;
    Sha256 sha_;  // the follower's thread only, until Finish has joined it
    int readError_ = 0;
    Clock::time_point caughtUpAt_;  // likewise
    std::atomic<uint64_t> size_{0};
    std::atomic<bool> waiting_{false}, finishing_{false}, abandoned_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;  // last: it starts once everything above is made
};

std::string SecondsText(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", seconds);
    return buf;
}

// The temporary file of a pack download and its running hash (a follower
// reads back and hashes what is written, see FileFollower). Each attempt
// writes through its own AttemptSink on the web client's transfer thread; the
// store moves on to the next attempt (or gives up) on the main thread. A lock
// and the attempt's number keep the two apart: a transfer the store has left
// behind (aborted for silence, say) can no longer touch the file, whenever
// the client lets go of it.
class PackDownload {
public:
    PackDownload(std::filesystem::path temp, std::filesystem::path target, std::string url, std::string version,
                 PackLimits limits)
        : temp_(std::move(temp)), target_(std::move(target)), url_(std::move(url)), version_(std::move(version)),
          limits_(limits) {
        times_.requested = Clock::now();
    }
    ~PackDownload() {
        if (keeper_.joinable()) keeper_.join();
        CloseFile();
    }

    Result<void> Open() {
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) return Error("cannot create " + temp_.string() + ": " + std::strerror(errno));
        follower_ = std::make_unique<FileFollower>(fd_);
        return {};
    }

    // Main thread: a new attempt, from zero when asked; earlier ones are shut out.
    Result<int> NextAttempt(bool fromZero) {
        std::lock_guard lock(mutex_);
        ++attempt_;
        rangeMismatch_ = false;
        if (fromZero && written_ > 0)
            if (Result<void> restarted = RestartFromZero(); !restarted) return Error(restarted.error());
        return attempt_;
    }

    Result<void> Begin(int attempt, const WebBodyStart& start) {
        std::lock_guard lock(mutex_);
        if (attempt != attempt_) return Superseded();
        uint64_t have = written_;
        int64_t total = -1;
        if (start.status == 206) {
            if (!start.range || start.range->first != have) {
                rangeMismatch_ = true;
                return Error("the server answered the range from byte " + std::to_string(have) +
                             " with another range");
            }
            if (start.range->total) total = static_cast<int64_t>(*start.range->total);
        } else if (have > 0) {
            // The whole body again (a server without ranges): start the file over.
            if (Result<void> restarted = RestartFromZero(); !restarted) return restarted;
        }
        if (total < 0 && start.contentLength >= 0) total = static_cast<int64_t>(written_) + start.contentLength;
        if (total > 0 && static_cast<uint64_t>(total) > limits_.maxPackBytes) return TooLarge();
        total_ = total;
        times_.answered = Clock::now();
        return {};
    }

    Result<void> Write(int attempt, std::span<const uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        if (attempt != attempt_) return Superseded();
        if (written_ + bytes.size() > limits_.maxPackBytes) return TooLarge();
        if (!follower_) return NotRestarted();
        const uint8_t* p = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Error("cannot write " + temp_.string() + ": " + std::strerror(errno));
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        written_ += bytes.size();
        follower_->Grew(written_);
        return {};
    }

    // The whole body is in. It is verified, synced, renamed to its final
    // name and opened on a thread of the download's own, so that the web
    // client's thread goes straight back to the other transfers (a world's
    // two packs arrive side by side); the store learns the outcome from
    // keepDone.
    Result<void> End(int attempt) {
        std::lock_guard lock(mutex_);
        if (attempt != attempt_) return Superseded();
        if (!follower_) return NotRestarted();
        times_.written = Clock::now();
        keeping_ = true;
        keeper_ = std::thread([this] {
            std::lock_guard keeping(mutex_);
            if (Result<void> kept = KeepLocked(); !kept) keepError_ = kept.error();
            keepDone_ = true;
        });
        return {};
    }

    // Whether the body is all in and being (or has been) kept.
    bool keeping() const { return keeping_; }
    // Whether keeping it is over; then committed() or keepError() says how it went.
    bool keepDone() const { return keepDone_; }
    std::string keepError() {
        std::lock_guard lock(mutex_);
        return keepError_;
    }

private:
    Result<void> KeepLocked() {
        // Every byte is in the file. Three things remain before it may be
        // kept, and they run side by side: the follower finishing its hash
        // (it trails the writes), the file's fsync, and reading every entry
        // through (inflated to its declared size, CRC checked; pictures were
        // sized when the archive was opened and decode when first loaded).
        // The entries are read under the same limits as any pack, so reading
        // them before the hash is known risks nothing; the pack is kept only
        // once all three have passed.
        int syncError = 0;
        std::thread syncer([this, &syncError] {
            if (::fsync(fd_) != 0) syncError = errno;
            times_.synced = Clock::now();
        });
        Result<void> whole = ReadPackFileThrough(temp_, limits_, false);
        times_.checked = Clock::now();
        Result<std::string> hash = follower_->Finish();
        times_.lastByte = follower_->caughtUpAt();
        syncer.join();
        follower_.reset();
        if (!hash) {
            DiscardLocked();
            return Error("cannot store the pack in the cache: " + temp_.string() + ": " + hash.error());
        }
        const std::string got = hash->substr(0, 32);
        if (got != version_) {
            DiscardLocked();
            return Error("download of " + url_ + " does not match version " + version_ + " (its hash is " + got + ")");
        }
        if (!whole) {
            DiscardLocked();
            return Error("download of " + url_ + " is a damaged pack: " + whole.error());
        }
        if (syncError != 0) {
            DiscardLocked();
            return Error("cannot store the pack in the cache: cannot write " + temp_.string() + ": " +
                         std::strerror(syncError));
        }
        CloseFile();
        // Synced already: the rename and the folder's sync are what is left.
        if (Result<void> stored = ReplaceFileDurably(temp_, target_); !stored)
            return Error("cannot store the pack in the cache: " + stored.error());
        times_.kept = Clock::now();
        committed_ = true;
        // Opened here as well, so that the frame that sees the download done
        // only hands the pack over.
        opened_.emplace(OpenPackFile(target_, limits_));
        times_.opened = Clock::now();
        return {};
    }

public:
    // Main thread, once the download is over.
    DownloadTimes times() {
        std::lock_guard lock(mutex_);
        return times_;
    }

    // The pack opened once it was stored (Succeed's first waiter takes it).
    Result<ContentPackPtr> TakeOpened() {
        std::lock_guard lock(mutex_);
        if (!opened_) return OpenPackFile(target_, limits_);
        Result<ContentPackPtr> pack = std::move(*opened_);
        opened_.reset();
        return pack;
    }

    // Main thread: shuts every attempt out, closes and removes the temporary.
    void Discard() {
        std::lock_guard lock(mutex_);
        DiscardLocked();
    }

    uint64_t written() const { return written_; }
    int64_t total() const { return total_; }
    bool rangeMismatch() {
        std::lock_guard lock(mutex_);
        return rangeMismatch_;
    }
    bool committed() {
        std::lock_guard lock(mutex_);
        return committed_;
    }
    const std::filesystem::path& temp() const { return temp_; }
    const std::filesystem::path& target() const { return target_; }

private:
    Error TooLarge() const {
        return Error("pack " + url_ + " is larger than the limit of " + std::to_string(limits_.maxPackBytes) + " bytes");
    }
    static Error Superseded() { return Error("superseded by a later attempt"); }
    // After a restart that could not empty the file, nothing more is written to it.
    Error NotRestarted() const { return Error("cannot write " + temp_.string() + ": it could not be restarted"); }
    Result<void> RestartFromZero() {
        follower_.reset();  // stopped before the bytes it reads go
        if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
            return Error("cannot restart " + temp_.string() + ": " + std::strerror(errno));
        follower_ = std::make_unique<FileFollower>(fd_);
        written_ = 0;
        total_ = -1;
        return {};
    }
    void DiscardLocked() {
        attempt_ = -1;
        CloseFile();
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
    void CloseFile() {
        follower_.reset();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    std::filesystem::path temp_, target_;
    std::string url_, version_;
    PackLimits limits_;
    std::mutex mutex_;
    int attempt_ = 0;
    int fd_ = -1;
    std::unique_ptr<FileFollower> follower_;  // while the file is open
    std::atomic<uint64_t> written_{0};
    std::atomic<int64_t> total_{-1};
    bool rangeMismatch_ = false;
    bool committed_ = false;
    std::optional<Result<ContentPackPtr>> opened_;
    DownloadTimes times_;
    std::atomic<bool> keeping_{false}, keepDone_{false};
    std::string keepError_;
    std::thread keeper_;  // set once, by End
};

// One attempt's way into its download.
class AttemptSink : public IWebBodySink {
public:
    AttemptSink(std::shared_ptr<PackDownload> download, int attempt)
        : download_(std::move(download)), attempt_(attempt) {}
    Result<void> Begin(const WebBodyStart& start) override { return download_->Begin(attempt_, start); }
    Result<void> Write(std::span<const uint8_t> bytes) override { return download_->Write(attempt_, bytes); }
    Result<void> End() override { return download_->End(attempt_); }

private:
    std::shared_ptr<PackDownload> download_;
    int attempt_;
};

// A pack name from an edition names a file directly in the data folder.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

bool IsTemporaryName(const std::string& name) { return EndsWith(name, ".part") || EndsWith(name, ".tmp"); }

}  // namespace

struct PackStore::Pending {
    std::string url, version;
    std::vector<PackFetchPtr> waiters;
    std::shared_ptr<PackDownload> download;
    WebRequestPtr request;  // the running attempt; null while waiting to retry
    uint64_t askedFrom = 0;  // the byte the running attempt asked from
    int attempts = 0, retries = 0;
    bool rangesRefused = false;  // later attempts start from zero
    bool stalled = false;        // the running attempt was stopped for silence
    uint64_t lastBytes = 0;
    Clock::time_point lastProgressAt, retryAt;
};

PackStore::PackStore(IWebClient* web, std::filesystem::path resourceDir, std::filesystem::path cacheDir)
    : web_(web), resourceDir_(std::move(resourceDir)), cacheDir_(std::move(cacheDir)) {
    RemoveTemporaries(false);
}

PackStore::~PackStore() {
    // The transfers end with the web client; their temporaries go at the next start.
    for (auto& p : pending_)
        if (p->request) p->request->Abort();
}

Result<ContentPackPtr> PackStore::OpenFromData(const std::string& packName) {
    if (!IsPlainFileName(packName)) return Error("pack name \"" + packName + "\" is not a plain file name");
    return OpenPackFile(resourceDir_ / packName, limits);
}

std::filesystem::path PackStore::CachePath(const std::string& url, const std::string& version) const {
    Sha256 sha;
    sha.Update(url.data(), url.size());
    return cacheDir_ / (sha.HexDigest().substr(0, 32) + "-" + ToLower(version) + ".pack");
}

bool PackStore::IsCached(const std::string& url, const std::string& version) const {
    if (!IsPackVersion(version)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(CachePath(url, version), ec);
}

std::optional<std::filesystem::path> PackStore::CachedFileOfVersion(const std::string& version) const {
    if (!IsPackVersion(version)) return std::nullopt;
    const std::string suffix = "-" + ToLower(version) + ".pack";
    std::error_code ec;
    if (!std::filesystem::is_directory(cacheDir_, ec)) return std::nullopt;
    for (auto& entry : std::filesystem::directory_iterator(cacheDir_, ec))
        if (entry.is_regular_file(ec) && EndsWith(entry.path().filename().string(), suffix.c_str())) return entry.path();
    return std::nullopt;
}

bool PackStore::IsVersionCached(const std::string& version) const { return CachedFileOfVersion(version).has_value(); }

Result<ContentPackPtr> PackStore::OpenCachedVersion(const std::string& version) {
    std::optional<std::filesystem::path> file = CachedFileOfVersion(version);
    if (!file) return Error("no pack of version " + version + " in the cache");
    return OpenPackFile(*file, limits);
}

PackFetchPtr PackStore::Fetch(const std::string& url, const std::string& version) {
    auto fetch = std::make_shared<PackFetch>();
    fetch->url = url;
    fetch->version = ToLower(version);
    auto fail = [&](std::string msg) {
        fetch->error = std::move(msg);
        fetch->isDone = true;
        return fetch;
    };
    if (!IsPackVersion(version)) return fail("version \"" + version + "\" is not 32 hexadecimal digits");
    if (Result<void> permitted = IsPermittedUrl(url); !permitted) return fail(permitted.error());

    std::filesystem::path cached = CachePath(url, fetch->version);
    std::error_code ec;
    if (std::filesystem::is_regular_file(cached, ec)) {
        if (auto pack = OpenPackFile(cached, limits)) {
            fetch->pack = std::move(*pack);
            fetch->progress = 1;
            fetch->isDone = true;
            return fetch;
        } else {
            Debug::Log("Dropping unreadable cached pack " + cached.filename().string() + ": " + pack.error());
        }
        std::filesystem::remove(cached, ec);
    }
    for (auto& p : pending_)
        if (p->url == url && p->version == fetch->version) {
            fetch->progress = p->waiters.front()->progress;
            fetch->bytesReceived = p->waiters.front()->bytesReceived;
            fetch->attempt = p->attempts;
            p->waiters.push_back(fetch);
            return fetch;
        }
    if (!web_) return fail("no web client");
    std::filesystem::create_directories(cacheDir_, ec);
    std::filesystem::path temp = cached;
    temp += ".part";
    auto pending = std::make_shared<Pending>();
    pending->url = url;
    pending->version = fetch->version;
    pending->waiters.push_back(fetch);
    pending->download = std::make_shared<PackDownload>(temp, cached, url, fetch->version, limits);
    if (Result<void> opened = pending->download->Open(); !opened)
        return fail("cannot store the pack in the cache: " + opened.error());
    StartAttempt(*pending);
    pending_.push_back(std::move(pending));
    return fetch;
}

void PackStore::StartAttempt(Pending& p) {
    PackDownload& d = *p.download;
    Result<int> attempt = d.NextAttempt(p.rangesRefused);
    if (!attempt) return Fail(p, attempt.error());
    p.askedFrom = d.written();
    p.request = web_->Send({.url = p.url,
                            .maxBytes = static_cast<size_t>(limits.maxPackBytes),
                            .rangeFrom = p.askedFrom,
                            .sink = std::make_shared<AttemptSink>(p.download, *attempt)});
    ++p.attempts;
    p.stalled = false;
    p.lastBytes = d.written();
    p.lastProgressAt = Clock::now();
}

void PackStore::Poll() {
    auto active = pending_;
    std::vector<Pending*> over;
    for (auto& p : active)
        if (Advance(*p)) over.push_back(p.get());
    std::erase_if(pending_, [&](const std::shared_ptr<Pending>& p) {
        return std::find(over.begin(), over.end(), p.get()) != over.end();
    });
}

bool PackStore::Advance(Pending& p) {
    auto now = Clock::now();
    if (!p.request) {
        if (now < p.retryAt) return false;
        StartAttempt(p);
        if (!p.request) return true;  // the restart failed
    }
    PackDownload& d = *p.download;
    uint64_t bytes = d.written();
    if (bytes != p.lastBytes) {
        p.lastBytes = bytes;
        p.lastProgressAt = now;
    }
    int64_t total = d.total();
    for (auto& f : p.waiters) {
        f->bytesReceived = bytes;
        f->attempt = p.attempts;
        f->progress = total > 0 ? std::clamp(static_cast<float>(bytes) / static_cast<float>(total), 0.0f, 1.0f) : 0;
    }
    WebRequestPtr r = p.request;
    if (!r->isDone) {
        if (!p.stalled && std::chrono::duration<double>(now - p.lastProgressAt).count() > downloads.stallSeconds) {
            r->Abort();
            p.stalled = true;
        }
        return false;
    }
    if (r->succeeded() && d.keeping()) {
        // The whole body is in; the download's thread verifies and keeps it.
        if (!d.keepDone()) return false;
        p.request.reset();
        if (d.committed())
            Succeed(p);
        else
            Fail(p, d.keepError());
        return true;
    }
    p.request.reset();
    bool rangeRefused = p.askedFrom > 0 && (d.rangeMismatch() || r->responseCode == 416);
    if (rangeRefused && !p.rangesRefused) {
        p.rangesRefused = true;
        StartAttempt(p);
        return !p.request;
    }
    std::string failure;
    if (p.stalled) {
        failure = "no data for " + SecondsText(downloads.stallSeconds) + " from " + p.url;
    } else if (r->retryable) {
        failure = r->error;
    } else {
        Fail(p, r->error.empty() ? "HTTP " + std::to_string(r->responseCode) + " for " + p.url : r->error);
        return true;
    }
    if (p.retries >= downloads.maxRetries) {
        Fail(p, "download of " + p.url + " failed after " + std::to_string(p.retries) + " retries: " + failure);
        return true;
    }
    double wait = downloads.firstRetryDelaySeconds * std::pow(2.0, p.retries);
    ++p.retries;
    Debug::Log("Download of " + p.url + " failed (" + failure + "); retrying in " + SecondsText(wait));
    p.retryAt = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    return false;
}

void PackStore::Fail(Pending& p, const std::string& error) {
    p.download->Discard();
    p.request.reset();
    for (auto& f : p.waiters) {
        f->error = error;
        f->isDone = true;
    }
}

void PackStore::Succeed(Pending& p) {
    const std::filesystem::path& target = p.download->target();
    const DownloadTimes times = p.download->times();
    auto ms = [&](DownloadTimes::Clock::time_point t) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", std::chrono::duration<double, std::milli>(t - times.requested).count());
        return std::string(text);
    };
    Debug::Log("Downloaded " + p.url + " (" + std::to_string(p.download->written()) + " bytes): last byte at " +
               ms(times.lastByte) + " ms, checked at " + ms(times.checked) + " ms, synced at " + ms(times.synced) +
               " ms, kept at " + ms(times.kept) + " ms, open at " + ms(times.opened) + " ms");
    for (auto& f : p.waiters) {
        // The transfer opened one; later waiters of the same transfer (rare) get their own.
        Result<ContentPackPtr> pack = f == p.waiters.front() ? p.download->TakeOpened() : OpenPackFile(target, limits);
        if (!pack) {
            // The bytes are what was asked for but the pack is refused: keeping
            // it would only make the next fetch fail the same way from the cache.
            std::error_code ec;
            std::filesystem::remove(target, ec);
            for (auto& w : p.waiters) {
                w->pack.reset();
                w->error = pack.error();
                w->isDone = true;
            }
            return;
        }
        f->pack = std::move(*pack);
        f->progress = 1;
        f->times = times;
        f->isDone = true;
    }
}

void PackStore::RemoveTemporaries(bool keepRunning) {
    std::error_code ec;
    if (!std::filesystem::is_directory(cacheDir_, ec)) return;
    for (auto& entry : std::filesystem::directory_iterator(cacheDir_, ec)) {
        std::string n = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !IsTemporaryName(n)) continue;
        if (keepRunning && std::any_of(pending_.begin(), pending_.end(),
                                       [&](auto& p) { return p->download->temp() == entry.path(); }))
            continue;
        std::filesystem::remove(entry.path(), ec);
    }
}

bool PackStore::ClearCache() {
    std::error_code ec;
    if (!std::filesystem::exists(cacheDir_, ec)) return true;
    bool ok = true;
    for (auto& entry : std::filesystem::directory_iterator(cacheDir_, ec)) {
        std::string n = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !EndsWith(n, ".pack")) continue;
        std::filesystem::remove(entry.path(), ec);
        if (ec) ok = false;
    }
    RemoveTemporaries(true);
    return ok && !ec;
}

}  // namespace eng
