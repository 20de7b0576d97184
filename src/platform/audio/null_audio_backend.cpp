#include "platform/audio/null_audio_backend.h"

AudioVoice NullAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
  if (!clip) return 0;
  AudioVoice voice = ++next_;
  ++playCount_;
  // Drop the older half now and then: amortised constant work per play.
  if (plays_.size() >= 2 * kKeptRecords) plays_.erase(plays_.begin(), plays_.begin() + kKeptRecords);
  plays_.push_back({clip->name, volume, loop, voice, volume, false});
  return voice;
}

NullAudioBackend::PlayRecord* NullAudioBackend::Find(AudioVoice voice) {
  // Voices only grow, and the voice asked for is nearly always a recent one.
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
    if (it->voice == voice) return &*it;
  return nullptr;
}

void NullAudioBackend::Stop(AudioVoice voice) {
  PlayRecord* p = Find(voice);
  if (p && !p->stopped) {
    p->stopped = true;
    ++stops_;
  }
}

void NullAudioBackend::SetVolume(AudioVoice voice, float volume) {
  if (PlayRecord* p = Find(voice)) p->currentVolume = volume;
}

void NullAudioBackend::StopAll() {
  for (PlayRecord& p : plays_) p.stopped = true;
}

float NullAudioBackend::volumeOf(AudioVoice voice) const {
  for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
    if (it->voice == voice) return it->currentVolume;
  return 0;
}
