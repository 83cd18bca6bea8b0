/*
 * Turns an unfinished board into JSON text and back, and keeps that text in one file written by a
 * background thread. FromText checks each field as it reads and returns either a whole board or an
 * error. Write and Remove just leave the latest request under mutex_ and return; WriterLoop picks
 * it up and does the disk work, and Sync waits until nothing is left to do. Load syncs first, then
 * reads the file, and hands a text it cannot use to the preferences before deleting it.
 */
#include "save/PuzzleInProgress.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Debug.h"
#include "platform/DurableFile.h"
#include "platform/Preferences.h"

namespace fs = std::filesystem;
using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

// The keys must match those FromText asks for: apart from powerup, a missing one makes the whole
// text unreadable.
std::string PuzzleInProgress::ToText() const {
    ordered_json o;
    o["edition"] = edition;
    o["scene"] = scene;
    o["mode"] = mode;
    o["size"] = size;
    o["classic"] = classic;
    o["layout"] = layout;
    o["piecesPerRow"] = piecesPerRow;
    o["maxRotations"] = maxRotations;
    o["firstLevel"] = firstLevel;
    ordered_json list = ordered_json::array();
    for (const Piece& p : pieces)
        list.push_back(ordered_json{{"slot", p.slot}, {"flipped", p.flipped}, {"rotation", p.rotation}, {"matched", p.matched}});
    o["pieces"] = std::move(list);
    o["points"] = points;
    o["streak"] = streak;
    o["perfect"] = perfect;
    o["recent"] = recent;
    o["moves"] = moves;
    o["hintsUsed"] = hintsUsed;
    o["powerup"] = powerup;
    o["elapsed"] = elapsed;
    return o.dump();
}

namespace {
// Checked access to one JSON object, which must outlive it. Each getter throws on a missing or
// wrong value and FromText catches it; `where` is put before the key, so a message reads
// "pieces[3].slot is missing".
struct Fields {
    const json& in;
    std::string where;

    const json& At(const char* k) const {
        auto it = in.find(k);
        if (it == in.end()) throw std::runtime_error(where + k + " is missing");
        return *it;
    }
    int Int(const char* k, int lo, int hi) const {
        const json& j = At(k);
        // A number written as 3.0 is refused as well.
        if (!j.is_number_integer()) throw std::runtime_error(where + k + ": expected an integer");
        // Read at 64 bits before the range check, so 5000000000 is refused instead of being cut
        // down to some int that might pass.
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi)
            throw std::runtime_error(where + k + " is " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                                     std::to_string(hi));
        return static_cast<int>(v);
    }
    // A field later versions added: `fallback` when the text lacks it.
    int LaterInt(const char* k, int lo, int hi, int fallback) const { return in.contains(k) ? Int(k, lo, hi) : fallback; }
    bool Bool(const char* k) const {
        const json& j = At(k);
        if (!j.is_boolean()) throw std::runtime_error(where + k + ": expected true or false");
        return j.get<bool>();
    }
    // Takes the value rather than its key because the entries of a list have none; k serves the
    // message only. Whole numbers are accepted too.
    float Seconds(const json& j, const std::string& k) const {
        if (!j.is_number()) throw std::runtime_error(where + k + ": expected a number");
        const double d = j.get<double>();
        if (!(d >= 0 && d <= 1e7)) throw std::runtime_error(where + k + " is not a time of play");
        return static_cast<float>(d);
    }
};
}  // namespace

