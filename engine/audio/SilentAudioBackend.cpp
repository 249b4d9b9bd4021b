/*
 * Keeps time for voices without making sound. Buffers are reduced to a frame count and a rate, and
 * advance moves each playing voice through its buffer by the time it is given, wrapping or ending
 * it there. Buffers and voices sit in slot vectors where an id is the index plus one, so 0 never
 * names a slot. A playing voice always has a live buffer with at least some frames; play and
 * destroyBuffer keep that rule, and seek, position and advance index buffers_ without checking
 * because of it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Reuses the first free slot so ids stay small over a long run.
template <class Slot>
uint32_t claim(std::vector<Slot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i].live) {
      // Clears what the previous owner left, such as a voice's gain or place. As ids are reused, a
      // holder must forget an id once it has destroyed it.
      slots[i] = Slot{};
      slots[i].live = true;
      return uint32_t(i + 1);
    }
  slots.push_back(Slot{});
  slots.back().live = true;
  return uint32_t(slots.size());
}

}  // namespace

// The pointer is good only until the next createVoice, which may grow the vector and move the
// slots.
SilentAudioBackend::Voice* SilentAudioBackend::voice(AudioVoiceId id) {
  return id >= 1 && id <= voices_.size() && voices_[id - 1].live ? &voices_[id - 1] : nullptr;
}
const SilentAudioBackend::Voice* SilentAudioBackend::voice(AudioVoiceId id) const {
  return id >= 1 && id <= voices_.size() && voices_[id - 1].live ? &voices_[id - 1] : nullptr;
}
const SilentAudioBackend::Buffer* SilentAudioBackend::buffer(AudioBufferId id) const {
  return id >= 1 && id <= buffers_.size() && buffers_[id - 1].live ? &buffers_[id - 1] : nullptr;
}

AudioBufferId SilentAudioBackend::createBuffer(const SampleBuffer& clip) {
  return createBufferOfLength(clip.samples.size(), clip.sampleRate);
}

AudioBufferId SilentAudioBackend::createBufferOfLength(size_t frames, int sampleRate) {
  AudioBufferId id = claim(buffers_);
  buffers_[id - 1].frames = double(frames);
  // A rate of at least 1 keeps the division in position from being by zero.
  buffers_[id - 1].rate = std::max(1, sampleRate);
  return id;
}

void SilentAudioBackend::destroyBuffer(AudioBufferId id) {
  if (!buffer(id)) return;
  // Voices must let go before the slot is freed, or they would go on in whichever buffer claims
  // the id next.
  for (auto& v : voices_)
    if (v.live && v.buffer == id) {
      v.playing = false;
      v.buffer = 0;
      v.frame = 0;
    }
  buffers_[id - 1].live = false;
}

AudioVoiceId SilentAudioBackend::createVoice() { return claim(voices_); }

void SilentAudioBackend::destroyVoice(AudioVoiceId id) {
  // Clearing live is enough: lookups and advance skip the slot, and claim resets the rest.
  if (Voice* v = voice(id)) v->live = false;
}

void SilentAudioBackend::play(AudioVoiceId id, AudioBufferId buf, float gain, float pitch, bool loop) {
  Voice* v = voice(id);
  if (!v) return;
  // An unknown buffer is stored as 0, which leaves the voice stopped though its other settings are
  // taken.
  v->buffer = buffer(buf) ? buf : 0;
  v->gain = gain;
  v->pitch = pitch;
  v->loop = loop;
  v->frame = 0;
  // An empty clip is over as soon as it starts, looping or not.
  v->playing = v->buffer != 0 && buffers_[buf - 1].frames > 0;
}

void SilentAudioBackend::stop(AudioVoiceId id) {
  if (Voice* v = voice(id)) {
    v->playing = false;
    v->frame = 0;
  }
}

void SilentAudioBackend::setGain(AudioVoiceId id, float gain) {
  if (Voice* v = voice(id)) v->gain = gain;
}
void SilentAudioBackend::setPitch(AudioVoiceId id, float pitch) {
  if (Voice* v = voice(id)) v->pitch = pitch;
}
void SilentAudioBackend::setLoop(AudioVoiceId id, bool loop) {
  if (Voice* v = voice(id)) v->loop = loop;
}

void SilentAudioBackend::seek(AudioVoiceId id, float seconds) {
  Voice* v = voice(id);
  if (!v || !v->playing) return;
  const Buffer& b = buffers_[v->buffer - 1];
  // In a clip of 44100 frames at 22050, 0.5 seconds gives frame 11025, while 3 seconds is held to
  // 44100, where the next advance ends or wraps the voice.
  v->frame = std::clamp(double(seconds) * b.rate, 0.0, b.frames);
}

bool SilentAudioBackend::isPlaying(AudioVoiceId id) const {
  const Voice* v = voice(id);
  return v && v->playing;
}

float SilentAudioBackend::position(AudioVoiceId id) const {
  const Voice* v = voice(id);
  if (!v || !v->playing) return 0;
  return float(v->frame / buffers_[v->buffer - 1].rate);
}

void SilentAudioBackend::advance(float seconds) {
  // Also turns away NaN, which would otherwise stick in every playing voice's place.
  if (!(seconds > 0)) return;
  for (auto& v : voices_) {
    if (!v.live || !v.playing) continue;
    const Buffer& b = buffers_[v.buffer - 1];
    // A negative pitch counts as 0 and holds the voice still, so the place never runs below the
    // start.
    v.frame += double(seconds) * b.rate * std::max(0.0f, v.pitch);
    if (v.frame < b.frames) continue;
    if (v.loop) {
      // The remainder keeps the overshoot, even over several passes. From frame 20000 of 22050,
      // 0.25 seconds at pitch 2 adds 11025, giving 31025, which wraps to 8975.
      v.frame = std::fmod(v.frame, b.frames);
    } else {
      v.playing = false;
      v.frame = 0;
    }
  }
}

float SilentAudioBackend::gain(AudioVoiceId id) const {
  const Voice* v = voice(id);
  return v ? v->gain : 0;
}
float SilentAudioBackend::pitch(AudioVoiceId id) const {
  const Voice* v = voice(id);
  return v ? v->pitch : 0;
}
AudioBufferId SilentAudioBackend::bufferOf(AudioVoiceId id) const {
  const Voice* v = voice(id);
  return v ? v->buffer : 0;
}
int SilentAudioBackend::liveVoices() const {
  // Counts claimed slots, playing or not; freed ones stay in the vector, so its size would be too
  // high.
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.live; }));
}

}  // namespace sw
