/*
 * Builds sounds as float buffers from small generators and turns them into WAV bytes. Voices such
 * as Bell, Pluck, Horn and Wood each return a fresh buffer, and Mix layers those buffers at time
 * offsets into longer recipes. RenderEffect picks a recipe by index and levels it with Normalize,
 * while RenderMusic adds its notes into a fixed-length ring, runs LoopReverb over it and scales
 * the result itself. Levels may pass 1 while layers are being summed, because scaling comes last.
 * Random draws come from locally seeded generators, so the number and order of draws are part of
 * each sound.
 */
#include "tools/sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace sfx {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / kSampleRate;

class Rng {
public:
    // Xorshift can never leave a state of zero, so the added 1 gives seed 0 a usable start. The
    // odd multiplier spreads small neighbouring seeds far apart.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    float Uniform() {  // 0..1
        s_ ^= s_ << 13; s_ ^= s_ >> 7; s_ ^= s_ << 17;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The result can
        // be 0 but stays just below 1.
        return (s_ >> 40) * (1.0f / 16777216.0f);
    }
    float Noise() { return Uniform() * 2 - 1; }

private:
    uint64_t s_;
};

// Converts seconds to a sample count and drops the fraction: 0.5 s is 22050 samples. It serves
// both for buffer lengths and for Mix offsets.
int Len(float seconds) { return int(seconds * kSampleRate); }
// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and 3 gives about 523.
float Note(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// Exponential decay after a short linear attack.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    // With an attack of 0 this branch is never taken, so there is no division by zero. After the
    // attack, the level falls to about 37% once `decay` seconds have passed.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// State-variable filter, used as band- or low-pass.
struct Svf {
    // The filter's memory between samples. Each sound needs its own Svf, fed one sample at a time
    // in order, or the states of two signals would blend.
    float low = 0, band = 0;
    float Step(float in, float freq, float q, bool bandpass) {
        // The Chamberlin filter is stable only while f < 2 - 1/q.
        float f = std::min(2 * std::sin(kPi * std::min(freq, kSampleRate * 0.2f) / kSampleRate), 1.9f - 1 / q);
        // The order matters: low moves by the previous band, high is taken from the new low, and
        // band then moves by that high. Since q must keep 1.9 - 1/q positive, it has to stay above
        // about 0.53. At 7000 Hz with q 0.7 the sine term is about 0.96 but the q term is 0.47, so
        // the q term sets f.
        low += f * band;
        float high = in - low - band / q;
        band += f * high;
        return bandpass ? band : low;
    }
};

// Adds `src` into `dst` at sample offset `at`, scaled.
void Mix(Samples& dst, const Samples& src, int at, float gain = 1) {
    if (at < 0) return;
    // Grows the target to fit, so a layer may ring past the length the caller began with. Existing
    // samples keep their place and the new ones start silent.
    if (dst.size() < size_t(at) + src.size()) dst.resize(size_t(at) + src.size(), 0);
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += src[i] * gain;
}

// A bell: two-operator FM with a bright attack that mellows as it rings.
Samples Bell(float freq, float seconds, float brightness = 2.0f, float ratio = 3.5f) {
    Samples s(size_t(Len(seconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        float env = Env(t, 0.002f, seconds * 0.3f);
        // The modulation depth dies away at its own rate, faster than the loudness in longer
        // bells, so the overtones fade first and leave a nearly pure sine. A whole-number ratio
        // keeps those overtones harmonic, while one such as 1.41 makes them clang.
        float index = brightness * std::exp(-t * 6);
        float mod = std::sin(2 * kPi * freq * ratio * t) * index;
        s[i] = std::sin(2 * kPi * freq * t + mod) * env;
    }
    return s;
}

// A soft plucked string (Karplus-Strong) for arpeggios.
Samples Pluck(float freq, float seconds, uint64_t seed, float damp = 0.996f) {
    Rng rng(seed);
    // The line holds one period of the string: 440 Hz gives 44100 / 440, cut to 100 samples. The
    // floor of 2 keeps the modulo below valid for very high notes.
    int period = std::max(2, int(kSampleRate / freq));
    std::vector<float> line(static_cast<size_t>(period));
    for (auto& v : line) v = rng.Noise();
    Samples s(size_t(Len(seconds)));
    float prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        size_t k = i % size_t(period);
        float v = line[k];
        // Each lap replaces a sample with the damped average of itself and the one played just
        // before it. That wears down high frequencies first, as on a real string. `prev` takes the
        // undamped v, and it carries over from the end of the line to its start.
        line[k] = (v + prev) * 0.5f * damp;
        prev = v;
        s[i] = v * Env(i * kDt, 0.003f, seconds);
    }
    return s;
}

// Noise swept through a band-pass: wooshes and wind.
Samples Woosh(float seconds, float f0, float f1, uint64_t seed) {
    Rng rng(seed);
    Svf f;
    Samples s(size_t(Len(seconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        float u = float(i) / s.size();
        // Sweeps by equal ratios rather than equal steps, so the pitch glides evenly to the ear.
        // From 350 to 2600 Hz the midpoint is about 954 Hz. Both ends must be above zero.
        float freq = f0 * std::pow(f1 / f0, u);
        // The 0.7 power moves the peak of the sine hump forward to about 37% of the length. The
        // hump starts at zero and ends close to it.
        float env = std::sin(kPi * std::pow(u, 0.7f));
        s[i] = f.Step(rng.Noise(), freq, 1.6f, true) * env * 1.8f;
    }
    return s;
}

// A knock on wood: a few inharmonic modes with a noisy strike.
Samples Wood(float freq, uint64_t seed) {
    Rng rng(seed);
    const float modes[] = {1.0f, 2.76f, 5.4f};
    const float gains[] = {1.0f, 0.5f, 0.25f};
    Samples s(size_t(Len(0.25f)));
    Svf f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        float v = 0;
        // Higher modes start quieter and die faster, at rates of 25, 45 and 65 per second, so the
        // knock quickly darkens to its base tone.
        for (int m = 0; m < 3; ++m) v += std::sin(2 * kPi * freq * modes[m] * t) * gains[m] * std::exp(-t * (25 + m * 20));
        // The strike noise fades at 200 per second, so it is mostly gone after 5 to 10 ms and
        // colours only the onset.
        v += f.Step(rng.Noise(), freq * 3, 2, true) * std::exp(-t * 200) * 0.8f;
        s[i] = v * 0.6f;
    }
    return s;
}

Samples Tap(float freq, float click) {
    Samples s(size_t(Len(0.09f)));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        // The pitch starts at 1.6 times freq and settles towards it within a few hundredths of a
        // second: a 700 Hz tap begins at 1120 Hz.
        float f = freq * (1 + 0.6f * std::exp(-t * 80));
        // The click flips sign on every sample and fades linearly over the first 40, which is
        // under 1 ms. `click` sets its height separately from the tone.
        s[i] = std::sin(2 * kPi * f * t) * std::exp(-t * 55) * 0.7f + (i < 40 ? click * (1 - i / 40.0f) * ((i & 1) ? 1 : -1) : 0);
    }
    return s;
}

Samples Pop() {
    Samples s(size_t(Len(0.14f)));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        // Summing the phase in small steps keeps the wave continuous while the frequency drops
        // from 1200 Hz towards 300.
        phase += 2 * kPi * (300 + 900 * std::exp(-t * 45)) * kDt;
        s[i] = std::sin(phase) * Env(t, 0.002f, 0.04f) * 0.8f;
    }
    return s;
}

Samples Sparkles(float seconds, int count, float lo, float hi, uint64_t seed) {
    Rng rng(seed);
    Samples s(size_t(Len(seconds)));
    for (int i = 0; i < count; ++i) {
        // Each sparkle draws its time first and its pitch second; swapping the draws would change
        // the sound for a given seed. Starts fall in the first 80% of `seconds`, but each bell
        // lasts 0.3 s, so Mix may lengthen the result.
        float at = rng.Uniform() * seconds * 0.8f;
        float f = lo * std::pow(hi / lo, rng.Uniform());
        Mix(s, Bell(f, 0.3f, 1.0f, 2.0f), Len(at), 0.15f);
    }
    return s;
}

Samples Arpeggio(const std::vector<float>& notes, float step, float ring, float gain = 0.35f) {
    Samples s;
    // Notes overlap whenever ring is longer than step. The total length is step times the notes
    // after the first, plus ring: five notes at 0.075 s with a 0.7 s ring last about 1 s.
    for (size_t i = 0; i < notes.size(); ++i) Mix(s, Bell(Note(notes[i]), ring, 1.5f, 2.0f), Len(step * i), gain);
    return s;
}

// Brassy fanfare voice: saw stack through a low-pass that opens on attack.
Samples Horn(float freq, float seconds) {
    Samples s(size_t(Len(seconds)));
    Svf f;
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        p1 = std::fmod(p1 + freq * kDt, 1.0f);
        // The second saw runs 0.4% sharp, so the pair beats slowly, about twice a second at 523
        // Hz. Both phases are kept within 0 to 1.
        p2 = std::fmod(p2 + freq * 1.004f * kDt, 1.0f);
        float saw = (p1 * 2 - 1) + (p2 * 2 - 1);
        // The level rises over 30 ms and falls over the last 150 ms. A 0.22 s note therefore holds
        // full level only from 30 to 70 ms.
        float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (seconds - t) / 0.15f);
        // The cutoff begins at 3000 Hz and falls towards 600, so the start of the note is its
        // brightest part.
        float cutoff = 600 + 2400 * std::exp(-t * 4);
        s[i] = f.Step(saw, cutoff, 0.8f, false) * env * 0.3f;
    }
    return s;
}

