#include "platform/audio/audio_system.h"

#include <utility>

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {
// The browser build has no threads (a future launched "async" there never
// runs, and asking for its clip waits for ever): each clip is made on the
// first ask instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kClipLaunch = std::launch::deferred;
#else
constexpr std::launch kClipLaunch = std::launch::async;
#endif
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  // Synthesising the clips took a good part of start-up on one thread: each
  // is made on a worker of its own and taken when first asked for, so the
  // wait is the longest clip's, not all of them one after the other. The
  // formulas are pure, so the samples are the same whichever thread runs them.
  const std::pair<const char*, AudioClipRef (*)(int)> makers[] = {
      {"hit", &SoundSynth::Hit},         {"bottom", &SoundSynth::Bottom},     {"levelup", &SoundSynth::LevelUp},
      {"bossdown", &SoundSynth::BossDown}, {"bossin", &SoundSynth::BossIn}, {"purchase", &SoundSynth::Purchase}};
  for (const auto& [name, make] : makers)
    pending_[name] = std::async(kClipLaunch, make, 44100);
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
  if (!clip) return;
  pending_.erase(clip->name);  // a clip registered here wins over the one being made
  clips_[clip->name] = std::move(clip);
}

AudioClipRef AudioSystem::FindClip(const std::string& name) const {
  if (auto making = pending_.find(name); making != pending_.end()) {
    clips_[name] = making->second.get();  // waits while the worker is still at it
    pending_.erase(making);
  }
  auto found = clips_.find(name);
  return found == clips_.end() ? nullptr : found->second;
}

AudioClipRef AudioSystem::CurrentClipOr(const std::string& name, AudioClipRef (*make)(int sampleRate)) {
  AudioSystem* audio = current();
  if (AudioClipRef found = audio ? audio->FindClip(name) : nullptr) return found;
  // The new clip is not registered, so the next call for a missing name runs make again.
  return make(44100);
}
