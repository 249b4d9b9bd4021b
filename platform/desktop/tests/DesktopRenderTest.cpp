// Renders scenes in a real GL ES 3 window (under a virtual X display) and checks the pixels that
// matter where the camera projects what they show.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/content/Content.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/Screenshot.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

struct Pixel {
  int r, g, b;
};

struct Frame {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // Screen points from the bottom-left, as the engine gives them.
  Pixel at(float x, float y) const {
    int ix = std::clamp(static_cast<int>(x), 0, w - 1),
        iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
    const uint8_t* p = &px[(static_cast<size_t>(iy) * w + ix) * 4];
    return {p[0], p[1], p[2]};
  }
  template <class F>
  int count(Rect r, F pred) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
        if (pred(at(static_cast<float>(x), static_cast<float>(y)))) ++n;
    return n;
  }
};

fs::path outDir() {
  fs::path d = fs::path(SW_SOURCE_DIR) / "build" / "desktop-test";
  fs::create_directories(d);
  return d;
}

DesktopOptions options(const std::string& scene, long frames, const std::string& shot) {
  DesktopOptions o;
  o.scene = scene;
  o.frames = frames;
  o.dt = 1.0f / 64;
  o.width = 960;
  o.height = 540;
  o.dataDir = (outDir() / "data").string();
  o.screenshot = (outDir() / shot).string();
  return o;
}

Frame lastFrame(const DesktopGame& g) { return {g.frameWidth(), g.frameHeight(), g.lastFrame()}; }

bool greenGround(Pixel p) { return p.g > p.r + 20 && p.g > p.b + 20; }
bool nearWhite(Pixel p) { return p.r > 215 && p.g > 215 && p.b > 215; }
bool dark(Pixel p) { return p.r < 70 && p.g < 70 && p.b < 70; }

