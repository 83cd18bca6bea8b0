#include "sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/Debug.h"

namespace eng {
namespace {

constexpr int kChannels = 32;

class MixerClip : public AudioClip {
public:
    ~MixerClip() override {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_Chunk* chunk = nullptr;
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
    clip->chunk = Mix_LoadWAV(path.c_str());
    if (!clip->chunk) {
        Debug::Log("audio: cannot load " + path + ": " + Mix_GetError());
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int bytesPerSample = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (freq > 0 && bytesPerSample > 0)
        clip->length = static_cast<float>(clip->chunk->alen) / static_cast<float>(bytesPerSample * freq);
    return clip;
}

void SdlAudio::Play(const AudioSource& source) {
    played_.push_back({source.clip ? source.clip->name : std::string(), source.volume});
    if (!device_) return;
    auto* clip = dynamic_cast<MixerClip*>(source.clip.get());
    if (!clip || !clip->chunk) return;
    Stop(source);  // play from the start
    int ch = Mix_PlayChannel(-1, clip->chunk, source.loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: take the oldest one-shot's place.
        ch = Mix_PlayChannel(Mix_GroupOldest(-1), clip->chunk, source.loop ? -1 : 0);
        if (ch < 0) return;
    }
    std::erase_if(channels_, [ch](const auto& kv) { return kv.second == ch; });
    Mix_Volume(ch, MixVolume(source.volume));
    channels_[&source] = ch;
}

void SdlAudio::Stop(const AudioSource& source) {
    auto it = channels_.find(&source);
    if (it == channels_.end()) return;
    if (device_) Mix_HaltChannel(it->second);
    channels_.erase(it);
}

bool SdlAudio::IsPlaying(const AudioSource& source) const {
    auto it = channels_.find(&source);
    if (it == channels_.end() || !device_) return false;
    auto* clip = dynamic_cast<MixerClip*>(source.clip.get());
    return Mix_Playing(it->second) && clip && Mix_GetChunk(it->second) == clip->chunk;
}

void SdlAudio::SetVolume(const AudioSource& source, float volume) {
    auto it = channels_.find(&source);
    if (it != channels_.end() && device_) Mix_Volume(it->second, MixVolume(volume));
}

}  // namespace eng
