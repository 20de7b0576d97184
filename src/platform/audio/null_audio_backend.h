#pragma once
// NullAudioBackend: plays nothing and records what it was asked to play,
// for tests and headless runs. It keeps the most recent requests only (at
// least kKeptRecords), so a long headless run neither grows nor slows down.

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

class NullAudioBackend : public AudioBackend {
 public:
  /// One Play request as it arrived.
  struct PlayRecord {
    std::string clipName;
    /// Volume at Play.
    float volume;
    bool loop;
    AudioVoice voice;
    /// Volume after later SetVolume calls.
    float currentVolume;
    bool stopped;
  };

  std::string_view name() const override { return "null"; }
  AudioVoice Play(const AudioClipRef& clip, float volume, bool loop) override;
  void Stop(AudioVoice voice) override;
  void SetVolume(AudioVoice voice, float volume) override;
  void StopAll() override;

  /// How many recent requests are always kept.
  static constexpr size_t kKeptRecords = 64;

  /// Number of Play requests so far.
  int playCount() const { return playCount_; }
  /// The recent requests, oldest first (all of them in a short test).
  const std::vector<PlayRecord>& plays() const { return plays_; }
  int stopCount() const { return stops_; }
  /// The last volume set for `voice` (its play volume, or a later SetVolume).
  float volumeOf(AudioVoice voice) const;

 private:
  PlayRecord* Find(AudioVoice voice);

  std::vector<PlayRecord> plays_;
  int playCount_ = 0;
  int stops_ = 0;
  AudioVoice next_ = 0;
};
