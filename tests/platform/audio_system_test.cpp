// The audio system's clips, made on workers at start: each name gives the
// same samples as making it here, and a clip registered meanwhile wins.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"

namespace {

TEST(AudioSystemClips, EverySoundOfTheGameIsThereWithTheSamplesOfItsFormula) {
  AudioSystem audio;
  const std::pair<std::string, AudioClipRef (*)(int)> table[] = {
      {"hit", &SoundSynth::Hit},           {"bottom", &SoundSynth::Bottom}, {"levelup", &SoundSynth::LevelUp},
      {"bossdown", &SoundSynth::BossDown}, {"bossin", &SoundSynth::BossIn}, {"purchase", &SoundSynth::Purchase}};
  for (const auto& [name, make] : table) {
    SCOPED_TRACE(name);
    AudioClipRef clip = audio.FindClip(name);
    ASSERT_NE(clip, nullptr);
    AudioClipRef expected = make(44100);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, expected->sampleRate);
    EXPECT_EQ(clip->samples, expected->samples);
    EXPECT_EQ(audio.FindClip(name), clip);  // taken once, then shared
  }
  EXPECT_EQ(audio.FindClip("fanfare"), nullptr);
}

TEST(AudioSystemClips, AClipRegisteredBeforeItsWorkerIsDoneReplacesIt) {
  AudioSystem audio;
  AudioClipRef own = AudioClip::Make("levelup", {0.5f, -0.5f});
  audio.RegisterClip(own);
  EXPECT_EQ(audio.FindClip("levelup"), own);
}

}  // namespace
