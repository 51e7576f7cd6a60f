#pragma once

#include <vector>

#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

// The caret, the selection and the line under a composition: plain rectangles that an input field hangs under its
// label while it is being edited.
class EditingMarks final : public Graphic {
 public:
  struct Mark {
    Rect area;
    Color color;

    bool operator==(const Mark&) const = default;
  };

  // On an object of its own, which has the label's local space.
  static Handle<EditingMarks> CreateUnder(Graphic& label);

  void Show(std::vector<Mark> marks);

 protected:
  void OnPopulateMesh(Geometry& mesh) override;

 private:
  std::vector<Mark> m_Marks;
};

}  // namespace Runtime