Samples Fanfare(bool big) {
    Samples s;
    std::vector<float> melody = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (size_t i = 0; i < melody.size(); ++i) Mix(s, Horn(Note(melody[i]), 0.22f), Len(0.14f * i), 0.7f);
    // The chord enters one melody step after the last note's start, at 0.56 s. That last note runs
    // until 0.64 s, so the two overlap without a gap.
    float chordAt = 0.14f * melody.size();
    float hold = big ? 1.6f : 0.9f;
    for (float n : {3.0f, 7.0f, 10.0f, 15.0f}) Mix(s, Horn(Note(n), hold), Len(chordAt), 0.45f);
    Mix(s, Sparkles(hold + 0.6f, big ? 26 : 12, 1800, 5200, big ? 7 : 5), Len(chordAt), 1);
    if (big) {
        Mix(s, Arpeggio({15, 19, 22, 27, 22, 27, 31}, 0.09f, 0.6f), Len(chordAt + 0.3f), 0.8f);
        Rng rng(99);
        Samples cymbal(size_t(Len(1.8f)));
        Svf f;
        for (size_t i = 0; i < cymbal.size(); ++i) cymbal[i] = f.Step(rng.Noise(), 7000, 0.7f, true) * std::exp(-float(i) * kDt * 2.2f) * 0.35f;
        Mix(s, cymbal, Len(chordAt), 1);
    }
    return s;
}

