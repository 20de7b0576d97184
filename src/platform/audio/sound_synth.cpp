#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

AudioClipRef SoundSynth::Hit(int sampleRate) {
  constexpr double kSeconds = 0.06;
  constexpr double kPitch = 880;
  constexpr double kTwoPi = 6.283185307179586;
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  const int fadeFrames = std::max(1, sampleRate / 500);  // 2 ms against a click at the end
  std::vector<float> samples(static_cast<size_t>(frames));
  uint32_t noise = 0x9E3779B9u;  // fixed seed: the same sound every run
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    noise = noise * 1664525u + 1013904223u;
    double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    double tone = std::sin(kTwoPi * kPitch * t) * std::exp(-t * 60);
    double click = white * std::exp(-t * 400);
    double v = 0.6 * tone + 0.3 * click;
    int left = frames - 1 - i;
    if (left < fadeFrames) v *= static_cast<double>(left) / fadeFrames;
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(v, -1.0, 1.0));
  }
  return AudioClip::Make("hit", std::move(samples), sampleRate, 1);
}

AudioClipRef SoundSynth::Bottom(int sampleRate) {
  constexpr double kSeconds = 0.35;
  constexpr double kTwoPi = 6.283185307179586;
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  const int fadeFrames = std::max(1, sampleRate / 200);  // 5 ms at both ends
  std::vector<float> samples(static_cast<size_t>(frames));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // The pitch falls an octave: a sound that reads as "lost".
    const double pitch = 220 * std::pow(0.5, t / kSeconds);
    phase += kTwoPi * pitch / sampleRate;
    // A sine pushed into a soft square: buzzy, not harsh.
    double v = std::tanh(3 * std::sin(phase)) * 0.45 * std::exp(-t * 4);
    const int left = frames - 1 - i;
    if (i < fadeFrames) v *= static_cast<double>(i) / fadeFrames;
    if (left < fadeFrames) v *= static_cast<double>(left) / fadeFrames;
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(v, -1.0, 1.0));
  }
  return AudioClip::Make("bottom", std::move(samples), sampleRate, 1);
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

/// A bell-like note: a sine with a quieter octave, struck at `start` and
/// decaying; 0 before it is struck.
double Bell(double t, double start, double pitch, double decay) {
  if (t < start) return 0;
  const double u = t - start;
  const double attack = std::fmin(1.0, u / 0.004);  // 4 ms: struck, not clicked
  return attack * std::exp(-u * decay) * (std::sin(kTwoPi * pitch * u) + 0.35 * std::sin(kTwoPi * 2 * pitch * u));
}

/// Fades the last `fadeFrames` samples to silence, so the clip never ends in a click.
void FadeOutEnd(std::vector<float>& samples, int fadeFrames) {
  const int frames = static_cast<int>(samples.size());
  for (int i = std::max(0, frames - fadeFrames); i < frames; ++i)
    samples[static_cast<size_t>(i)] *= static_cast<float>(frames - 1 - i) / static_cast<float>(fadeFrames);
}

}  // namespace

AudioClipRef SoundSynth::LevelUp(int sampleRate) {
  constexpr double kSeconds = 0.7;
  // C6, E6, G6, C7, 70 ms apart: a rising arpeggio that reads as "up".
  constexpr double kNotes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  constexpr double kStep = 0.07;
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double v = 0;
    for (int n = 0; n < 4; ++n) v += Bell(t, n * kStep, kNotes[n], n == 3 ? 5.0 : 9.0);
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(0.3 * v, -1.0, 1.0));
  }
  FadeOutEnd(samples, std::max(1, sampleRate / 100));
  return AudioClip::Make("levelup", std::move(samples), sampleRate, 1);
}

AudioClipRef SoundSynth::BossDown(int sampleRate) {
  constexpr double kSeconds = 0.9;
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  std::vector<float> samples(static_cast<size_t>(frames));
  uint32_t noise = 0x2545F491u;  // fixed seed: the same sound every run
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<double>(noise >> 8) / static_cast<double>(1u << 24) * 2 - 1;
    // The thump falls from 120 Hz to 40 Hz: something big going down.
    const double pitch = 40 + 80 * std::exp(-t * 9);
    phase += kTwoPi * pitch / sampleRate;
    const double thump = std::sin(phase) * std::exp(-t * 5);
    const double crash = white * 0.5 * std::exp(-t * 14);
    // Then the win: G5 and D6 together, a bright open fifth.
    const double fanfare = Bell(t, 0.22, 784.0, 4.0) + Bell(t, 0.22, 1174.7, 4.0);
    const double attack = std::fmin(1.0, t / 0.003);
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(attack * (0.55 * thump + 0.35 * crash) + 0.22 * fanfare, -1.0, 1.0));
  }
  FadeOutEnd(samples, std::max(1, sampleRate / 100));
  return AudioClip::Make("bossdown", std::move(samples), sampleRate, 1);
}

AudioClipRef SoundSynth::Purchase(int sampleRate) {
  constexpr double kSeconds = 0.25;
  constexpr double kNotes[] = {1568.0, 2349.3};
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double v = Bell(t, 0, kNotes[0], 18.0) + Bell(t, 0.06, kNotes[1], 14.0);
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(0.3 * v, -1.0, 1.0));
  }
  FadeOutEnd(samples, std::max(1, sampleRate / 100));
  return AudioClip::Make("purchase", std::move(samples), sampleRate, 1);
}

AudioClipRef SoundSynth::BossIn(int sampleRate) {
  constexpr double kSeconds = 0.8;
  constexpr double kNotes[] = {110.0, 130.8, 164.8};
  constexpr double kStep = 0.22;
  constexpr double kPi = 3.14159265358979323846;
  const int frames = std::max(1, static_cast<int>(kSeconds * sampleRate));
  std::vector<float> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double v = 0;
    for (int n = 0; n < 3; ++n) {
      const double local = t - n * kStep;
      if (local < 0 || local > kStep * 1.1) continue;
      // A horn: the note and its odd harmonics, swelling in and out.
      const double envelope = std::sin(kPi * local / (kStep * 1.1));
      const double f = kNotes[n];
      v += envelope * (std::sin(2 * kPi * f * local) + 0.4 * std::sin(2 * kPi * 3 * f * local) +
                       0.2 * std::sin(2 * kPi * 5 * f * local));
    }
    samples[static_cast<size_t>(i)] = static_cast<float>(std::clamp(0.35 * v, -1.0, 1.0));
  }
  FadeOutEnd(samples, std::max(1, sampleRate / 100));
  return AudioClip::Make("bossin", std::move(samples), sampleRate, 1);
}
