// The sound generator: valid 16-bit WAV files of sensible lengths, in the
// game's sound order, loud enough to hear, never clipped, and the same bytes
// on every run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tools/sfxgen/Synth.h"

using namespace sfx;

namespace {

// Renders effects and music loops and judges them by their bytes and samples, without playing
// them. A buffer from RenderEffect or RenderMusic goes through EncodeWav into CheckWav, which
// reads the header back with the two little-endian readers and returns the sample count; divided
// by kSampleRate, that is the length in seconds. Loudness, end and loop checks look at the float
// samples before encoding. The tests share no state, so their order does not matter.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Checks the header and returns the sample count.
size_t CheckWav(const std::vector<uint8_t>& b) {
    EXPECT_GE(b.size(), 44u);
    // EXPECT_GE does not stop the function, so this return keeps the reads below, which reach byte
    // 43, inside the buffer. The 0 it returns also makes the caller's minimum length fail.
    if (b.size() < 44) return 0;
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), uint32_t(kSampleRate));
    // Bytes per second: one channel of two-byte samples, so twice the sample rate.
    EXPECT_EQ(U32(b, 28), uint32_t(kSampleRate * 2));
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(b, 40), b.size() - 44);
    return (b.size() - 44) / 2;
}

float Peak(const Samples& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

}  // namespace

TEST(Sfxgen, EffectsInTheGamesOrderWithFittingLengths) {
    struct Case { const char* name; float minSeconds, maxSeconds; };
    const Case cases[] = {
        {"pop", 0.05f, 0.3f},       {"treasure", 0.5f, 1.6f},  {"spend", 0.2f, 0.8f},     {"bonus", 0.3f, 1.2f},
        {"woosh", 0.3f, 0.8f},      {"win", 1.0f, 2.5f},       {"win_big", 2.0f, 4.0f},   {"firework", 1.0f, 2.5f},
        {"diamond", 0.5f, 1.5f},    {"tiny_woosh", 0.1f, 0.3f}, {"tap1", 0.03f, 0.2f},    {"tap2", 0.03f, 0.2f},
        {"tap3", 0.03f, 0.2f},      {"tap4", 0.03f, 0.2f},     {"tap5", 0.03f, 0.2f},     {"tap6", 0.03f, 0.2f},
        {"unlock", 0.4f, 1.2f},     {"wood1", 0.1f, 0.4f},     {"wood2", 0.1f, 0.4f},     {"wood3", 0.1f, 0.4f},
        {"wood4", 0.1f, 0.4f},      {"treasure2", 0.5f, 1.6f}, {"treasure3", 0.5f, 1.6f}, {"long_woosh", 0.9f, 2.0f},
        {"spinner", 1.0f, 3.0f},
    };
    // Fatal on purpose: the loop indexes EffectNames() by case number, so a shorter list must stop
    // the test here.
    ASSERT_EQ(EffectNames().size(), std::size(cases));
    std::vector<Samples> all;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(EffectNames()[i], cases[i].name);
        Samples s = RenderEffect(int(i));
        float seconds = float(CheckWav(EncodeWav(s))) / kSampleRate;
        EXPECT_GE(seconds, cases[i].minSeconds);
        EXPECT_LE(seconds, cases[i].maxSeconds);
        EXPECT_GT(Peak(s), 0.5f);
        EXPECT_LE(Peak(s), 0.9f);
        EXPECT_LT(std::fabs(s.back()), 0.01f) << "ends on a click";
        // Moved only after the last check on s; all[i] stays the sound of case i, which the index
        // pairs below rely on.
        all.push_back(std::move(s));
    }
    // Variants that share a voice must still sound different.
    for (auto [a, b] : {std::pair{10, 11}, {17, 18}, {1, 21}, {21, 22}, {4, 23}}) EXPECT_NE(all[size_t(a)], all[size_t(b)]) << a << " " << b;
    // The cases fill indices 0 to 24, so 25 is the first one past the end and must give no
    // samples.
    EXPECT_TRUE(RenderEffect(25).empty());
}

TEST(Sfxgen, SameBytesOnEveryRun) {
    EXPECT_EQ(EncodeWav(RenderEffect(7)), EncodeWav(RenderEffect(7)));
    EXPECT_EQ(EncodeWav(RenderMusic(2)), EncodeWav(RenderMusic(2)));
}

TEST(Sfxgen, MusicLoopsAreCalmAndDifferPerWorld) {
    std::vector<Samples> loops;
    for (int w = 0; w < 7; ++w) {
        SCOPED_TRACE(w);
        Samples s = RenderMusic(w);
        float seconds = float(CheckWav(EncodeWav(s))) / kSampleRate;
        EXPECT_GE(seconds, 20.0f);
        EXPECT_LE(seconds, 30.0f);
        EXPECT_GT(Peak(s), 0.5f);
        EXPECT_LE(Peak(s), 0.75f);
        // Seamless loop: the last sample runs into the first without a jump.
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
        // Each loop meets all earlier ones, so every pair of worlds is compared once. Comparing a
        // bool keeps the samples themselves out of a failure message.
        for (const Samples& other : loops) EXPECT_NE(s.size() == other.size() && s == other, true);
        loops.push_back(std::move(s));
    }
}
