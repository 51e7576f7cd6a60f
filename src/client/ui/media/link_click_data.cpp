/*
 * Registers the click data's default constructor and its three fields under their names for
 * reflection.
 */
#include "client/ui/media/link_click_data.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

REFLECT(LinkClickData, type) {
  type.Constructor<>();
  type.Field("linkType", &LinkClickData::linkType);
  type.Field("linkData", &LinkClickData::linkData);
  type.Field("position", &LinkClickData::position);
}

}  // namespace Engine
