#pragma once
// Sound through SDL2_mixer: a one-shot source plays its clip decoded whole
// (WAV or OGG) on a mixer channel of its own; a looping source is the music,
// streamed from its file, one at a time.
// Without a sound device every call still works and plays nothing; that is
// logged once, not reported as an error.

#include <map>
#include <string>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace eng {

class SdlAudio : public IAudioDevice {
public:
    // `open` false: no device is tried (silent from the start).
    explicit SdlAudio(bool open);
    ~SdlAudio() override;
    AudioClipPtr LoadClip(const std::string& path) override;
    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void SetVolume(const AudioSource& source, float volume) override;
    bool hasDevice() const { return device_; }

private:
    bool device_ = false;
    bool subsystem_ = false;
    std::map<const AudioSource*, int> channels_;
    const AudioSource* musicSource_ = nullptr;  // the looping source the music stream plays
};

}  // namespace eng
