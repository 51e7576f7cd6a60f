/*
 * Spreads one sorting order over the parts of the puppet on the same object, and registers that
 * order and the camera for saving and scripts.
 */
#include "runtime/motion/puppets/puppet_update.h"

#include "runtime/motion/puppets/puppet.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/renderers/mesh_renderer.h"

namespace Runtime {

void PuppetRender::SetSortingOrder(int order) {
  m_SortingOrder = order;
  const Handle<Puppet> puppet = GetComponent<Puppet>();
  // The order is stored by now, so one set before there is a model is not lost: Start applies the
  // stored one.
  if (!puppet || !puppet->Model()) return;
  const auto& parts = puppet->Model()->Parts();
  for (size_t i = 0; i < puppet->Parts().size() && i < parts.size(); ++i) {
    // With order 10, a part whose own order is 3 draws at 13; an empty slot is passed over.
    if (puppet->Parts()[i]) puppet->Parts()[i]->SetSortingOrder(order + parts[i].order);
  }
}

REFLECT(PuppetUpdate, type) {}

REFLECT(PuppetRender, type) {
  type.Saved("m_CameraToFace", &PuppetRender::m_CameraToFace);
  type.Saved("m_SortingOrder", &PuppetRender::m_SortingOrder);
  type.Property("CameraToFace", &PuppetRender::CameraToFace, &PuppetRender::SetCameraToFace);
  type.Property("SortingOrder", &PuppetRender::SortingOrder, &PuppetRender::SetSortingOrder);
}

}  // namespace Runtime
