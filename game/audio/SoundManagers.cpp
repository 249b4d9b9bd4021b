/*
 * Plays named sounds through one AudioSource per list entry. At start-up a manager adds the
 * sources to its own object, copies each entry's settings over and keeps the pointer in the entry;
 * later calls find the entry by name and act on that source. Music and effects each have a manager
 * with a static instance, and SceneMusic asks the music one for its track when it starts.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentFieldTypes.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/World.h"
#include "game/audio/MusicAudioManager.h"
#include "game/audio/SFXAudioManager.h"
#include "game/audio/SceneMusic.h"
#include "game/audio/ScriptableSoundObj.h"
#include "engine/reflect/FieldRanges.h"

namespace sw {

Sound* SoundLibrary::find(const std::string& name) {
  // Passes over entries whose source is not made yet, so callers may use the source of a result
  // without checking it.
  for (auto& s : sounds)
    if (s.name == name && s.source) return &s;
  Log::warning("Sound: " + name + " not found!");
  return nullptr;
}

void SoundLibrary::Stop(const std::string& name) {
  if (Sound* s = find(name)) s->source->stop();
}

bool SoundLibrary::IsPlaying(const std::string& name) {
  Sound* s = find(name);
  return s && s->source->isPlaying();
}

void SoundLibrary::removeDuplicate() {
  // Destruction waits for the end of the frame; until then nothing on the object may act.
  gameObject().setActive(false);
  world().destroy(gameObject());
}

void SoundLibrary::makeSources() {
  // By reference, so that the source pointer lands in the list itself. Settings are copied once:
  // changing an entry afterwards does not reach its source.
  for (auto& s : sounds) {
    auto& src = gameObject().addComponent<AudioSource>();
    src.mixer = mixer;
    src.group = mixerGroup;
    src.clip = s.clip;
    src.volume = s.volume;
    src.pitch = s.pitch;
    src.loop = s.loop;
    s.source = &src;
  }
}

// The source pointer is not registered, since start-up makes it and content cannot supply it.
SW_REGISTER_RECORD(Sound, Sound, "Sound") {
  t.field("name", &Sound::name);
  t.field("clip", &Sound::clip);
  t.field("volume", &Sound::volume).range(0, 10);
  t.field("pitch", &Sound::pitch).range(0, 10);
  t.field("loop", &Sound::loop);
}

SW_REGISTER(SoundLibrary, Behaviour) {
  t.field("sounds", &SoundLibrary::sounds);
  t.field("mixer", &SoundLibrary::mixer);
  t.field("mixerGroup", &SoundLibrary::mixerGroup);
  t.method("Stop", &SoundLibrary::Stop);
}

Ref<SFXAudioManager> SFXAudioManager::instance;

void SFXAudioManager::Play(const std::string& name) {
  if (Sound* s = find(name)) {
    s->source->stop();
    // Replaces the entry's own volume, and any level a fade has left.
    s->source->volume = 1;
    s->source->play();
  }
}

// The name is taken by value because a coroutine can outlive its caller's argument.
Routine SFXAudioManager::FadeOut(std::string name, float fadeTime) {
  Sound* s = find(name);
  if (!s) co_return;
  AudioSource* src = s->source;
  float startVolume = src->volume;
  float volume = startVolume;
  while (volume > 0) {
    // With a start volume of 1, a fadeTime of 2 and frames of 0.5 seconds, each frame takes off
    // 0.25, so the sound stops after four.
    volume -= startVolume * world().deltaTime() / fadeTime;
    src->volume = volume;
    co_await endOfFrame();
  }
  src->stop();
  // Restored after the stop, so the source is not left silent for its next use.
  src->volume = startVolume;
}

SW_REGISTER(SFXAudioManager, SoundLibrary) { t.method("Play", &SFXAudioManager::Play); }

Ref<MusicAudioManager> MusicAudioManager::instance;

void MusicAudioManager::Play(const std::string& name) {
  if (Sound* s = find(name)) s->source->play();
}

SW_REGISTER(MusicAudioManager, SoundLibrary) { t.method("Play", &MusicAudioManager::Play); }

void SceneMusic::onStart() {
  if (MusicAudioManager* m = MusicAudioManager::instance.get())
    m->Play(musicName);
  else
    Log::warning("SceneMusic on " + gameObject().name() + ": there is no music manager");
}

SW_REGISTER(SceneMusic, Behaviour) { t.field("musicName", &SceneMusic::musicName); }

SW_REGISTER(ScriptableSoundObj, Asset) { t.field("clipName", &ScriptableSoundObj::clipName); }

}  // namespace sw
