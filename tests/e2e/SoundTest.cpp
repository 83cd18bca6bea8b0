// Level 0 from a first launch, heard. The game's own SDL mixer plays into
// SDL's disk audio driver, which writes every sample it mixes to a file; the
// run is paced by the mixer (a frame steps only once the mixer has played
// the engine time before it), so the file's timeline is the game's. Each
// sound the game starts is placed in the file by the mixer's sample count
// when it was asked for, and the file must be loud there and digitally
// silent wherever no sound is playing. The music is off in the saved
// settings, as the player's slider leaves it, so only the effects are heard.
//
// The figures (loudness at each sound, loudness of each quiet stretch) are
// printed; the run takes as long as it plays, some 42 seconds.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/SaveLoad.h"
#include "testkit/GlesGame.h"

namespace {

namespace fs = std::filesystem;

// Sample frames the mixer has handed to the driver since the count began.
std::atomic<int64_t> g_mixed{0};
int g_frameBytes = 4;
void SDLCALL CountMixed(void*, Uint8*, int len) { g_mixed += len / g_frameBytes; }

// A sound the game started: its clip and the mixer's count when it was
// asked for (between `from` and `to`: the count before and after the frame
// that played it).
struct Heard {
    std::string clip;
    float length;  // seconds
    int64_t from, to;
};

// The mixed output: interleaved signed 16-bit stereo at `rate`.
struct Recording {
    std::vector<int16_t> samples;
    int rate = 0;
    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
    // Root mean square of both channels over [a, b), in dB of full scale;
    // -200 for digital silence.
    double Loudness(int64_t a, int64_t b) const {
        a = std::clamp<int64_t>(a, 0, frames());
        b = std::clamp<int64_t>(b, a, frames());
        double sum = 0;
        for (int64_t i = 2 * a; i < 2 * b; ++i) sum += double(samples[i]) * samples[i];
        if (b == a || sum == 0) return -200;
        return 10 * std::log10(sum / double(2 * (b - a)) / (32768.0 * 32768.0));
    }
};

// A first launch whose saved settings have the music turned all the way down.
fs::path FolderWithTheMusicOff() {
    const fs::path dir = eng::MakeTempDataDir();
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(20);
    record->volumeBG = 0;
    eng::FilePreferences prefs(dir / "data", "Glimmerdell");
    prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(*record));
    prefs.FlushSync();
    return dir;
}

// The title, level 0's walkthrough and its last swaps, Continue, the win
// panel's reveal, its way on, a chest, and the map with its coin count-up.
// Quiet waits sit between the steps: the stretches to be checked for silence.
const std::string kScript = std::string("wait 6\ntap @goButtonPlay\nwait 2.5\n") + GlesGame::kLevelZeroWalkthrough +
                            "wait 1.5\n" + GlesGame::kLevelZeroLastSwaps +
                            "tap @buttonContinue\nwait 5\ntap @goButtonBackToMenu\nwait 1.5\ntap @chest0\nwait 4\n"
                            "tap @buttonBackToMap\nwait 4\ntap @buttonMessageContinue\nwait 3\n";

}  // namespace