TEST(DesktopRender, Level1ShowsGroundHudAndHero) {
  auto content = Content::loadDirectory(std::string(SW_SOURCE_DIR) + "/content");
  fs::path script = outDir() / "level1-input.txt";
  // The stick is held again at the end, so that it is on the screen when the frame is read.
  std::ofstream(script) << "0.5 joystick 0 1\n1.5 joystick 0 0\n2 key down Space\n2.5 key up Space\n"
                           "2.7 joystick 0.7 0\n";
  DesktopOptions o = options("Level1", 192, "level1.png");
  o.inputFile = script.string();
  DesktopGame game(*content, o);
  ASSERT_EQ(game.run(), 0);
  Frame f = lastFrame(game);
  ASSERT_EQ(f.w, 960);
  ASSERT_EQ(f.h, 540);
  ASSERT_TRUE(fs::exists(o.screenshot));

  World& w = game.world();
  Camera* cam = Camera::main(w);
  ASSERT_NE(cam, nullptr);
  auto project = [&](Vec3 p) {
    return cam->worldToScreen(p, static_cast<float>(f.w), static_cast<float>(f.h));
  };

  // The ground around the middle of the view, away from whatever stands on it: most samples green.
  // Two depths give the view ray, wherever the view stands when it backs away to fit the arena.
  Vec3 eye = cam->screenToWorld({480, 270, 10}, 960, 540);
  Vec3 ray = (cam->screenToWorld({480, 270, 20}, 960, 540) - eye).normalized();
  ASSERT_LT(ray.y, 0);
  Vec3 ground = eye + ray * (-eye.y / ray.y);
  int green = 0, samples = 0;
  for (float dx : {-6.0f, 0.0f, 6.0f})
    for (float dz : {-4.0f, 4.0f}) {
      Vec3 s = project(ground + Vec3{dx, 0, dz});
      if (s.x < 0 || s.x >= 960 || s.y < 0 || s.y >= 540) continue;
      ++samples;
      if (greenGround(f.at(s.x, s.y))) ++green;
    }
  EXPECT_GE(samples, 4);
  EXPECT_GE(green, samples - 2) << "ground colour missing";

  // The wave caption: white letters with their dark outline inside its rectangle.
  GameObject* caption = w.findByName("CurrentWaveTxt");
  ASSERT_NE(caption, nullptr);
  ASSERT_FALSE(caption->getComponent<TextLabel>()->text.empty());
  Rect r = caption->getComponent<UIRect>()->screenRect();
  EXPECT_GT(f.count(r, nearWhite), 150);
  EXPECT_GT(f.count(r, dark), 50);

  // The controls are round. FIRE: red in the middle, a light rim, the ground in its square's corners.
  auto reddish = [](Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; };
  // The round button is the picture inside the fire control.
  Transform* picture = w.findByName("FireButton")->transform().find("Picture");
  ASSERT_NE(picture, nullptr);
  Rect fire = picture->gameObject().getComponent<UIRect>()->screenRect();
  float fx = fire.x + fire.w / 2, fy = fire.y + fire.h / 2, fr = fire.w / 2;
  EXPECT_TRUE(reddish(f.at(fx, fy - 0.5f * fr)));
  Pixel rim = f.at(fx - 0.92f * fr, fy);
  EXPECT_GT(rim.g, f.at(fx, fy - 0.5f * fr).g + 40) << "no light rim on FIRE";
  for (float cx : {fire.x + 6, fire.x + fire.w - 6})
    for (float cy : {fire.y + 6, fire.y + fire.h - 6})
      EXPECT_FALSE(reddish(f.at(cx, cy))) << "FIRE is square at its corner " << cx << "," << cy;
  // The stick: a light ring round a darker middle, its knob pushed to the right, and what lies
  // behind it at its square's corners.
  GameObject* base = w.findByName("Base");
  ASSERT_TRUE(base->activeInHierarchy());
  Rect b = base->getComponent<UIRect>()->screenRect();
  float bx = b.x + b.w / 2, by = b.y + b.h / 2, br = b.w / 2;
  Pixel ring = f.at(bx - 0.92f * br, by), inner = f.at(bx - 0.5f * br, by), knob = f.at(bx + 0.55f * br, by);
  EXPECT_GT(ring.r + ring.b, inner.r + inner.b + 100) << "no ring at the stick's rim";
  EXPECT_TRUE(nearWhite(knob)) << knob.r << "," << knob.g << "," << knob.b;
  // Whatever lies behind the corner looks the same a little further out, where it is plain there
  // (ground or wall); an edge of the scenery behind a corner says nothing.
  auto differ = [](Pixel a, Pixel c) { return std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b); };
  int cornersSeen = 0;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      float cx = bx + sx * (br - 4), cy = by + sy * (b.h / 2 - 4);
      Pixel c = f.at(cx, cy), outside = f.at(cx + sx * 8, cy + sy * 8), further = f.at(cx + sx * 16, cy + sy * 16);
      if (differ(outside, further) >= 30) continue;
      ++cornersSeen;
      EXPECT_LT(differ(c, outside), 60) << "the stick is square at its corner " << cx << "," << cy;
    }
  EXPECT_GE(cornersSeen, 2) << "the scenery behind the stick is too busy to see its corners";

  if (GameObject* hero = w.findWithTag("Player")) {
    Vec3 s = project(hero->transform().position() + Vec3{0, 1, 0});
    Pixel p = f.at(s.x, s.y);
    EXPECT_GT(p.b, p.r + 40) << "hero colour missing at " << s.x << "," << s.y;
  }

  const FrameStats& st = game.lastStats();
  EXPECT_GT(st.triangles, 0);
  // Renderers sharing a mesh and material draw together.
  EXPECT_LT(st.meshBatches, st.meshInstances);
  EXPECT_GE(st.drawCalls, st.meshBatches + 1);
}

