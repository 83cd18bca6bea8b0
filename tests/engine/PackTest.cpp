/*
 * Exercises pack archives end to end: writing, opening, reading through, loading pictures,
 * fetching into a cache, and running the packtool command. Tests build archives in a per-test
 * temporary folder, using WritePackFile for sound packs and RawZip for ones that break its rules,
 * then compare results and error texts. One table of bad archives feeds three tests (direct open
 * and check, download through PackStore, and packtool), so a new row has to hold in all three.
 * Download tests poll the web client and then the store until the fetch reports that it is done.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "testkit/LocalHttpServer.h"
#include "PackFixtures.h"
#include "headless/Headless.h"
#include "engine/Pack.h"
#include "desktop/WebClient.h"
#include "testkit/TempDir.h"

using namespace eng;
using namespace packfix;

namespace {

// Member order matters: folder is built first because root copies its path, and the other paths
// are built from root. Destruction runs the other way, so the temporary folder goes last.
struct PackTest : ::testing::Test {
    TempDir folder;
    const std::filesystem::path root = folder.path;
    std::filesystem::path data = root / "data", cache = root / "cache", made = root / "made";
    // The cache folder is deliberately not made here, so a test that touches the cache starts with
    // no such folder. CacheFiles and the before/after snapshot of the hostile download test both
    // allow for that.
    void SetUp() override {
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(made);
    }

    // Builds a small sound pack under made. The file name becomes the pack's name, and the entries
    // are handed over unsorted so that the writer's sorting shows. The check is EXPECT and not
    // ASSERT because a fatal assertion can't be used in a function that returns a value.
    std::filesystem::path GoodPack(const std::string& name = "pack") {
        auto p = made / name;
        Result<void> written = WritePackFile(p, {{"set/23.png", Png(8, 4, 23)},
                                                  {"set/3.jpg", Jpeg(16, 32, 3)},
                                                  {"notes.txt", {'h', 'i'}}});
        EXPECT_TRUE(written) << written.error();
        return p;
    }
};

TEST_F(PackTest, OpensListsAndLoadsByAssetOrEntryName) {
    auto opened = OpenPackFile(GoodPack());
    ASSERT_TRUE(opened) << opened.error();
    ContentPackPtr pack = *opened;
    EXPECT_EQ(pack->name(), "pack");
    // Entries are sorted by the writer; asset names drop folders and extensions.
    EXPECT_EQ(pack->EntryNames(), (std::vector<std::string>{"notes.txt", "set/23.png", "set/3.jpg"}));
    // The order is by text, not by number: "23" comes before "3" because '2' sorts before '3'.
    EXPECT_EQ(pack->AssetNames(), (std::vector<std::string>{"23", "3", "notes"}));
    EXPECT_TRUE(pack->Contains("23"));
    EXPECT_TRUE(pack->Contains("set/3.jpg"));
    EXPECT_FALSE(pack->Contains("4"));
    // The size is asked for before any texture has been loaded. Width comes first: the JPEG was
    // made 16 wide and 32 high.
    EXPECT_EQ(pack->ImageSize("3"), (std::pair{16, 32}));

    auto loaded = pack->LoadTexture("set/23.png");
    ASSERT_TRUE(loaded) << loaded.error();
    TexturePtr tex = *loaded;
    EXPECT_EQ(tex->width(), 8);
    EXPECT_EQ(tex->height(), 4);
    // Row 0 is the bottom row: the picture's last row, blue = 255.
    EXPECT_EQ(tex->GetPixel(7, 0), (Pixel{23, 255, 255, 255}));
    // Row 3 is the top row of a picture 4 high, so this is source pixel (0, 0): red is the seed
    // 23, green and blue are 0, and alpha is filled in as 255 because the PNG has three channels.
    EXPECT_EQ(tex->GetPixel(0, 3), (Pixel{23, 0, 0, 255}));
    // JPEG is lossy, so this only asks that the picture loads and compares no pixels.
    auto jpeg = pack->LoadTexture("3");
    ASSERT_TRUE(jpeg) << jpeg.error();

    // A text file may sit in a pack and be listed as an asset; it is refused only when it is asked
    // for as a texture.
    auto notes = pack->LoadTexture("notes");
    EXPECT_FALSE(notes);
    EXPECT_NE(notes.error().find("not a picture"), std::string::npos) << notes.error();
    auto missing = pack->LoadTexture("missing");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("no asset named \"missing\""), std::string::npos) << missing.error();

    pack->Close();
    auto closed = pack->LoadTexture("23");
    EXPECT_FALSE(closed);
    EXPECT_NE(closed.error().find("closed"), std::string::npos) << closed.error();
    EXPECT_EQ(tex->width(), 8);  // a caller's texture outlives the pack
}

TEST_F(PackTest, WriterIsDeterministicAndVersionIsTruncatedSha256) {
    // The two packs differ in file name alone, so equal bytes show that neither the name nor the
    // moment of writing gets into the archive.
    auto a = GoodPack("a"), b = GoodPack("b");
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    auto va = PackVersionOfFile(a);
    ASSERT_TRUE(va);
    EXPECT_EQ(*va, PackVersion(ReadAll(a)));
    std::string abc = "abc";
    // The expected text is the first 32 of the 64 hex digits of the well-known SHA-256 test value
    // for "abc", which ties the version to the standard and not just to itself.
    EXPECT_EQ(PackVersion({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
              "ba7816bf8f01cfea414140de5dae2223");
    EXPECT_FALSE(WritePackFile(made / "bad", {{"../x.png", {1}}}));
    EXPECT_FALSE(WritePackFile(made / "dup", {{"a.png", {1}}, {"a.png", {2}}}));
    // A refused write must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(made / "bad"));
}

TEST(PackNames, SafeEntryNames) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"set/3.jpg", true},      {"3.png", true},       {"a/b/c.jpg", true},     {"set/", true},
        {"../3.jpg", false},      {"set/../../3.jpg", false}, {"..", false},      {"/etc/passwd", false},
        {"set\\..\\3.jpg", false}, {"C:/3.jpg", false},  {"a//b.jpg", false},     {"", false},
        {"bad\nname.jpg", false},
    };
    // A trailing slash, as in "set/", is accepted as a folder entry, while an empty segment in the
    // middle, as in "a//b.jpg", is refused. Backslashes and drive prefixes are refused too,
    // although they mean nothing special in a Unix path.
    for (auto& c : cases) EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

// Archives the reader must refuse, each with the words of its error: most
// as soon as they are opened, the rest when they are read through (a pack
// that has just arrived has every entry inflated and CRC-checked before it
// is kept; its pictures decode when first loaded).
struct Hostile {
    const char* label;
    // A function and not a ready list, so the large inputs (17 MiB of zeros, ten thousand entries)
    // are built when a row is written out and not while the table is made.
    std::function<std::vector<RawEntry>()> entries;
    // Looked for as a substring, so it may leave out the pack prefix and the entry name around it.
    const char* error;
    // Checked in both directions: when false, OpenPackFile has to accept the archive and
    // CheckPackFile has to refuse it.
    bool refusedOnOpen = true;
    // Changes the written archive's bytes.
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> patch = {};
    // Only decoding the picture finds the fault.
    bool foundByDecoding = false;
};

// Writes the row's archive with RawZip, then, if the row has a patch, reads the finished bytes
// back and overwrites the file with the changed ones. Patching comes after zipping because libzip
// works out the CRC and sizes itself, so false values can't be asked for through RawZip.
bool WriteHostile(const std::filesystem::path& file, const Hostile& c) {
    if (!RawZip(file, c.entries())) return false;
    if (!c.patch) return true;
    auto bytes = c.patch(ReadAll(file));
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller can open the file at once.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return true;
}

// Rows rely on the default limits: 10000 entries against 256, 17 << 20 = 17825792 inflated bytes
// for one entry, and 30000 pixels a side against 4096. A change to those limits or to the wording
// of an error has to be followed here.
std::vector<Hostile> HostileCases() {
    return {
        {"parent path", [] { return std::vector<RawEntry>{{"../../escaped.jpg", Jpeg(4, 4)}}; }, "unsafe name"},
        {"absolute path", [] { return std::vector<RawEntry>{{"/tmp/escaped.jpg", Jpeg(4, 4)}}; }, "unsafe name"},
        {"ten thousand entries",
         [] {
             std::vector<RawEntry> v;
             for (int i = 0; i < 10000; ++i) v.push_back({"e" + std::to_string(i) + ".txt", {'x'}});
             return v;
         },
         "has 10000 entries, more than the limit of 256"},
        {"entry inflating past the limit",
         [] { return std::vector<RawEntry>{{"bomb.png", std::vector<uint8_t>(17u << 20, 0)}}; },
         "inflates to 17825792 bytes, more than the limit"},
        {"huge PNG header", [] { return std::vector<RawEntry>{{"0.png", PngHeaderOnly(30000, 30000)}}; },
         "picture of 30000 x 30000, over the limit of 4096"},
        {"huge JPEG header", [] { return std::vector<RawEntry>{{"0.jpg", JpegHeaderOnly(30000, 30000)}}; },
         "picture of 30000 x 30000, over the limit of 4096"},
        {"not a picture", [] { return std::vector<RawEntry>{{"0.jpg", {'h', 'e', 'l', 'l', 'o'}}}; },
         "not a PNG or JPEG picture"},
        {"a ./ segment", [] { return std::vector<RawEntry>{{"./0.jpg", Jpeg(4, 4)}}; }, "unsafe name"},
        {"a . segment inside", [] { return std::vector<RawEntry>{{"set/./0.jpg", Jpeg(4, 4)}}; }, "unsafe name"},
        {"symbolic link",
         [] { return std::vector<RawEntry>{{"0.txt", {'/', 'e', 't', 'c', '/', 'p', 'a', 's', 's', 'w', 'd'}, true}}; },
         "entry \"0.txt\" is a link"},
        {"bad CRC", [] { return std::vector<RawEntry>{{"notes.txt", std::vector<uint8_t>(5000, 'a')}}; }, "CRC error",
         false, [](std::vector<uint8_t> zip) { return WithHeaderField(std::move(zip), 14, 16, 0x12345678); }},
        {"inflates past its declared size", [] { return std::vector<RawEntry>{{"0.png", Png(64, 64)}}; },
         "does not inflate to its declared size", false,
         [](std::vector<uint8_t> zip) { return WithHeaderField(std::move(zip), 22, 24, 40); }},
        {"a 4096 x 4096 picture header on 10 KB",
         [] {
             // 4096 a side is exactly at the limit, so the size check lets it through. The 39
             // header bytes are padded to 10 << 10 = 10240 with 0x55; no 0xFF follows, so the
             // decoder meets no further marker and finds no image data.
             auto bytes = JpegHeaderOnly(4096, 4096);
             bytes.resize(10 << 10, 0x55);
             return std::vector<RawEntry>{{"0.jpg", bytes}};
         },
         "entry \"0.jpg\": image does not decode", false, {}, true},
    };
}

TEST_F(PackTest, HostilePacksAreRefusedWithAClearError) {
    for (auto& c : HostileCases()) {
        SCOPED_TRACE(c.label);
        // The same file is rewritten for each row. Its name matters, since the errors are expected
        // to start with "pack hostile: ".
        auto file = made / "hostile";
        ASSERT_TRUE(WriteHostile(file, c));
        auto opened = OpenPackFile(file);
        // Compares failure to open with the flag, so a row marked as opening fails the test if the
        // reader starts to refuse it early.
        EXPECT_EQ(!opened, c.refusedOnOpen) << (opened ? "opened" : opened.error());
        // The read-through must refuse all rows, including the one whose fault shows up only when
        // the picture is decoded.
        auto refused = CheckPackFile(file);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().find("pack hostile: "), std::string::npos) << refused.error();
        EXPECT_NE(refused.error().find(c.error), std::string::npos) << refused.error();
    }
    // A sound pack reads through.
    EXPECT_TRUE(CheckPackFile(GoodPack()));
    // Plain text in place of an archive must give a different error from a path where there is no
    // file, so that the two can be told apart.
    std::ofstream(made / "junk") << "not a zip at all";
    auto junk = OpenPackFile(made / "junk");
    EXPECT_FALSE(junk);
    EXPECT_NE(junk.error().find("not a readable zip archive"), std::string::npos) << junk.error();
    auto absent = OpenPackFile(made / "absent");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.error().find("no such file"), std::string::npos) << absent.error();
}

// A read-through takes a pack's entries on several threads; whichever thread
// meets a damaged picture first, the error names the first in archive order.
TEST_F(PackTest, ReadingThroughNamesTheFirstDamagedEntryInArchiveOrder) {
    // Claims a modest 64 x 64 so that no size limit steps in, then pads with filler. The failure
    // therefore comes from decoding, which is the error this test looks for.
    auto undecodable = [] {
        auto bytes = JpegHeaderOnly(64, 64);
        bytes.resize(4096, 0x55);
        return bytes;
    };
    struct Case {
        std::vector<int> damaged;
        const char* named;  // null: the pack reads through
    } cases[] = {{{}, nullptr}, {{11}, "set/11.jpg"}, {{3, 11}, "set/03.jpg"}, {{0, 1, 2}, "set/00.jpg"}};
    for (auto& c : cases) {
        std::vector<RawEntry> entries;
        // Numbers are padded to two digits ("set/03.jpg", "set/11.jpg") so that archive order and
        // name order agree; unpadded, "11" would sort before "3".
        for (int i = 0; i < 12; ++i) {
            bool bad = std::find(c.damaged.begin(), c.damaged.end(), i) != c.damaged.end();
            entries.push_back({"set/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg",
                               bad ? undecodable() : Jpeg(48, 32, static_cast<uint8_t>(i))});
        }
        auto file = made / "twelve";
        ASSERT_TRUE(RawZip(file, entries));
        // Thread timing differs from run to run, so one pass could name the right entry by luck.
        // With {3, 11} damaged, each of the ten rounds must name set/03.jpg even if a thread
        // reaches 11 first.
        for (int round = 0; round < 10; ++round) {
            auto read = CheckPackFile(file);
            if (!c.named) {
                EXPECT_TRUE(read) << read.error();
                continue;
            }
            ASSERT_FALSE(read);
            EXPECT_NE(read.error().find("entry \"" + std::string(c.named) + "\": image does not decode"),
                      std::string::npos)
                << read.error();
        }
    }
}

// Three entries of 400 bytes inflate to 1200. A limit of 1200 passes, so the bound is inclusive;
// with 1000 the first two (800) fit and the third goes over.
TEST_F(PackTest, TotalInflatedSizeIsLimited) {
    auto file = made / "big";
    ASSERT_TRUE(RawZip(file, {{"a.bin", std::vector<uint8_t>(400)}, {"b.bin", std::vector<uint8_t>(400)},
                              {"c.bin", std::vector<uint8_t>(400)}}));
    EXPECT_TRUE(OpenPackFile(file, PackLimits{.maxTotalBytes = 1200}));
    auto tooBig = OpenPackFile(file, PackLimits{.maxTotalBytes = 1000});
    EXPECT_FALSE(tooBig);
    EXPECT_NE(tooBig.error().find("entries inflate to more than the limit of 1000 bytes"), std::string::npos)
        << tooBig.error();
}

TEST_F(PackTest, DataFolderPacksAreOpenedByPlainNameOnly) {
    std::filesystem::copy_file(GoodPack(), data / "glimmerdellset1");
    // No web client is passed, since opening from the data folder needs none.
    PackStore store(nullptr, data, cache);
    auto good = store.OpenFromData("glimmerdellset1");
    EXPECT_TRUE(good) << good.error();
    // "../made/pack" leads from data to the pack that GoodPack has just written, so its refusal
    // must come from the form of the name and not from a missing file. A plain name with no file
    // gets the other error, checked below.
    for (const char* bad : {"../made/pack", "/etc/passwd", "sub/pack", "..", ""}) {
        auto refused = store.OpenFromData(bad);
        EXPECT_FALSE(refused) << bad;
        EXPECT_NE(refused.error().find("not a plain file name"), std::string::npos) << refused.error();
    }
    auto absent = store.OpenFromData("glimmerdellset9");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.error().find("no such file"), std::string::npos) << absent.error();
}

// Fetches through a real web client against the local server.
struct FetchTest : PackTest {
    // Order matters here as well: the store keeps a raw pointer to the web client, so it is
    // declared after it and destroyed before it. The server is declared first and outlives both.
    LocalHttpServer server;
    std::unique_ptr<IWebClient> web = MakeWebClient();
    PackStore store{web.get(), data, cache};

    void Serve(const std::string& path, const std::filesystem::path& file) {
        auto b = ReadAll(file);
        server.Serve(path, std::string(b.begin(), b.end()));
    }
    // Polls the way frames do until the fetch is done (bounded by wall time).
    void Wait(const PackFetchPtr& f) {
        // Both polls are needed in each turn: the web client's moves the transfer on and the
        // store's lets it act on what came in. The 20 second bound turns a stuck fetch into a
        // failed test and not a hang.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!f->isDone && std::chrono::steady_clock::now() < until) {
            web->Poll();
            store.Poll();
            std::this_thread::yield();
        }
        ASSERT_TRUE(f->isDone);
    }
    // Tree lists folders as well as files, so a stray subfolder in the cache would be counted too.
    // A cache folder that doesn't exist counts as 0.
    size_t CacheFiles() const {
        return std::filesystem::exists(cache) ? Tree(cache).size() : 0;
    }
};

TEST_F(FetchTest, DownloadsVerifiesCachesAndThenServesFromTheCache) {
    auto file = GoodPack();
    std::string version = *PackVersionOfFile(file);
    Serve("/zips/worldset2", file);
    std::string url = server.Url("/zips/worldset2");
    EXPECT_FALSE(store.IsCached(url, version));

    auto f = store.Fetch(url, version);
    // A fetch that needs the network is still pending when Fetch returns; its result is read only
    // after Wait.
    EXPECT_FALSE(f->isDone);
    Wait(f);
    ASSERT_TRUE(f->pack) << f->error;
    EXPECT_EQ(f->progress, 1);
    EXPECT_TRUE(f->pack->Contains("23"));
    EXPECT_TRUE(store.IsCached(url, version));
    EXPECT_EQ(ReadAll(store.CachePath(url, version)), ReadAll(file));
    // The whole cache must hold just the final file, which shows that no temporary download is
    // left beside it.
    EXPECT_EQ(Tree(cache), (std::vector<std::string>{store.CachePath(url, version).filename().string()}));

    // Second fetch: no traffic, done at once.
    auto again = store.Fetch(url, version);
    // Checked without polling first: a cached pack has to be ready when Fetch returns. The hit
    // count of 1 below confirms that the server wasn't asked again.
    EXPECT_TRUE(again->isDone);
    ASSERT_TRUE(again->pack) << again->error;
    EXPECT_EQ(server.Hits("/zips/worldset2"), 1);
    // Versions are compared without regard to case.
    EXPECT_TRUE(store.IsCached(url, [&] {
        std::string up = version;
        for (char& c : up) c = static_cast<char>(std::toupper(c));
        return up;
    }()));

    EXPECT_TRUE(store.ClearCache());
    EXPECT_FALSE(store.IsCached(url, version));
    EXPECT_EQ(CacheFiles(), 0u);
}

TEST_F(FetchTest, DownloadFailuresAreReportedAndNothingIsCached) {
    auto file = GoodPack();
    std::string version = *PackVersionOfFile(file);
    Serve("/pack", file);
    // The first row's version is well formed, 32 hex digits, so it gets past the format check and
    // fails only once the downloaded bytes are hashed. "12345" fails on its format, and the last
    // two rows on their URL.
    struct Case {
        const char* label;
        std::string url, version, error;
    } cases[] = {
        {"hash mismatch", server.Url("/pack"), "0123456789abcdef0123456789abcdef", "does not match version"},
        {"missing", server.Url("/nothing"), version, "HTTP 404"},
        {"bad version", server.Url("/pack"), "12345", "is not 32 hexadecimal digits"},
        {"plain http off loopback", "http://content.example.com/pack", version, "plain HTTP is refused"},
        {"other scheme", "file:///etc/passwd", version, "is refused"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto f = store.Fetch(c.url, c.version);
        Wait(f);
        EXPECT_FALSE(f->pack);
        EXPECT_NE(f->error.find(c.error), std::string::npos) << f->error;
        EXPECT_FALSE(store.IsCached(c.url, c.version));
        EXPECT_EQ(CacheFiles(), 0u);  // no partial or temporary file left behind
    }
}

TEST_F(FetchTest, HostilePackWithTheRightVersionIsRefusedAndWritesNothingOutsideTheCache) {
    // Taken before the first fetch, when the cache folder doesn't exist yet, and compared with the
    // tree at the end to catch any stray file under root.
    auto before = Tree(root);
    auto parent = root.parent_path();
    for (auto& c : HostileCases()) {
        SCOPED_TRACE(c.label);
        auto file = root / "served.zip";
        ASSERT_TRUE(WriteHostile(file, c));
        std::string version = *PackVersionOfFile(file);
        Serve("/hostile", file);
        // Serve has already read the bytes into the server, so the file can go. It has to, or it
        // would show up in the final tree as a change.
        std::filesystem::remove(file);
        auto f = store.Fetch(server.Url("/hostile"), version);
        Wait(f);
        if (c.foundByDecoding) {
            // The bytes are the ones published and every entry reads through:
            // the pack is kept, and the picture is refused when it is loaded.
            ASSERT_TRUE(f->pack) << f->error;
            auto loaded = f->pack->LoadTexture("0");
            ASSERT_FALSE(loaded);
            EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
            // This is the one kind of row that leaves a file in the cache. The pack is closed and
            // the cache cleared here so that the final count of 0 holds for the whole table.
            f->pack->Close();
            EXPECT_TRUE(store.ClearCache());
            continue;
        }
        EXPECT_FALSE(f->pack);
        EXPECT_NE(f->error.find(c.error), std::string::npos) << f->error;
        // Rows that open but fail the read-through, such as the bad CRC, must not be cached
        // either, even though their bytes match the version.
        EXPECT_FALSE(store.IsCached(server.Url("/hostile"), version));
    }
    EXPECT_EQ(CacheFiles(), 0u);
    // The cache folder may now exist (empty); nothing else changed.
    auto after = Tree(root);
    std::erase(after, "cache");
    EXPECT_EQ(after, before);
    // The tree comparison sees only what is under root. From the cache folder, "../../escaped.jpg"
    // would land in root's parent, and the absolute name in /tmp, so both places are looked at
    // directly.
    EXPECT_FALSE(std::filesystem::exists(parent / "escaped.jpg"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.jpg"));
}

}  // namespace

namespace {

struct ToolRun {
    // -1 when the tool didn't exit normally, for example when a signal ended it, so a crash can't
    // pass for exit code 1.
    int exitCode;
    std::string out, err;
};

// Runs packtool with fixed arguments made by the test (paths in its own temp folder).
ToolRun RunPacktool(const std::filesystem::path& dir, const std::string& args) {
    // Both output files are overwritten by the next run in the same folder, so their text is read
    // into the result before returning.
    auto out = dir / "tool.out", err = dir / "tool.err";
    // args goes to the shell as it stands, so callers wrap their paths with Quoted; the
    // redirections keep stdout and stderr apart for separate checks.
    std::string cmd = std::string("'") + PACKTOOL_PATH + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    // std::system gives a wait status, not the exit code, which is why it is unpacked with the
    // WIFEXITED and WEXITSTATUS macros.
    int status = std::system(cmd.c_str());
    auto text = [](const std::filesystem::path& p) {
        auto b = ReadAll(p);
        return std::string(b.begin(), b.end());
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text(out), text(err)};
}

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST_F(PackTest, PacktoolInspectAndVerifyRefuseWhatTheGameRefusesWithTheSameError) {
    for (auto& c : HostileCases()) {
        SCOPED_TRACE(c.label);
        auto file = made / "hostile";
        ASSERT_TRUE(WriteHostile(file, c));
        auto refused = CheckPackFile(file);
        ASSERT_FALSE(refused);
        auto inspected = RunPacktool(root, "inspect " + Quoted(file));
        EXPECT_EQ(inspected.exitCode, 1);
        // The whole of stderr is compared, so the tool may add its prefix and a newline to the
        // library's message but nothing else.
        EXPECT_EQ(inspected.err, "packtool: " + refused.error() + "\n");
        // Its version is right; its entries are not.
        auto verified = RunPacktool(root, "verify " + Quoted(file) + " " + *PackVersionOfFile(file));
        EXPECT_EQ(verified.exitCode, 1);
        EXPECT_EQ(verified.err, "packtool: " + refused.error() + "\n");
    }
    // A pack that opens but holds a picture that does not decode is refused too.
    auto broken = made / "broken";
    // Keeping the first third leaves the JPEG's start intact and cuts its data short, unlike the
    // table rows, whose picture data is missing or never valid.
    auto jpeg = Jpeg(32, 32);
    jpeg.resize(jpeg.size() / 3);
    ASSERT_TRUE(RawZip(broken, {{"0.jpg", jpeg}}));
    auto run = RunPacktool(root, "inspect " + Quoted(broken));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("entry \"0.jpg\""), std::string::npos) << run.err;
}

TEST_F(PackTest, PacktoolBuildsVerifiesAndInspects) {
    auto dir = root / "pictures";
    std::filesystem::create_directories(dir / "set");
    // 1 and 10 are both here to pin the listing's order: "set/1.jpg" comes before "set/10.jpg"
    // because '.' sorts before '0'.
    for (int i : {0, 1, 10}) {
        auto b = Jpeg(24, 40, static_cast<uint8_t>(i));
        std::ofstream(dir / "set" / (std::to_string(i) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // Must be left out of the pack; the listing further down shows three entries and not four.
    std::ofstream(dir / ".hidden") << "skipped";
    auto built = RunPacktool(root, "build " + Quoted(dir) + " " + Quoted(made / "p1"));
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // On success stdout holds the version and a newline and nothing more, which is why its first
    // 32 characters can serve as the version below.
    EXPECT_EQ(built.out, *PackVersionOfFile(made / "p1") + "\n");
    // Same pictures, same bytes.
    RunPacktool(root, "build " + Quoted(dir) + " " + Quoted(made / "p2"));
    // Also stands in for checking the second build's exit code: had it failed, p2 would read as
    // empty and differ from p1.
    EXPECT_EQ(ReadAll(made / "p1"), ReadAll(made / "p2"));

    std::string version = built.out.substr(0, 32);
    EXPECT_EQ(RunPacktool(root, "verify " + Quoted(made / "p1") + " " + version).exitCode, 0);
    // A well-formed but wrong version, so the tool has to hash the file; its error must state the
    // version it really found.
    auto wrong = RunPacktool(root, "verify " + Quoted(made / "p1") + " 0123456789abcdef0123456789abcdef");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_NE(wrong.err.find("has version " + version), std::string::npos);

    auto listed = RunPacktool(root, "inspect " + Quoted(made / "p1"));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "set/0.jpg  24 x 40\nset/1.jpg  24 x 40\nset/10.jpg  24 x 40\n3 entries, version " +
                              version + "\n");

    // A folder whose picture the game would refuse gives no pack.
    std::ofstream(dir / "set" / "2.png", std::ios::binary) << std::string(
        reinterpret_cast<const char*>(PngHeaderOnly(30000, 30000).data()), PngHeaderOnly(30000, 30000).size());
    auto refused = RunPacktool(root, "build " + Quoted(dir) + " " + Quoted(made / "p3"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the game would refuse this pack"), std::string::npos) << refused.err;
    // The refusal must leave no output file, so a failed build can't be mistaken for a finished
    // pack.
    EXPECT_FALSE(std::filesystem::exists(made / "p3"));
}

}  // namespace

namespace {

// The game draws on scene textures (jigsaw edges), so a second load of the
// same picture must not see the first one's marks, and the pack must not
// hold on to what it handed out.
TEST_F(PackTest, EachLoadIsAFreshTextureThePackDoesNotKeep) {
    auto opened = OpenPackFile(GoodPack());
    ASSERT_TRUE(opened);
    ContentPackPtr pack = *opened;
    TexturePtr first = *pack->LoadTexture("23");
    // (0, 0) is the bottom left pixel, which GoodPack's picture gives as red 23, green 0, blue
    // 255. The mark differs from that, so a shared texture would show it in the second load.
    first->SetPixel(0, 0, Pixel{1, 2, 3, 255});
    // Watches the first texture without keeping it alive. Once first is reset, expiry shows that
    // neither the pack nor the second load still holds a reference.
    std::weak_ptr<Texture> watch = first;
    TexturePtr second = *pack->LoadTexture("23");
    EXPECT_NE(second->GetPixel(0, 0), (Pixel{1, 2, 3, 255}));
    first.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
