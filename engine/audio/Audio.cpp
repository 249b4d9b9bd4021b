#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace sw {

Audio::Audio(World& world) : Subsystem(world), lastTime_(world.clock().unscaledTime()) {
  backend_ = std::make_unique<SilentAudioBackend>();
  backend_->open();
}

Audio::~Audio() {
  dropOutput();
  for (auto* s : sources_) s->audio_ = nullptr;
  backend_->close();
}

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
    backend_->seek(r.source->voice_, r.time);
  }
}

void Audio::beginFrame() {
  const double now = world().clock().unscaledTime();
  backend_->advance(float(now - lastTime_));
  lastTime_ = now;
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
  if (clip.revision() == 0) clip.build();  // made in code and never built
  auto it =
      std::find_if(buffers_.begin(), buffers_.end(), [&](const ClipBuffer& b) { return b.clip == &clip; });
  if (it != buffers_.end() && it->revision == clip.revision()) return it->id;
  AudioBufferId id = backend_->createBuffer(clip.samples());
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
    if (s.voice_) backend_->stop(s.voice_);
    return;
  }
  AudioBufferId buffer = bufferFor(*s.clip);
  if (!s.voice_) {
    s.voice_ = backend_->createVoice();
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
  }
  backend_->play(s.voice_, buffer, s.outputGain(), s.pitch, s.loop);
}

void Audio::release(AudioSource& s) {
  if (s.voice_) {
    backend_->stop(s.voice_);
    backend_->destroyVoice(s.voice_);
    s.voice_ = 0;
  }
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
  s.audio_ = nullptr;
}

}  // namespace sw
