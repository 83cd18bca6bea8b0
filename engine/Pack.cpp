#include "engine/Pack.h"

// Packs are read through libzip straight from the archive: an entry is found
// by its name inside the archive and inflated into memory, so no name from a
// pack is ever joined to a folder path. Everything a hostile archive could use
// to exhaust memory (entry count, declared and actual inflated sizes, picture
// dimensions) is checked against PackLimits before the work is done.

#include <openssl/evp.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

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

class ZipPack : public ContentPack {
public:
    ZipPack(std::string name, zip_t* zip, std::vector<Entry> entries, PackLimits limits)
        : name_(std::move(name)), zip_(zip), entries_(std::move(entries)), limits_(limits) {}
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
        Result<std::vector<uint8_t>> bytes = ReadEntry(*e);
        if (!bytes) return fail(bytes.error());
        Result<TexturePtr> tex = DecodeImage(*bytes, limits_.maxImageSide);
        if (!tex) return fail("entry \"" + e->name + "\": " + tex.error());
        (*tex)->name = e->stem;
        return tex;
    }

    void Close() override {
        if (zip_) zip_discard(zip_);
        zip_ = nullptr;
    }

    // Inflates an entry, refusing one that inflates past its declared size.
    Result<std::vector<uint8_t>> ReadEntry(const Entry& e) const {
        EntryStream in(zip_, e.index);
        if (!in.ok()) return Error("entry \"" + e.name + "\" cannot be opened");
        std::vector<uint8_t> out(static_cast<size_t>(e.size));
        size_t got = 0;
        while (got < out.size()) {
            zip_int64_t r = in.Read(out.data() + got, out.size() - got);
            if (r < 0) return Error("entry \"" + e.name + "\" is damaged: " + in.error());
            if (r == 0) break;
            got += static_cast<size_t>(r);
        }
        uint8_t extra;
        if (got != out.size() || in.Read(&extra, 1) != 0)
            return Error("entry \"" + e.name + "\" does not inflate to its declared size");
        return out;
    }

private:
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
        if (part == "..") return false;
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
    return ContentPackPtr(std::make_shared<ZipPack>(packName, zip, std::move(entries), limits));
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

struct PackStore::Pending {
    PackFetchPtr fetch;
    WebRequestPtr request;
};

namespace {

// A pack name from an edition names a file directly in the data folder.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

}  // namespace

PackStore::PackStore(IWebClient* web, std::filesystem::path resourceDir, std::filesystem::path cacheDir)
    : web_(web), resourceDir_(std::move(resourceDir)), cacheDir_(std::move(cacheDir)) {}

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
    if (!web_) return fail("no web client");
    auto pending = std::make_shared<Pending>();
    pending->fetch = fetch;
    pending->request = web_->Get(url, static_cast<size_t>(limits.maxPackBytes));
    pending_.push_back(std::move(pending));
    return fetch;
}

void PackStore::Poll() {
    // Finish may not add to pending_, but copy anyway so the loop is simple.
    auto active = pending_;
    for (auto& p : active) {
        p->fetch->progress = p->request->downloadProgress;
        if (p->request->isDone) Finish(*p);
    }
    std::erase_if(pending_, [](const std::shared_ptr<Pending>& p) { return p->fetch->isDone; });
}

void PackStore::Finish(Pending& p) {
    PackFetch& f = *p.fetch;
    WebRequest& r = *p.request;
    auto done = [&](std::string error) {
        f.error = std::move(error);
        f.isDone = true;
    };
    if (!r.succeeded()) {
        if (!r.error.empty()) return done(r.error);
        return done("HTTP " + std::to_string(r.responseCode) + " for " + f.url);
    }
    std::string got = PackVersion(r.body);
    if (got != f.version)
        return done("download of " + f.url + " does not match version " + f.version + " (its hash is " + got + ")");

    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    static std::atomic<unsigned> counter{0};
    std::filesystem::path target = CachePath(f.url, f.version);
    std::filesystem::path temp =
        cacheDir_ / (".download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
    if (Result<void> stored = WriteFileDurably(target, r.body, {.temp = temp}); !stored)
        return done("cannot store the pack in the cache: " + stored.error());
    r.body.clear();
    r.body.shrink_to_fit();

    Result<ContentPackPtr> pack = OpenPackFile(target, limits);
    if (!pack) {
        // The bytes are what was asked for but the pack is refused: keeping
        // it would only make the next fetch fail the same way from the cache.
        std::filesystem::remove(target, ec);
        return done(pack.error());
    }
    f.pack = std::move(*pack);
    f.progress = 1;
    f.isDone = true;
}

bool PackStore::ClearCache() {
    std::error_code ec;
    if (!std::filesystem::exists(cacheDir_, ec)) return true;
    bool ok = true;
    for (auto& entry : std::filesystem::directory_iterator(cacheDir_, ec)) {
        std::string n = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !(EndsWith(n, ".pack") || EndsWith(n, ".tmp"))) continue;
        std::filesystem::remove(entry.path(), ec);
        if (ec) ok = false;
    }
    return ok && !ec;
}

}  // namespace eng
