// Audio sources through the null backend (what was asked to play), the
// synthesised hit sound, and the SDL_mixer backend on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace {

// Plays clips through AudioSource and checks what reaches the backend. The fixture gives a
// NullAudioBackend to the world's AudioSystem and keeps a raw pointer to it, so tests can read the
// recorded plays, volumes and stops while frames advance. Other tests check the synthesised clips,
// a world without an AudioSystem, and the SDL_mixer backend, whose driver ScopedEnv selects before
// the first Play opens the device.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto backend = std::make_unique<NullAudioBackend>();
    // Taken before the move, after which backend is empty and the audio system owns the object.
    null = backend.get();
    audio = &world.AddSystem<AudioSystem>(std::move(backend));
    source = GameObject::Create("Ball")->AddComponent<AudioSource>();
    source->clip = audio->hitClip();
  }
  World world;
  NullAudioBackend* null = nullptr;
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayGoesToTheBackendAndLastsTheClipsLengthInRealTime) {
  Time::SetTimeScale(0);  // a paused game does not pause sound
  source->volume = 0.8f;
  source->Play();
  ASSERT_EQ(null->playCount(), 1);
  EXPECT_EQ(null->plays()[0].clipName, "hit");
  EXPECT_FLOAT_EQ(null->plays()[0].volume, 0.8f);
  EXPECT_TRUE(source->isPlaying());
  world.RunFrames(3);  // 50 ms < 60 ms
  EXPECT_TRUE(source->isPlaying());
  // The fourth frame brings the total to about 66.7 ms, past the clip's 60 ms.
  world.RunFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsItsOwnVoiceWhileOneShotsLayer) {
  source->Play();
  source->PlayOneShot(audio->hitClip(), 0.5f);
  EXPECT_EQ(null->stopCount(), 0);
  // Stops the source's first voice and starts another: three plays in all, but one stop.
  source->Play();
  EXPECT_EQ(null->playCount(), 3);
  EXPECT_EQ(null->stopCount(), 1);
  EXPECT_FALSE(null->plays()[1].stopped) << "the one-shot plays on";
  EXPECT_FLOAT_EQ(null->plays()[1].volume, 0.5f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Only one more stop than before: the source's own voice ends and the one-shot is not counted.
  EXPECT_EQ(null->stopCount(), 2);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachAPlayingVoice) {
  source->loop = true;
  source->mute = true;
  source->Play();
  // A muted source still gets a voice, at volume 0, so unmuting can raise it without a restart.
  EXPECT_FLOAT_EQ(null->plays()[0].volume, 0);
  source->mute = false;
  source->volume = 0.3f;
  world.Frame();
  EXPECT_FLOAT_EQ(null->volumeOf(null->plays()[0].voice), 0.3f);
  // Two seconds, over thirty times the length of the hit clip.
  world.RunFrames(120);
  EXPECT_TRUE(source->isPlaying()) << "a loop plays until stopped";
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(null->plays()[0].stopped);
}

TEST_F(AudioSourceTest, CopiesStartSilentAndPlayOnAwakePlaysWhenEnabled) {
  source->loop = true;
  source->Play();
  AudioSource* copy = Instantiate(source);
  // The copy shares the clip but must not take the original's voice for its own.
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->clip, source->clip);

  GameObject* o = GameObject::Create("Jingle");
  // Switched off first so that clip and playOnAwake can be set before the source is enabled. On an
  // active object that would happen inside AddComponent, before there is a clip.
  o->SetActive(false);
  AudioSource* jingle = o->AddComponent<AudioSource>();
  jingle->clip = audio->hitClip();
  jingle->playOnAwake = true;
  // The looping source has already been played, so the jingle is measured as a difference.
  int before = null->playCount();
  o->SetActive(true);
  EXPECT_EQ(null->playCount(), before + 1);
}

TEST(AudioWithoutSystem, SourcesStaySilent) {
  World world;
  AudioSource* source = GameObject::Create("Ball")->AddComponent<AudioSource>();
  source->clip = SoundSynth::Hit();
  source->Play();
  source->PlayOneShot(source->clip);
  EXPECT_FALSE(source->isPlaying());
  // The same source plays once the world has sound.
  auto backend = std::make_unique<NullAudioBackend>();
  NullAudioBackend* null = backend.get();
  world.AddSystem<AudioSystem>(std::move(backend));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(null->playCount(), 1);
}

