#pragma once

namespace Engine::DefaultIdIssuer {

// The next serial number for an entity or a load. They start at 10001, and a restart does not reset them.
int GetNewId();

}  // namespace Engine::DefaultIdIssuer
