#pragma once
// AudioSystem: the game's sound output, owned by the World
// (world.AddSystem<AudioSystem>(backend)). It holds the backend that
// AudioSources play through and the clips made at start-up ("hit", ...),
// synthesised on worker threads and waited for when first asked for.
// Without an AudioSystem in the world, sources stay silent.
// Main thread only.

#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/engine/frame_system.h"

class AudioSystem : public FrameSystem {
 public:
  /// Takes the backend; a NullAudioBackend when none is given.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  /// A backend by name: "sdl" or "null"; unknown names give "null" with a warning.
  static std::unique_ptr<AudioBackend> CreateBackend(const std::string& name);
  /// The current world's AudioSystem, or nullptr.
  static AudioSystem* current();

  AudioBackend& backend() { return *backend_; }
  /// Replaces the backend (stopping what the old one played).
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  /// Adds or replaces a clip by its name.
  void RegisterClip(AudioClipRef clip);
  /// The clip of that name, or none.
  AudioClipRef FindClip(const std::string& name) const;
  /// The current world's clip of that name, or one made now by `make` when
  /// the world has no audio system or no such clip (a scene built without sound).
  static AudioClipRef CurrentClipOr(const std::string& name, AudioClipRef (*make)(int sampleRate));
  /// The synthesised block-hit sound.
  AudioClipRef hitClip() const { return FindClip("hit"); }

 private:
  std::unique_ptr<AudioBackend> backend_;
  // Clips are taken from pending_ into clips_ on first look-up (main thread).
  mutable std::map<std::string, AudioClipRef> clips_;
  mutable std::map<std::string, std::future<AudioClipRef>> pending_;
};
