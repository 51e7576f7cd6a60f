/*
 * Lays out the pieces of a chapter map: lines stretched between points, chapter entries with a
 * name and a click action, nodes that alternate sides, and a scroll area that follows its text.
 * UIChapterSize collects the points under one parent and chains them with line objects made under
 * another, in the order of m_Items. Both UIChapterSize and UIDrawNode leave the geometry of a line
 * to UIChapterDrawNode.
 */
#include "client/ui/framework/chapters/ui_chapter_map.h"

#include <cmath>

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

// Compares anchored positions, so the two points and the line need a common frame of reference for
// the line to meet them.
void UIChapterDrawNode::DrawLine(Handle<RectTransform> startNde, Handle<RectTransform> endNode) {
  DrawLineByPos(startNde->AnchoredPosition(), endNode->AnchoredPosition());
}

// Centres the image between the ends, makes it as wide as their distance and turns it along them.
// From (0, 0) to (100, 100) that is position (50, 50), length about 141.4 and 45 degrees.
void UIChapterDrawNode::DrawLineByPos(Vector2 startPos, Vector2 endPos) {
  const Vector2 along = endPos - startPos;
  lineImg->SetAnchoredPosition((startPos + endPos) / 2);
  lineImg->SetSizeDelta({along.Magnitude(), width});
  lineImg->SetRotation(Quaternion::Euler(0, 0, std::atan2(along.y, along.x) * kDegreesPerRadian));
}

void UIChapterSize::Init() {
  // The flag is set before the work, so the points are collected here once. RefshAll comes first
  // because DrawLine reads the list that it fills.
  if (std::exchange(m_init, true)) return;
  RefshAll();
  DrawLine();
}

void UIChapterSize::RefshAll() {
  m_Items.clear();
  if (!m_PointParent) return;
  for (const auto& rect : m_PointParent->GetComponentsInChildren<RectTransform>(false))
    if (rect != m_PointParent) m_Items.push_back(rect);
}

void UIChapterSize::DrawLine() {
  if (!m_LineParent) return;
  // Old lines go before new ones are made; a later sweep would take the new ones too.
  for (const auto& line : m_LineParent->GetComponentsInChildren<UIChapterDrawNode>(false))
    if (line->GetTransform() != m_LineParent) Destroy(line->GetGameObject());
  // Starting at 1 joins each point to the one before it: four points give three lines, one or none
  // gives no line, and no size is subtracted from an empty list.
  for (size_t i = 1; i < m_Items.size(); ++i) {
    const auto made = Instantiate(m_LinePfb, m_LineParent);
    // The template itself may be inactive, so the copy is switched on explicitly.
    made->SetActive(true);
    made->GetComponent<UIChapterDrawNode>()->DrawLine(m_Items[i - 1], m_Items[i]);
  }
}

void UIChapterSize::SetImgState() const {
  for (const auto& point : m_Items)
    if (const auto image = point ? point->GetComponent<Image>() : nullptr) image->SetEnabled(false);
}

void UIChapterSize::SetDataCount(int dataCount) {
  Init();
  // Comes before the cut, so that the images of the points about to be dropped are disabled as
  // well.
  SetImgState();
  // Can only shorten the list: of 8 points, a count of 5 keeps 5, 12 keeps 8 and -1 keeps none.
  // The cut lasts until RefshAll collects the points again.
  m_Items.resize(std::min(m_Items.size(), static_cast<size_t>(std::max(dataCount, 0))));
  DrawLine();
}

const std::vector<Handle<RectTransform>>& UIChapterSize::GetItems() {
  Init();
  return m_Items;
}

void UIChapter_item::Start() {
  if (m_Name_Text) m_Name_Text->SetText(m_Chapter_Name);
}

void UIChapter_item::SetChapterName(std::string name) {
  m_Chapter_Name = std::move(name);
  // The name is stored even without a text to show it.
  if (m_Name_Text) m_Name_Text->SetText(m_Chapter_Name);
}

void UIChapter_item::OnClick() {
  // Called through a copy, so the action may replace m_Click while it runs.
  if (const auto action = m_Click) action(this);
}

// Returns the height of the rect: DrawPoint uses it as the vertical step down to the next node.
float UIDrawNode::Width() const { return GetTransform().As<RectTransform>()->GetRect().height; }

