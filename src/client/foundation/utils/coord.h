#pragma once

#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"

// Between the screen, the world and the cells of a grid layout. The z of a screen point is its distance in front of
// the camera.
namespace Engine::Utils::Coord {

inline Runtime::Vector2 WorldToScreen(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return camera.WorldToScreenPoint(point).Xy();
}
inline Runtime::Vector3 ScreenToWorld(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return camera.ScreenToWorldPoint(point);
}
inline Runtime::Vector2 ScreenToWorldV2(const Runtime::Camera& camera, Runtime::Vector3 point) {
  return ScreenToWorld(camera, point).Xy();
}

inline Runtime::Vector3 CellToWorld(const Runtime::GridLayout& grid, Runtime::Vector3Int cell) {
  return grid.CellToWorld(cell);
}
inline Runtime::Vector3 CellToWorld(const Runtime::GridLayout& grid, Runtime::Vector3 cell) {
  return grid.LocalToWorld(grid.CellToLocalInterpolated(cell));
}
inline Runtime::Vector3Int WorldToCell(const Runtime::GridLayout& grid, Runtime::Vector3 point) {
  return grid.WorldToCell(point);
}
inline Runtime::Vector3 WorldToCellInterpolated(const Runtime::GridLayout& grid, Runtime::Vector3 point) {
  return grid.LocalToCellInterpolated(grid.WorldToLocal(point));
}
inline Runtime::Vector3Int ScreenToCell(const Runtime::GridLayout& grid, const Runtime::Camera& camera,
                                        Runtime::Vector3 point) {
  return grid.WorldToCell(ScreenToWorld(camera, point));
}
inline Runtime::Vector2 CellToScreen(const Runtime::GridLayout& grid, const Runtime::Camera& camera,
                                     Runtime::Vector3Int cell) {
  return WorldToScreen(camera, grid.CellToWorld(cell));
}
inline Runtime::Vector2 CellToScreen(const Runtime::GridLayout& grid, const Runtime::Camera& camera,
                                     Runtime::Vector3 cell) {
  return WorldToScreen(camera, CellToWorld(grid, cell));
}
inline Runtime::Vector3 CellToLocal(const Runtime::GridLayout& grid, Runtime::Vector3Int cell) {
  return grid.CellToLocal(cell);
}
inline Runtime::Vector3 CellToLocal(const Runtime::GridLayout& grid, Runtime::Vector3 cell) {
  return grid.CellToLocalInterpolated(cell);
}
// The cell's whole numbers, as floats.
Runtime::Vector3 LocalToCell(const Runtime::GridLayout& grid, Runtime::Vector3 point);
inline Runtime::Vector3 LocalToWorld(const Runtime::GridLayout& grid, Runtime::Vector3 point) {
  return grid.LocalToWorld(point);
}

}  // namespace Engine::Utils::Coord

namespace Engine::Utils {

// Puts the object at the centre of the cell (x, y). A missing object or grid layout does nothing.
void SetPosition(Runtime::Handle<Runtime::GameObject> object, Runtime::Handle<Runtime::GridLayout> grid, int x, int y);

}  // namespace Engine::Utils