Samples Firework() {
    Samples s;
    Samples whistle(size_t(Len(0.5f)));
    for (size_t i = 0; i < whistle.size(); ++i) {
        float t = i * kDt;
        // The bracket is the phase in cycles, and its slope is the pitch: 900 + 2800t, which
        // climbs from 900 to 2300 Hz over the half second. Loudness climbs with it until the boom.
        whistle[i] = std::sin(2 * kPi * (900 * t + 1400 * t * t)) * (t / 0.5f) * 0.15f;
    }
    Mix(s, whistle, 0);
    Rng rng(17);
    Samples boom(size_t(Len(1.1f)));
    Svf f;
    for (size_t i = 0; i < boom.size(); ++i) {
        float t = i * kDt;
        boom[i] = f.Step(rng.Noise(), 200 + 1800 * std::exp(-t * 6), 0.9f, false) * std::exp(-t * 3.5f) * 1.2f;
    }
    Mix(s, boom, Len(0.5f));
    Samples crackle(size_t(Len(0.9f)));
    for (int i = 0; i < 40; ++i) {
        // The 200 samples held back leave room for a 120-sample burst, so the writes below stay
        // inside the buffer. The buffer must stay longer than 200 samples, as the subtraction is
        // unsigned. These draws continue the generator used for the boom, so changing the boom's
        // length changes the crackle too.
        size_t at = size_t(rng.Uniform() * (crackle.size() - 200));
        for (size_t k = 0; k < 120; ++k) crackle[at + k] += rng.Noise() * std::exp(-float(k) / 25) * 0.5f;
    }
    Mix(s, crackle, Len(0.7f));
    return s;
}

