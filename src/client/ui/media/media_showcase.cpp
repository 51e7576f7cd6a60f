/*
 * Loads a form on start, instantiates it under this object and fills its children with sample
 * content. Fill finds each child by its path and skips those that are absent, so a form may hold
 * just some of them. The texts follow the device's language, while the models, effects and
 * timeline are the same for all.
 */
#include "client/ui/media/media_showcase.h"

#include "client/shell/component_manager.h"
#include "client/ui/media/rich_text.h"
#include "client/ui/media/rich_text_with_image.h"
#include "client/ui/media/ui_effect_preview.h"
#include "client/ui/media/ui_live2d.h"
#include "client/ui/media/ui_particle.h"
#include "client/ui/media/ui_timeline.h"
#include "framework/resources/resource_component.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/template.h"

namespace Engine {

using namespace Runtime;

namespace {

// The showcase's texts in each language that it shows, English for any other.
struct Texts {
  // Compared exactly with the device's language name, case included.
  std::string_view language;
  std::string_view emoji;
  std::string_view link;
  std::string_view images;
  std::string_view mesh;
  std::string_view title;
};

// English must stay first, as TextsFor falls back on entry 0. In each link text the first span has
// all five fields, and the second stops after the data, so it shows neither a colour nor an
// underline.
constexpr Texts kTexts[] = {
    {"English", "Good morning [smile] [heart] [star] [fire]",
     "Found: <LinData=the relic of the drowned lighthouse, far out past the reef-1-42-FFCC33FF-FFCC33>, see "
     "<LinData=notes-2-https://example.invalid>",
     R"(Gems  <img="gem" size="1.2"/>   and stars  <img="star"/>   in a line.)",
     R"(Reward <img="Media/gem" size="2"/> x3, rare)", "Opening"},
    {"Japanese", "おはよう [smile] [heart] [star] [fire]",
     "発見: <LinData=岬の先の灯台に沈んだ古い遺物、潮の底に眠る宝-1-42-FFCC33FF-FFCC33>、詳しくは "
     "<LinData=メモ-2-https://example.invalid>",
     R"(宝石  <img="gem" size="1.2"/>   と星  <img="star"/>   が並ぶ。)",
     R"(報酬 <img="Media/gem" size="2"/> ×3、レア)", "オープニング"},
    {"ChineseSimplified", "早上好 [smile] [heart] [star] [fire]",
     "发现：<LinData=沉没灯塔里的古老遗物，远在暗礁之外的潮水深处-1-42-FFCC33FF-FFCC33>，详见 "
     "<LinData=笔记-2-https://example.invalid>",
     R"(宝石  <img="gem" size="1.2"/>   和星星  <img="star"/>   排成一行。)",
     R"(奖励 <img="Media/gem" size="2"/> ×3，稀有)", "开场"},
};

// The result refers into the constant table, so it stays valid for as long as the program runs.
const Texts& TextsFor(std::string_view language) {
  const auto found = std::ranges::find(kTexts, language, &Texts::language);
  return found != std::end(kTexts) ? *found : kTexts[0];
}

// Gives null when the path leads nowhere or the object there lacks the component, so callers test
// the result before use.
template <class T>
Handle<T> FindIn(const Handle<GameObject>& form, std::string_view path) {
  const Handle<Transform> place = form->GetTransform()->Find(path);
  return place ? place->GetGameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void MediaShowcase::Start() {
  // Without a resource component nothing is requested, and the form is never made.
  if (const auto resources = ComponentManager::GetResourceComponent()) {
    resources->LoadAsset(m_FormPath, {{this, &MediaShowcase::OnLoaded}, {}});
  }
}

void MediaShowcase::OnLoaded(const std::string&, const Value& asset, float, const Value&) {
  const Handle<GameObject> form = asset.AsObject<GameObject>();
  // An asset that is not a game object ends here, with m_Form unset.
  if (!form) return;
  // Must be set before Fill, which searches under it.
  m_Form = Instantiate(form, GetTransform());
  Fill();
}

void MediaShowcase::Fill() {
  const Texts& texts = TextsFor(Device::Machine().language);
  if (const auto text = FindIn<EmojiText>(m_Form, "Text/Emoji")) text->Text::SetText(std::string(texts.emoji));
  if (const auto text = FindIn<EmojiText>(m_Form, "Text/Link")) text->Text::SetText(std::string(texts.link));
  if (const auto text = FindIn<RichText>(m_Form, "Text/Images")) text->SetText(texts.images);
  if (const auto text = FindIn<RichTextWithImage>(m_Form, "Text/Mesh")) text->SetText(std::string(texts.mesh));
  if (const auto live2d = FindIn<UILive2D>(m_Form, "Live2D/Model")) {
    // The callback ignores its flag, so m_Ready is set whether or not the model loaded. A form
    // without this child leaves it as it was.
    live2d->LoadModel("Assets/Main/Live2D/aoi/aoi.prefab", [this](bool, Handle<Transform>) { m_Ready = true; });
  }
  if (const auto particle = FindIn<UIParticle>(m_Form, "Particles/Mask/Effect")) {
    // Playing waits for the load to report success. The callback holds its own handle to the
    // particle.
    particle->Load("Assets/Main/Effects/sparks.prefab", {particle, [particle](bool loaded) {
                                                           if (loaded) particle->Play({}, 0);
                                                         }});
  }
  const char* effects[] = {"Assets/Main/Effects/sparks.prefab", "Assets/Main/Effects/embers.prefab"};
  // The index picks the effect and names the child, so Preview0 gets the sparks and Preview1 the
  // embers.
  for (int i = 0; i < 2; ++i) {
    if (const auto preview = FindIn<UIEffectPreview>(m_Form, fmt::format("Previews/Preview{}", i))) {
      preview->Show(effects[i], {});
    }
  }
  if (const auto timeline = FindIn<UITimeline>(m_Form, "Timeline")) {
    // The title, length, tracks and markers all go in before the one Rebuild. The seek comes last,
    // to 1800 of the 4000 set as the total.
    timeline->SetTitle(std::string(texts.title));
    timeline->SetTotalDuration(4000);
    timeline->AddTrack("camera", 0, 2500, 0.3f, 0.6f, 1, 0.85f);
    timeline->AddTrack("voice", 800, 1900, 0.9f, 0.5f, 0.3f, 0.85f);
    timeline->AddTrack("sparks", 2200, 1500, 0.5f, 0.8f, 0.4f, 0.85f);
    timeline->AddMarker("wave", 1200, 1, 0.8f, 0.2f, 1);
    timeline->AddMarker("cut", 3000, 1, 0.3f, 0.3f, 1);
    timeline->Rebuild();
    timeline->Seek(1800);
  }
}

// The form's path is saved, while the form and its readiness are registered as properties.
REFLECT(MediaShowcase, type) {
  type.Saved("m_FormPath", &MediaShowcase::m_FormPath);
  type.Property("Form", &MediaShowcase::Form);
  type.Property("IsReady", &MediaShowcase::IsReady);
}

}  // namespace Engine
