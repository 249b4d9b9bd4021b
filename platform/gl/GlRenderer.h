#pragma once
#include <memory>
#include <string>

#include "platform/gl/FontAtlas.h"
#include "platform/gl/FrameStats.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/MeshBatches.h"
#include "platform/gl/MeshCache.h"
#include "platform/gl/QuadBuffer.h"
#include "platform/gl/SceneTarget.h"
#include "platform/gl/ShaderProgram.h"

namespace sw {

class World;

// Draws a world as its scene state stands, reading and never changing it: the main camera's
// view of every visible renderer (instanced per shape and material), line drawers, trails,
// particles, world-space text and UI, then every canvas on top. The App's graphics quality level
// sets the scene's resolution, smoothing and effects (RenderQuality). Needs a current GL ES 3 /
// WebGL2 context for its whole life.
class GlRenderer {
 public:
  // Throws std::runtime_error when the font cannot be read or a shader does not build.
  explicit GlRenderer(const std::string& fontPath);
  explicit GlRenderer(FontAtlas font);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Renders into the bound framebuffer of `width` x `height` pixels (the UI lays out for the
  // Input subsystem's screen size, which the front-end keeps equal to it).
  void render(World& w, int width, int height);
  // A line of text at the top-left corner over everything (the debug overlay).
  void drawDebugText(const std::string& text, int width, int height);
  const FrameStats& stats() const { return stats_; }
  const FontAtlas& font() const { return font_; }
  // Forgets uploaded meshes (after content is replaced).
  void dropMeshes() { meshes_.clear(); }

 private:
  void drawMeshes(bool transparent);
  void drawQuads(const QuadBuffer& q, const Mat4& mvp);

  FontAtlas font_;
  ShaderProgram meshShader_;
  ShaderProgram overlayShader_;
  MeshCache meshes_;
  MeshBatches batches_;
  SceneTarget scene_;
  QuadBuffer effects_, labels_, screen_;
  GLuint instanceVbo_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
  GLuint atlasTexture_ = 0;
  FrameStats stats_;
};

}  // namespace sw
