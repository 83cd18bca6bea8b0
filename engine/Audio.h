#pragma once
// Audio: clips, sources on scene objects (volume, loop, play from the start)
// and the device that plays them. With no sound device the game plays
// silently; the headless device records what played.

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

class AudioClip {
public:
    virtual ~AudioClip() = default;
    std::string name;
    float length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    void Play();   // from the start
    void Stop();
    bool isPlaying() const;
    // Applies a volume change to a playing sound.
    void SetVolume(float v);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Loads a WAV or OGG file; null (and one logged line) when it cannot.
    virtual AudioClipPtr LoadClip(const std::string& path) = 0;
    virtual void Play(const AudioSource& source) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void SetVolume(const AudioSource& source, float volume) = 0;

    // What played, in order (clip names); kept by every device for tests and logs.
    struct Played {
        std::string clip;
        float volume;
    };
    const std::vector<Played>& played() const { return played_; }

protected:
    std::vector<Played> played_;
};

}  // namespace eng
