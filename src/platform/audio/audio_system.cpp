/*
 * Keeps backend_ non-null through construction and replacement, so backend() can dereference it
 * unchecked, and stores clips under their own names. The constructor registers the synthesised
 * clips; AudioSources then reach the backend through current(), which asks the current World each
 * time.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  RegisterClip(SoundSynth::Hit());
  RegisterClip(SoundSynth::Bottom());
  RegisterClip(SoundSynth::LevelUp());
  RegisterClip(SoundSynth::BossDown());
}

AudioSystem::~AudioSystem() { backend_->StopAll(); }

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(const std::string& name) {
  if (name == "sdl") return std::make_unique<SdlMixerAudioBackend>();
  if (name != "null") Log::Warning("Unknown audio backend '" + name + "'; using null");
  return std::make_unique<NullAudioBackend>();
}

AudioSystem* AudioSystem::current() {
  return World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Must come before the assignment, which destroys the old backend.
  backend_->StopAll();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::RegisterClip(AudioClipRef clip) {
  // std::move is only a cast here: clip still holds its object while its name is read as the key.
  if (clip) clips_[clip->name] = std::move(clip);
}

AudioClipRef AudioSystem::FindClip(const std::string& name) const {
  auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second;
}

AudioClipRef AudioSystem::CurrentClipOr(const std::string& name, AudioClipRef (*make)(int sampleRate)) {
  AudioSystem* audio = current();
  if (AudioClipRef found = audio ? audio->FindClip(name) : nullptr) return found;
  // The new clip is not registered, so the next call for a missing name runs make again.
  return make(44100);
}
