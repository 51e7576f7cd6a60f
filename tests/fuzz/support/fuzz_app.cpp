/*
 * Gives the fuzz targets their checks, a loopback peer and a scene to work in. Scene work goes
 * through StartApplication, which brings up the one static Session whose frames StepFrames runs.
 * Spawn and LoadAsset resolve references through BuiltinAssets alone. A target that calls Spawn
 * steps its frames and then calls Discard, whereas LoadAsset destroys what it made before it
 * returns.
 */
#include "tests/fuzz/support/fuzz_app.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "runtime/assets/asset_kind.h"
#include "runtime/assets/builtin_resources.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/core/threads.h"
#include "runtime/scene/application.h"
#include "runtime/scene/template.h"
#include "tests/support/temp_folder.h"

namespace Fuzzing {

using namespace Runtime;

namespace {

class BuiltinAssets final : public AssetResolver {
 public:
  // Throwing for an unknown path lets a missing reference end like damaged bytes, as an Error that
  // LoadAsset catches.
  Handle<Object> Resolve(std::string_view path, const Type& wanted) override {
    if (const auto builtin = BuiltinResources::Load(path, wanted)) return builtin;
    throw Error("There is no asset '{}' here.", path);
  }
};

// Members are destroyed in reverse order, so the application goes before the folders it was given.
// It is optional because app.json has to be written before it is constructed.
struct Session {
  Session() {
    app.Write("app.json", "{}");
    application.emplace(Application::Options{.app = app.Path(), .data = data.Path(), .headless = true});
  }

  Testing::TempFolder app;
  Testing::TempFolder data;
  std::optional<Application> application;
};

Session& Current() {
  static Session s_Session;
  return s_Session;
}

}  // namespace

void Require(bool holds) {
  if (!holds) std::abort();
}

LoopbackListener::LoopbackListener() : m_Handle(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{.sin_family = AF_INET};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still zero here, so the system picks a free one, which getsockname then reports.
  Require(bind(m_Handle, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_Handle, 16) == 0);
  getsockname(m_Handle, reinterpret_cast<sockaddr*>(&address), &length);
  m_Port = ntohs(address.sin_port);
}

int LoopbackListener::Accept() const {
  pollfd waiting{.fd = m_Handle, .events = POLLIN};
  for (int tries = 0; tries < 100; ++tries) {
    // A timeout and an interrupted wait each use up one try, so 100 tries of 50 ms last about five
    // seconds at most.
    if (poll(&waiting, 1, 50) <= 0) continue;
    if (const int connection = accept4(m_Handle, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0) return connection;
  }
  return -1;
}

std::string LoopbackListener::ReadHead(int connection) {
  std::string head;
  char buffer[4096];
  // The whole head is searched each time, so an end mark split between two reads is still found.
  while (!Contains(head, "\r\n\r\n")) {
    const ssize_t count = recv(connection, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    head.append(buffer, count);
  }
  return head;
}

void LoopbackListener::SendAll(int connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a peer that has hung up into an error return instead of a SIGPIPE that
    // would end the process. A send may take only part of the bytes.
    const ssize_t count = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    bytes.remove_prefix(count);
  }
}

void StartApplication() { Current(); }

void StepFrames(int frames, double seconds, bool draw) {
  while (frames-- > 0) Current().application->RunFrame(seconds, draw);
}

void StepUntilQuiet() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Three frames in a row must find no pending work; any pending work starts the count again.
  for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < limit;) {
    if (BackgroundWork::IsPending()) {
      quiet = 0;
      MainThread::WaitForPost(std::chrono::milliseconds(1));
    } else {
      ++quiet;
    }
    StepFrames(1);
  }
}

Handle<GameObject> Spawn(std::string_view json) {
  StartApplication();
  BuiltinAssets assets;
  const auto original = ReadTemplate(JsonNode::Parse(json, "fuzz.prefab"), assets);
  const auto clone = Instantiate(original);
  DestroyImmediate(original);
  return clone;
}

void Discard(Handle<GameObject> object) {
  if (object) DestroyImmediate(object);
  Object::FinishDestruction();
}

void LoadAsset(const std::string& path, std::string_view bytes, std::optional<JsonNode> sidecar,
               const std::function<void(const std::vector<Handle<Object>>&)>& use) {
  StartApplication();
  // Declared outside the try, so that the objects are still destroyed when `use` throws an Error.
  std::vector<Handle<Object>> objects;
  try {
    DecodedAsset decoded = AssetKind::Decode({.path = path, .bytes = Bytes(bytes), .sidecar = std::move(sidecar)});
    BuiltinAssets assets;
    objects = decoded.finish(assets);
    Require(!objects.empty() &&
            std::ranges::all_of(objects, [](const Handle<Object>& object) { return bool(object); }));
    if (use) use(objects);
  } catch (const Error&) {
    // Refused with a message, as a damaged file should be.
  }
  for (const Handle<Object>& object : objects) DestroyImmediate(object);
  Object::FinishDestruction();
}

void PlayComponents(std::string_view components, int frames) {
  // Stays null when Spawn throws, which Discard accepts.
  Handle<GameObject> root;
  try {
    root = Spawn(fmt::format(R"({{"name": "Stage", "components": [{{"type": "Camera"}}],
                                 "children": [{{"name": "Played", "components": {}}}]}})",
                             components));
    StepFrames(frames, 0.25, true);
  } catch (const Error&) {
    // A template that is refused, or a component that refuses to play.
  }
  Discard(root);
}

}  // namespace Fuzzing
