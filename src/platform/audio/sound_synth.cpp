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
