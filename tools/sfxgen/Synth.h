#pragma once
// Sound synthesis for the game's effects and music. Every sound is computed
// from oscillators, filtered noise and envelopes with fixed seeds, so a build
// always produces the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;  // mono, -1..1

// The effects in the game's sound order; names are the file names.
const std::vector<std::string>& EffectNames();
Samples RenderEffect(int index);
// A calm music loop for world `world` (0-based); its end runs into its start.
Samples RenderMusic(int world);
// 16-bit PCM mono WAV file bytes.
std::vector<uint8_t> EncodeWav(const Samples& s);

}  // namespace sfx
