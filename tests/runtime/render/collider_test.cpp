/*
 * Casts rays at flat and solid colliders and compares the hits as text. Add places a collider on
 * an object of its own, Raycast2D or Raycast fills the caller's array, and Told turns the returned
 * span into names and distances. Flat rays must pass over solid colliders, and solid rays over
 * flat ones.
 */
#include <gmock/gmock.h>

#include "runtime/core/text.h"
#include "runtime/render/colliders/collider_2d.h"
#include "runtime/render/colliders/raycast.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using namespace Testing;

class ColliderTest : public testing::Test {
 protected:
  template <class T>
  static Handle<T> Add(std::string name, Vector3 position) {
    const auto object = GameObject::Make(std::move(name));
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<T>();
  }

  static std::string Told(std::span<RaycastHit> found) {
    std::vector<std::string> told;
    for (const RaycastHit& hit : found) told.push_back(fmt::format("{} {:.2f}", hit.collider->Name(), hit.distance));
    return Join(told, ", ");
  }

  TestApp app;
  std::array<RaycastHit, 4> hits;
};

TEST_F(ColliderTest, FlatShapesAreHitNearestFirstAndByARayWithoutDirection) {
  const auto cup = Add<PolygonCollider2D>("cup", {10, 0, 1});
  cup->SetPoints({{-2, -1}, {2, -1}, {2, 1}, {1, 1}, {0, -0.5f}, {-1, 1}, {-2, 1}});
  const auto box = Add<BoxCollider2D>("box", {2, 0});
  // Turned by 45 degrees, the unit box reaches 0.707 towards the origin: 2 - 0.707 = 1.29.
  box->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 45));
  const auto ball = Add<CircleCollider2D>("ball", {6, 0, -1});
  ball->GetTransform()->SetLocalScale({2, 2, 0});
  // The offset is scaled too, so the centre is 6 + 2 = 8 and the radius 1, which puts the near
  // edge at 7.
  ball->SetOffset({1, 0});
  ball->GetGameObject()->SetLayer(3);
  Add<BoxCollider>("solid", {1, 0});

  // (10, 0) lies in the cup's notch, 0.5 above its lowest point. (2.45, 0.45) is within the turned
  // box's bounds but outside its shape.
  const std::pair<Ray2D, std::string> cases[] = {
      {{{0, 0}, {5, 0}}, "box 1.29, ball 7.00, cup 8.00"},
      {{{0, 0}, {-1, 0}}, ""},
      {{{10, 0}, {0, -1}}, "cup 0.50"},
      {{{10, 0}, {}}, ""},
      {{{8.5f, 0}, {}}, "ball 0.00, cup 0.00"},
      {{{2.45f, 0.45f}, {}}, ""},
      {{{NAN, 0}, {1, 0}}, ""},
  };
  for (const auto& [ray, expected] : cases) EXPECT_EQ(Told(Raycast2D(ray, hits)), expected);

  const Ray2D rightward({}, {1, 0});
  EXPECT_EQ(Told(Raycast2D(rightward, std::span(hits).first(2))), "box 1.29, ball 7.00");
  // The mask drops the ball on layer 3, and the limit of 7.5 drops the cup at 8.
  EXPECT_EQ(Told(Raycast2D(rightward, hits, 7.5f, ~(1 << 3))), "box 1.29");
  cup->SetEnabled(false);
  DestroyImmediate(ball->GetGameObject());
  EXPECT_EQ(Told(Raycast2D(rightward, hits)), "box 1.29");
}

TEST_F(ColliderTest, ABoxFollowsItsTransform) {
  const auto box = Add<BoxCollider>("box", {0, 0, 10});
  box->SetCenter({1, 0, 0});
  box->GetTransform()->SetLocalScale({-4, 1, 1});
  box->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Add<BoxCollider2D>("flat", {});
  // Scale and turn carry the centre to z 10 + 4 = 14, with half a length of 2 before it.
  EXPECT_EQ(Told(Raycast({{}, Vector3::Forward()}, hits)), "box 12.00");
  EXPECT_EQ(Told(Raycast({{0.6f, 0, 0}, Vector3::Forward()}, hits)), "");
  EXPECT_EQ(Told(Raycast({{0, 0, 15}, {}}, hits)), "box 0.00");
}

}  // namespace
}  // namespace Runtime
