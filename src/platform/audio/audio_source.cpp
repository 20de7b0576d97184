/*
 * Play and Stop drive one backend voice and keep a local record of it; isPlaying answers from that
 * record and the clock, without asking the backend. LateUpdate compares the effective volume with
 * the last one sent and forwards only a change.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/engine/world.h"

namespace {
double Now() { return World::Current().time().unscaledTime; }
}  // namespace

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::current();
  if (!system || !clip) return;
  if (voice_.id) system->backend().Stop(voice_.id);
  float v = EffectiveVolume();
  voice_.id = system->backend().Play(clip, v, loop);
  voice_.pushedVolume = v;
  voice_.playing = true;
  voice_.looping = loop;
  // A non-looping 2-second clip started at unscaled time 10 counts as playing until 12, even when
  // the backend returned voice 0.
  voice_.endTime = Now() + clip->length();
}

void AudioSource::Stop() {
  if (voice_.id) {
    if (AudioSystem* system = AudioSystem::current()) system->backend().Stop(voice_.id);
  }
  voice_.id = 0;
  voice_.playing = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  AudioSystem* system = AudioSystem::current();
  if (!system || !oneShot) return;
  // The returned voice is not kept, so Stop and later volume or mute changes do not reach this
  // sound.
  system->backend().Play(oneShot, EffectiveVolume() * volumeScale, false);
}

bool AudioSource::isPlaying() const {
  if (!voice_.playing) return false;
  return voice_.looping || (World::HasCurrent() && Now() < voice_.endTime);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  if (!voice_.id || !isPlaying()) return;
  float v = EffectiveVolume();
  if (v == voice_.pushedVolume) return;
  if (AudioSystem* system = AudioSystem::current()) system->backend().SetVolume(voice_.id, v);
  voice_.pushedVolume = v;
}