TEST(SoundSynth, TheHitIsAShortDecayingClipInRangeAndTheSameEveryTime) {
  AudioClipRef hit = SoundSynth::Hit(44100);
  EXPECT_EQ(hit->name, "hit");
  // 0.06 s at 44100 Hz is 2646 samples; the tolerance of 1 ms is about 44 of them.
  EXPECT_NEAR(hit->length(), 0.06, 1e-3);
  float peak = 0, tail = 0;
  size_t n = hit->samples.size();
  for (size_t i = 0; i < n; ++i) {
    float v = std::fabs(hit->samples[i]);
    EXPECT_LE(v, 1.0f);
    // Compares the loudest sample of the first quarter with that of the last. With 2646 samples
    // these are the indexes below 661 and those from 1984 on.
    if (i < n / 4) peak = std::fmax(peak, v);
    if (i >= n * 3 / 4) tail = std::fmax(tail, v);
  }
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(tail, peak * 0.2f) << "it decays";
  EXPECT_FLOAT_EQ(hit->samples.back(), 0) << "no click at the end";
  EXPECT_EQ(SoundSynth::Hit(44100)->samples, hit->samples);
}

TEST(SoundSynth, EveryCueIsANamedClipOfItsLengthInRangeEndingSilentAndTheSameEveryTime) {
  struct Case {
    // A call through a function pointer has no default arguments, so the sample rate is passed
    // each time.
    AudioClipRef (*make)(int);
    const char* name;
    double seconds;
  };
  for (const Case& c : {Case{&SoundSynth::Bottom, "bottom", 0.35}, Case{&SoundSynth::LevelUp, "levelup", 0.7},
                        Case{&SoundSynth::BossDown, "bossdown", 0.9}}) {
    SCOPED_TRACE(c.name);
    AudioClipRef clip = c.make(44100);
    EXPECT_EQ(clip->name, c.name);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
    float peak = 0;
    for (float v : clip->samples) {
      // ASSERT leaves at the first sample out of range, where EXPECT could report thousands.
      ASSERT_LE(std::fabs(v), 1.0f);
      peak = std::fmax(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.2f) << "loud enough to hear";
    EXPECT_FLOAT_EQ(clip->samples.front(), 0) << "no click at the start";
    EXPECT_FLOAT_EQ(clip->samples.back(), 0) << "no click at the end";
    EXPECT_EQ(c.make(44100)->samples, clip->samples);
  }
}

/// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. The
    // comma keeps both assignments under the if.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, since unset and empty can mean
    // different things.
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as the string literals used
  // here do.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SdlMixerAudioBackend, PlaysOnTheDummyDriver) {
  // Declared before the backend, so the driver is chosen before the device opens and restored
  // after the backend has gone.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlMixerAudioBackend backend;
  EXPECT_FALSE(backend.isOpen()) << "opened lazily";
  AudioVoice voice = backend.Play(SoundSynth::Hit(), 1, false);
  ASSERT_TRUE(backend.isOpen());
  // 0 is what Play returns when nothing could be started, as the failed-device test shows.
  EXPECT_NE(voice, 0u);
  AudioVoice second = backend.Play(SoundSynth::Hit(22050), 0.5f, true);
  EXPECT_NE(second, voice);
  backend.SetVolume(second, 0.2f);
  backend.Stop(second);
  backend.Stop(second);  // twice is harmless
  backend.StopAll();
}

TEST(SdlMixerAudioBackend, AFailedDeviceLogsOnceAndStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  SdlMixerAudioBackend backend;
  EXPECT_EQ(backend.Play(SoundSynth::Hit(), 1, false), 0u);
  EXPECT_EQ(backend.Play(SoundSynth::Hit(), 1, false), 0u);
  EXPECT_FALSE(backend.isOpen());
  // Counts only warnings that begin with the text: find gives 0 for a match at the very start.
  int warnings = 0;
  for (const auto& e : log.entries())
    if (e.level == LogLevel::Warning && e.line.find("Audio device unavailable") == 0) ++warnings;
  EXPECT_EQ(warnings, 1);
}

}  // namespace

TEST(NullAudio, ALongRunKeepsOnlyRecentPlaysButCountsThemAll) {
  NullAudioBackend backend;
  auto clip = std::make_shared<AudioClip>();
  clip->name = "hit";
  AudioVoice last = 0;
  for (int i = 0; i < 10000; ++i) last = backend.Play(clip, 1, false);
  EXPECT_EQ(backend.playCount(), 10000);
  EXPECT_LE(backend.plays().size(), 2 * NullAudioBackend::kKeptRecords);
  // The newest voice must still be found after older records have been dropped.
  backend.Stop(last);
  EXPECT_TRUE(backend.plays().back().stopped);
  EXPECT_EQ(backend.stopCount(), 1);
}
