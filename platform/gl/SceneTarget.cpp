/*
 * Keeps an offscreen framebuffer for the scene and copies its picture to the screen. A frame calls
 * begin(), draws, then calls present(), which is meant only for frames where begin() returned
 * true. begin() rebuilds the GL objects through build() when the request changes, and remembers a
 * failure so that the same request is not tried again.
 */
#include "platform/gl/SceneTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/gl/Shaders.h"

namespace sw {

SceneTarget::SceneTarget() : shader_(Shaders::presentVertex(), Shaders::presentFragment()) {
  // The full-screen triangle comes from gl_VertexID; an empty array object is all it needs.
  glGenVertexArrays(1, &vao_);
}

SceneTarget::~SceneTarget() {
  release();
  glDeleteVertexArrays(1, &vao_);
}

// GL ignores the name 0 when deleting, so this works on a half-built or already released target;
// zeroing the names keeps later calls harmless.
void SceneTarget::release() {
  glDeleteFramebuffers(1, &drawFbo_);
  glDeleteFramebuffers(1, &resolveFbo_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteRenderbuffers(1, &depthRb_);
  glDeleteTextures(1, &texture_);
  drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = texture_ = 0;
}

bool SceneTarget::build(int width, int height, int samples) {
  release();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 samples where the GPU offers 4 gives 4, and negative requests become 0.
  samples = std::clamp(samples, 0, std::max(0, static_cast<int>(most)));

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);

  if (samples > 0) {
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  } else {
    // Without samples the scene goes straight into the texture's framebuffer. drawFbo_ is thus the
    // one to draw into in both cases, and a zero resolveFbo_ tells present() to skip the resolve.
    drawFbo_ = resolveFbo_;
    resolveFbo_ = 0;
  }
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  // The depth buffer joins whichever framebuffer was bound last, the one the scene is drawn into.
  // Its sample count must match the colour buffer's or the framebuffer is incomplete; 0 samples
  // gives plain storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

bool SceneTarget::begin(int width, int height, int samples) {
  // Compared with the count asked for, not the clamped one: a request for 8 cut to 4 would
  // otherwise rebuild the target every frame.
  if (width != width_ || height != height_ || samples != asked_) {
    asked_ = samples;
    failed_ = !build(width, height, samples);
    // Said once for each size asked for, not every frame.
    if (failed_) Log::warning("the scene cannot be drawn offscreen here; it is drawn at the screen's size");
  }
  if (failed_) {
    // build() leaves the size untouched when it fails, so it is recorded here; without that the
    // next frame would see a change, try again and repeat the warning.
    width_ = width;
    height_ = height;
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

void SceneTarget::present(int screenW, int screenH) {
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving samples needs equal source and destination rectangles, so the stretch is left to
    // the textured draw below.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  // The triangle must cover every pixel as it is, so depth, blending and scissor go off. They stay
  // off afterwards, and later drawing has to enable what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  shader_.use();
  glUniform1i(shader_.uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace sw
