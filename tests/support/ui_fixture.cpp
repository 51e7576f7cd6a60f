/*
 * Sets up the event system and canvas that UI tests share, and places nodes on it by rectangle.
 */
#include "tests/support/ui_fixture.h"

#include "runtime/toolkit/events/raycaster.h"

namespace Testing {

using namespace Runtime;

UiFixture::UiFixture()
    : events(GameObject::Make("events")->AddComponent<EventSystem>()),
      canvas(GameObject::MakeRect("canvas")->AddComponent<Canvas>()) {
  With<GraphicRaycaster>(canvas);
}

UiFixture::~UiFixture() {
  // Quits before the check, so that errors logged during shutdown count too.
  app.Quit();
  EXPECT_EQ(app.TakeErrors(), std::vector<std::string>());
}

Handle<GameObject> UiFixture::Node(Rect area, Handle<Component> parent) const {
  const auto object = GameObject::MakeRect("node", parent ? parent->GetTransform() : canvas->GetTransform());
  // With both anchors at zero, the offsets are distances from the parent's bottom left corner,
  // whatever its size.
  object->GetRectTransform()->SetAnchors({}, {});
  object->GetRectTransform()->SetOffsets(area.Min(), area.Max());
  return object;
}

Handle<Image> UiFixture::Box(Rect area, Color color, Handle<Component> parent) const {
  const auto image = Add<Image>(area, parent);
  image->SetColor(color);
  return image;
}

}  // namespace Testing
