#pragma once
#include "platform/gl/GlApi.h"
#include "platform/gl/ShaderProgram.h"

namespace sw {

// An offscreen picture of the scene at its own size and sample count, then stretched over the
// bound screen: how a quality level draws the scene at a lower resolution or with smoothed
// edges while the UI keeps the screen's pixels. Multisampled pictures are resolved into a plain
// texture first (a stretch cannot read samples).
class SceneTarget {
 public:
  SceneTarget();
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds a target of `width` x `height` with `samples` (0: none; more than the GPU has are cut
  // to its most), made anew only when one of them changed. False when the GPU refuses it: then
  // nothing is bound and the scene is drawn straight to the screen.
  bool begin(int width, int height, int samples);
  // Draws the picture over framebuffer 0 of `screenW` x `screenH` and leaves that bound.
  void present(int screenW, int screenH);

  int samples() const { return samples_; }

 private:
  void release();
  bool build(int width, int height, int samples);

  ShaderProgram shader_;
  GLuint drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;  // where the scene is drawn
  GLuint resolveFbo_ = 0, texture_ = 0;             // what is stretched; the same as drawFbo_ without samples
  GLuint vao_ = 0;
  int width_ = 0, height_ = 0, samples_ = -1, asked_ = -1;
  bool failed_ = false;
};

}  // namespace sw
