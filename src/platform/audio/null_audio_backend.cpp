#include "platform/audio/null_audio_backend.h"

AudioVoice NullAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
  if (!clip) return 0;
  AudioVoice voice = ++next_;
  plays_.push_back({clip->name, volume, loop, voice, volume, false});
  return voice;
}

void NullAudioBackend::Stop(AudioVoice voice) {
  for (PlayRecord& p : plays_) {
    if (p.voice == voice && !p.stopped) {
      p.stopped = true;
      ++stops_;
    }
  }
}

void NullAudioBackend::SetVolume(AudioVoice voice, float volume) {
  for (PlayRecord& p : plays_)
    if (p.voice == voice) p.currentVolume = volume;
}

void NullAudioBackend::StopAll() {
  for (PlayRecord& p : plays_) p.stopped = true;
}

float NullAudioBackend::volumeOf(AudioVoice voice) const {
  for (const PlayRecord& p : plays_)
    if (p.voice == voice) return p.currentVolume;
  return 0;
}
