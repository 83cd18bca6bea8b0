/*
 * Passes each source's playback calls to the engine's audio device, handing over the source
 * itself; playing without a clip does nothing, while stopping is passed on regardless.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"

namespace eng {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}
void AudioSource::OnDestroy() { engine().audio().Stop(*this); }
void AudioSource::Play() {
    if (clip) engine().audio().Play(*this);
}
void AudioSource::Stop() { engine().audio().Stop(*this); }
bool AudioSource::isPlaying() const { return engine().audio().IsPlaying(*this); }
void AudioSource::SetVolume(float v) {
    volume = v;
    engine().audio().SetVolume(*this, v);
}

}  // namespace eng
