/*
 * Draws coloured quads from a list that Show replaces as a whole, on a child object made under a
 * label.
 */
#include "runtime/toolkit/text/editing_marks.h"

namespace Runtime {

Handle<EditingMarks> EditingMarks::CreateUnder(Graphic& label) {
  const Handle<GameObject> object = GameObject::MakeRect("Caret", label.GetTransform());
  const Handle<RectTransform> rect = object->GetRectTransform();
  const Vector2 origin = label.GetRectTransform()->Pivot();
  // Equal anchors pin the child to the label's pivot instead of stretching it with the label.
  rect->SetAnchors(origin, origin);
  const auto marks = object->AddComponent<EditingMarks>();
  marks->SetRaycastTarget(false);
  return marks;
}

void EditingMarks::Show(std::vector<Mark> marks) { ChangeMesh(m_Marks, std::move(marks)); }

void EditingMarks::OnPopulateMesh(Geometry& mesh) {
  for (const Mark& mark : m_Marks) mesh.AddQuad(mark.area, mark.color);
}

}  // namespace Runtime
