#pragma once

#include <gtest/gtest.h>

#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/test_app.h"

namespace Testing {

// A screen of 200 x 200 pixels with an event system and a touchable overlay canvas of one unit to a pixel.
// No error may be left on the console at the end.
class UiFixture : public testing::Test {
 protected:
  template <class T>
  using Handle = Runtime::Handle<T>;

  UiFixture();
  ~UiFixture() override;

  // `area` is measured from the bottom left corner of the parent, which is the canvas by default.
  Handle<Runtime::GameObject> Node(Runtime::Rect area, Handle<Runtime::Component> parent = nullptr) const;
  template <class T>
  Handle<T> Add(Runtime::Rect area, Handle<Runtime::Component> parent = nullptr) const {
    return Node(area, parent)->AddComponent<T>();
  }
  Handle<Runtime::Image> Box(Runtime::Rect area, Runtime::Color color = Runtime::Color::White(),
                             Handle<Runtime::Component> parent = nullptr) const;
  // One more component on the object of another.
  template <class T>
  static Handle<T> With(Handle<Runtime::Component> sibling) {
    return sibling->GetGameObject()->AddComponent<T>();
  }

  TestApp app{{.settings = {{"screen.width", "200"}, {"screen.height", "200"}}}};
  Handle<Runtime::EventSystem> events;
  Handle<Runtime::Canvas> canvas;
};

}  // namespace Testing