Samples Spinner() {
    // Ticks slowing down as a wheel runs out of spin.
    Samples s;
    float t = 0, gap = 0.05f;
    while (t < 2.0f) {
        Mix(s, Tap(2200, 0.3f), Len(t), 0.35f);
        t += gap;
        // Each gap is 9% longer than the last, putting ticks at 0, 0.05, 0.1045 s and so on. That
        // gives 18 ticks, the last at about 1.85 s.
        gap *= 1.09f;
    }
    return s;
}

Samples Unlock() {
    Samples s;
    Mix(s, Wood(900, 3), 0, 0.6f);
    Mix(s, Tap(1400, 0.6f), Len(0.12f), 0.6f);
    Mix(s, Arpeggio({10, 15, 22}, 0.08f, 0.5f), Len(0.2f), 0.9f);
    return s;
}

Samples Spend() {
    Samples s;
    Mix(s, Bell(1900, 0.35f, 3, 1.41f), 0, 0.35f);
    Mix(s, Bell(2500, 0.45f, 3, 1.41f), Len(0.07f), 0.35f);
    return s;
}

Samples Treasure(int variant) {
    static const std::vector<float> runs[] = {{3, 7, 10, 15, 19}, {5, 9, 12, 17, 21, 24}, {0, 7, 12, 16, 19, 24}};
    // The runs are semitones from A4. The variant indexes them unchecked, so it must be 0 to 2; it
    // also shifts the sparkle seed below.
    Samples s = Arpeggio(runs[variant], 0.075f, 0.7f);
    Mix(s, Sparkles(1.0f, 14, 2500, 6000, 11 + variant), Len(0.15f));
    return s;
}

Samples Diamond() {
    Samples s;
    Mix(s, Bell(Note(27), 1.0f, 1.2f, 1.0f), 0, 0.3f);
    Mix(s, Bell(Note(34), 0.9f, 1.2f, 1.0f), Len(0.06f), 0.25f);
    Mix(s, Sparkles(0.8f, 10, 4000, 8000, 23), Len(0.05f));
    return s;
}

Samples Bonus() {
    Samples s(size_t(Len(0.45f)));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i * kDt;
        // The pitch rises threefold, from 500 to 1500 Hz, by equal ratios over the 0.45 s.
        phase += 2 * kPi * (500 * std::pow(3.0f, t / 0.45f)) * kDt;
        // The tone plus a third of its third harmonic are the first two terms of a square wave,
        // giving a hollow sound without the harsh upper partials.
        float sq = std::sin(phase) + std::sin(phase * 3) / 3;
        s[i] = sq * std::min(1.0f, (0.45f - t) / 0.1f) * 0.25f;
    }
    Mix(s, Sparkles(0.6f, 8, 2000, 5000, 31), Len(0.3f));
    return s;
}

void Normalize(Samples& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (m > 0) for (float& v : s) v *= peak / m;
    // Short fade at the end so no effect ends on a click.
    size_t fade = std::min(s.size(), size_t(Len(0.01f)));
    // Runs backwards from the end, so the very last sample becomes exactly 0.
    for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= float(i) / fade;
}

