/*
 * Plays clips by giving each sound a mixer channel of its own and handing out a voice number that
 * names both the channel and that one use of it. Play opens the device if needed, fetches or
 * builds the converted chunk, picks an idle channel and records the voice in channelVoice_. Stop
 * and SetVolume turn a voice back into its channel through ChannelOf, so a voice whose channel has
 * since been reused is ignored.
 */
#include "platform/audio/sdl_mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/engine/log.h"

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixChannels = 32;

// Clamps to 0..1, then rounds to the mixer's 0..128 scale: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float volume) {
  float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlMixerAudioBackend::Chunk {
  AudioClipRef clip;  // keeps the key alive
  std::vector<Uint8> bytes;
  Mix_Chunk* chunk = nullptr;
  // Runs before the members are destroyed, so the mixer drops the chunk while `bytes`, which it
  // points into, still exists.
  ~Chunk() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

SdlMixerAudioBackend::SdlMixerAudioBackend() = default;

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  if (open_) {
    // Playback stops first, then the chunks go while the mixer is still open; closing the device
    // comes last.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
  }
  if (initedSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::Open() {
  if (open_) return true;
  if (failed_) return false;
  std::string error;
  // Audio that was already initialised elsewhere is left running later: initedSdl_ marks only our
  // own start.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) error = SDL_GetError();
    else initedSdl_ = true;
  }
  if (error.empty() && Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) error = Mix_GetError();
  if (!error.empty()) {
    // Once: the game goes on silently rather than failing on every hit.
    failed_ = true;
    Log::Warning("Audio device unavailable (" + error + "); playing without sound");
    if (initedSdl_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      initedSdl_ = false;
    }
    return false;
  }
  int channels = Mix_AllocateChannels(kMixChannels);
  channelVoice_.assign(static_cast<size_t>(channels > 0 ? channels : 0), 0);
  open_ = true;
  return true;
}

SdlMixerAudioBackend::Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClipRef& clip) {
  auto found = chunks_.find(clip.get());
  if (found != chunks_.end()) return found->second.get();
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Asks for the format actually opened, which can differ from the one requested.
  if (!Mix_QuerySpec(&frequency, &format, &channels) || clip->samples.empty() || clip->channels <= 0) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format,
                        static_cast<Uint8>(channels), frequency) < 0) {
    Log::Warning("Audio clip '" + clip->name + "' cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  auto chunk = std::make_unique<Chunk>();
  chunk->clip = clip;
  size_t sourceBytes = clip->samples.size() * sizeof(float);
  cvt.len = static_cast<int>(sourceBytes);
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the source, and is cut to the real length afterwards.
  chunk->bytes.resize(sourceBytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(chunk->bytes.data(), clip->samples.data(), sourceBytes);
  size_t length = sourceBytes;
  if (cvt.needed) {
    cvt.buf = chunk->bytes.data();
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    length = static_cast<size_t>(cvt.len_cvt);
  }
  chunk->bytes.resize(length);
  // The mixer keeps a pointer to these bytes without copying them, so the vector must not be
  // resized from here on.
  chunk->chunk = Mix_QuickLoad_RAW(chunk->bytes.data(), static_cast<Uint32>(length));
  if (!chunk->chunk) return nullptr;
  Chunk* raw = chunk.get();
  chunks_[clip.get()] = std::move(chunk);
  return raw;
}

int SdlMixerAudioBackend::ChannelOf(AudioVoice voice) const {
  if (voice == 0) return -1;
  size_t channel = voice & 0xFFu;
  // The whole voice must match, not just the channel in its low byte: after a newer Play on that
  // channel the old number finds nothing.
  if (channel >= channelVoice_.size() || channelVoice_[channel] != voice) return -1;
  return static_cast<int>(channel);
}

AudioVoice SdlMixerAudioBackend::Play(const AudioClipRef& clip, float volume, bool loop) {
  if (!clip || !Open()) return 0;
  Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  // A free channel first, so its volume is set before the sound starts.
  int channel = -1;
  for (size_t i = 0; i < channelVoice_.size() && channel < 0; ++i)
    if (!Mix_Playing(static_cast<int>(i))) channel = static_cast<int>(i);
  if (channel < 0) return 0;  // every channel busy: this one is dropped
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk->chunk, loop ? -1 : 0) < 0) return 0;
  // The serial wraps to 1, never 0, so no voice equals 0, the "not playing" result. Serial 5 on
  // channel 3 gives 0x503.
  if (++nextSerial_ > 0xFFFFFFu) nextSerial_ = 1;
  AudioVoice voice = (nextSerial_ << 8) | static_cast<AudioVoice>(channel);
  channelVoice_[static_cast<size_t>(channel)] = voice;
  return voice;
}

void SdlMixerAudioBackend::Stop(AudioVoice voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[static_cast<size_t>(channel)] = 0;
}

void SdlMixerAudioBackend::SetVolume(AudioVoice voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixerAudioBackend::StopAll() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}