eng::Result<PuzzleInProgress> PuzzleInProgress::FromText(const std::string& text) {
    if (text.size() > kMaxBytes) return eng::Error("the board is larger than " + std::to_string(kMaxBytes) + " bytes");
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    json in = json::parse(text, nullptr, false);
    if (in.is_discarded()) return eng::Error("the board is not JSON");
    if (!in.is_object()) return eng::Error("the board is not a JSON object");
    PuzzleInProgress b;
    // The first failed check abandons b, so no half-read board gets out.
    try {
        Fields f{in, ""};
        const json& edition = f.At("edition");
        if (!edition.is_string()) throw std::runtime_error("edition: expected a string");
        b.edition = edition.get<std::string>();
        b.scene = f.Int("scene", 0, 1'000'000);
        b.mode = f.Int("mode", 0, 2);
        b.size = f.Int("size", 0, 3);
        b.classic = f.Bool("classic");
        b.layout = f.Int("layout", 0, 3);  // LayoutType: classic mode's jigsaw is 3
        b.piecesPerRow = f.Int("piecesPerRow", 1, 100);
        // Must be read before the pieces, whose rotation it bounds: with 4, a piece may hold -4 to
        // 4.
        b.maxRotations = f.Int("maxRotations", 1, 12);
        b.firstLevel = f.Bool("firstLevel");
        const json& pieces = f.At("pieces");
        if (!pieces.is_array() || pieces.empty() || pieces.size() > kMaxPieces)
            throw std::runtime_error("pieces: expected 1 to " + std::to_string(kMaxPieces) + " pieces");
        const int n = static_cast<int>(pieces.size());
        // Slots count from 1, so entry 0 stays unused.
        std::vector<bool> taken(static_cast<size_t>(n + 1), false);
        for (int i = 0; i < n; ++i) {
            const json& pj = pieces[static_cast<size_t>(i)];
            if (!pj.is_object()) throw std::runtime_error("pieces[" + std::to_string(i) + "]: expected an object");
            Fields pf{pj, "pieces[" + std::to_string(i) + "]."};
            Piece p{pf.Int("slot", 1, n), pf.Bool("flipped"), pf.Int("rotation", -b.maxRotations, b.maxRotations),
                    pf.Bool("matched")};
            // With n pieces, slots limited to 1..n and none taken twice, each slot is filled
            // exactly once.
            if (taken[static_cast<size_t>(p.slot)])
                throw std::runtime_error("pieces[" + std::to_string(i) + "].slot " + std::to_string(p.slot) +
                                         " is taken twice");
            taken[static_cast<size_t>(p.slot)] = true;
            b.pieces.push_back(p);
        }
        b.points = f.Int("points", 0, 1'000'000'000);
        b.streak = f.Int("streak", 0, kMaxPieces);
        b.perfect = f.Bool("perfect");
        const json& recent = f.At("recent");
        // Unlike the pieces, this list may be empty.
        if (!recent.is_array() || recent.size() > kMaxPieces) throw std::runtime_error("recent: expected a list of times");
        for (size_t i = 0; i < recent.size(); ++i) b.recent.push_back(f.Seconds(recent[i], "recent[" + std::to_string(i) + "]"));
        b.moves = f.Int("moves", 0, 1'000'000'000);
        b.hintsUsed = f.Int("hintsUsed", 0, 1'000'000'000);
        // A text without this field reads as 0, but a value outside 0..2 still fails the board.
        b.powerup = f.LaterInt("powerup", 0, 2, 0);
        b.elapsed = f.Seconds(f.At("elapsed"), "elapsed");
    } catch (const std::exception& e) {
        return eng::Error(e.what());
    }
    return b;
}

// ---------------------------------------------------------------- the file

PuzzleFile::PuzzleFile(fs::path file) : path_(std::move(file)) {
    // Started in the body, when the mutex, flags and conditions that the loop uses have all been
    // constructed.
    writer_ = std::thread([this] { WriterLoop(); });
}

PuzzleFile::~PuzzleFile() {
    // Lets the last request reach the disk before the thread is told to stop.
    Sync();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void PuzzleFile::Write(std::string text) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a text the writer has not yet taken, so several quick calls may end in one
        // write of the newest. It also cancels a waiting removal.
        pending_ = std::move(text);
        removePending_ = false;
    }
    wake_.notify_all();
}

void PuzzleFile::Remove() {
    {
        std::lock_guard lock(mutex_);
        // Drops a text still waiting. One already being written is finished first and the file is
        // removed after it.
        pending_.reset();
        removePending_ = true;
    }
    wake_.notify_all();
}

void PuzzleFile::Sync() {
    std::unique_lock lock(mutex_);
    // busy_ is needed because the writer clears the request before it starts on the disk.
    // Returning means the work is over, not that it succeeded; a failure is only logged.
    idle_.wait(lock, [this] { return !busy_ && !pending_ && !removePending_; });
}

int PuzzleFile::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

void PuzzleFile::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_ || removePending_; });
        // Checked after the wait and regardless of stop_, so a request made before the stop is
        // still carried out.
        if (!pending_ && !removePending_) return;  // stopped with nothing left
        std::optional<std::string> text = std::move(pending_);
        // Moving from an optional leaves it holding a moved-from string; without the reset the
        // loop would see a request again and write that.
        pending_.reset();
        const bool remove = removePending_ && !text;
        removePending_ = false;
        // Set before the lock is released, so Sync never sees an idle moment between taking the
        // request and doing it.
        busy_ = true;
        // The disk work runs unlocked, so Write and Remove do not wait for it.
        lock.unlock();
        if (text) {
            if (eng::Result<void> written = eng::WriteFileDurably(path_, *text); !written)
                eng::Debug::Log("PuzzleFile: error: the board was not saved: " + written.error());
        } else if (remove) {
            // A file that is already gone sets no error here.
            std::error_code ec;
            fs::remove(path_, ec);
            if (ec) eng::Debug::Log("PuzzleFile: error: cannot remove " + path_.string() + ": " + ec.message());
        }
        lock.lock();
        // Counts each text handed to the disk, including those that failed.
        if (text) ++writes_;
        busy_ = false;
        idle_.notify_all();
    }
}

std::optional<PuzzleInProgress> PuzzleFile::Load(eng::IPreferences& store) {
    // A write or removal still waiting would otherwise make the file out of date.
    Sync();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return std::nullopt;
    const auto bytes = fs::file_size(path_, ec);
    // If the size cannot be read, loading goes on; FromText applies the same limit to the text.
    if (!ec && bytes > PuzzleInProgress::kMaxBytes) {
        KeepAside(store, "it is larger than " + std::to_string(PuzzleInProgress::kMaxBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened is logged and left in place, not kept aside.
    if (!in && !in.eof()) {
        eng::Debug::Log("PuzzleFile: error: cannot read " + path_.string());
        return std::nullopt;
    }
    eng::Result<PuzzleInProgress> board = PuzzleInProgress::FromText(text);
    if (!board) {
        KeepAside(store, board.error());
        return std::nullopt;
    }
    return std::move(*board);
}

void PuzzleFile::KeepAside(eng::IPreferences& store, const std::string& reason) {
    Sync();
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the removal below, since Windows may refuse to delete an open file.
    in.close();
    // The copy comes before the removal, so a stop between the two leaves the text in both places
    // rather than in neither.
    const std::string name = store.KeepAside(PuzzleInProgress::kAsideKey, text);
    if (name.empty()) {
        // Not kept: the file stays where it is rather than being lost.
        eng::Debug::Log("PuzzleFile: error: the saved puzzle cannot be used (" + reason + ") and could not be kept aside");
        return;
    }
    std::error_code ec;
    fs::remove(path_, ec);
    eng::Debug::Log("PuzzleFile: error: the saved puzzle cannot be used (" + reason + "); kept as \"" + name + "\"");
}