// Schroeder reverb, wrapped so the tail of the loop falls onto its start.
void LoopReverb(Samples& s, float wet) {
    // Delay lengths in samples, roughly 32 to 37 ms. Being unequal, the four combs spread their
    // echoes instead of piling them up at the same moments.
    const int combs[] = {1557, 1617, 1491, 1422};
    const int alls[] = {225, 556};
    Samples out(s.size(), 0);
    size_t n = s.size();
    for (int c : combs) {
        std::vector<float> buf(static_cast<size_t>(c), 0.0f);
        size_t k = 0;
        // Two passes over the loop so the second sees the first's tail.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // Reading the slot before overwriting it makes the delay one full buffer length. k
                // and buf carry over between the passes; resetting either would lose the tail that
                // wraps to the start.
                float y = buf[k];
                buf[k] = s[i] + y * 0.84f;
                k = (k + 1) % buf.size();
                if (pass == 1) out[i] += y * 0.25f;
            }
    }
    // The combs run side by side and are summed, but these stages run in series, each taking the
    // previous result. They thicken the echoes.
    for (int a : alls) {
        std::vector<float> buf(static_cast<size_t>(a), 0.0f);
        size_t k = 0;
        Samples tmp(n);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                float x = out[i], b = buf[k];
                float y = -x + b;
                buf[k] = x + b * 0.5f;
                k = (k + 1) % buf.size();
                if (pass == 1) tmp[i] = y;
            }
        out = tmp;
    }
    for (size_t i = 0; i < n; ++i) s[i] = s[i] * (1 - wet) + out[i] * wet;
}

}  // namespace

const std::vector<std::string>& EffectNames() {
    // The position here is the index RenderEffect switches on, so the two must change together:
    // "unlock" is entry 16 and case 16. A name without a case would yield an empty sound.
    static const std::vector<std::string> names = {
        "pop", "treasure", "spend", "bonus", "woosh", "win", "win_big", "firework", "diamond", "tiny_woosh",
        "tap1", "tap2", "tap3", "tap4", "tap5", "tap6", "unlock", "wood1", "wood2", "wood3", "wood4",
        "treasure2", "treasure3", "long_woosh", "spinner"};
    return names;
}

Samples RenderEffect(int index) {
    Samples s;
    switch (index) {
        case 0: s = Pop(); break;
        case 1: s = Treasure(0); break;
        case 2: s = Spend(); break;
        case 3: s = Bonus(); break;
        case 4: s = Woosh(0.45f, 350, 2600, 4); break;
        case 5: s = Fanfare(false); break;
        case 6: s = Fanfare(true); break;
        case 7: s = Firework(); break;
        case 8: s = Diamond(); break;
        case 9: s = Woosh(0.18f, 900, 4000, 9); break;
        case 10: case 11: case 12: case 13: case 14: case 15: {
            static const float pitch[] = {700, 820, 940, 1060, 600, 1250};
            // Both pitch and click vary over the six taps, the click rising from 0.15 to 0.40.
            s = Tap(pitch[index - 10], 0.15f + 0.05f * (index - 10));
            break;
        }
        case 16: s = Unlock(); break;
        case 17: case 18: case 19: case 20: {
            static const float pitch[] = {420, 520, 610, 360};
            // The index doubles as the noise seed, so the four knocks differ in their strike as
            // well as their pitch.
            s = Wood(pitch[index - 17], uint64_t(index));
            break;
        }
        case 21: s = Treasure(1); break;
        case 22: s = Treasure(2); break;
        case 23: s = Woosh(1.2f, 200, 3000, 23); break;
        case 24: s = Spinner(); break;
        default: return {};
    }
    Normalize(s, 0.85f);
    return s;
}

