#pragma once

#include <vector>

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/canvas/widget.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

// What a bank hands a box to show. The list passes it on at once and keeps nothing of it, so a bank may reuse one.
class CircularListContent {
 public:
  virtual ~CircularListContent() = default;
};

// Answers a circular list's questions about its contents. A subclass knows what they are.
class CircularListBank : public Behaviour {
 public:
  virtual CircularListContent& GetContent(int index) = 0;
  virtual int GetContentCount() = 0;

 protected:
  CircularListBank() = default;

 private:
  REFLECTED(CircularListBank);
};

// One of the fixed set of boxes of a circular list, shown for whichever content comes into its place.
class CircularListBox : public Widget {
 public:
  // The content it shows now, -1 while it shows none.
  int ContentId() const { return m_ContentId; }

 protected:
  CircularListBox() = default;

  virtual void ShowContent(CircularListContent& content) = 0;

 private:
  friend class CircularList;
  REFLECTED(CircularListBox);

  int m_ContentId = -1;
  int m_Place = 0;  // the unbounded index of the content at its place
};

// Where the boxes sit: evenly on a horizontal or vertical line, or on an arc that bows away from the viewer's centre.
enum class CircularListShape { Horizontal, Vertical, Arc };

struct CircularListSettings {
  bool m_InitializeOnStart = false;
  int m_CenteredContentId = 0;
  SavedEvent<int> m_OnCenteredContentChanged;
};

// A list that shows any number of contents endlessly on a few boxes. The boxes sit one `m_BoxSpacing` apart, the
// nearest to the centre drawn last and largest. A drag moves them, with inertia, and the list then settles with the
// nearest box centred. A box that leaves one end comes back at the other with the next content id, modulo the count;
// with fewer contents than boxes the ids repeat. The boxes are given to it once, and it owns none of their objects.
class CircularList : public Widget, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Moves the list; belongs to it.
  class PositionController {
   public:
    // Puts the nearest content in the centre at once.
    void Align() const;

   private:
    friend CircularList;
    Handle<CircularList> m_List;
  };

  CircularListSettings& Settings() { return m_Settings; }
  Handle<CircularListBank> ContentBank() const { return m_ContentBank; }
  void SetContentBank(Handle<CircularListBank> bank) { m_ContentBank = bank; }
  const PositionController& GetPositionController() const { return m_PositionController; }

  void AddBoxes(const std::vector<Handle<CircularListBox>>& boxes);
  const std::vector<Handle<CircularListBox>>& Boxes() const { return m_Boxes; }
  // Asks the bank how many contents there are, centres the settings' content and fills every box.
  void Initialize();
  // Glides until that content is centred.
  void SelectContentId(int id);
  // The content in the centre, -1 without contents.
  int CenteredContentId() const;
  // The unbounded index of the content in the centre, with its fraction while moving.
  float Position() const { return m_Position; }
  int ContentCount() const { return m_ContentCount; }

  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void Awake() override { m_PositionController.m_List = Handle<CircularList>(this); }
  void Start() override;

 private:
  REFLECTED(CircularList);

  void Update() override;
  void Coast(float seconds);
  void GlideTo(float target, float seconds);
  void SetPosition(float position);
  void Place();
  void PlaceBox(CircularListBox& box, float offset) const;
  void SortByDistance();
  void ReportCentre();
  float DragStep(const PointerEventData& event) const;

  CircularListSettings m_Settings;
  Handle<CircularListBank> m_ContentBank;
  CircularListShape m_Shape = CircularListShape::Horizontal;
  float m_BoxSpacing = 200;  // along the line, or along the arc
  float m_ArcRadius = 600;
  float m_MinScale = 0.6f;  // of the boxes at either end
  bool m_Inertia = true;
  float m_DecelerationRate = 0.1f;  // the share of its speed left after a second
  float m_SettleRate = 10;          // of the distance to the resting place closed per second

  std::vector<Handle<CircularListBox>> m_Boxes;
  std::vector<float> m_Offsets;  // of each box from the centre, in boxes
  std::vector<int> m_Order;      // the boxes, farthest first
  PositionController m_PositionController;
  int m_ContentCount = 0;
  float m_Position = 0;
  float m_Velocity = 0;  // in boxes per second
  bool m_Dragging = false;
  bool m_Selecting = false;
  float m_SelectTarget = 0;
  int m_Centred = -1;
};

}  // namespace Runtime
