/*
 * Turns lines, trails, particles, world text and canvas-less UI into quads that face the camera.
 * The caller takes a Basis from the camera with basisOf and hands it to buildEffects and
 * buildLabels, which search the World anew on each call and add to the given buffer without
 * clearing it. Effects go through ribbon or billboard. UI is laid out flat by drawWorldUi and then
 * stood up on the camera's right and up axes, while text takes its quads from TextLayout. No state
 * is kept between calls, so a Basis has to be taken again once the camera moves.
 */
#include "platform/gl/WorldOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineDrawer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "platform/gl/QuadBuffer.h"
#include "platform/gl/ScreenUi.h"
#include "platform/gl/TextLayout.h"
#include "platform/gl/Tint.h"

namespace sw {

namespace {

// A flat ribbon from a to b, turned to face the eye.
void ribbon(QuadBuffer& out, const WorldOverlay::Basis& v, Vec3 a, Vec3 b, float width, Color ca, Color cb) {
  Vec3 dir = b - a;
  // A segment with no length has no direction to build a side from, so repeated points draw
  // nothing.
  if (dir.sqrMagnitude() < 1e-12f) return;
  Vec3 toEye = v.eye - (a + b) * 0.5f;
  Vec3 side = Vec3::cross(dir, toEye).normalized();
  // A segment pointing straight at the eye has a zero cross product and so no side of its own; the
  // camera's right gives the ribbon a width all the same.
  if (side.sqrMagnitude() == 0) side = v.right;
  side = side * (width * 0.5f);
  // A quad takes one colour, so a segment gets the mean of its two ends and a gradient advances in
  // steps, one per segment.
  Color c{(ca.r + cb.r) * 0.5f, (ca.g + cb.g) * 0.5f, (ca.b + cb.b) * 0.5f, (ca.a + cb.a) * 0.5f};
  out.quad(a - side, b - side, b + side, a + side, c, QuadKind::Solid);
}

// A camera-facing rectangle with corners at (x0, y0)-(x1, y1) in the view plane through `o`.
void billboard(QuadBuffer& out, const WorldOverlay::Basis& v, Vec3 o, float x0, float y0, float x1, float y1,
               Color c, QuadKind kind, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
  auto at = [&](float x, float y) { return o + v.right * x + v.up * y; };
  out.quad(at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), c, kind, u0, v0, u1, v1);
}

struct LocalRect {
  float x, y, w, h;
};

// The same layout rule as UIRect::screenRect, in the root's world units.
LocalRect layoutChild(const UIRect& e, LocalRect p, float sx, float sy) {
  // The anchors mark out a part of the parent, sizeDelta adds to its size, and the pivot is the
  // point that stays put. In a parent at x -0.7 and 1.4 wide, anchors 0 to 0.5 with no sizeDelta
  // or offset give loX -0.7, hiX 0 and w 0.7. With pivot 0.5, px is -0.35 and the left edge -0.7:
  // the left half, as in a half-full bar.
  float loX = p.x + e.anchorMin.x * p.w, loY = p.y + e.anchorMin.y * p.h;
  float hiX = p.x + e.anchorMax.x * p.w, hiY = p.y + e.anchorMax.y * p.h;
  float w = hiX - loX + e.sizeDelta.x * sx;
  float h = hiY - loY + e.sizeDelta.y * sy;
  float px = loX + (hiX - loX) * e.pivot.x + e.anchoredPosition.x * sx;
  float py = loY + (hiY - loY) * e.pivot.y + e.anchoredPosition.y * sy;
  return {px - w * e.pivot.x, py - h * e.pivot.y, w, h};
}

bool isUiNode(const GameObject& g) { return g.getComponent<UIRect>() || g.getComponent<Image>(); }

// Lays an element out flat in its parent's rectangle, then stands its quads up facing the
// camera. Elements without a UIRect fill their parent.
void drawWorldUi(const GameObject& g, LocalRect parent, float sx, float sy, bool root,
                 const WorldOverlay::Basis& v, Vec3 origin, const FontAtlas& font, QuadBuffer& scratch,
                 QuadBuffer& out) {
  if (!g.activeInHierarchy()) return;
  const UIRect* e = g.getComponent<UIRect>();
  LocalRect r = parent;
  if (e) {
    // A root comes in with an empty parent at the origin, so its anchors add no size and what
    // remains is sizeDelta times scale, set about its pivot.
    r = layoutChild(*e, parent, sx, sy);
  } else if (root) {
    r = {-0.5f * sx, -0.5f * sy, sx, sy};
  }
  // One scratch buffer serves the whole recursion. It must be copied to `out` before the children
  // are visited, since each of them clears it.
  scratch.clear();
  ScreenUi::drawContent(g, r.x, r.y, r.w, r.h, sy, font, scratch);
  const auto& vs = scratch.vertices();
  for (size_t i = 0; i + 3 < vs.size(); i += 4) {
    auto at = [&](const QuadBuffer::Vertex& q) { return origin + v.right * q.x + v.up * q.y; };
    // Corners run from bottom left round to top left, so corner 0 holds u0 and v1 and corner 2
    // holds u1 and v0. Passing them in this order keeps v0 at the top edge.
    out.quad(at(vs[i]), at(vs[i + 1]), at(vs[i + 2]), at(vs[i + 3]), {vs[i].r, vs[i].g, vs[i].b, vs[i].a},
             static_cast<QuadKind>(static_cast<int>(vs[i].kind)), vs[i].u, vs[i + 2].v, vs[i + 2].u, vs[i].v);
  }
  // Children come after their parent, and as labels are drawn without depth testing this order
  // puts them on top. A child that is not UI ends the descent; UI below it becomes a root of its
  // own in buildLabels.
  for (Transform* c : g.transform().children())
    if (isUiNode(c->gameObject()))
      drawWorldUi(c->gameObject(), r, sx, sy, false, v, origin, font, scratch, out);
}

}  // namespace

