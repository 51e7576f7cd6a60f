#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class WebView;
}

namespace Engine {

// Shows a web page over the rect of its form: places the runtime's web view over the widget on the first load, keeps
// it hidden until a page has finished, and hides it when the widget is disabled. Scripts call Load and Reload.
class UIWebView final : public Runtime::Behaviour {
 public:
  void Load(const std::string& url);
  // The last URL again; the empty one before any load, which the view refuses.
  void Reload() { Load(m_Url); }
  void ClearCache();

  static constexpr float kTransitionSeconds = 0.4f;

  Runtime::Handle<Runtime::WebView> WebView() const { return m_WebView; }
  const std::string& Url() const { return m_Url; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  REFLECTED(UIWebView);

  void SetUp();
  void PlaceOverRect() const;
  void OnPageFinished(int status, const std::string& url);
  void OnShouldClose(bool& mayClose);
  void OnMessageReceived(const std::string& message);

  Runtime::Handle<Runtime::WebView> m_WebView;
  std::string m_Url;
};

}  // namespace Engine
