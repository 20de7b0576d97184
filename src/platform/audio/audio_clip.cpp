/*
 * Fills the clip while it is still mutable, then returns it as a pointer to const.
 */
#include "platform/audio/audio_clip.h"

AudioClipRef AudioClip::Make(std::string name, std::vector<float> samples, int sampleRate, int channels) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples = std::move(samples);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  return clip;
}