WorldOverlay::Basis WorldOverlay::basisOf(const Camera& cam, int screenHeight) {
  const Transform& t = cam.transform();
  Basis b{t.position(), t.right(), t.up(), t.forward()};
  // With an orthographic camera distance does not shrink text, so the minimum stays 0 and
  // buildLabels never enlarges anything.
  if (!cam.orthographic && screenHeight > 0) {
    // At least 3.5% of the screen's height: about 19 pixels on a 540-pixel phone screen.
    float viewHeight = 2 * std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    // With a 60 degree field of view the view is 2 * tan(30) = 1.155 high at distance 1, which
    // gives about 0.040.
    b.minTextPerDistance = 0.035f * viewHeight;
  }
  return b;
}

void WorldOverlay::buildEffects(World& w, const Basis& view, QuadBuffer& out, bool decorative) {
  std::vector<LineDrawer*> lines;
  w.findAll(lines);
  for (LineDrawer* l : lines) {
    if (!l->isActiveAndEnabled() || l->positionCount() < 2) continue;
    Color c = l->color * tintOf(l->gameObject());
    auto pts = l->worldPositions();
    for (size_t i = 0; i + 1 < pts.size(); ++i) ribbon(out, view, pts[i], pts[i + 1], l->width, c, c);
    // With only two points the closing ribbon would lie over the one already drawn.
    if (l->loop && pts.size() > 2) ribbon(out, view, pts.back(), pts.front(), l->width, c, c);
  }
  if (!decorative) return;
  std::vector<Trail*> trails;
  w.findAll(trails);
  double now = w.time();
  for (Trail* t : trails) {
    // The lifetime is divided by below, so it has to be above 0.
    if (!t->isActiveAndEnabled() || t->points().size() < 2 || t->lifetime <= 0) continue;
    Color tint = tintOf(t->gameObject());
    const auto& pts = t->points();
    auto colorAt = [&](const Trail::Point& p) {
      return t->color.evaluate(static_cast<float>((now - p.time) / t->lifetime)) * tint;
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      // Narrower towards the tail, so that the ribbon trails off rather than ending square.
      float age = std::clamp(static_cast<float>((now - pts[i].time) / t->lifetime), 0.0f, 1.0f);
      // The width falls from full at age 0 to 40% at the end of the lifetime: a trail 0.5 wide is
      // 0.5 * 0.7 = 0.35 at half its age.
      ribbon(out, view, pts[i].position, pts[i + 1].position, t->width * (1 - 0.6f * age), colorAt(pts[i]),
             colorAt(pts[i + 1]));
    }
  }
  std::vector<ParticleEmitter*> emitters;
  w.findAll(emitters);
  for (ParticleEmitter* e : emitters) {
    // Only the object has to be active, not the emitter itself, so particles already out are still
    // drawn when the component is disabled.
    if (!e->gameObject().activeInHierarchy() || e->particleCount() == 0) continue;
    Color tint = tintOf(e->gameObject());
    const Transform& tr = e->transform();
    for (const Particle& p : e->particles()) {
      // Particles not in world space are placed through the emitter's present transform and so
      // move along with it.
      Vec3 pos = e->worldSpace ? p.position : tr.transformPoint(p.position);
      float h = e->sizeOf(p) * 0.5f;
      Color c = e->colorOf(p) * tint;
      if (h <= 0 || c.a <= 0.002f) continue;
      billboard(out, view, pos, -h, -h, h, h, c, QuadKind::SoftDot);
    }
  }
}

