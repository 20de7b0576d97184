#pragma once
// SoundSynth: the game's sounds made from formulas at start-up, so the game
// ships no audio files. Deterministic: the same clip every run.

#include "platform/audio/audio_clip.h"

class SoundSynth {
 public:
  /// The ball's block-hit "tock": about 60 ms of a decaying 880 Hz sine with
  /// a short noise click at its start, named "hit".
  static AudioClipRef Hit(int sampleRate = 44100);
};
