#pragma once

#include <string>

#include "client/foundation/game_enums.h"
#include "runtime/core/maths/vector.h"

namespace Engine {

// One click on a link span of a rich text, as the text reports it, and as the form that the link opens receives it.
struct LinkClickData {
  GamePlay::GameEnums::ELinkType linkType = GamePlay::GameEnums::ELinkType::None;
  std::string linkData;
  Runtime::Vector3 position;  // the centre of the clicked link box, in the world
};

}  // namespace Engine