void WorldOverlay::buildLabels(World& w, const Basis& view, const FontAtlas& font, QuadBuffer& out) {
  // UI on scene objects: every image or UIRect outside a canvas whose parent is not itself UI is
  // a root. A root without a UIRect is a unit square sized by its object's scale (a health bar
  // 1.4 x 0.18 is an image on an object scaled so); its children lay out inside it.
  std::vector<const GameObject*> roots;
  auto consider = [&](const Behaviour& b) {
    const GameObject& g = b.gameObject();
    if (!g.activeInHierarchy() || g.getComponentInParent<Canvas>()) return;
    Transform* p = g.transform().parent();
    if (p && isUiNode(p->gameObject())) return;
    // An object with both a UIRect and an Image turns up in both searches; without this test it
    // would be drawn twice.
    if (std::find(roots.begin(), roots.end(), &g) == roots.end()) roots.push_back(&g);
  };
  std::vector<UIRect*> rects;
  w.findAll(rects);
  for (UIRect* r : rects) consider(*r);
  std::vector<Image*> images;
  w.findAll(images);
  for (Image* i : images) consider(*i);
  QuadBuffer scratch;
  for (const GameObject* g : roots) {
    Vec3 s = g->transform().lossyScale();
    // Mirrored objects have a negative scale, which would turn the rectangles inside out, hence
    // the absolute values.
    drawWorldUi(*g, {0, 0, 0, 0}, std::fabs(s.x), std::fabs(s.y), true, view, g->transform().position(), font,
                scratch, out);
  }
  std::vector<TextLabel*> labels;
  w.findAll(labels);
  for (TextLabel* l : labels) {
    if (!l->isActiveAndEnabled() || !l->worldSpace || l->text.empty()) continue;
    Color c = l->color * tintOf(l->gameObject());
    c.a *= l->fade(w.time());
    if (c.a <= 0.002f) continue;
    Vec3 s = l->transform().lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    Vec3 o = l->transform().position() + l->driftOffset(w.time());
    float size = l->fontSize * sy;
    // Depth is measured along the view direction, not straight to the eye, because that is what
    // perspective shrinks by.
    float depth = Vec3::dot(o - view.eye, view.forward);
    // Text behind the eye is left as it is, and a size of 0 would be divided by. With a minimum of
    // 0.04 at depth 20 the text must be 0.8 high, so a size of 0.5 grows by 1.6.
    if (depth > 0 && size > 0 && size < view.minTextPerDistance * depth) {
      float grow = view.minTextPerDistance * depth / size;
      size *= grow;
      // The box grows by the same factor as the letters; otherwise enlarged text would wrap at
      // other places.
      sx *= grow;
      sy *= grow;
    }
    Vec2 box{l->worldSize.x * sx, l->worldSize.y * sy};
    // The box is centred on the label's drifted position, and alignment works inside it.
    auto quads =
        TextLayout::layout(font, l->text, {-box.x * 0.5f, -box.y * 0.5f}, box, size, l->alignmentFactors());
    for (auto& q : quads)
      billboard(out, view, o, q.x0, q.y0, q.x1, q.y1, c, QuadKind::OutlinedText, q.u0, q.v0, q.u1, q.v1);
  }
}

}  // namespace sw
