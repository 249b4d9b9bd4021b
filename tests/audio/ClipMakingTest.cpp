// When clips are synthesised: not on loading, not before the first frame, and a budget at a time.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synthesizer.h"
#include "engine/content/Content.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// A silent output that asks for samples, as a speaker does, and notes the buffers it is given.
class SampleSpeaker : public SilentAudioBackend {
 public:
  std::vector<size_t> given;  // samples of each buffer
  // This answer is what makes the Audio system synthesise clips at all; with the plain silent
  // output in the last test none is made.
  bool needsSamples() const override { return true; }
  AudioBufferId createBuffer(const SampleBuffer& clip) override {
    given.push_back(clip.samples.size());
    // The base class still creates the buffer, so voices and playing time work as in the plain
    // silent output.
    return SilentAudioBackend::createBuffer(clip);
  }
};

// Three short effects and a piece of music longer than one frame's budget.
const char* kSounds = R"({"assets": [
  {"name": "Tick", "kind": "AudioClip", "duration": 0.3, "layers": [{"wave": "Square", "startFrequency": 900}]},
  {"name": "Tock", "kind": "AudioClip", "duration": 0.2, "layers": [{"wave": "Noise", "startFrequency": 0}]},
  {"name": "Ding", "kind": "AudioClip", "layers": [{"wave": "Sine", "startFrequency": 1200}]},
  {"name": "Song", "kind": "AudioClip", "tempo": 120, "loop": true,
   "tracks": [{"voice": {"wave": "Triangle", "startFrequency": 220, "envelope": {"attack": 0.01, "decay": 0.3}},
               "notes": [0, 4, 7, 12, 7, 4, 0, 2, 4, 5, 7, 9]}]}
]})";

struct ClipMaking : ::testing::Test {
  // Declared before the world, which holds a bare pointer to it, so that it is destroyed after the
  // world.
  std::unique_ptr<Content> content = Content::fromFiles({{"assets/sounds.json", kSounds}});
  World world{content.get()};
  SampleSpeaker* speaker = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    auto s = std::make_unique<SampleSpeaker>();
    speaker = s.get();
    world.system<Audio>().setBackend(std::move(s));
    source = &world.createObject("Box").addComponent<AudioSource>();
  }
  // The name must be one of those in kSounds, since the result is dereferenced at once.
  AudioClip& clip(const char* name) { return *content->asset<AudioClip>(name); }
  int madeCount() {
    int n = 0;
    // Each made clip adds one, so 4 means that the whole set is ready.
    for (const char* c : {"Tick", "Tock", "Ding", "Song"}) n += clip(c).made();
    return n;
  }
};

TEST_F(ClipMaking, NothingIsMadeUntilTheFirstFrameIsShown) {
  EXPECT_EQ(madeCount(), 0) << "loading makes no samples";
  source->clip = &clip("Song");
  source->loop = true;
  source->play();
  // The first frame is kept free of synthesis even with a sound waiting, but the waiting sound's
  // time already runs.
  world.step(0.02f);
  EXPECT_EQ(madeCount(), 0);
  EXPECT_TRUE(speaker->given.empty());
  EXPECT_TRUE(source->isPlaying()) << "a sound waiting for its samples counts as playing";
  EXPECT_NEAR(source->time(), 0.02f, 1e-4f);

  // From the second frame on it is made first, a budget a frame, then started where it would be
  // by now.
  int frames = 1;
  // The limit of 20 frames ends the loop if the clip is never finished; the assertion after it
  // then reports that.
  while (!clip("Song").made() && frames < 20) {
    EXPECT_TRUE(source->isPlaying());
    world.step(0.02f);
    ++frames;
  }
  ASSERT_TRUE(clip("Song").made());
  EXPECT_GT(frames, 2) << "the music outlasts a frame's budget";
  ASSERT_EQ(speaker->given.size(), 1u);
  // One buffer with the full length shows that the clip is handed over once and complete, not
  // piece by piece.
  EXPECT_EQ(speaker->given.front(), clip("Song").frameCount());
  EXPECT_TRUE(speaker->isPlaying(source->voice()));
  // The frames spent waiting count too: after five frames the sound stands at 0.1 s, not at the
  // start.
  EXPECT_NEAR(source->time(), 0.02f * frames, 1e-3f);
  // Samples made over several frames must equal those made in one call.
  EXPECT_EQ(clip("Song").samples().samples, synthesize(clip("Song")).samples);
}

TEST_F(ClipMaking, TheRestIsMadeABudgetAFrameAfterTheFirst) {
  // The length can be asked for before any samples exist, so this does not disturb the count of
  // made clips below.
  const size_t song = clip("Song").frameCount();
  ASSERT_GT(song, Audio::kPrepareBudget) << "the fixture's music outlasts one frame's budget";
  world.step(0.02f);
  EXPECT_EQ(madeCount(), 0);
  int frames = 0;
  while (madeCount() < 4 && frames < 100) {
    world.step(0.02f);
    ++frames;
  }
  EXPECT_EQ(madeCount(), 4);
  EXPECT_GT(frames, 1) << "all of it was made in one frame";
  // The whole budgets that fit in the song, plus three frames for its remainder and the short
  // effects. A song of 2.5 budgets would allow 5 frames.
  EXPECT_LE(frames, int(song / Audio::kPrepareBudget) + 3);
  EXPECT_TRUE(speaker->given.empty()) << "made ahead, handed over at the first play";
  source->clip = &clip("Tick");
  source->play();
  // There is no step between play and this check, so the voice must have started inside play
  // itself.
  EXPECT_TRUE(speaker->isPlaying(source->voice())) << "a clip made ahead starts at once";
}

TEST_F(ClipMaking, AWaitingSoundStoppedOrGoneIsNeverStarted) {
  source->clip = &clip("Tick");
  source->play();
  // No step has run yet, so the sound is still waiting for its samples when it is stopped.
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  AudioSource& other = world.createObject("Other").addComponent<AudioSource>();
  other.clip = &clip("Tock");
  other.play();
  world.destroy(other.gameObject());
  // Two steps are needed: nothing is made in the first frame, so only the second could wrongly
  // start one of the sounds.
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(speaker->liveVoices(), 0);
}

TEST(ClipMakingSilent, ASilentOutputMakesNothingAndKeepsTimeAlike) {
  auto content = Content::fromFiles({{"assets/sounds.json", kSounds}});
  // No backend is set, so this runs on the output a world has by default.
  World world{content.get()};
  AudioClip& tick = *content->asset<AudioClip>("Tick");
  AudioSource& source = world.createObject("Box").addComponent<AudioSource>();
  source.clip = &tick;
  source.play();
  // 14 steps make 0.28 s, just short of the clip's 0.3 s; the two after them reach 0.32 s.
  for (int i = 0; i < 14; ++i) world.step(0.02f);
  EXPECT_TRUE(source.isPlaying());
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_FALSE(source.isPlaying()) << "over after its 0.3 s";
  // Another second of frames gives making ahead the chance to run, which it must not do for a
  // silent output.
  for (int i = 0; i < 50; ++i) world.step(0.02f);
  EXPECT_FALSE(tick.made());
  // Asking for the samples makes them on demand, so this has to come after the check that none
  // were made.
  EXPECT_EQ(tick.frameCount(), tick.samples().samples.size()) << "the length known without the samples";
}

}  // namespace
