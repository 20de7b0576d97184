#pragma once
// AudioBackend: where sounds go. Chosen by name ("sdl", "null"); the null
// backend is always there. Main thread only.

#include <cstdint>
#include <string_view>

#include "platform/audio/audio_clip.h"

/// One playing sound of a backend; 0 is "nothing playing".
using AudioVoice = uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  /// Starts `clip` at `volume` (0..1); returns its voice, or 0 when nothing plays.
  virtual AudioVoice Play(const AudioClipRef& clip, float volume, bool loop) = 0;
  /// Stops a voice; a finished or unknown voice is ignored.
  virtual void Stop(AudioVoice voice) = 0;
  /// Changes the volume of a playing voice.
  virtual void SetVolume(AudioVoice voice, float volume) = 0;
  /// Stops every voice.
  virtual void StopAll() = 0;
};
