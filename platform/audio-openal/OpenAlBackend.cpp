/*
 * Plays 16-bit mono clips through OpenAL. Buffers and voices are created only after open has
 * succeeded; before that, creation returns the id 0. Every later call turns its id into an OpenAL
 * name through source or buffer and does nothing when that gives 0. Destroying an entry zeroes its
 * slot instead of erasing it, so the other ids keep their meaning until close empties both lists.
 */
#include "platform/audio-openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace sw {

OpenAlBackend::~OpenAlBackend() { close(); }

bool OpenAlBackend::open() {
  // Opening twice keeps the existing context and the ids made with it.
  if (context_) return true;
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) return false;
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  // The members are set only after both steps succeed, so a failed open leaves the object closed
  // and able to try again.
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    return false;
  }
  device_ = dev;
  context_ = ctx;
  return true;
}

void OpenAlBackend::close() {
  // Lets the destructor call this even after an explicit close or a failed open.
  if (!context_) return;
  // Sources go first because a buffer attached to a source cannot be deleted, and both deletions
  // need the context to be current still.
  for (unsigned& s : sources_)
    if (s) alDeleteSources(1, &s);
  for (unsigned& b : buffers_)
    if (b) alDeleteBuffers(1, &b);
  sources_.clear();
  buffers_.clear();
  // The context is released before it is destroyed, and the device is closed last because it
  // cannot close while it has a context.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
}

unsigned OpenAlBackend::source(AudioVoiceId v) const {
  // With two voices, id 2 reads sources_[1], while ids 0 and 3 give 0.
  return v >= 1 && v <= sources_.size() ? sources_[v - 1] : 0;
}

unsigned OpenAlBackend::buffer(AudioBufferId b) const {
  return b >= 1 && b <= buffers_.size() ? buffers_[b - 1] : 0;
}

AudioBufferId OpenAlBackend::createBuffer(const SampleBuffer& clip) {
  if (!context_) return 0;
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (!b) return 0;
  // OpenAL copies the samples, so the clip may go away afterwards. The size is in bytes: 1000
  // samples make 2000.
  alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
  buffers_.push_back(b);
  return static_cast<AudioBufferId>(buffers_.size());
}

void OpenAlBackend::destroyBuffer(AudioBufferId id) {
  ALuint b = buffer(id);
  if (!b) return;
  // A buffer still attached to a source cannot be deleted: detach it from every voice first.
  for (unsigned s : sources_) {
    if (!s) continue;
    ALint attached = 0;
    alGetSourcei(s, AL_BUFFER, &attached);
    if (static_cast<ALuint>(attached) == b) {
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
  }
  alDeleteBuffers(1, &b);
  buffers_[id - 1] = 0;
}

AudioVoiceId OpenAlBackend::createVoice() {
  if (!context_) return 0;
  ALuint s = 0;
  alGenSources(1, &s);
  if (!s) return 0;
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // no 3D placement: the game's sounds are flat
  sources_.push_back(s);
  return static_cast<AudioVoiceId>(sources_.size());
}

void OpenAlBackend::destroyVoice(AudioVoiceId id) {
  ALuint s = source(id);
  if (!s) return;
  alSourceStop(s);
  alDeleteSources(1, &s);
  sources_[id - 1] = 0;
}

void OpenAlBackend::play(AudioVoiceId voice, AudioBufferId buf, float gain, float pitch, bool loop) {
  ALuint s = source(voice), b = buffer(buf);
  if (!s || !b) return;
  // The buffer of a playing source cannot be exchanged, so it is stopped first; this also makes
  // play restart a voice that is already sounding.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
  alSourcef(s, AL_GAIN, gain);
  // OpenAL accepts only a pitch above zero, so zero and negative values become 0.01.
  alSourcef(s, AL_PITCH, pitch > 0 ? pitch : 0.01f);
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s);
}

void OpenAlBackend::stop(AudioVoiceId voice) {
  if (ALuint s = source(voice)) {
    alSourceStop(s);
    alSourceRewind(s);
  }
}

void OpenAlBackend::setGain(AudioVoiceId voice, float gain) {
  if (ALuint s = source(voice)) alSourcef(s, AL_GAIN, gain);
}

void OpenAlBackend::setPitch(AudioVoiceId voice, float pitch) {
  if (ALuint s = source(voice)) alSourcef(s, AL_PITCH, pitch > 0 ? pitch : 0.01f);
}

void OpenAlBackend::setLoop(AudioVoiceId voice, bool loop) {
  if (ALuint s = source(voice)) alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::seek(AudioVoiceId voice, float seconds) {
  if (ALuint s = source(voice)) alSourcef(s, AL_SEC_OFFSET, seconds);
}

bool OpenAlBackend::isPlaying(AudioVoiceId voice) const {
  ALuint s = source(voice);
  if (!s) return false;
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  // A paused, finished or not yet started voice counts as not playing.
  return state == AL_PLAYING;
}

float OpenAlBackend::position(AudioVoiceId voice) const {
  ALuint s = source(voice);
  if (!s) return 0;
  ALfloat t = 0;
  alGetSourcef(s, AL_SEC_OFFSET, &t);
  return t;
}

}  // namespace sw
