#pragma once

#include <string>

#include "framework/resources/load_callbacks.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// Puts the showcase of rich text and media widgets on the screen: it loads the showcase's form from the assets under
// its object, then gives each widget something to show. For the scene "Media", and the tests and benchmarks that look
// at these widgets together.
class MediaShowcase final : public Runtime::Behaviour {
 public:
  Runtime::Handle<Runtime::GameObject> Form() const { return m_Form; }
  bool IsReady() const { return m_Ready; }

 private:
  REFLECTED(MediaShowcase);

  void Start() override;
  void OnLoaded(const std::string& assetName, const Runtime::Value& asset, float duration,
                const Runtime::Value& userData);
  void Fill();

  std::string m_FormPath = "Assets/Main/Prefab/UI/Showcase/media.prefab";
  Runtime::Handle<Runtime::GameObject> m_Form;
  bool m_Ready = false;
};

}  // namespace Engine
