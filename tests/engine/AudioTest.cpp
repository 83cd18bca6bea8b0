#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "sdl/SdlAudio.h"

#include <SDL2/SDL_mixer.h>
#include "testkit/TempDir.h"

using namespace eng;

namespace {

// A mono 16-bit WAV of a sine tone.
std::filesystem::path WriteTone(const std::filesystem::path& dir, float seconds) {
    const int rate = 22050;
    const auto n = static_cast<uint32_t>(seconds * rate);
    auto path = dir / "tone.wav";
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05f))));
    return path;
}

// The device under test, inside an engine so that sources reach it.
struct Sound {
    explicit Sound(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        Backends b;
        auto dev = std::make_unique<SdlAudio>(true);
        audio = dev.get();
        b.audio = std::move(dev);
        engine = std::make_unique<Engine>(EngineDesc{.randomSeed = 1}, std::move(b));
    }
    ~Sound() { unsetenv("SDL_AUDIODRIVER"); }
    SdlAudio* audio;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST(SdlAudioDevice, PlaysClipsFromTheStartAndLoopsMusic) {
    Sound s("dummy");  // SDL's silent driver: mixes, plays nothing aloud
    ASSERT_TRUE(s.audio->hasDevice());
    TempDir dir;
    AudioClipPtr clip = s.audio->LoadClip(WriteTone(dir.path, 0.5f).string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "tone");
    EXPECT_NEAR(clip->length, 0.5f, 0.01f);

    GameObject* go = s.engine->scene().CreateObject("music");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = clip;
    src->loop = true;
    src->volume = 0.5f;
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->SetVolume(0.2f);
    src->Play();  // again from the start, still one sound
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(s.audio->played().size(), 2u);
    EXPECT_EQ(s.audio->played()[0].clip, "tone");
    EXPECT_FLOAT_EQ(s.audio->played()[1].volume, 0.2f);

    LogCapture log;
    EXPECT_FALSE(s.audio->LoadClip((dir.path / "missing.ogg").string()));
    EXPECT_TRUE(log.Contains("cannot load"));
}

// The music streams, one tune at a time: a world's tune takes the place of
// the one before (the cross-fade between worlds), while one-shots play on
// beside it from the same kind of clip.
TEST(SdlAudioDevice, OneTuneAtATimeBesideOneShots) {
    Sound s("dummy");
    ASSERT_TRUE(s.audio->hasDevice());
    TempDir dir;
    AudioClipPtr clip = s.audio->LoadClip(WriteTone(dir.path, 2.0f).string());
    ASSERT_TRUE(clip);
    auto source = [&](const char* name, bool loop) {
        auto* src = s.engine->scene().CreateObject(name)->AddComponent<AudioSource>();
        src->clip = clip;
        src->loop = loop;
        return src;
    };
    AudioSource *world1 = source("world1", true), *world2 = source("world2", true), *coin = source("coin", false);
    world1->Play();
    coin->Play();
    EXPECT_TRUE(world1->isPlaying());
    EXPECT_TRUE(coin->isPlaying());
    world2->Play();
    EXPECT_FALSE(world1->isPlaying());
    EXPECT_TRUE(world2->isPlaying());
    EXPECT_TRUE(coin->isPlaying());
    world1->Stop();  // no longer the music: the tune playing goes on
    EXPECT_TRUE(world2->isPlaying());
    coin->Stop();
    EXPECT_FALSE(coin->isPlaying());
    EXPECT_TRUE(world2->isPlaying());
    s.engine->scene().Destroy(&world2->gameObject());
    s.engine->Step(1.0f / 60);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST(SdlAudioDevice, NoSoundDeviceMeansSilenceNotFailure) {
    LogCapture log;
    Sound s("no-such-driver");
    EXPECT_FALSE(s.audio->hasDevice());
    EXPECT_EQ(log.Count("playing silently"), 1);
    AudioClipPtr clip = s.audio->LoadClip("/nowhere/coin.wav");
    ASSERT_TRUE(clip);  // the game keeps its clip and plays it silently
    GameObject* go = s.engine->scene().CreateObject("sfx");
    auto* src = go->AddComponent<AudioSource>();
    src->clip = clip;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(s.audio->played().size(), 1u);
    EXPECT_EQ(s.audio->played()[0].clip, "coin");
    EXPECT_EQ(log.Count("playing silently"), 1);
}
