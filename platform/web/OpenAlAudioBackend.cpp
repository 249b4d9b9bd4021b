/*
 * Plays sound clips through OpenAL and keeps a list of the buffers and voices it has made. Calls
 * that take an id look it up in those lists first, so a zero, stale or foreign id does nothing or
 * reads as silent. Nothing can be created until open has succeeded, and close empties both lists,
 * which turns ids handed out earlier into unknown ones.
 */
#include "platform/web/OpenAlAudioBackend.h"

#include <algorithm>

namespace sw {

namespace {
template <class V>
bool contains(const V& v, ALuint id) {
  // Zero is refused outright because the create methods return it for failure.
  return id != 0 && std::find(v.begin(), v.end(), id) != v.end();
}
}  // namespace

OpenAlAudioBackend::~OpenAlAudioBackend() { close(); }

// Opens the default device and makes a context current on it; a second call while open just
// returns true. On failure both pointers go back to null, so open can be tried again.
bool OpenAlAudioBackend::open() {
  if (context_) return true;
  device_ = alcOpenDevice(nullptr);
  if (!device_) return false;
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
    return false;
  }
  return true;
}

void OpenAlAudioBackend::close() {
  if (!context_) return;
  // Voices go before buffers, since OpenAL refuses to delete a buffer that is still attached to a
  // source. The context then has to go before its device.
  for (ALuint v : voices_) {
    alSourceStop(v);
    alDeleteSources(1, &v);
  }
  for (ALuint b : buffers_) alDeleteBuffers(1, &b);
  voices_.clear();
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

bool OpenAlAudioBackend::knownVoice(AudioVoiceId v) const { return contains(voices_, v); }
bool OpenAlAudioBackend::knownBuffer(AudioBufferId b) const { return contains(buffers_, b); }

AudioBufferId OpenAlAudioBackend::createBuffer(const SampleBuffer& clip) {
  if (!context_ || clip.samples.empty() || clip.sampleRate <= 0) return 0;
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR || b == 0) return 0;
  // The size is in bytes: 22050 samples of 16 bits make 44100. OpenAL copies the data, so the clip
  // need not outlive this call.
  alBufferData(b, AL_FORMAT_MONO16, clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_.push_back(b);
  return b;
}

void OpenAlAudioBackend::destroyBuffer(AudioBufferId buffer) {
  if (!knownBuffer(buffer)) return;
  // A buffer in use cannot be deleted, and a source must be stopped before its buffer is changed.
  // Each voice holding this one is therefore stopped and emptied first.
  for (ALuint v : voices_) {
    ALint current = 0;
    alGetSourcei(v, AL_BUFFER, &current);
    if (ALuint(current) == buffer) {
      alSourceStop(v);
      alSourcei(v, AL_BUFFER, 0);
    }
  }
  ALuint b = buffer;
  alDeleteBuffers(1, &b);
  buffers_.erase(std::find(buffers_.begin(), buffers_.end(), buffer));
}

AudioVoiceId OpenAlAudioBackend::createVoice() {
  if (!context_) return 0;
  ALuint v = 0;
  alGenSources(1, &v);
  if (alGetError() != AL_NO_ERROR || v == 0) return 0;
  // Every sound is heard as it was made: no distance fall-off, no position.
  alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(v, AL_POSITION, 0, 0, 0);
  alSourcef(v, AL_ROLLOFF_FACTOR, 0);
  voices_.push_back(v);
  return v;
}

void OpenAlAudioBackend::destroyVoice(AudioVoiceId voice) {
  if (!knownVoice(voice)) return;
  ALuint v = voice;
  alSourceStop(v);
  alDeleteSources(1, &v);
  voices_.erase(std::find(voices_.begin(), voices_.end(), voice));
}

void OpenAlAudioBackend::play(AudioVoiceId voice, AudioBufferId buffer, float gain, float pitch, bool loop) {
  if (!knownVoice(voice) || !knownBuffer(buffer)) return;
  // Stopping first lets a voice be reused while it still sounds, as OpenAL rejects a new buffer on
  // a playing source.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, ALint(buffer));
  alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
  // OpenAL accepts only a pitch above zero, so 0 or a negative value becomes 0.01; a negative gain
  // becomes 0.
  alSourcef(voice, AL_PITCH, std::max(0.01f, pitch));
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(voice);
}

void OpenAlAudioBackend::stop(AudioVoiceId voice) {
  if (!knownVoice(voice)) return;
  alSourceStop(voice);
  // Rewinding puts the source back in its initial state at the start of the clip.
  alSourceRewind(voice);
}

void OpenAlAudioBackend::setGain(AudioVoiceId voice, float gain) {
  if (knownVoice(voice)) alSourcef(voice, AL_GAIN, std::max(0.0f, gain));
}

void OpenAlAudioBackend::setPitch(AudioVoiceId voice, float pitch) {
  if (knownVoice(voice)) alSourcef(voice, AL_PITCH, std::max(0.01f, pitch));
}

void OpenAlAudioBackend::setLoop(AudioVoiceId voice, bool loop) {
  if (knownVoice(voice)) alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::seek(AudioVoiceId voice, float seconds) {
  if (knownVoice(voice)) alSourcef(voice, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

bool OpenAlAudioBackend::isPlaying(AudioVoiceId voice) const {
  if (!knownVoice(voice)) return false;
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float OpenAlAudioBackend::position(AudioVoiceId voice) const {
  // A voice that has finished or been stopped reports 0, not the place where it ended.
  if (!isPlaying(voice)) return 0;
  ALfloat s = 0;
  alGetSourcef(voice, AL_SEC_OFFSET, &s);
  return s;
}

}  // namespace sw
