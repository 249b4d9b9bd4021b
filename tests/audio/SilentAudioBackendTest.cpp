/*
 * Tests the backend that makes no sound but keeps time for its voices as a real output would. A
 * voice is given a buffer, gain and pitch by play, and its place moves only when advance is
 * called. The place is in seconds of the clip, so pitch scales how fast it moves. The tests follow
 * it through ends, loops, seeks and replays, then through buffers and voices that are gone.
 */
#include <gtest/gtest.h>

#include "engine/audio/SilentAudioBackend.h"

using namespace sw;

namespace {

// A silent backend with one voice and a one-second clip at 1000 samples a second.
struct SilentFixture : ::testing::Test {
  SilentAudioBackend backend;
  AudioVoiceId voice = 0;
  AudioBufferId second = 0;

  void SetUp() override {
    ASSERT_TRUE(backend.open());
    voice = backend.createVoice();
    SampleBuffer clip;
    clip.sampleRate = 1000;
    // 1000 samples at 1000 a second make one second; the values can be zero because only the
    // length matters here.
    clip.samples.assign(1000, 0);
    second = backend.createBuffer(clip);
  }
  // Runs real time on in frame-sized steps.
  void run(float seconds, float frame = 1.0f / 60) {
    // The last step is cut to what is left, and a remainder of less than half a frame is dropped
    // as rounding.
    for (; seconds > frame / 2; seconds -= frame) backend.advance(std::min(frame, seconds));
  }
};

}  // namespace

TEST_F(SilentFixture, PlayingEndsWithTheClipAtAnyPitch) {
  for (float pitch : {1.0f, 2.0f, 0.5f}) {
    const float lasts = 1.0f / pitch;
    backend.play(voice, second, 1, pitch, false);
    run(lasts * 0.5f);
    // Pitch 2 reaches the middle after 0.25 s of real time, pitch 0.5 after a full second; the
    // place reads 0.5 for both.
    EXPECT_NEAR(backend.position(voice), 0.5f, 0.02f) << pitch;
    run(lasts * 0.45f);
    EXPECT_TRUE(backend.isPlaying(voice)) << pitch;
    run(lasts * 0.1f);
    EXPECT_FALSE(backend.isPlaying(voice)) << pitch;
    EXPECT_EQ(backend.position(voice), 0) << pitch;
  }
}

TEST_F(SilentFixture, LoopingNeverEnds) {
  backend.play(voice, second, 1, 1, true);
  // One step can span several passes: 2.25 s wraps twice and leaves 0.25.
  backend.advance(2.25f);
  EXPECT_TRUE(backend.isPlaying(voice));
  EXPECT_NEAR(backend.position(voice), 0.25f, 1e-4f);
  run(30);
  EXPECT_TRUE(backend.isPlaying(voice));
  // Turning the loop off lets the current pass finish.
  backend.setLoop(voice, false);
  // At most one second of the current pass can be left, so 1.01 s is sure to end it.
  run(1.01f);
  EXPECT_FALSE(backend.isPlaying(voice));
}

TEST_F(SilentFixture, StopAndReplayStartFromTheBeginning) {
  backend.play(voice, second, 1, 1, false);
  backend.advance(0.7f);
  backend.play(voice, second, 1, 1, false);
  EXPECT_EQ(backend.position(voice), 0);
  // Without the restart the place would be at 1.6 s and the voice would have ended.
  backend.advance(0.9f);
  EXPECT_TRUE(backend.isPlaying(voice)) << "a replay lasts the whole clip again";

  backend.stop(voice);
  EXPECT_FALSE(backend.isPlaying(voice));
  EXPECT_EQ(backend.position(voice), 0);
  backend.advance(0.1f);
  EXPECT_FALSE(backend.isPlaying(voice)) << "time does not restart a stopped voice";
}

TEST_F(SilentFixture, PitchChangesSpeedMidway) {
  backend.play(voice, second, 1, 1, false);
  backend.advance(0.5f);
  backend.setPitch(voice, 2);
  backend.advance(0.2f);
  // 0.5 s at pitch 1 and then 0.2 s at pitch 2 make 0.5 + 0.4 = 0.9; a new pitch does not rescale
  // the time already played.
  EXPECT_NEAR(backend.position(voice), 0.9f, 1e-4f);
  backend.seek(voice, 0.25f);
  EXPECT_NEAR(backend.position(voice), 0.25f, 1e-4f);
  backend.setPitch(voice, 0);
  backend.advance(5);
  EXPECT_TRUE(backend.isPlaying(voice)) << "pitch 0 holds the place";
}

TEST_F(SilentFixture, GoneBuffersAndEmptyClipsDoNotPlay) {
  backend.play(voice, second, 0.3f, 1.5f, false);
  EXPECT_FLOAT_EQ(backend.gain(voice), 0.3f);
  EXPECT_FLOAT_EQ(backend.pitch(voice), 1.5f);
  // Destroying a buffer ends the voice that is playing it, and its old id no longer starts
  // anything.
  backend.destroyBuffer(second);
  EXPECT_FALSE(backend.isPlaying(voice));
  backend.play(voice, second, 1, 1, false);
  EXPECT_FALSE(backend.isPlaying(voice));

  AudioBufferId empty = backend.createBuffer(SampleBuffer{});
  // Looping is the hard case for an empty clip, as there is no length to wrap the place around.
  backend.play(voice, empty, 1, 1, true);
  EXPECT_FALSE(backend.isPlaying(voice));
  backend.advance(1);  // and no division by an empty length

  backend.destroyVoice(voice);
  backend.play(voice, empty, 1, 1, false);
  EXPECT_FALSE(backend.isPlaying(voice));
  EXPECT_EQ(backend.liveVoices(), 0);
  // An id kept after destroyVoice can thus come to mean someone else's voice, so owners must drop
  // it.
  EXPECT_EQ(backend.createVoice(), voice) << "freed ids are reused";
}
