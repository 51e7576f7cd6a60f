#pragma once

#include <string>

namespace GamePlay {

// The stages of the start-up road, in no particular order. The host drives Update to ScriptPlayer, the scripts the
// rest.
enum class LoadingType { None, Update, Script, Audio, Resource, ScriptPlayer, Login, PlayerData, EnteringGame };

// One stage of the loading that the login screen shows: how many tasks it has and how many are done. Stages are
// shared between the loading manager and whoever listens to it. Scripts may push the counts anywhere: beyond 32 bits
// they wrap around.
class LoadingStage final {
 public:
  static constexpr const char* LocKeyUpdate = "loading_stage_update";
  static constexpr const char* LocKeyScript = "loading_stage_script";
  static constexpr const char* LocKeyAudio = "loading_stage_audio";
  static constexpr const char* LocKeyResource = "loading_stage_resource";
  static constexpr const char* LocKeyScriptPlayer = "loading_stage_script_player";
  static constexpr const char* LocKeyLogin = "loading_stage_login";
  static constexpr const char* LocKeyPlayerData = "loading_stage_player_data";
  static constexpr const char* LocKeyEnteringGame = "loading_stage_entering_game";

  // Not clamped: more done than there are, or fewer than none, leaves the range 0 to 1. 1 without tasks.
  float Progress() const;
  // The dictionary's text, or an English one, with the count when there are tasks.
  std::string Description() const;

  LoadingType Type = LoadingType::None;
  int TaskCount = 0;
  int CompletedCount = 0;
  bool Started = false;
};

}  // namespace GamePlay
