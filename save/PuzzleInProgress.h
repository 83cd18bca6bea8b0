#pragma once
// The puzzle a player is in the middle of, kept in its own file beside the
// saved record ("puzzle-in-progress.json" in the data folder) so that a quit
// or a crash costs no moves: written after every move, removed when the level
// ends. It holds what the level's set-up cannot make again: where each piece
// stands, how it lies, which are matched, the score with its streak and
// speed window, the moves and powerups used (and one paid for and not yet
// done) and the seconds played. The
// level itself (layout, pieces per row, turns) is made again from scene,
// mode and size, and the file names what it was made with, so a board that
// no longer fits its level (another edition, a changed layout) is refused.
//
// PuzzleFile writes on a thread of its own, newest text first: a move costs
// the main thread one serialisation, never a wait for the disk. The write is
// crash-safe (platform/DurableFile): after a kill the file holds the board
// of some move, whole. A file that cannot be used is kept aside through the
// preferences store (IPreferences::KeepAside, as a damaged record is) and
// removed, and the game starts normally.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Result.h"

namespace eng {
class IPreferences;
}

struct PuzzleInProgress {
    struct Piece {
        int slot = 0;
        bool flipped = false;
        int rotation = 0;
        bool matched = false;
        bool operator==(const Piece&) const = default;
    };

    // The level.
    std::string edition;
    int scene = 0;
    int mode = 0;  // ModeType index
    int size = 0;  // GameSize index
    bool classic = false;
    // What the level was made with; a level that would be made otherwise now does not fit.
    int layout = 0;  // LayoutType index
    int piecesPerRow = 0;
    int maxRotations = 0;
    bool firstLevel = false;

    // The board, piece 1 first.
    std::vector<Piece> pieces;
    int points = 0;
    int streak = 0;
    bool perfect = true;
    // The matches in the speed window, as seconds of play (see elapsed).
    std::vector<float> recent;

    int moves = 0;
    int hintsUsed = 0;
    // The swap (1) or super swap (2) paid for and not yet done: it waits for
    // its target again when the board comes back. 0 for none; a board saved
    // before there was this field has none.
    int powerup = 0;
    float elapsed = 0;  // seconds of play since the shuffle

    bool operator==(const PuzzleInProgress&) const = default;

    static constexpr const char* kFileName = "puzzle-in-progress.json";
    // The preferences key a damaged file is kept aside under.
    static constexpr const char* kAsideKey = "PuzzleInProgress";
    static constexpr size_t kMaxBytes = 1u << 20;
    static constexpr int kMaxPieces = 1000;

    std::string ToText() const;
    // Fails with a message when the text is not a board (not JSON, a field
    // missing or of the wrong kind, numbers out of range, a slot taken twice).
    static eng::Result<PuzzleInProgress> FromText(const std::string& text);
};

class PuzzleFile {
public:
    explicit PuzzleFile(std::filesystem::path file);
    ~PuzzleFile();
    PuzzleFile(const PuzzleFile&) = delete;
    PuzzleFile& operator=(const PuzzleFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Hands a board's text (PuzzleInProgress::ToText) to the writer; a text
    // not yet written is replaced.
    void Write(std::string text);
    // Removes the file (after any write handed over before).
    void Remove();
    // Waits until everything handed over is on disk.
    void Sync();

    // The board in the file, if there is one that reads. A file that does not
    // read is kept aside in `store` and removed, with the reason logged.
    std::optional<PuzzleInProgress> Load(eng::IPreferences& store);
    // Keeps the file aside in `store` with `reason` logged, and removes it
    // (a board that reads but does not fit the game it is offered to).
    void KeepAside(eng::IPreferences& store, const std::string& reason);

    // Files written so far (benchmarks).
    int writes() const;

private:
    void WriterLoop();

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> pending_;  // the newest text not yet written
    bool removePending_ = false;
    bool busy_ = false;
    bool stop_ = false;
    int writes_ = 0;
    std::thread writer_;
};
