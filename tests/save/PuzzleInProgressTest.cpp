// The board of a puzzle in progress: its text, the texts that are refused,
// and its file written, removed and kept aside.

#include <gtest/gtest.h>

#include <fstream>

#include "headless/Headless.h"
#include "platform/Preferences.h"
#include "save/PuzzleInProgress.h"

namespace fs = std::filesystem;

namespace {

// The refusal cases below edit this board's text by exact fragments such as "elapsed":14.25, so a
// value changed here must be changed there too. Both times are exact in binary and come out with
// the same short digits.
PuzzleInProgress ABoard() {
    PuzzleInProgress b;
    b.edition = "Glimmerdell";
    b.scene = 21;
    b.mode = 2;
    b.layout = 1;
    b.piecesPerRow = 6;
    b.maxRotations = 4;
    // Three pieces in slots 2, 1 and 3, with rotations 3, -1 and 0. Slot 3 for the first piece
    // would collide with the last, and slot 4 is refused on a board of three.
    b.pieces = {{2, false, 3, false}, {1, false, -1, false}, {3, false, 0, true}};
    b.points = 700;
    b.streak = 1;
    b.perfect = false;
    b.recent = {12.5f};
    b.moves = 9;
    b.hintsUsed = 1;
    b.powerup = 2;
    b.elapsed = 14.25f;
    return b;
}

TEST(PuzzleInProgress, ItsTextReadsBackAsWritten) {
    PuzzleInProgress jigsaw = ABoard();
    jigsaw.classic = true;
    jigsaw.layout = 3;  // classic mode's jigsaw
    for (const PuzzleInProgress& b : {ABoard(), jigsaw}) {
        auto back = PuzzleInProgress::FromText(b.ToText());
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, b);
    }
}

// A board written before the powerup waiting for its target was kept has none waiting.
TEST(PuzzleInProgress, AnOlderBoardWithoutThePowerupFieldReadsWithNoneWaiting) {
    std::string text = ABoard().ToText();
    // The trailing comma belongs to the match: with it gone too, what is left is still valid JSON.
    const std::string field = R"("powerup":2,)";
    ASSERT_NE(text.find(field), std::string::npos);
    text.erase(text.find(field), field.size());
    auto back = PuzzleInProgress::FromText(text);
    ASSERT_TRUE(back) << back.error();
    PuzzleInProgress expected = ABoard();
    expected.powerup = 0;
    EXPECT_EQ(*back, expected);
}

TEST(PuzzleInProgress, TextsThatAreNoBoardAreRefusedWithTheReason) {
    const std::string good = ABoard().ToText();
    // Replaces the first match only, so a "slot":2 edit lands in pieces[0]. If the fragment is not
    // found, the test is marked as failed and the good text comes back, which then fails the
    // refusal check as well.
    auto with = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // Each reason is a fragment of the expected error, so the test shows which check fired. The
    // last text is only spaces and would be "not JSON" too; "larger than" shows that the size is
    // checked before the parse.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not JSON"},
        {good.substr(0, good.size() / 2), "not JSON"},
        {"[1,2]", "not a JSON object"},
        {with(R"("scene":21,)", ""), "scene is missing"},
        {with(R"("mode":2)", R"("mode":7)"), "mode is 7"},
        {with(R"("slot":2,)", R"("slot":3,)"), "taken twice"},
        {with(R"("slot":2,)", R"("slot":4,)"), "pieces[0].slot is 4"},
        {with(R"("rotation":3)", R"("rotation":5)"), "rotation is 5"},
        {with(R"("elapsed":14.25)", R"("elapsed":-3)"), "elapsed is not a time of play"},
        {with(R"("perfect":false)", R"("perfect":0)"), "perfect: expected true or false"},
        {with(R"("powerup":2)", R"("powerup":3)"), "powerup is 3"},
        {with(R"("layout":1)", R"("layout":4)"), "layout is 4"},
        {with(R"("pieces":[)", R"("pieces":7,"x":[)"), "pieces: expected"},
        {std::string(PuzzleInProgress::kMaxBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        auto read = PuzzleInProgress::FromText(c.text);
        ASSERT_FALSE(read) << c.reason;
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    }
}

TEST(PuzzleFile, WritesTheNewestBoardRemovesItAndKeepsABadOneAside) {
    const fs::path dir = eng::MakeTempDataDir();
    eng::MemoryPreferences store;
    PuzzleFile file(dir / PuzzleInProgress::kFileName);
    EXPECT_FALSE(file.Load(store)) << "no file, no board";

    PuzzleInProgress b = ABoard();
    for (int move = 1; move <= 50; ++move) {
        b.moves = move;
        file.Write(b.ToText());
    }
    auto loaded = file.Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->moves, 50) << "the last board handed over is the one on disk";
    // An upper bound and not an exact count: boards handed over in quick succession may share a
    // write, as long as the newest one is what Load finds.
    EXPECT_LE(file.writes(), 50);

    file.Write(b.ToText());
    file.Remove();
    // Sync has to come before the look at the disk, so that the write and the removal handed over
    // above are both settled.
    file.Sync();
    EXPECT_FALSE(fs::exists(file.path())) << "a removal after a write wins";

    // The unnamed stream closes at the end of this statement, so the half-written text is in the
    // file before Load reads it.
    std::ofstream(file.path()) << "{\"edition\":";
    EXPECT_FALSE(file.Load(store));
    EXPECT_FALSE(fs::exists(file.path()));
    ASSERT_EQ(store.keptAside.size(), 1u);
    EXPECT_EQ(store.keptAside[0].second, "{\"edition\":");
}

}  // namespace