std::map<std::string, std::string> fixtureFiles() {
  return {{"project.json", R"({"layers": {"0": "Default"}, "tags": ["MainCamera"]})"},
          {"assets/render.json", R"({"assets": [
        {"name": "Grey", "kind": "Material", "color": "#808080"},
        {"name": "Hot", "kind": "Material", "color": "#404040", "emissionColor": "#FFFFFF", "keywords": ["_EMISSION"]}
      ]})"},
          {"scenes/Fixture.json", R"({"name": "Fixture", "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#000000"}]},
        {"name": "Row", "children": [
          {"name": "C1", "position": [-4, -2, 0], "components": [{"type": "Renderer", "primitive": "Cube", "material": "Grey"}]},
          {"name": "C2", "position": [-2, -2, 0], "components": [{"type": "Renderer", "primitive": "Cube", "material": "Grey"}]},
          {"name": "C3", "position": [0, -2, 0], "components": [{"type": "Renderer", "primitive": "Cube", "material": "Grey"}]},
          {"name": "C4", "position": [2, -2, 0], "components": [{"type": "Renderer", "primitive": "Cube", "material": "Grey"}]}]},
        {"name": "Flash", "position": [4, -2, 0], "components": [{"type": "Renderer", "primitive": "Cube", "material": "Hot"}]},
        {"name": "Number", "position": [0, 2, 0],
         "components": [{"type": "TextLabel", "worldSpace": true, "text": "-25", "fontSize": 1.5, "worldSize": [4, 1.5]}]},
        {"name": "Dot", "position": [4, 2, 0], "scale": [1.5, 1.5, 1],
         "components": [{"type": "Image", "color": "#FF0000", "sprite": "circle"}]},
        {"name": "Bar", "position": [-4, 2, 0], "scale": [2, 0.4, 1], "components": [{"type": "Image", "color": "#202020"}],
         "children": [{"name": "Fill", "components": [
           {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": "#FF0000"}]}]}
      ]})"}};
}

TEST(DesktopRender, InstancesEmissionWorldTextAndBars) {
  auto content = Content::fromFiles(fixtureFiles());
  DesktopGame game(*content, options("Fixture", 3, "fixture.png"));
  ASSERT_EQ(game.run(), 0);
  Frame f = lastFrame(game);
  World& w = game.world();
  Camera* cam = Camera::main(w);
  ASSERT_NE(cam, nullptr);
  auto project = [&](const char* name, Vec3 off = {}) {
    return cam->worldToScreen(w.findByName(name)->transform().position() + off, 960, 540);
  };

  const FrameStats& st = game.lastStats();
  EXPECT_EQ(st.meshBatches, 2);  // four grey cubes in one draw, the glowing one apart
  EXPECT_EQ(st.meshInstances, 5);

  // A lit grey face against the glowing one: emission adds to the dark material until it is bright.
  Vec3 grey = project("C2"), hot = project("Flash");
  Pixel g = f.at(grey.x, grey.y), h = f.at(hot.x, hot.y);
  EXPECT_GT(g.r, 20);
  EXPECT_LT(g.r, 200);
  EXPECT_GT(h.r, 240);

  // The damage number: white fill with a dark outline around the label's place.
  Vec3 n = project("Number");
  Rect around{n.x - 60, n.y - 30, 120, 60};
  EXPECT_GT(f.count(around, nearWhite), 80);
  EXPECT_GT(f.count(around, [](Pixel p) { return p.r > 5 && p.r < 60 && p.g < 60; }), 20);

  // A round image in the world: red at its middle, the background at its square's corners.
  Vec3 dot = project("Dot"), dotCorner = project("Dot", {0.7f, 0.7f, 0});
  EXPECT_GT(f.at(dot.x, dot.y).r, 200);
  EXPECT_LT(f.at(dotCorner.x, dotCorner.y).r, 30);

  // The bar: red over its left half, the dark back over its right half.
  Vec3 left = project("Bar", {-0.5f, 0, 0}), right = project("Bar", {0.5f, 0, 0});
  Pixel pl = f.at(left.x, left.y), pr = f.at(right.x, right.y);
  EXPECT_GT(pl.r, 200);
  EXPECT_LT(pl.g, 40);
  EXPECT_LT(pr.r, 60);
  EXPECT_EQ(pr.r, pr.g);
}

// A tilted cube, a cloud of particles and a line of screen text over a black background.
std::map<std::string, std::string> qualityFiles() {
  return {{"project.json", R"({"layers": {"0": "Default"}, "tags": ["MainCamera"]})"},
          {"assets/render.json", R"({"assets": [{"name": "Grey", "kind": "Material", "color": "#808080"}]})"},
          {"scenes/Quality.json", R"({"name": "Quality", "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": "#000000"}]},
        {"name": "Cube", "position": [-3, -1, 0], "rotation": [0, 0, 45],
         "components": [{"type": "Renderer", "primitive": "Cube", "material": "Grey"}]},
        {"name": "Cloud", "position": [3, -1, 0], "components": [{"type": "ParticleEmitter", "rate": 400,
          "lifetime": 10, "speedMin": 0, "speedMax": 0, "sizeStart": 2, "sizeEnd": 2, "radius": 0.01}]},
        {"name": "Ui", "components": [{"type": "Canvas", "referenceResolution": [960, 540]}], "children": [
          {"name": "Caption", "components": [
            {"type": "UIRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -60],
             "sizeDelta": [600, 80]},
            {"type": "TextLabel", "text": "Sharp at every level", "fontSize": 40}]}]}
      ]})"}};
}

TEST(DesktopRender, EachQualityLevelDrawsTheSceneItsWay) {
  auto content = Content::fromFiles(qualityFiles());
  struct Level {
    const char* name;
    int sceneW, sceneH;
    bool effects, smoothed;
    FrameStats stats{};
    Frame frame{};
    Vec3 cube{}, cloud{};
    Rect caption{};
  } levels[] = {{"Low", 672, 378, false, false}, {"Medium", 816, 459, true, false}, {"High", 960, 540, true, true}};
  for (Level& l : levels) {
    DesktopOptions o = options("Quality", 12, std::string("quality-") + l.name + ".png");
    fs::path data = outDir() / (std::string("quality-") + l.name);
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "preferences.json") << "{\"QualityLevel\": \"" << l.name << "\"}";
    o.dataDir = data.string();
    DesktopGame game(*content, o);
    ASSERT_EQ(game.run(), 0) << l.name;
    l.stats = game.lastStats();
    l.frame = lastFrame(game);
    World& w = game.world();
    Camera* cam = Camera::main(w);
    l.cube = cam->worldToScreen(w.findByName("Cube")->transform().position(), 960, 540);
    l.cloud = cam->worldToScreen(w.findByName("Cloud")->transform().position(), 960, 540);
    l.caption = w.findByName("Caption")->getComponent<UIRect>()->screenRect();
  }
  for (const Level& l : levels) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.stats.sceneWidth, l.sceneW);
    EXPECT_EQ(l.stats.sceneHeight, l.sceneH);
    EXPECT_EQ(l.stats.effects, l.effects);
    EXPECT_EQ(l.stats.samples > 0, l.smoothed);
    ASSERT_EQ(l.frame.w, 960);  // the picture is stretched to the whole window
    // The scene draws through the offscreen picture: the cube is lit grey at every level.
    Pixel c = l.frame.at(l.cube.x, l.cube.y), top = levels[2].frame.at(l.cube.x, l.cube.y);
    EXPECT_GT(c.r, 40);
    EXPECT_LT(std::abs(c.r - top.r) + std::abs(c.g - top.g) + std::abs(c.b - top.b), 6);
    // The particles show where the level has them.
    Pixel p = l.frame.at(l.cloud.x, l.cloud.y);
    EXPECT_EQ(p.r > 100, l.effects) << p.r;
  }
  // The screen text keeps the window's pixels: the same at the cheapest level as at the costliest.
  const Rect& r = levels[0].caption;
  int lit = 0, differing = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      Pixel a = levels[0].frame.at(static_cast<float>(x), static_cast<float>(y));
      Pixel b = levels[2].frame.at(static_cast<float>(x), static_cast<float>(y));
      lit += a.r > 200;
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_GT(lit, 300);
  EXPECT_EQ(differing, 0);
}

TEST(DesktopRender, ProgramWritesTheScreenshotItIsAskedFor) {
  fs::path shot = outDir() / "cli.png";
  fs::remove(shot);
  std::string cmd = std::string("\"") + SW_DESKTOP_EXE + "\" Level1 --content \"" + SW_SOURCE_DIR +
                    "/content\" --data-dir \"" + (outDir() / "data").string() +
                    "\" --frames 4 --dt 0.015625 --width 320 --height 240 --screenshot \"" + shot.string() +
                    "\" > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(Screenshot::readPng(shot.string(), w, h, px));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  std::string bad = std::string("\"") + SW_DESKTOP_EXE + "\" --frames 0 > /dev/null 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
}  // namespace sw
