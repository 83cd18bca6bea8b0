#include "sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/Debug.h"

namespace eng {
namespace {

constexpr int kChannels = 32;
constexpr double kDecodeAheadSeconds = 10;  // longer clips are tunes

// A clip opened as a stream (which reads only the file's header) and, for a
// one-shot, decoded whole into a chunk: a short clip when it loads, so that
// it starts the moment it is asked for, a long one only if it ever plays as
// a one-shot. Music loops from the stream: five worlds' tunes decoded to the
// mixer's format would hold tens of megabytes for the one that plays.
class MixerClip : public AudioClip {
public:
    ~MixerClip() override {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
    std::string path;
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
    bool chunkFailed = false;

    Mix_Chunk* Chunk() {
        if (!chunk && !chunkFailed) {
            chunk = Mix_LoadWAV(path.c_str());
            chunkFailed = !chunk;
            if (chunkFailed) Debug::Log("audio: cannot decode " + path + ": " + Mix_GetError());
        }
        return chunk;
    }
};

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio(bool open) {
    if (!open) {
        Debug::Log("audio: sound is off; playing silently");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Debug::Log(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
        return;
    }
    Mix_AllocateChannels(kChannels);
    device_ = true;
}

SdlAudio::~SdlAudio() {
    if (device_) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioClipPtr SdlAudio::LoadClip(const std::string& path) {
    auto clip = std::make_shared<MixerClip>();
    clip->name = std::filesystem::path(path).stem().string();
    if (!device_) return clip;  // silent: a named clip that plays nothing
    clip->path = path;
    clip->music = Mix_LoadMUS(path.c_str());
    if (!clip->music) {
        Debug::Log("audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    const double seconds = Mix_MusicDuration(clip->music);
    clip->length = static_cast<float>(std::max(0.0, seconds));
    if (seconds <= kDecodeAheadSeconds && !clip->Chunk()) return nullptr;
    return clip;
}

void SdlAudio::Play(const AudioSource& source) {
    played_.push_back({source.clip ? source.clip->name : std::string(), source.volume});
    if (!device_) return;
    auto* clip = dynamic_cast<MixerClip*>(source.clip.get());
    if (!clip || !clip->music) return;
    Stop(source);  // play from the start
    if (source.loop) {
        // The music: one stream at a time, in place of the one before.
        if (Mix_PlayMusic(clip->music, -1) != 0) {
            Debug::Log("audio: cannot play " + clip->path + ": " + Mix_GetError());
            musicSource_ = nullptr;
            return;
        }
        Mix_VolumeMusic(MixVolume(source.volume));
        musicSource_ = &source;
        return;
    }
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) {
        // Every channel busy: take the oldest one-shot's place.
        ch = Mix_PlayChannel(Mix_GroupOldest(-1), chunk, 0);
        if (ch < 0) return;
    }
    std::erase_if(channels_, [ch](const auto& kv) { return kv.second == ch; });
    Mix_Volume(ch, MixVolume(source.volume));
    channels_[&source] = ch;
}

void SdlAudio::Stop(const AudioSource& source) {
    if (&source == musicSource_) {
        if (device_) Mix_HaltMusic();
        musicSource_ = nullptr;
        return;
    }
    auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    if (device_) Mix_HaltChannel(it->second);
    channels_.erase(it);
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
    if (&source == musicSource_) return device_ && Mix_PlayingMusic();
    auto it = channels_.find(&source);
    if (it == channels_.end() || !device_) return false;
    auto* clip = dynamic_cast<MixerClip*>(source.clip.get());
    return Mix_Playing(it->second) && clip && Mix_GetChunk(it->second) == clip->chunk;
}

void SdlAudio::SetVolume(const AudioSource& source, float volume) {
    if (&source == musicSource_) {
        if (device_) Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    auto it = channels_.find(&source);
    if (it != channels_.end() && device_) Mix_Volume(it->second, MixVolume(volume));
}

}  // namespace eng
