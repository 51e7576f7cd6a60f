#pragma once

#include "runtime/render/sorting_layers.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

// A component with a place in the order of drawing: a sorting layer, and an order within it.
class Sortable : public Behaviour {
 public:
  int SortingLayerId() const { return m_SortingLayer.id; }
  void SetSortingLayerId(int id) { m_SortingLayer.id = id; }
  std::string SortingLayerName() const { return SortingLayers::NameOf(m_SortingLayer.id); }
  void SetSortingLayerName(std::string_view name) { m_SortingLayer.id = SortingLayers::IdOf(name); }
  int SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }

 protected:
  Sortable() = default;

 private:
  REFLECTED(Sortable);

  SortingLayer m_SortingLayer;
  int m_SortingOrder = 0;
};

}  // namespace Runtime
