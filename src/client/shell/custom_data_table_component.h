#pragma once

#include <string>

#include "framework/base/framework_component.h"
#include "framework/resources/load_callbacks.h"
#include "runtime/lua/call.h"

namespace GamePlay {

// Feeds the game's static data to the scripts, which decode and keep it: one blob, or in editor mode text tables. The
// event OnLoadDataTableComplete says that all of it has arrived.
class CustomDataTableComponent final : public Framework::FrameworkComponent {
 public:
  // The global `SpecManager`.
  struct ILuaSpecManager : Runtime::Lua::Interface {
    void parsePb(const Runtime::Bytes& bytes) const { CallMethod("parsePb", bytes); }
    void createDataRow(std::string_view name, std::string_view line) const { CallMethod("createDataRow", name, line); }
    Runtime::Lua::Table getDataTable(std::string_view name) const {
      return CallMethod<Runtime::Lua::Table>("getDataTable", name);
    }
    Runtime::Lua::Table getDataRow(std::string_view name, int id) const {
      return CallMethod<Runtime::Lua::Table>("getDataRow", name, id);
    }
  };

  // Calls back whether or not it succeeds, and without waiting for text tables.
  void Initialize(Runtime::Action completeCallback);
  void LoadPbDataTable();
  void LoadDataTable(const std::string& name);

 private:
  void OnBlob(const std::string& assetName, const Runtime::Bytes& bytes, std::string_view ifEmpty);
  Framework::LoadAssetFailureCallback BlobFailure(std::string what);
  void LoadTableList();
  void OnTableList(const std::string&, const Runtime::Value& asset, float, const Runtime::Value&);
  void OnTable(const std::string& assetName, const Runtime::Value& asset, float, const Runtime::Value& tableName);
  void AnnounceComplete();

  ILuaSpecManager m_LuaSpecManager;
  int m_TableNum = 0;
  Runtime::Action m_CompletedCallback;
};

}  // namespace GamePlay
