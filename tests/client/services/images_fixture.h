#pragma once

#include "client/services/images/atlas_component.h"
#include "client/services/images/custom_file_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/render/texture.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/framework/framework_test.h"
#include "tools/backend/http_server.h"

namespace Testing {

// An editor-mode application with the resource component, the file loader and the atlas component, and a web server
// on loopback.
class ImagesFixture : public FrameworkTest {
 protected:
  ImagesFixture()
      : FrameworkTest({.files = {{"app.json", R"({"mode": "editor"})"}},
                       .settings = {{"screen.width", "200"}, {"screen.height", "200"}}}) {}

  // A UI image on an overlay canvas that fills the screen, `area` measured from its bottom left.
  Runtime::Handle<Runtime::Image> ImageAt(Runtime::Rect area, float alpha = 1) {
    if (!canvas) canvas = Runtime::GameObject::MakeRect("canvas")->AddComponent<Runtime::Canvas>();
    const auto object = Runtime::GameObject::MakeRect("image", canvas->GetTransform());
    object->GetRectTransform()->SetAnchors({}, {});
    object->GetRectTransform()->SetOffsets(area.Min(), area.Max());
    const auto image = object->AddComponent<Runtime::Image>();
    image->SetColor({1, 1, 1, alpha});
    return image;
  }

  static Runtime::Bytes Picture(Runtime::Color32 color, int width = 4, int height = 4) {
    Runtime::Bitmap pixels(width, height);
    pixels.Fill(color);
    return pixels.EncodePng();
  }
  // "items": an atlas of a red sprite "coin" and a blue one "flag", each 4 by 4.
  void WriteItemsAtlas() {
    Runtime::Bitmap sheet(8, 4);
    for (int x = 0; x < 8; ++x) {
      for (int y = 0; y < 4; ++y)
        sheet.SetPixel(x, y, x < 4 ? Runtime::Color32{255, 0, 0} : Runtime::Color32{0, 0, 255});
    }
    app.Folder().Write("Assets/Main/SpriteAtlas/items.png", sheet.EncodePng());
    app.Folder().Write("Assets/Main/SpriteAtlas/items.png.meta", R"({"sprites": [
        {"name": "coin", "rect": [0, 0, 4, 4]}, {"name": "flag", "rect": [4, 0, 4, 4]}]})");
  }
  static Runtime::Color32 CentreOf(const Runtime::Bitmap& pixels) {
    return pixels.Pixel(pixels.Width() / 2, pixels.Height() / 2);
  }
  // The colour of the middle of a sprite's picture.
  static Runtime::Color32 Shown(Runtime::Handle<Runtime::Sprite> sprite) {
    if (!sprite) return {};
    const auto texture = sprite->GetTexture().As<Runtime::ImageTexture>();
    const Runtime::Rect& area = sprite->GetRect();
    return texture ? texture->Pixels().Pixel(static_cast<int>(area.x + area.width / 2),
                                             static_cast<int>(area.y + area.height / 2))
                   : Runtime::Color32{};
  }
  void Serve(const std::string& path, Runtime::Bytes body) { web.Route(path, Backend::Reply{.body = std::move(body)}); }
  int Requests(std::string_view path) const { return static_cast<int>(web.Received(path).size()); }

  Runtime::Handle<Runtime::Canvas> canvas;
  Backend::HttpServer web{{.record = true}};
  Runtime::Handle<Framework::ResourceComponent> resources = Add<Framework::ResourceComponent>();
  Runtime::Handle<Engine::CustomFileComponent> files = Add<Engine::CustomFileComponent>("Files");
  Runtime::Handle<Engine::AtlasComponent> atlas = Add<Engine::AtlasComponent>("Atlas");
};

}  // namespace Testing
