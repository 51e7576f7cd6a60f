#pragma once

#include <gmock/gmock.h>

#include <map>
#include <string>

#include "framework/fablet/engine.h"
#include "framework/fablet/resources.h"
#include "tests/support/test_app.h"

namespace Fablet {
class BacklogUI;
class ChoiceUI;
class ScriptPlayer;
class TextPrinterPanel;
}  // namespace Fablet

namespace Testing {

// Scripts and texts from memory, by engine path, as a provider of the engine serves them.
class MemoryProvider final : public Fablet::ResourceProvider {
 public:
  std::map<std::string, std::string, std::less<>> texts;
  int loads = 0;

  bool IsLoading() const override { return false; }
  float LoadProgress() const override { return 1; }
  std::vector<Fablet::Resource> LoadedResources() const override { return {}; }
  bool SupportsType(const Runtime::Type& type) const override;
  Runtime::Task<std::optional<Fablet::Resource>> LoadResource(std::string path, const Runtime::Type& type) override;
  Runtime::Task<std::vector<Fablet::Resource>> LoadResources(std::string, const Runtime::Type&) override {
    return Runtime::Task<std::vector<Fablet::Resource>>::Completed();
  }
  Runtime::Task<std::vector<std::string>> LocateResources(std::string, const Runtime::Type&) override {
    return Runtime::Task<std::vector<std::string>>::Completed();
  }
  Runtime::Task<std::vector<Fablet::Folder>> LocateFolders(std::string) override {
    return Runtime::Task<std::vector<Fablet::Folder>>::Completed();
  }
  Runtime::Task<bool> ResourceExists(std::string path, const Runtime::Type& type) override {
    return Runtime::Task<bool>::Completed(SupportsType(type) && texts.contains(path));
  }
  void UnloadResourceBlocking(const std::string&) override {}
  void UnloadResourcesBlocking() override {}
  bool ResourceLoaded(const std::string&) const override { return false; }
  bool ResourceLoading(const std::string&) const override { return false; }
  std::optional<Fablet::Resource> GetLoadedResourceOrNull(const std::string&, const Runtime::Type&) const override {
    return std::nullopt;
  }
};

// A started engine with a dialogue printer, a backlog and a choice UI, whose scripts and texts the test writes.
class StoryTest : public testing::Test {
 protected:
  StoryTest();
  ~StoryTest() override;

  // Plays "Scripts/{name}" from its start, and steps until it has begun.
  void Play(const std::string& name, const std::string& script);
  // A tap of the reader, then a frame.
  void Tap();
  std::string Printed() const;
  Fablet::ScriptPlayer& Player() const;

  TestApp app{{.settings = {{"screen.width", "400"}, {"screen.height", "300"}}}};
  Runtime::Handle<MemoryProvider> provider;
  Runtime::Handle<Fablet::TextPrinterPanel> printer;
  Runtime::Handle<Fablet::BacklogUI> backlog;
  Runtime::Handle<Fablet::ChoiceUI> choices;
};

}  // namespace Testing
