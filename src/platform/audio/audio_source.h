#pragma once
// AudioSource: plays clips from a scene object. Play restarts `clip` on the
// source's own voice; PlayOneShot layers a clip over whatever plays. Audio
// runs on real time: a time scale of 0 does not pause it. `isPlaying`
// follows the clip started by Play until its length has passed in unscaled
// time (always, while looping) or Stop. Volume and mute changes reach a
// playing voice in LateUpdate. Copies (Instantiate) start silent.

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioClipRef clip;
  /// 0..1.
  float volume = 1;
  /// Plays silently: the voice runs on, so unmuting resumes it mid-sound.
  bool mute = false;
  bool loop = false;
  /// Play when the component is first enabled.
  bool playOnAwake = false;

  void Play();
  void Stop();
  /// Plays `oneShot` once at volume × `volumeScale`, not stopping anything.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  /// Playback state that a copy does not take over.
  struct Voice {
    Voice() = default;
    Voice(const Voice&) {}
    Voice& operator=(const Voice&) { return *this; }
    AudioVoice id = 0;
    double endTime = 0;
    float pushedVolume = -1;
    bool playing = false;
    bool looping = false;
  };
  float EffectiveVolume() const { return mute ? 0.0f : volume; }

  Voice voice_;
};
