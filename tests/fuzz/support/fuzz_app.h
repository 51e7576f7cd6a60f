#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/json.h"
#include "runtime/scene/game_object.h"

// What the targets share: a way to keep an input that breaks a promise, and for those that need scene objects one
// headless application for the whole run, in folders of its own.
namespace Fuzzing {

// Aborts, so that the fuzzer keeps the input, when a promise does not hold.
void Require(bool holds);

// A listening TCP socket on 127.0.0.1, for targets that play the peer of a client. Its calls wait, and are not cut
// short by the fuzzer's alarm.
class LoopbackListener {
 public:
  LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;

  int Port() const { return m_Port; }
  // The next connection, or -1 when none comes within a few seconds.
  int Accept() const;

  // Up to the end of the headers of a request, or what came before the peer stopped sending.
  static std::string ReadHead(int connection);
  static void SendAll(int connection, std::string_view bytes);

 private:
  int m_Handle;
  int m_Port = 0;
};

// Made on first use and kept until the process ends.
void StartApplication();
void StepFrames(int frames, double seconds = 1.0 / 60, bool draw = false);
// Steps frames while background work is pending, up to a limit, so that a reply of a worker or a socket arrives.
void StepUntilQuiet();

// Clones a template given as its JSON text. Assets come from the built-in resources. Throws what reading throws.
Runtime::Handle<Runtime::GameObject> Spawn(std::string_view json);
// Destroys the object and frees it, so that no input leaves anything behind for the next.
void Discard(Runtime::Handle<Runtime::GameObject> object);

// A file as it comes from a bundle, decoded and finished as the asset store does it. What it holds is handed to
// `use` and then destroyed. A file that is refused with an Error is the expected end of most inputs.
void LoadAsset(const std::string& path, std::string_view bytes, std::optional<Runtime::JsonNode> sidecar = {},
               const std::function<void(const std::vector<Runtime::Handle<Runtime::Object>>&)>& use = {});

// Components as a template lists them, on an object under a camera, played and drawn for a few frames.
void PlayComponents(std::string_view components, int frames);

}  // namespace Fuzzing
