/*
 * Plays the clips of audio sources through a replaceable backend, giving each source a voice and
 * each clip a shared buffer. A source whose clip is ready starts at once; when the backend needs
 * samples that are not made yet, it joins waiting_ instead. beginFrame moves the backend's time on
 * and spends a limited budget on making clips, starting waiting sources as if they had played all
 * along. update then passes the sources' current settings to the voices that are playing.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

Audio::Audio(World& world) : Subsystem(world), lastTime_(world.clock().unscaledTime()) {
  backend_ = std::make_unique<SilentAudioBackend>();
  backend_->open();
}

// Voices and buffers go while the backend is still open. Sources that only wait are not in
// sources_, so both lists must be walked to clear the pointers back to this object.
Audio::~Audio() {
  dropOutput();
  for (auto* s : sources_) s->audio_ = nullptr;
  for (auto& w : waiting_) w.source->audio_ = nullptr;
  backend_->close();
}

// Ids mean something only to the backend that gave them, and a voice of 0 means none. The sources
// stay listed.
void Audio::dropOutput() {
  for (auto* s : sources_) {
    backend_->destroyVoice(s->voice_);
    s->voice_ = 0;
  }
  for (auto& b : buffers_) backend_->destroyBuffer(b.id);
  buffers_.clear();
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  struct Resume {
    AudioSource* source;
    float time;
  };
  // Positions must be read before dropOutput destroys the voices. Sources in waiting_ need no
  // entry here: they stay in that list and makeSound starts them on the new backend.
  std::vector<Resume> resume;
  for (auto* s : sources_)
    if (backend_->isPlaying(s->voice_)) resume.push_back({s, backend_->position(s->voice_)});
  dropOutput();
  backend_->close();

  if (backend && !backend->open()) {
    Log::warning("audio: the sound output did not open; playing silently");
    backend.reset();
  }
  if (!backend) {
    backend = std::make_unique<SilentAudioBackend>();
    backend->open();
  }
  backend_ = std::move(backend);
  for (auto& r : resume) {
    start(*r.source);
    // Follows start, which plays from the beginning.
    r.source->setTime(r.time);
  }
}

void Audio::beginFrame() {
  const double now = world().clock().unscaledTime();
  backend_->advance(float(now - lastTime_));
  // Moved on before makeSound, which measures how long sources have waited up to this frame.
  lastTime_ = now;
  ++frames_;
  makeSound();
}

void Audio::makeSound() {
  const bool samples = backend_->needsSamples();
  // Nothing is made while the first frame is on its way.
  if (samples && frames_ < 2) return;
  size_t budget = kPrepareBudget;
  for (size_t i = 0; i < waiting_.size();) {
    AudioClip* clip = waiting_[i].source->clip;
    // Goes on to the next source even when the budget is spent, since a clip that is already made
    // costs nothing and can still start.
    if (clip && samples && !spend(*clip, budget)) {
      ++i;
      continue;
    }
    // Copied out because erase overwrites or ends the entry.
    Waiting w = waiting_[i];
    waiting_.erase(waiting_.begin() + std::ptrdiff_t(i));
    if (clip) startWaited(w);
  }
  if (!samples) return;
  const Content* content = listed_ ? nullptr : Content::of(world());
  if (content) {
    for (auto& a : content->assets())
      if (a->type().isA(AudioClip::staticType())) unmade_.push_back(static_cast<AudioClip*>(a.get()));
    // Clips are taken from the back, so reversing makes them in content order.
    std::reverse(unmade_.begin(), unmade_.end());
  }
  listed_ = true;
  while (!unmade_.empty() && budget > 0 && spend(*unmade_.back(), budget)) unmade_.pop_back();
}

// The subtraction is capped because prepare may report more than it was given, and an unsigned
// budget would wrap to a huge one. The result says whether the clip is ready.
bool Audio::spend(AudioClip& clip, size_t& budget) {
  while (!clip.made() && budget > 0) budget -= std::min(budget, clip.prepare(budget));
  return clip.made();
}

void Audio::startWaited(const Waiting& w) {
  AudioSource& s = *w.source;
  startVoice(s, bufferFor(*s.clip));
  // Where the clip would be had it started when it was played.
  const double at = (lastTime_ - w.since) * std::max(0.0f, s.pitch);
  const double length = double(s.clip->frameCount()) / std::max(1, s.clip->sampleRate());
  // With a 2 second clip played 3 seconds ago at pitch 1, a single play is already over and is
  // stopped, while a loop resumes at 1 second. The length test below also keeps fmod from dividing
  // by zero for an empty clip.
  if (!s.loop && at >= length) {
    backend_->stop(s.voice_);
  } else if (at > 0 && length > 0) {
    backend_->seek(s.voice_, float(s.loop ? std::fmod(at, length) : at));
  }
}

std::vector<Audio::Waiting>::iterator Audio::waitOf(const AudioSource& source) {
  return std::find_if(waiting_.begin(), waiting_.end(),
                      [&](const Waiting& w) { return w.source == &source; });
}

// Gives seconds of clip, not of clock, and does not wrap them at the clip's end; -1 means the
// source is not waiting.
double Audio::waitedFor(const AudioSource& source) const {
  for (const Waiting& w : waiting_)
    if (w.source == &source) return (lastTime_ - w.since) * std::max(0.0f, source.pitch);
  return -1;
}

void Audio::setWaited(AudioSource& source, double clipSeconds) {
  auto it = waitOf(source);
  // The reverse of waitedFor: 3 clip seconds at pitch 1.5 put the start 2 seconds back. The lower
  // bound avoids dividing by a zero or negative pitch.
  if (it != waiting_.end()) it->since = lastTime_ - clipSeconds / std::max(1e-6f, source.pitch);
}

void Audio::update(float) {
  for (auto* s : sources_) {
    if (!backend_->isPlaying(s->voice_)) continue;
    backend_->setGain(s->voice_, s->outputGain());
    backend_->setPitch(s->voice_, s->pitch);
    backend_->setLoop(s->voice_, s->loop);
  }
}

AudioBufferId Audio::bufferFor(AudioClip& clip) {
  auto it =
      std::find_if(buffers_.begin(), buffers_.end(), [&](const ClipBuffer& b) { return b.clip == &clip; });
  // One buffer is kept per clip and made again when the clip's revision has moved on.
  if (it != buffers_.end() && it->revision == clip.revision()) return it->id;
  // A backend that needs no samples gets only the length of an unmade clip, which spares making
  // it.
  AudioBufferId id = clip.made() || backend_->needsSamples()
                         ? backend_->createBuffer(clip.samples())
                         : backend_->createBufferOfLength(clip.frameCount(), clip.sampleRate());
  if (it != buffers_.end()) {
    backend_->destroyBuffer(it->id);
    *it = {&clip, clip.revision(), id};
  } else {
    buffers_.push_back({&clip, clip.revision(), id});
  }
  return id;
}

void Audio::start(AudioSource& s) {
  if (!s.clip) {
    stop(s);
    return;
  }
  if (backend_->needsSamples() && !s.clip->made()) {
    // Heard once its clip is made, from where it would have got to by then.
    if (s.voice_) backend_->stop(s.voice_);
    // A source waits at most once: playing it again restarts its wait.
    auto it = waitOf(s);
    if (it != waiting_.end())
      it->since = lastTime_;
    else
      waiting_.push_back({&s, lastTime_});
    return;
  }
  // Left in the list, the source would be started a second time by makeSound.
  if (auto it = waitOf(s); it != waiting_.end()) waiting_.erase(it);
  startVoice(s, bufferFor(*s.clip));
}

void Audio::startVoice(AudioSource& s, AudioBufferId buffer) {
  if (!s.voice_) {
    s.voice_ = backend_->createVoice();
    // After dropOutput a source has no voice but is still listed, so it must not be added twice.
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
  }
  backend_->play(s.voice_, buffer, s.outputGain(), s.pitch, s.loop);
}

void Audio::stop(AudioSource& s) {
  if (auto it = waitOf(s); it != waiting_.end()) waiting_.erase(it);
  // The voice is kept for the next play; release is what destroys it.
  if (s.voice_) backend_->stop(s.voice_);
}

// Must run before the source is destroyed, as both lists hold plain pointers to it.
void Audio::release(AudioSource& s) {
  if (s.voice_) {
    backend_->stop(s.voice_);
    backend_->destroyVoice(s.voice_);
    s.voice_ = 0;
  }
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
  if (auto it = waitOf(s); it != waiting_.end()) waiting_.erase(it);
  s.audio_ = nullptr;
}

}  // namespace sw
