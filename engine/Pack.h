#pragma once
// Content packs: zip archives of pictures, read by entry name only (no path
// from a pack ever reaches the file system), with limits that refuse hostile
// archives. PackStore opens packs from the application's data folder or
// fetches them by address at a 128-bit version through a disk cache.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "platform/Result.h"
#include "platform/Web.h"

namespace eng {

struct PackLimits {
    size_t maxEntries = 256;
    uint64_t maxEntryBytes = 16u << 20;
    uint64_t maxTotalBytes = 512u << 20;
    int maxImageSide = 4096;
    uint64_t maxPackBytes = 64u << 20;  // size of a downloaded pack file
};

class ContentPack {
public:
    virtual ~ContentPack() = default;
    virtual const std::string& name() const = 0;
    // Asset names: entry names without folders or extension, sorted.
    virtual std::vector<std::string> AssetNames() const = 0;
    // Full entry names ("set/3.jpg"), in archive order.
    virtual std::vector<std::string> EntryNames() const = 0;
    // True for an asset name or a full entry name.
    virtual bool Contains(const std::string& assetName) const = 0;
    // Decodes a picture entry, named by asset name or full entry name, into a
    // new texture.
    virtual Result<TexturePtr> LoadTexture(const std::string& assetName) = 0;
    // Pixel size read from the entry's picture header (no decoding).
    virtual std::optional<std::pair<int, int>> ImageSize(const std::string& assetName) const = 0;
    // Reads every entry through once: each inflates to its declared size
    // with a good CRC, and each picture decodes. For the pack tool, which
    // refuses a pack the game would fail to show. (A downloaded pack is
    // checked the same way before it is kept, all but the decoding: its
    // bytes match its version, and a picture decodes when first loaded.)
    virtual Result<void> ReadThrough() const = 0;
    // Releases the archive. The pack keeps no texture it decoded: each load
    // is a fresh texture owned by its caller (who may draw on it), so a
    // pack's pictures are freed as soon as nothing shows them.
    virtual void Close() = 0;
};
using ContentPackPtr = std::shared_ptr<ContentPack>;

// Opens a pack file; an error when it is missing, damaged or over a limit,
// or holds an entry that is a link.
Result<ContentPackPtr> OpenPackFile(const std::filesystem::path& file, PackLimits limits = {});
// Opens a pack file and reads it through (ContentPack::ReadThrough).
Result<void> CheckPackFile(const std::filesystem::path& file, PackLimits limits = {});

// Writes a pack the same way every time: entries sorted by name, fixed
// timestamps and attributes, pictures stored (they are compressed already),
// other entries deflated. Names must pass IsSafeEntryName.
struct PackEntryData {
    std::string name;
    std::vector<uint8_t> bytes;
};
Result<void> WritePackFile(const std::filesystem::path& out, std::vector<PackEntryData> entries);

// A pack's version: the first 32 hex digits (lower case) of its SHA-256.
std::string PackVersion(std::span<const uint8_t> bytes);
Result<std::string> PackVersionOfFile(const std::filesystem::path& file);
// 32 hexadecimal digits.
bool IsPackVersion(const std::string& version);
// Whether an entry name may appear in a pack: a plain relative path (no
// "..", "." or empty segments), no backslashes or drive letters, no control
// characters.
bool IsSafeEntryName(const std::string& name);

// When a download's steps ended, stamped by the thread that did each step
// (not when a frame noticed): the store's log gives them, and they are what
// a download is timed by. All are set once a download has been kept; a fetch
// served from the cache leaves them empty.
struct DownloadTimes {
    using Clock = std::chrono::steady_clock;
    Clock::time_point requested;  // Fetch started the transfer
    Clock::time_point answered;   // the head of the answer that brought the pack was in
    Clock::time_point written;    // the last byte was written to the file
    Clock::time_point lastByte;   // the last byte was in the file and hashed
    Clock::time_point checked;    // the hash matched and every entry read through
    Clock::time_point synced;     // the file was on the disk (fsync)
    Clock::time_point kept;       // under its final name, the folder synced
    Clock::time_point opened;     // the kept pack opened, ready to hand over
};

// A pack download: fills in over frames.
struct PackFetch {
    std::string url;
    std::string version;
    bool isDone = false;
    float progress = 0;          // bytes written / the pack's size, 0 while the size is unknown
    uint64_t bytesReceived = 0;  // bytes of the pack written so far
    int attempt = 0;             // transfers started (0: served from the cache)
    std::string error;
    ContentPackPtr pack;
    DownloadTimes times;  // of the transfer that brought the pack
};
using PackFetchPtr = std::shared_ptr<PackFetch>;

// How downloads ride out the network. Every attempt that fails on the way
// (connection refused, cut or silent for stallSeconds) is retried after a
// wait that starts at firstRetryDelaySeconds and doubles, at most maxRetries
// times; a cut transfer resumes from the bytes already written.
struct DownloadSettings {
    double stallSeconds = 15;
    double firstRetryDelaySeconds = 1;
    int maxRetries = 3;
};

class PackStore {
public:
    // Temporaries left in cacheDir by a download that never finished (the
    // game was killed) are removed here.
    PackStore(IWebClient* web, std::filesystem::path resourceDir, std::filesystem::path cacheDir);
    ~PackStore();
    PackStore(const PackStore&) = delete;
    PackStore& operator=(const PackStore&) = delete;
    // A pack shipped in the application's read-only data folder.
    Result<ContentPackPtr> OpenFromData(const std::string& packName);
    // Fetches url at version (32 hex digits): from the cache when there, else
    // downloaded, checked against the version and cached. Fetches of the same
    // url and version while one runs share its transfer; each gets its own pack.
    PackFetchPtr Fetch(const std::string& url, const std::string& version);
    bool IsCached(const std::string& url, const std::string& version) const;
    // A cached pack of this version, whatever address it was fetched from: a
    // version is the hash of the pack's bytes and only verified bytes are
    // cached, so any copy of it is the same pack. For a game started without
    // its content server's address.
    bool IsVersionCached(const std::string& version) const;
    Result<ContentPackPtr> OpenCachedVersion(const std::string& version);
    // Removes every cached pack and every temporary but those of running downloads.
    bool ClearCache();
    // Advances downloads: progress, stalls, retries when their time has come
    // (wall clock), and the finished ones. Never waits.
    void Poll();
    // The cache file that holds url at version.
    std::filesystem::path CachePath(const std::string& url, const std::string& version) const;
    const std::filesystem::path& cacheDir() const { return cacheDir_; }
    PackLimits limits;
    DownloadSettings downloads;

private:
    struct Pending;
    std::optional<std::filesystem::path> CachedFileOfVersion(const std::string& version) const;
    void StartAttempt(Pending& p);
    // Whether p is over (done or failed for good).
    bool Advance(Pending& p);
    void Fail(Pending& p, const std::string& error);
    void Succeed(Pending& p);
    void RemoveTemporaries(bool keepRunning);
    IWebClient* web_;
    std::filesystem::path resourceDir_, cacheDir_;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace eng
