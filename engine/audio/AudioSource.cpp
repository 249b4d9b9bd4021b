/*
 * Turns a component's fields and calls into requests to the Audio subsystem, which it looks up on
 * the first play. Until then audio_ is null and the other calls do nothing or answer as if silent.
 * A played source is either waiting for its clip to be made or heard on a voice, so the queries
 * ask about the wait first and then the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

SW_REGISTER(AudioSource, Behaviour) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume).range(0, 10);
  t.field("pitch", &AudioSource::pitch).range(0, 10);
  t.field("loop", &AudioSource::loop);
  t.field("playWhenEnabled", &AudioSource::playWhenEnabled);
  t.field("mixer", &AudioSource::mixer);
  t.field("group", &AudioSource::group);
  t.method("Play", &AudioSource::play);
  t.method("Stop", &AudioSource::stop);
}

AudioSource::~AudioSource() {
  // Audio holds raw pointers to its sources, so it must let go of this one before the memory goes.
  if (audio_) audio_->release(*this);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  if (!audio_) audio_ = &world().system<Audio>();
  ++plays_;
  audio_->start(*this);
}

void AudioSource::stop() {
  if (audio_) audio_->stop(*this);
}

bool AudioSource::isPlaying() const {
  if (!audio_) return false;
  // A wait of 0 seconds counts as playing too; only a negative answer means the source is not
  // waiting.
  return audio_->waitedFor(*this) >= 0 || (voice_ && audio_->backend().isPlaying(voice_));
}

float AudioSource::time() const {
  if (!audio_) return 0.0f;
  if (double waited = audio_->waitedFor(*this); waited >= 0) return float(waited);
  return voice_ ? audio_->backend().position(voice_) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (!audio_) return;
  // Tells both places, since the source may be waiting or already on a voice.
  audio_->setWaited(*this, seconds);
  if (voice_) audio_->backend().seek(voice_, seconds);
}

float AudioSource::outputGain() const {
  if (!mixer) return volume;
  int g = group.empty() ? 0 : mixer->findGroup(group);
  if (g < 0) {
    // The gain is asked for again as playback goes on, so the flag keeps an unknown group from
    // filling the log.
    if (!warnedGroup_)
      Log::warning("audio source on \"" + gameObject().name() + "\": mixer \"" + mixer->name() +
                   "\" has no group \"" + group + "\"; it plays into the master");
    warnedGroup_ = true;
    g = 0;
  }
  // Volume 0.5 into a group at -20 dB under a master at 0 dB gives 0.05.
  return volume * mixer->groupGain(g);
}

void AudioSource::onEnable() {
  if (playWhenEnabled) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace sw
