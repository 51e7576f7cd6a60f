/*
 * Makes the sorting layer and order known to reflection; the layer's id and name are two ways to
 * reach the one saved layer.
 */
#include "runtime/render/renderers/sortable.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

REFLECT(Sortable, type) {
  type.Saved("m_SortingLayer", &Sortable::m_SortingLayer);
  type.Saved("m_SortingOrder", &Sortable::m_SortingOrder);
  type.Property("SortingLayerId", &Sortable::SortingLayerId, &Sortable::SetSortingLayerId);
  type.Property("SortingLayerName", &Sortable::SortingLayerName, &Sortable::SetSortingLayerName);
  type.Property("SortingOrder", &Sortable::SortingOrder, &Sortable::SetSortingOrder);
}

}  // namespace Runtime
