#pragma once
// SoundSynth: the game's sounds made from formulas at start-up, so the game
// ships no audio files. Deterministic: the same clip every run.

#include "platform/audio/audio_clip.h"

class SoundSynth {
 public:
  /// The ball's block-hit "tock": about 60 ms of a decaying 880 Hz sine with
  /// a short noise click at its start, named "hit".
  static AudioClipRef Hit(int sampleRate = 44100);
  /// The warning buzz of a block reaching the bottom: about 350 ms of a
  /// square-ish tone sliding from 220 Hz down to 110 Hz, named "bottom".
  static AudioClipRef Bottom(int sampleRate = 44100);
};
