/*
 * Turns a stage's counts into what a loading screen prints: a fraction for the bar and a line of
 * text. Both are worked out from the public fields at the time of the call, so a changed count
 * shows at the next read without any notification. The reflection block gives scripts the same
 * fields and results.
 */
#include "client/shell/loading/loading_stage.h"

#include <array>

#include "client/shell/game_main.h"
#include "framework/localization/localization_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

namespace {

struct StageText {
  // May be null, which skips the dictionary. The English text may not be null, because StageName
  // builds a std::string from it.
  const char* key;
  const char* english;
};

// By the value of LoadingType.
constexpr std::array<StageText, 9> kTexts = {{
    {nullptr, ""},
    {LoadingStage::LocKeyUpdate, "Fetching Fresh Content"},
    {LoadingStage::LocKeyScript, "Warming Up The Magic"},
    {LoadingStage::LocKeyAudio, "Tuning The Orchestra"},
    {LoadingStage::LocKeyResource, "Gathering Treasures"},
    {LoadingStage::LocKeyScriptPlayer, "Summoning Story Spirits"},
    {LoadingStage::LocKeyLogin, "Login Game"},
    {LoadingStage::LocKeyPlayerData, "Fetching Player Data"},
    {LoadingStage::LocKeyEnteringGame, "Entering Game"},
}};

// The type is used as a table index, so the rows must keep the enum's order. A value outside the
// table, a negative one included since it turns huge as size_t, takes row 0.
std::string StageName(LoadingType type) {
  const auto index = static_cast<size_t>(type);
  const StageText text = index < kTexts.size() ? kTexts[index] : kTexts[0];
  if (text.key && GameMain::Localization && GameMain::Localization->HasRawString(text.key)) {
    return GameMain::Localization->GetRawString(text.key);
  }
  return text.english;
}

}  // namespace

float LoadingStage::Progress() const {
  return TaskCount <= 0 ? 1.0f : static_cast<float>(CompletedCount) / static_cast<float>(TaskCount);
}

// With 3 of 4 tasks done, Resource reads "Gathering Treasures... (3/4)" in English; without tasks
// it ends after the dots.
std::string LoadingStage::Description() const {
  const std::string name = StageName(Type);
  return TaskCount <= 0 ? name + "..." : fmt::format("{}... ({}/{})", name, CompletedCount, TaskCount);
}

REFLECT_OPEN_ENUM(LoadingType, None, Update, Script, Audio, Resource, ScriptPlayer, Login, PlayerData, EnteringGame)

REFLECT(LoadingStage, type) {
  using Self = LoadingStage;
  type.Constructor();
  type.Field("LoadingType", &Self::Type);
  type.Field("TaskCount", &Self::TaskCount);
  type.Field("CompletedCount", &Self::CompletedCount);
  type.Field("Started", &Self::Started);
  type.Property("Progress", &Self::Progress);
  type.Property("Description", &Self::Description);
  type.Constant("LocKeyUpdate", std::string(Self::LocKeyUpdate));
  type.Constant("LocKeyScript", std::string(Self::LocKeyScript));
  type.Constant("LocKeyAudio", std::string(Self::LocKeyAudio));
  type.Constant("LocKeyResource", std::string(Self::LocKeyResource));
  type.Constant("LocKeyScriptPlayer", std::string(Self::LocKeyScriptPlayer));
  type.Constant("LocKeyLogin", std::string(Self::LocKeyLogin));
  type.Constant("LocKeyPlayerData", std::string(Self::LocKeyPlayerData));
  type.Constant("LocKeyEnteringGame", std::string(Self::LocKeyEnteringGame));
}

}  // namespace GamePlay
