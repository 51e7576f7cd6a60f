#pragma once

#include <string>
#include <vector>

#include "runtime/core/callback.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class RectTransform;
class ScrollRect;
class Text;
class TextMesh;
}  // namespace Runtime

// The pieces of a chapter map: points joined by straight lines, the rows of a zig-zag path, a chapter's entry, and a
// scrolling text area that takes its text's height. Saved layouts put them together; scripts drive the path and the
// entries.
namespace GamePlay {

// One line: a thin image stretched and turned between two points of its parent.
class UIChapterDrawNode final : public Runtime::Behaviour {
 public:
  void DrawLine(Runtime::Handle<Runtime::RectTransform> startNde, Runtime::Handle<Runtime::RectTransform> endNode);
  void DrawLineByPos(Runtime::Vector2 startPos, Runtime::Vector2 endPos);

  Runtime::Handle<Runtime::RectTransform> lineImg;
  float width = 5;

 private:
  REFLECTED(UIChapterDrawNode);
};

// The whole path: the points under a parent, in order, with a line between each pair of neighbours.
class UIChapterSize final : public Runtime::Behaviour {
 public:
  void Init();
  // Keeps that many points, from the first, and draws the path between them.
  void SetDataCount(int dataCount);
  const std::vector<Runtime::Handle<Runtime::RectTransform>>& GetItems();
  // Replaces every line.
  void DrawLine();
  // Collects the active points afresh.
  void RefshAll();

  std::vector<Runtime::Handle<Runtime::RectTransform>> m_Items;
  Runtime::Handle<Runtime::Transform> m_LineParent;
  Runtime::Handle<Runtime::GameObject> m_LinePfb;
  Runtime::Handle<Runtime::Transform> m_PointParent;

 private:
  REFLECTED(UIChapterSize);

  void Start() override {
    Init();
    SetImgState();
  }
  void SetImgState() const;

  bool m_init = false;
};

// One chapter's entry: its name, and what a tap on it does.
class UIChapter_item final : public Runtime::Behaviour {
 public:
  void SetChapterName(std::string name);
  // Replaces the action kept before.
  void AddClickAction(Runtime::Callback<void(Runtime::Handle<UIChapter_item>)> action) { m_Click = std::move(action); }
  void RefData() {}
  void OnClick();

  std::string m_Chapter_Name;
  Runtime::Handle<Runtime::Text> m_Name_Text;
  float width = 5;

 private:
  REFLECTED(UIChapter_item);

  void Start() override;
  void OnDestroy() override { m_Click = nullptr; }

  Runtime::Callback<void(Runtime::Handle<UIChapter_item>)> m_Click;
};

// One row of a zig-zag path: its line point and its info point on sides that alternate with the row, and the line
// down to where the next row's line point sits.
class UIDrawNode final : public Runtime::Behaviour {
 public:
  void DrawPoint(int index, float space, bool isShow);
  // The height of one row.
  float Width() const;

  Runtime::Handle<Runtime::RectTransform> linePoint;
  Runtime::Handle<Runtime::RectTransform> infoPoint;
  Runtime::Handle<UIChapterDrawNode> m_drawNode;
  float m_lineX = 200;
  float m_infoX = 300;

 private:
  REFLECTED(UIDrawNode);
};

// Gives a scroll rect's content the height of a text, whenever the text changes.
class UIScrollText final : public Runtime::Behaviour {
 private:
  REFLECTED(UIScrollText);

  void OnEnable() override { Check(); }
  void Update() override { Check(); }
  void Check();

  Runtime::Handle<Runtime::ScrollRect> m_scrollRect;
  Runtime::Handle<Runtime::Text> m_text;
  Runtime::Handle<Runtime::TextMesh> m_MeshText;
  std::string m_textStr;
};

}  // namespace GamePlay
