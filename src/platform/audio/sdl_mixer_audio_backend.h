#pragma once
// SdlMixerAudioBackend: sound through SDL2_mixer. The device is opened on
// the first Play; when that fails the backend logs once and stays silent
// from then on (the game plays on without sound). Clips are converted to
// the device format once and kept as mixer chunks. SDL headers stay in
// the .cpp.

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

class SdlMixerAudioBackend : public AudioBackend {
 public:
  SdlMixerAudioBackend();
  /// Halts the voices, frees the chunks and closes the device.
  ~SdlMixerAudioBackend() override;
  SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
  SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

  std::string_view name() const override { return "sdl"; }
  AudioVoice Play(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(AudioVoice voice) override;
  void SetVolume(AudioVoice voice, float volume) override;
  void StopAll() override;

  /// Opens the device now if it is not open yet; false when it cannot be.
  bool Open();
  /// The device is open (false before the first Play and after a failure).
  bool isOpen() const { return open_; }

 private:
  struct Chunk;
  Chunk* ChunkFor(const AudioClipRef& clip);
  /// The mixer channel of a live voice, or -1.
  int ChannelOf(AudioVoice voice) const;

  bool open_ = false;
  bool failed_ = false;
  bool initedSdl_ = false;
  std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
  /// The voice each mixer channel last started.
  std::vector<AudioVoice> channelVoice_;
  uint32_t nextSerial_ = 0;
};