TEST(Sound, LevelZeroIsHeardAtEveryTapMatchAndWinAndSilentBetween) {
    const fs::path dir = FolderWithTheMusicOff();
    const fs::path file = dir / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto game = std::make_unique<GlesGame>(GlesGame::Options{.dir = dir, .sound = true});
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) GTEST_SKIP() << "no disk audio driver here: " << SDL_GetError();
    ASSERT_EQ(format, AUDIO_S16LSB);
    ASSERT_EQ(channels, 2);
    g_frameBytes = 2 * channels;
    g_mixed = 0;
    Mix_SetPostMix(CountMixed, nullptr);

    std::vector<Heard> heard;
    size_t seen = game->engine->audio().played().size();
    int64_t frameStart = 0;
    int64_t frame = 0;
    const int64_t perFrame = std::lround(rate * game->frameSeconds);
    bool stalled = false;
    game->beforeFrame = [&] {
        // What the last frame played started between the count before it and now.
        const int64_t now = g_mixed;
        const auto& played = game->engine->audio().played();
        for (; seen < played.size(); ++seen)
            heard.push_back({played[seen].clip, 0, frameStart, now});
        // The next frame steps once the mixer has played the engine time before it.
        ++frame;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (g_mixed < frame * perFrame && !stalled) {
            if (std::chrono::steady_clock::now() > until) stalled = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        frameStart = g_mixed;
    };
    ASSERT_TRUE(game->Run(kScript)) << game->error;
    ASSERT_FALSE(stalled) << "the mixer stopped playing";
    EXPECT_EQ(game->core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT) << "the run ends on the map";
    game->beforeFrame();  // the last frame's sounds
    std::map<std::string, float> lengths;
    for (eng::AudioSource* s : game->core()->soundEffects) lengths[s->clip->name] = s->clip->length;
    for (Heard& h : heard)
        if (auto it = lengths.find(h.clip); it != lengths.end()) h.length = it->second;
    game.reset();  // closes the device: the driver writes its last buffer and the file
    const int64_t counted = g_mixed;

    Recording rec;
    rec.rate = rate;
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(0, std::ios::end);
        rec.samples.resize(static_cast<size_t>(in.tellg()) / 2);
        in.seekg(0);
        in.read(reinterpret_cast<char*>(rec.samples.data()), static_cast<std::streamsize>(rec.samples.size() * 2));
    }
    // The file also holds what was mixed before the count began.
    const int64_t offset = rec.frames() - counted;
    ASSERT_GE(offset, 0);
    std::printf("%zu sounds over %.1f s of mixed output (%d Hz)\n", heard.size(), rec.frames() / double(rate), rate);

    // Loud where each sound plays: its first fifth of a second. The music
    // (a clip that is no sound effect) starts too, turned all the way down
    // by the saved settings: it must not be heard anywhere.
    std::erase_if(heard, [&](const Heard& h) {
        if (lengths.contains(h.clip)) return false;
        std::printf("  %7.3f s  %-11s muted\n", (offset + h.from) / double(rate), h.clip.c_str());
        return true;
    });
    std::map<std::string, int> perClip;
    for (const Heard& h : heard) {
        const int64_t a = offset + h.from;
        const int64_t b = offset + h.to + std::lround(std::min(h.length, 0.2f) * rate);
        const double db = rec.Loudness(a, b);
        ++perClip[h.clip];
        std::printf("  %7.3f s  %-11s %6.1f dBFS\n", a / double(rate), h.clip.c_str(), db);
        EXPECT_GT(db, -45) << h.clip << " at " << a / double(rate) << " s is not heard";
    }
    // Silent wherever nothing plays: from the device's start to the first
    // sound, between one sound's end (and a twentieth of a second for the
    // mixer's buffer) and the next's start, and after the last.
    std::vector<std::pair<int64_t, int64_t>> busy;
    for (const Heard& h : heard)
        busy.push_back({offset + h.from, offset + h.to + std::lround((h.length + 0.05f) * rate)});
    std::sort(busy.begin(), busy.end());
    int quiet = 0;
    double quietSeconds = 0;
    busy.push_back({rec.frames(), rec.frames()});
    int64_t end = 0;
    for (const auto& [a, b] : busy) {
        if (a - end >= rate / 5) {
            const double db = rec.Loudness(end, a);
            ++quiet;
            quietSeconds += (a - end) / double(rate);
            std::printf("  quiet %7.3f s to %7.3f s   %6.1f dBFS\n", end / double(rate), a / double(rate), db);
            EXPECT_LT(db, -90) << "sound between " << end / double(rate) << " s and " << a / double(rate) << " s";
        }
        end = std::max(end, b);
    }
    std::printf("%d quiet stretches, %.1f s in all\n", quiet, quietSeconds);
    EXPECT_GE(quiet, 5);

    // Each event's sound, as often as the run has the event.
    const struct {
        const char* clip;
        int times;
        const char* events;
    } expected[] = {
        {"tap1", 6, "the title's play, the walkthrough's last button, Continue, the win panel's way on, the chests' "
                    "way back and the map's message"},
        {"long_woosh", 1, "the shuffle"},
        {"tap4", 12, "six pieces picked up and the win panel's six rows"},
        {"wood1", 6, "six swaps landing"},
        {"treasure2", 9, "nine pieces matched"},
        {"win_big", 1, "a perfect level's end"},
        {"firework", 4, "its four fireworks"},
        {"tap2", 1, "a chest tapped"},
        {"unlock", 1, "the chest opening"},
        {"treasure", 1, "the map's coin counter counting up"},
    };
    for (const auto& e : expected) EXPECT_EQ(perClip[e.clip], e.times) << e.clip << ": " << e.events;
    EXPECT_GE(perClip["treasure3"], 3) << "the quick-match and streak bonuses, and the chest's prize";

    // Some 7 MB of samples: kept only to look into a failure.
    if (HasFailure())
        std::printf("the mixed output is in %s\n", file.c_str());
    else
        fs::remove(file);
}