Samples RenderMusic(int world) {
    // Each world has its key, tempo, progression and lead voice.
    struct Style { int root; int bpm; int prog; int lead; };
    static const Style styles[] = {{3, 80, 0, 0}, {-2, 72, 1, 1}, {5, 76, 2, 0}, {0, 84, 3, 1}, {-4, 90, 0, 2}, {1, 78, 1, 2}, {-1, 88, 2, 0}};
    // The 7 must match the number of styles, and world must not be negative. World 7 would reuse
    // the first style, though with other rests because the generator below is seeded by world.
    const Style st = styles[world % 7];
    // Chords as semitone offsets from the key's root.
    static const int progressions[4][8][3] = {
        {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {5, 9, 12}, {7, 11, 14}},
        {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {9, 12, 16}, {2, 5, 9}, {7, 11, 14}},
        {{0, 4, 7}, {2, 6, 9}, {0, 4, 7}, {2, 6, 9}, {9, 12, 16}, {7, 11, 14}, {5, 9, 12}, {7, 11, 14}},
        {{0, 4, 7}, {5, 9, 12}, {9, 12, 16}, {7, 11, 14}, {5, 9, 12}, {0, 4, 7}, {2, 5, 9}, {7, 11, 14}}};
    const int bars = 8;
    float beat = 60.0f / st.bpm;
    // At 80 bpm a beat is 0.75 s, so 8 bars of 4 beats make 24 s, or 1058400 samples. The length
    // stays fixed from here on.
    size_t n = size_t(std::lround(bars * 4 * beat * kSampleRate));
    Samples out(n, 0);
    // Notes that run past the end wrap onto the start, so the loop is seamless.
    auto place = [&](const Samples& src, float at, float gain) {
        size_t s0 = size_t(at * kSampleRate);
        for (size_t i = 0; i < src.size(); ++i) out[(s0 + i) % n] += src[i] * gain;
    };
    Rng rng(uint64_t(world) + 500);
    float base = float(st.root) - 21;  // around C3
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = progressions[st.prog][bar];
        float t0 = bar * 4 * beat;
        // Pad: soft detuned sines, swelling over the bar.
        for (int k = 0; k < 3; ++k) {
            float f = Note(base + 12 + chord[k]);
            // Each pad lasts a second longer than its bar, so it fades out beneath the next chord.
            // The last bar's extra second wraps into the first.
            Samples pad(size_t(Len(4 * beat + 1.0f)));
            for (size_t i = 0; i < pad.size(); ++i) {
                float t = i * kDt;
                float env = std::sin(kPi * std::min(1.0f, t / (4 * beat + 1.0f)));
                pad[i] = (std::sin(2 * kPi * f * t) + 0.5f * std::sin(2 * kPi * f * 1.003f * t + 1) + 0.2f * std::sin(4 * kPi * f * t)) * env;
            }
            place(pad, t0, 0.05f);
        }
        // Bass on beats 1 and 3.
        for (int b : {0, 2}) place(Pluck(Note(base + chord[0]), 1.2f, uint64_t(bar * 7 + b), 0.993f), t0 + b * beat, 0.22f);
        // Arpeggio in eighths through the chord, with occasional rests.
        static const int pattern[8] = {0, 1, 2, 1, 3, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            // One draw is made for each eighth, whether or not it sounds, and about 15% become
            // rests.
            if (rng.Uniform() < 0.15f) continue;
            int idx = pattern[e];
            // A chord has three entries, so pattern value 3 stands for its root an octave up. For
            // chord {0, 4, 7} the pattern plays 0, 4, 7, 4, 12, 7, 4, 7 above base + 24.
            float note = base + 24 + (idx == 3 ? chord[0] + 12 : chord[idx]);
            Samples v = st.lead == 0 ? Bell(Note(note), 1.4f, 1.2f, 2.0f)
                      : st.lead == 1 ? Pluck(Note(note), 1.2f, uint64_t(bar * 8 + e + world * 100), 0.997f)
                                     : Bell(Note(note), 1.2f, 0.6f, 4.0f);  // marimba-like
            place(v, t0 + e * beat * 0.5f, st.lead == 1 ? 0.12f : 0.09f);
        }
    }
    LoopReverb(out, 0.3f);
    float m = 0;
    // Scaling follows the reverb because the reverb changes the peak. Normalize would not suit
    // here: its fade at the end would leave a dip at the loop's seam.
    for (float v : out) m = std::max(m, std::fabs(v));
    if (m > 0) for (float& v : out) v *= 0.7f / m;
    return out;
}

std::vector<uint8_t> EncodeWav(const Samples& s) {
    std::vector<uint8_t> b;
    // Bytes are pushed lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    uint32_t data = uint32_t(s.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
    u32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16); u16(1); u16(1); u32(kSampleRate); u32(kSampleRate * 2); u16(2); u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (float v : s) {
        // Clamping comes before the conversion, so an overshoot flattens at full scale instead of
        // wrapping to the opposite sign. The range is symmetric, -32767 to 32767.
        int q = int(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
        u16(uint16_t(int16_t(q)));
    }
    return b;
}

}  // namespace sfx
