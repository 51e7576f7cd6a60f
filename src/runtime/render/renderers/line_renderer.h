#pragma once

#include "runtime/render/renderers/renderer.h"

namespace Runtime {

// Draws a band through a row of points, turned toward the camera. Width and colour go evenly from the start to the
// end, and so does u of the texture. Widths are in world units, whatever the object's scale.
class LineRenderer final : public Renderer {
 public:
  const std::vector<Vector3>& Positions() const { return m_Positions; }
  void SetPositions(std::vector<Vector3> positions) { m_Positions = std::move(positions); }
  int PositionCount() const { return static_cast<int>(m_Positions.size()); }
  // New points are at the origin. Each of these three throws for a number out of range.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const { return m_Positions[Checked(index)]; }
  void SetPosition(int index, Vector3 position) { m_Positions[Checked(index)] = position; }

  void SetWidths(float start, float end);
  void SetColors(Color start, Color end);
  bool UsesWorldSpace() const { return m_UseWorldSpace; }
  void SetUsesWorldSpace(bool uses) { m_UseWorldSpace = uses; }
  // Whether the last point is joined to the first.
  bool Loops() const { return m_Loop; }
  void SetLoops(bool loops) { m_Loop = loops; }

  Bounds GetBounds() const override;

 private:
  REFLECTED(LineRenderer);

  void Draw(DrawQueue& queue) override;
  size_t Checked(int index) const;
  Vector3 InWorld(Vector3 position) const;
  // In the world, without repeated points, and with the first once more if it loops.
  void TracePath(std::vector<Vector3>& path) const;
  Vertex EdgeAt(Vector3 point, Vector3 side, float progress, float v) const;

  std::vector<Vector3> m_Positions;
  float m_StartWidth = 1;
  float m_EndWidth = 1;
  Color m_StartColor = Color::White();
  Color m_EndColor = Color::White();
  bool m_UseWorldSpace = true;
  bool m_Loop = false;
};

}  // namespace Runtime
