/*
 * Checks how the camera maps between world and screen, and that its matrices give the same
 * picture. Screen positions are pixels from the bottom-left corner, with the depth along the view
 * direction as z. Each test sets up the fixture's one camera and goes through worldToScreen,
 * screenToWorld or the view and projection matrices, in perspective and in most cases orthographic
 * too. The last two tests cover backing the view away to fit a box, and the choice of the main
 * camera.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace sw;

namespace {

// An aspect of 4 to 3, which the expected widths below rely on.
constexpr float kW = 800, kH = 600;

// The same eps applies to pixels in x and y and to world units of depth in z.
void expectNear(Vec3 a, Vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraTest : ::testing::Test {
  World world{nullptr};
  GameObject& obj = world.createObject("Cam");
  Camera& cam = obj.addComponent<Camera>();
};

TEST_F(CameraTest, APointStraightAheadIsAtTheCentreOfTheScreen) {
  obj.transform().setPosition({0, 10, -10});
  obj.transform().lookAt(Vec3{3, 0, 4});
  Vec3 ahead = obj.transform().position() + obj.transform().forward() * 7;
  // Seven units along the forward direction must come back as depth 7, whichever way the camera is
  // turned.
  expectNear(cam.worldToScreen(ahead, kW, kH), {kW / 2, kH / 2, 7}, 1e-3f, "perspective");
  cam.orthographic = true;
  expectNear(cam.worldToScreen(ahead, kW, kH), {kW / 2, kH / 2, 7}, 1e-3f, "orthographic");
}

TEST_F(CameraTest, ScreenEdgesAndAxesPointTheRightWay) {
  cam.fieldOfView = 90;  // at depth 1 the view is 2 high and 2 * 4/3 wide
  Vec3 topRight = cam.worldToScreen({4.0f / 3, 1, 1}, kW, kH);
  expectNear(topRight, {kW, kH, 1}, 1e-3f, "+x is right and +y is up, origin bottom-left");
  // The view grows with depth: at 2 it reaches 2 down and 2 * 4/3 = 8/3 to the left.
  expectNear(cam.screenToWorld({0, 0, 2}, kW, kH), {-8.0f / 3, -2, 2}, 1e-4f, "bottom-left corner");
  cam.orthographic = true;
  // This is half the height of the view, so y = 5 is the top edge at whatever depth.
  cam.orthographicSize = 5;
  expectNear(cam.worldToScreen({0, 5, 3}, kW, kH), {kW / 2, kH, 3}, 1e-3f, "orthographic top edge");
}

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
  obj.transform().setPosition({2, 5, -8});
  obj.transform().setRotation(Quat::euler(25, -30, 5));
  const Vec3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 2, 10}, {1, 8, -1}};
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    for (Vec3 p : points) {
      // The depth kept in s.z is what makes the way back possible, since x and y alone name a
      // whole line of points.
      Vec3 s = cam.worldToScreen(p, kW, kH);
      expectNear(cam.screenToWorld(s, kW, kH), p, 1e-3f, ortho ? "orthographic" : "perspective");
    }
  }
}

TEST_F(CameraTest, MatricesAgreeWithTheScreenMapping) {
  obj.transform().setPosition({1, 3, -6});
  obj.transform().setRotation(Quat::euler(15, 20, 0));
  for (bool ortho : {false, true}) {
    cam.orthographic = ortho;
    Mat4 vp = cam.projectionMatrix(kW / kH) * cam.viewMatrix();
    Vec3 p{2, 1, 4};
    Vec3 ndc = vp.transformPoint(p);
    Vec3 s = cam.worldToScreen(p, kW, kH);
    // Takes the range -1 to 1 to pixels: 0 becomes 400 of 800.
    EXPECT_NEAR((ndc.x + 1) * 0.5f * kW, s.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * kH, s.y, 0.05f);
    EXPECT_GT(ndc.z, -1);  // between the clip planes
    EXPECT_LT(ndc.z, 1);
    // The view looks down -z.
    EXPECT_NEAR(cam.viewMatrix().transformPoint(p).z, -s.z, 1e-4f);
  }
}

TEST_F(CameraTest, AFitBoxBacksTheViewAwayOnlyWhereTheScreenIsTooNarrowForIt) {
  // A level seen from above and behind, as a phone held either way shows it.
  obj.transform().setPosition({0, 27, -21});
  // The pitch is 52 degrees, so the box's near and far corners lie at very different depths, and
  // which of them limits the fit depends on the view.
  obj.transform().setRotation(Quat::euler(52, 0, 0));
  cam.fieldOfView = 50;
  cam.fitCenter = {0, 1, 0};
  cam.fitSize = {33, 2, 33};
  Vec3 corners[8];
  // The bits of i pick the sides, so corners 0 and 7 are opposite ends of the box.
  for (int i = 0; i < 8; ++i)
    corners[i] = cam.fitCenter + Vec3{(i & 1 ? 16.5f : -16.5f), (i & 2 ? 1.0f : -1.0f), (i & 4 ? 16.5f : -16.5f)};
  Vec3 onAxis = obj.transform().position() + obj.transform().forward() * 30;

  EXPECT_EQ(cam.fitBackOff(2532.0f / 1170), 0.0f);  // landscape already shows the box
  // With no backing off, the fit box must leave the projection exactly as an ordinary one with
  // this field of view.
  Mat4 wide = cam.projectionMatrix(16.0f / 9), plain = Mat4::perspective(50, 16.0f / 9, 0.3f, 1000);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(wide.m[i], plain.m[i]);

  const float w = 1170, h = 2532;
  ASSERT_GT(cam.fitBackOff(w / h), 0.0f);
  // Each starts at the opposite edge, so the first corner inside the screen replaces it.
  float left = w, right = 0;
  for (Vec3 c : corners) {
    Vec3 s = cam.worldToScreen(c, w, h);
    left = std::min(left, s.x);
    right = std::max(right, s.x);
  }
  // The larger overhang of the two sides must be zero. With left = 10 and right = 1160 it would be
  // -10, meaning the view backed away further than needed.
  EXPECT_NEAR(std::max(-left, right - w), 0, 0.5f) << "the box touches the sides and stays inside them";
  EXPECT_GE(left, -0.5f);
  EXPECT_LE(right, w + 0.5f);
  // The view moves back along its own axis, so what was in the centre stays there.
  Vec3 mid = cam.worldToScreen(onAxis, w, h);
  EXPECT_NEAR(mid.x, w / 2, 0.01f);
  EXPECT_NEAR(mid.y, h / 2, 0.01f);

  // The renderer's matrices and the screen mapping agree, there and back.
  Mat4 vp = cam.projectionMatrix(w / h) * cam.viewMatrix();
  for (Vec3 p : {corners[0], corners[7], Vec3{4, 0, -3}}) {
    Vec3 ndc = vp.transformPoint(p), s = cam.worldToScreen(p, w, h);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * w, s.x, 0.05f);
    EXPECT_NEAR((ndc.y + 1) * 0.5f * h, s.y, 0.05f);
    expectNear(cam.screenToWorld(s, w, h), p, 1e-3f, "round trip with the view backed away");
  }
}

TEST_F(CameraTest, MainIsTheLiveCameraOnAnObjectTaggedMainCamera) {
  // The fixture's camera is live but its object carries no tag, so it does not count.
  EXPECT_EQ(Camera::main(world), nullptr);
  auto& off = world.createObject("Off");
  off.setTag("MainCamera");
  off.addComponent<Camera>().setEnabled(false);
  auto& on = world.createObject("On");
  on.setTag("MainCamera");
  auto& mainCam = on.addComponent<Camera>();
  EXPECT_EQ(Camera::main(world), &mainCam);
  on.setActive(false);
  // The tagged camera on "Off" is disabled, so it does not step in when the other one goes
  // inactive.
  EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
