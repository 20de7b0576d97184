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
  /// The level-up chime: about 0.7 s of four bell notes rising through a
  /// major chord (C, E, G, high C), each ringing on under the next, named
  /// "levelup".
  static AudioClipRef LevelUp(int sampleRate = 44100);
  /// A boss defeated: about 0.9 s of a deep falling thump under a noise
  /// burst, then a bright fifth that rings out, named "bossdown".
  static AudioClipRef BossDown(int sampleRate = 44100);
  /// An upgrade bought: about 0.25 s of two quick bell notes a fifth apart
  /// (G6 then D7), named "purchase".
  static AudioClipRef Purchase(int sampleRate = 44100);
  /// A boss wave coming in: about 0.8 s of three low horn blasts rising
  /// (A2, C3, E3), named "bossin".
  static AudioClipRef BossIn(int sampleRate = 44100);
};
