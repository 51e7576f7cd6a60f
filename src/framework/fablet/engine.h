#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fablet/configuration.h"
#include "runtime/core/event.h"
#include "runtime/scene/task.h"

namespace Runtime {
class GameObject;
}

namespace Fablet {

// A part of the engine with a life of its own: made and initialised in order when the engine starts, reset between
// stories, destroyed with the engine.
class Service {
 public:
  virtual ~Service() = default;

  virtual Runtime::Task<> InitializeServiceAsync() { return Runtime::Task<>::Completed(); }
  virtual void ResetService() {}
  virtual void DestroyService() {}
};

// The clock that stories run on. The default is the application's; a host may bring its own.
class ITime {
 public:
  virtual ~ITime() = default;

  virtual float Time() const = 0;
  virtual float DeltaTime() const = 0;
  virtual float UnscaledTime() const = 0;
  virtual float UnscaledDeltaTime() const = 0;
  virtual int64_t FrameCount() const = 0;
  virtual float TimeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;
  // Once a frame, from the host.
  virtual void Update() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
};

class ApplicationTime final : public ITime {
 public:
  float Time() const override;
  float DeltaTime() const override;
  float UnscaledTime() const override;
  float UnscaledDeltaTime() const override;
  int64_t FrameCount() const override;
  float TimeScale() const override { return m_Scale; }
  void SetTimeScale(float scale) override { m_Scale = scale; }

 private:
  float m_Scale = 1;
};

// The visual-novel engine: one per process, started by its host, which also destroys it. It owns a root scene object
// with the "Character" and "Background" containers and the story UIs, and its services. Everything runs on the main
// thread; a service that is asked for and missing is an error only where the caller says so.
class Engine {
 public:
  using Services = std::vector<std::shared_ptr<Service>>;

  // With no provider, the settings asset; with no clock, the application's. Custom services come after the built-in
  // ones. A second call while one runs waits for that one. A failure leaves the engine destroyed.
  static Runtime::Task<> InitializeAsync(std::shared_ptr<IConfigurationProvider> provider = nullptr,
                                         Services customServices = {}, std::shared_ptr<ITime> time = nullptr);
  static bool Initialized();
  static bool Initializing();
  // Raised when an initialisation ends, whether it succeeded.
  static Runtime::Event<>& OnInitializationFinished();
  // Resets every service, in reverse order.
  static void Reset();
  // Destroys the services and the root. Safe to call at any time.
  static void Destroy();

  template <class T>
  static std::shared_ptr<T> GetService() {
    for (const auto& service : AllServices()) {
      if (auto found = std::dynamic_pointer_cast<T>(service)) return found;
    }
    return nullptr;
  }
  // Throws an Error naming the type when there is none.
  template <class T>
  static T& GetServiceOrErr() {
    if (auto found = GetService<T>()) return *found;
    ThrowMissing(typeid(T));
  }

  // False before the initialisation has begun.
  static Runtime::Handle<Runtime::GameObject> Root();
  // Below the root, inactive ones too.
  static Runtime::Handle<Runtime::GameObject> FindObject(std::string_view name);
  // Throws before the configuration has loaded.
  static Configuration& Config();
  static bool HasConfig();
  static ITime& Time();

  // For the host's frame: the current clock's update.
  static void UpdateTime() { Time().Update(); }

 private:
  static const Services& AllServices();
  [[noreturn]] static void ThrowMissing(const std::type_info& type);
};

}  // namespace Fablet
