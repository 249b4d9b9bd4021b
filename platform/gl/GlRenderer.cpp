/*
 * Draws one frame of a World with OpenGL ES: the meshes and effects first, then world labels, then
 * the screen UI. The scene may go to an offscreen picture of another size or sample count, which
 * is stretched onto the window before labels and UI are drawn at full resolution. Meshes are drawn
 * in instanced batches; everything else becomes quads that share one shader, one vertex array and
 * the font atlas texture. Both draw helpers add to the frame's statistics, which each render
 * starts afresh.
 */
#include "platform/gl/GlRenderer.h"

#include <chrono>
#include <cmath>

#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/World.h"
#include "platform/gl/ScreenUi.h"
#include "platform/gl/Shaders.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/WorldOverlay.h"

namespace sw {

namespace {
constexpr float kOutline = 0.2f;  // in distance-field units: about two baked pixels
// Fog starts beyond the play area and swallows the far ground into the sky colour.
constexpr float kFogStart = 38, kFogEnd = 110;

// Maps window pixels, with the origin at the bottom left and y up, to clip space. With w = 800, x
// = 0 becomes -1, x = 400 becomes 0 and x = 800 becomes 1.
Mat4 screenProjection(int w, int h) {
  Mat4 m;
  m.at(0, 0) = 2.0f / static_cast<float>(w);
  m.at(1, 1) = 2.0f / static_cast<float>(h);
  m.at(2, 2) = -1;
  m.at(0, 3) = -1;
  m.at(1, 3) = -1;
  return m;
}
}  // namespace

GlRenderer::GlRenderer(const std::string& fontPath) : GlRenderer(FontAtlas::load(fontPath)) {}

// Needs a current GL context, since the member initialisers already build the shaders. The font
// stays in font_ after its pixels are uploaded, because text layout needs its metrics each frame.
GlRenderer::GlRenderer(FontAtlas font)
    : font_(std::move(font)),
      meshShader_(Shaders::meshVertex(), Shaders::meshFragment()),
      overlayShader_(Shaders::overlayVertex(), Shaders::overlayFragment()) {
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &overlayVao_);
  glBindVertexArray(overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayIbo_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  // The vertex array remembers this index buffer binding, so drawQuads can upload indices after
  // binding the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
  // The offsets must follow the layout of QuadBuffer::Vertex: 3 floats from byte 0, 2 from 12, 4
  // from 20 and 1 from 36. Changing the struct means changing these and the shader inputs
  // together.
  const GLsizei stride = sizeof(QuadBuffer::Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(36));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The atlas has one byte a pixel with no padding between rows; the default alignment of 4 would
  // suit only widths divisible by four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.pixels().data());
  // No mipmaps are uploaded, and the default minifying filter expects them, which would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The context that created these objects must still be current here.
GlRenderer::~GlRenderer() {
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayIbo_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteTextures(1, &atlasTexture_);
}

void GlRenderer::render(World& w, int width, int height) {
  auto started = std::chrono::steady_clock::now();
  stats_ = {};
  // A minimised window can have no area; leaving now also avoids dividing by zero in the aspect
  // ratio and the screen projection.
  if (width <= 0 || height <= 0) return;
  const App* app = w.findSystem<App>();
  // Without an App the quality is that of level 0 out of one.
  RenderQuality quality = app ? RenderQuality::forLevel(app->qualityLevel(), static_cast<int>(app->qualityLevels().size()))
                              : RenderQuality::forLevel(0, 1);
  int sceneW = width, sceneH = height;
  quality.sceneSize(width, height, sceneW, sceneH);
  // The offscreen picture is tried only if it would differ from the window in size or samples. If
  // begin fails, the frame is drawn straight into the window at full size, and the statistics
  // report that size with 0 samples.
  bool offscreen = (sceneW != width || sceneH != height || quality.samples > 0) &&
                   scene_.begin(sceneW, sceneH, quality.samples);
  if (!offscreen) {
    sceneW = width;
    sceneH = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
  stats_.sceneWidth = sceneW;
  stats_.sceneHeight = sceneH;
  stats_.samples = offscreen ? scene_.samples() : 0;
  stats_.effects = quality.effects;
  // glClear obeys both the scissor box and the depth mask, so these must be reset before the clear
  // or parts of the old frame would survive.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);

  Camera* cam = Camera::main(w);
  Color bg = cam ? cam->backgroundColor : Color{0.08f, 0.09f, 0.11f, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (cam) {
    // The screen's shape, not the picture's: the picture is stretched to the screen.
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();
    Vec3 eye = cam->transform().position();

    meshShader_.use();
    glUniformMatrix4fv(meshShader_.uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    Vec3 dir{0.3f, -0.8f, 0.5f};
    // These values light a scene that has no DirectionalLight.
    Color light = Color::white(), ambient{0.35f, 0.38f, 0.45f, 1};
    float intensity = 1;
    if (DirectionalLight* sun = DirectionalLight::main(w)) {
      dir = sun->direction();
      light = sun->color;
      intensity = sun->intensity;
      ambient = sun->ambientColor;
    }
    dir = dir.normalized();
    glUniform3f(meshShader_.uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(meshShader_.uniform("uLightColor"), light.r * intensity, light.g * intensity,
                light.b * intensity);
    glUniform3f(meshShader_.uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform3f(meshShader_.uniform("uEye"), eye.x, eye.y, eye.z);
    // Fog takes the clear colour, so distant meshes fade into the background without a visible
    // edge.
    glUniform3f(meshShader_.uniform("uFogColor"), bg.r, bg.g, bg.b);
    glUniform2f(meshShader_.uniform("uFogRange"), kFogStart, kFogEnd);

    // Collected once; the two drawMeshes calls below each pick their half by the transparent flag.
    batches_.collect(w);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    drawMeshes(false);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but do not write their own,
    // so they cannot hide what is drawn after them.
    glDepthMask(GL_FALSE);
    drawMeshes(true);

    WorldOverlay::Basis basis = WorldOverlay::basisOf(*cam, height);
    effects_.clear();
    WorldOverlay::buildEffects(w, basis, effects_, quality.effects);
    drawQuads(effects_, viewProj);

    if (offscreen) {
      scene_.present(width, height);
      ++stats_.drawCalls;
      // Marks the picture as shown, so the call after this block does not present it a second
      // time.
      offscreen = false;
    }
    // World text goes over the scene at the screen's own resolution, so it stays sharp.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Labels ignore depth, so meshes in front of them do not cover them.
    glDisable(GL_DEPTH_TEST);
    labels_.clear();
    WorldOverlay::buildLabels(w, basis, font_, labels_);
    drawQuads(labels_, viewProj);
  }

  if (offscreen) scene_.present(width, height);  // no camera: the cleared picture
  // The state is set in full again because a frame without a camera has skipped the block above.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  screen_.clear();
  ScreenUi::build(w, font_, screen_);
  drawQuads(screen_, screenProjection(width, height));

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  stats_.quads = static_cast<int>(effects_.quadCount() + labels_.quadCount() + screen_.quadCount());
  stats_.renderMs =
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Draws text on a dark panel in the top left corner, over whatever the bound framebuffer holds, so
// it belongs after render. Its draw calls and triangles are added to that frame's statistics.
void GlRenderer::drawDebugText(const std::string& text, int width, int height) {
  if (width <= 0 || height <= 0 || text.empty()) return;
  const float size = 18, pad = 6;
  Vec2 extent = TextLayout::measure(font_, text, size);
  QuadBuffer q;
  float top = static_cast<float>(height);
  // With height 720 and text 36 high, the panel runs from 720 - 36 - 12 = 672 to 720 and the text
  // starts at 678, leaving 6 pixels on each side.
  q.rect(0, top - extent.y - 2 * pad, extent.x + 2 * pad, top, {0, 0, 0, 0.55f});
  for (auto& g : TextLayout::layout(font_, text, {pad, top - extent.y - pad}, extent, size, {0, 0}))
    q.rect(g.x0, g.y0, g.x1, g.y1, {0.9f, 1, 0.7f, 1}, QuadKind::Text, g.u0, g.v0, g.u1, g.v1);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawQuads(q, screenProjection(width, height));
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Draws the batches of one kind, one instanced call for each. The mesh shader must be in use and
// batches_ collected beforehand, as the uniforms set here go to the current program. A batch
// without a material is drawn white, with no emission and pattern 0.
void GlRenderer::drawMeshes(bool transparent) {
  for (const MeshBatches::Batch& b : batches_.batches()) {
    if (b.transparent != transparent || b.instances.empty()) continue;
    MeshCache::Gpu& mesh = meshes_.get(b.mesh, b.shape);
    if (mesh.indexCount == 0) continue;
    const Material* m = b.material;
    Color color = m ? m->color : Color::white();
    Color emission = m ? m->emission() : Color::black();
    glUniform4f(meshShader_.uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform3f(meshShader_.uniform("uEmission"), emission.r, emission.g, emission.b);
    glUniform1i(meshShader_.uniform("uPattern"), m ? static_cast<int>(m->pattern) : 0);
    Color pc = m ? m->patternColor : Color::black();
    glUniform4f(meshShader_.uniform("uPatternColor"), pc.r, pc.g, pc.b, pc.a);
    glUniform1f(meshShader_.uniform("uPatternScale"), m ? m->patternScale : 1);
    Vec2 off = m ? m->textureOffset : Vec2{};
    glUniform2f(meshShader_.uniform("uTexOffset"), off.x, off.y);

    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The one instance buffer is refilled for each batch; specifying it anew lets the driver
    // supply fresh storage while earlier draws still read the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(MeshBatches::Instance)),
                 b.instances.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(MeshBatches::Instance);
    // The instance data is five vec4s at bytes 0, 16, 32, 48 and 64, fed to locations 3 to 7.
    // Attribute pointers belong to the bound vertex array, so each mesh's own array has to be
    // pointed at the shared buffer. A divisor of 1 moves on once per instance instead of once per
    // vertex.
    for (int i = 0; i < 5; ++i) {
      GLuint loc = static_cast<GLuint>(3 + i);
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(static_cast<size_t>(i) * 16));
      glVertexAttribDivisor(loc, 1);
    }
    // Indices are 16 bits wide, so a mesh can address at most 65536 vertices.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++stats_.drawCalls;
    ++stats_.meshBatches;
    stats_.meshInstances += static_cast<int>(b.instances.size());
    // A mesh of 36 indices drawn 10 times counts 36 / 3 * 10 = 120 triangles.
    stats_.triangles += mesh.indexCount / 3 * static_cast<int>(b.instances.size());
  }
  glBindVertexArray(0);
}

// Uploads the whole buffer once and draws it run by run, in order, so later quads cover earlier
// ones. Blending and depth state are left to the caller; the scissor test is switched here and is
// off on return.
void GlRenderer::drawQuads(const QuadBuffer& q, const Mat4& mvp) {
  if (q.indices().empty()) return;
  overlayShader_.use();
  glUniformMatrix4fv(overlayShader_.uniform("uMvp"), 1, GL_FALSE, mvp.m);
  // The sampler takes a texture unit number, 0, which matches the GL_TEXTURE0 unit the atlas is
  // bound to below.
  glUniform1i(overlayShader_.uniform("uAtlas"), 0);
  glUniform1f(overlayShader_.uniform("uOutline"), kOutline);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices().size() * sizeof(QuadBuffer::Vertex)),
               q.vertices().data(), GL_STREAM_DRAW);
  // This goes to overlayIbo_ through the vertex array bound above; with another array bound it
  // would overwrite that array's index buffer.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.indices().size() * sizeof(uint32_t)),
               q.indices().data(), GL_STREAM_DRAW);
  for (const QuadBuffer::Run& run : q.runs()) {
    if (run.indexCount == 0) continue;
    if (run.scissor) {
      glEnable(GL_SCISSOR_TEST);
      const Rect& r = *run.scissor;
      // Scissor boxes count window pixels from the bottom left, the same origin as
      // screenProjection.
      glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
                static_cast<GLsizei>(std::ceil(r.w)), static_cast<GLsizei>(std::ceil(r.h)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the last argument is a byte offset: a run starting at index 6
    // begins at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(run.indexCount / 3);
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace sw
