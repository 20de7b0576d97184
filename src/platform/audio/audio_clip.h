#pragma once
// AudioClip: a named, immutable piece of sound as float samples in -1..1
// (interleaved when there is more than one channel). Clips are shared:
// hold them as AudioClipRef; backends convert them on first play.

#include <memory>
#include <string>
#include <vector>

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  /// Frames (samples per channel).
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  /// Duration in seconds.
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }

  /// Shorthand for a shared clip.
  static AudioClipRef Make(std::string name, std::vector<float> samples, int sampleRate = 44100, int channels = 1);
};