void UIDrawNode::DrawPoint(int index, float space, bool isShow) {
  if (!linePoint || !infoPoint || !m_drawNode) {
    Framework::Log::Error("linePoint or infoPoint or m_drawNode is null");
    return;
  }
  const bool odd = index % 2 != 0;
  const auto placeX = [](RectTransform& point, float x) {
    auto position = point.LocalPosition();
    position.x = x;
    point.SetLocalPosition(position);
  };
  // Even and odd nodes mirror each other, and the info point sits on the side opposite the line
  // point when both offsets are positive. This happens even when the line is hidden.
  placeX(*linePoint, odd ? -m_lineX : m_lineX);
  placeX(*infoPoint, odd ? m_infoX : -m_infoX);
  m_drawNode->GetGameObject()->SetActive(isShow);
  if (!isShow) return;
  // Read after the placing above, since the line starts from the new x. With m_lineX 100, a height
  // of 200 and space 30, an even node at y 0 draws from (100, 0) to (-100, -230), where the line
  // point of an equal next node lies.
  const Vector3 from = linePoint->LocalPosition();
  m_drawNode->DrawLineByPos({from.x, from.y}, {-from.x, from.y - Width() - space});
}

void UIScrollText::Check() {
  const Handle<Label> label = m_text ? Handle<Label>(m_text) : Handle<Label>(m_MeshText);
  // Works only when the text has changed, so a new size with the same text does not resize the
  // content.
  if (!label || label->GetText() == m_textStr) return;
  m_textStr = label->GetText();
  const auto content = m_scrollRect->Content();
  // The excess of the label over the scroll rect: 900 in a view of 600 gives 300.
  const float height = label->GetTransform().As<RectTransform>()->GetRect().height -
                       m_scrollRect->GetTransform().As<RectTransform>()->GetRect().height;
  content->SetSizeDelta({content->SizeDelta().x, height});
}

REFLECT(UIChapterDrawNode, type) {
  type.Saved("lineImg", &UIChapterDrawNode::lineImg);
  type.Saved("width", &UIChapterDrawNode::width);
}

REFLECT(UIChapterSize, type) {
  using Self = UIChapterSize;
  // The saved points serve until Init runs, which replaces them through RefshAll.
  type.Saved("m_Items", &Self::m_Items);
  type.Saved("m_LineParent", &Self::m_LineParent);
  type.Saved("m_LinePfb", &Self::m_LinePfb);
  type.Saved("m_PointParent", &Self::m_PointParent);
  type.Method("Init", &Self::Init);
  type.Method("SetDataCount", &Self::SetDataCount);
  type.Method("GetItems", &Self::GetItems);
  type.Method("DrawLine", &Self::DrawLine);
  type.Method("RefshAll", &Self::RefshAll);
  type.Field("m_Items", &Self::m_Items);
  type.Field("m_LineParent", &Self::m_LineParent);
  type.Field("m_LinePfb", &Self::m_LinePfb);
  type.Field("m_PointParent", &Self::m_PointParent);
}

REFLECT(UIChapter_item, type) {
  using Self = UIChapter_item;
  type.Saved("m_Chapter_Name", &Self::m_Chapter_Name);
  type.Saved("m_Name_Text", &Self::m_Name_Text);
  type.Saved("width", &Self::width);
  // Named as the scripts know it, beside the name of the object.
  type.Method("SetName", &Self::SetChapterName);
  type.Method("AddClickAction", &Self::AddClickAction);
  type.Method("RefData", &Self::RefData);
  type.Method("OnClick", &Self::OnClick);
  type.Field("m_Chapter_Name", &Self::m_Chapter_Name);
  type.Field("m_Name_Text", &Self::m_Name_Text);
  type.Field("width", &Self::width);
}

REFLECT(UIDrawNode, type) {
  using Self = UIDrawNode;
  type.Saved("linePoint", &Self::linePoint);
  type.Saved("infoPoint", &Self::infoPoint);
  type.Saved("m_drawNode", &Self::m_drawNode);
  type.Saved("m_lineX", &Self::m_lineX);
  type.Saved("m_infoX", &Self::m_infoX);
}

REFLECT(UIScrollText, type) {
  type.Saved("m_scrollRect", &UIScrollText::m_scrollRect);
  // Check prefers this label and falls back to m_MeshText when it is not set.
  type.Saved("m_text", &UIScrollText::m_text);
  type.Saved("m_MeshText", &UIScrollText::m_MeshText);
}

}  // namespace GamePlay
