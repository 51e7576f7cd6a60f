/*
 * Loads the static data and hands it to the Lua SpecManager on one of two paths. With
 * ReadRemoteSpec, one blob goes to parsePb; otherwise a list names text tables whose lines go to
 * createDataRow one by one. Both paths run the completion callback and announce the end through
 * the same event, but the table path calls back as soon as the tables are requested. m_TableNum
 * goes up with each request and down with each table read, and the event fires when it is back at
 * zero.
 */
#include "client/shell/custom_data_table_component.h"

#include "client/foundation/constants.h"
#include "client/foundation/utils/paths.h"
#include "client/foundation/utils/texts.h"
#include "client/scripting/lua_component.h"
#include "client/services/images/custom_file_component.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace GamePlay {

using namespace Runtime;
using Framework::LoadAssetCallbacks;
using Framework::LoadResourceStatus;
using Self = CustomDataTableComponent;
namespace Log = Framework::Log;
namespace Utils = Engine::Utils;

namespace {

// Of a text asset, which is then given back, or of a file that the file loader read.
std::optional<Bytes> TakeBytes(const Value& asset) {
  // A file loader's result did not come from the resource component, so it is not unloaded there.
  if (const auto download = asset.AsShared<Engine::FileDownload>()) return download->Data();
  const auto file = asset.AsObject<TextAsset>();
  // Read before the unload, after which the asset may be gone. Nullopt means that this was no text
  // asset, which is different from an empty one.
  auto bytes = file ? std::optional(file->GetBytes()) : std::nullopt;
  GameMain::Resource->UnloadAsset(asset);
  return bytes;
}

}  // namespace

void CustomDataTableComponent::Initialize(Action completeCallback) {
  // Stored before anything can fail, because the failure paths below call it as well.
  m_CompletedCallback = std::move(completeCallback);
  const auto environment = GameMain::Lua ? GameMain::Lua->GetLuaEnv() : nullptr;
  if (!environment) {
    Log::Error("[DataTable] Lua environment is not ready.");
    return m_CompletedCallback();
  }
  m_LuaSpecManager = environment->Globals().Get<ILuaSpecManager>("SpecManager");
  Utils::ReadRemoteSpec() ? LoadPbDataTable() : LoadTableList();
}

// Initialize must have run, since it sets both the callback and the SpecManager used here. An
// unknown asset ends in the callback without the event.
void CustomDataTableComponent::LoadPbDataTable() {
  const std::string assetName = Constants::DataTableBytes;
  const auto [known, binary] = GameMain::Resource->TryGetIsLoadFromBinary(assetName);
  if (!known) {
    Log::Error("Load pb datatable failed: asset not found [{}]", assetName);
    m_CompletedCallback();
  } else if (binary) {
    const auto onBytes = [this](const std::string& name, const Bytes& bytes, float, const Value&) {
      OnBlob(name, bytes, "empty bytes");
    };
    GameMain::Resource->LoadBinary(assetName, {{this, onBytes}, BlobFailure("datatable")});
  } else {
    // Here the blob is wrapped in a text asset and has to be unpacked. If that fails, the empty
    // string makes OnBlob report it like empty data.
    const auto onAsset = [this](const std::string& name, const Value& asset, float, const Value&) {
      OnBlob(name, TakeBytes(asset).value_or(""), "invalid asset bytes");
    };
    GameMain::Resource->LoadAsset(assetName, LoadAssetCallbacks{{this, onAsset}, BlobFailure("datatable asset")});
  }
}

void CustomDataTableComponent::OnBlob(const std::string& assetName, const Bytes& bytes, std::string_view ifEmpty) {
  if (bytes.empty()) Log::Error("Load pb datatable failed: {} [{}]", ifEmpty, assetName);
  // Guarded keeps a script error in parsePb from leaving this method, so the callback still runs.
  const bool parsed = !bytes.empty() && Guarded([&] { m_LuaSpecManager.parsePb(bytes); });
  // The callback comes before the event, so whoever waits for Initialize goes on first, and does
  // so even when parsing failed.
  m_CompletedCallback();
  if (parsed) AnnounceComplete();
}

// Shared by both ways of loading the blob. `what` is captured by value because the handler runs
// after this method has returned.
Framework::LoadAssetFailureCallback CustomDataTableComponent::BlobFailure(std::string what) {
  return {this,
          [this, what](const std::string& name, LoadResourceStatus status, const std::string& error, const Value&) {
            Log::Error("Load pb {} failed: [{}] status[{}] error[{}]", what, name, EnumName(status), error);
            m_CompletedCallback();
          }};
}

void CustomDataTableComponent::LoadTableList() {
  const auto onFailure = [this](const std::string&, LoadResourceStatus, const std::string& error, const Value&) {
    m_CompletedCallback();
    Log::Error("Failed loading data table file list with error [{}]", error);
  };
  GameMain::Resource->LoadAsset(Utils::GetDataTableAsset("FileList"),
                                LoadAssetCallbacks{{this, &Self::OnTableList}, {this, onFailure}});
}

void CustomDataTableComponent::OnTableList(const std::string&, const Value& asset, float, const Value&) {
  // A byte order mark left in place would become part of the first table's name.
  for (const std::string& line : Split(WithoutByteOrderMark(TakeBytes(asset).value_or("")), '\n')) {
    const std::string name = Utils::GetFileName(std::string(Trim(line)));
    // Blank lines name no table. A '#' marks a comment only as the very first character, since the
    // untrimmed line is tested.
    if (!name.empty() && !line.starts_with('#')) LoadDataTable(name);
  }
  // The tables may still be loading at this point. Code that needs their rows has to wait for the
  // event.
  m_CompletedCallback();
}

void CustomDataTableComponent::LoadDataTable(const std::string& name) {
  if (name.empty()) return Log::Error("invalid datatable name {}", name);
  // Counted before the request, so that a load which finishes at once finds its own table in the
  // count.
  ++m_TableNum;
  const std::string assetName = Utils::GetDataTableAsset(name);
  const LoadAssetCallbacks callbacks{{this, &Self::OnTable}};
  // The table's name travels as user data and comes back to OnTable as `tableName`, because the
  // asset name alone is a path.
  if (GameMain::Base->EditorResourceMode()) return GameMain::Resource->LoadAsset(assetName, callbacks, Value(name));
  // Outside the editor the tables are plain files beside the application's assets.
  const std::string path = Application::AppPath() / "Assets" / std::string_view(assetName).substr(sizeof "Assets");
  // In the path above, sizeof "Assets" is 7, as it counts the closing null. That is also the
  // length of "Assets/", so the prefix is cut with its slash and not doubled.
  if (!GameMain::File) return Log::Error("can not find asset:{}", path);
  GameMain::File->LoadAsset(path, callbacks, Value(name));
}

void CustomDataTableComponent::OnTable(const std::string& assetName, const Value& asset, float,
                                       const Value& tableName) {
  const auto text = TakeBytes(asset);
  if (!text) return Log::Error("can not find asset:{}", assetName);
  for (const std::string& line : Utils::String::SplitByString(WithoutByteOrderMark(*text), {"\r", "\n"}, true)) {
    // The columns are not split here; the script gets the whole line.
    if (!line.starts_with('#')) m_LuaSpecManager.createDataRow(tableName.ToString(), line);
  }
  // With three tables requested, the third one read takes the count from 1 to 0 and fires the
  // event.
  if (--m_TableNum <= 0) AnnounceComplete();
}

void CustomDataTableComponent::AnnounceComplete() {
  Framework::FireEvent(this, CommonEventArgs::Create(EventId::OnLoadDataTableComplete));
}

REFLECT(CustomDataTableComponent, type) {
  type.Method("Initialize", &Self::Initialize);
  // LoadDataTable can also be called alone after Initialize. It uses the same count, so the event
  // fires again when that table is read.
  type.Method("LoadPbDataTable", &Self::LoadPbDataTable);
  type.Method("LoadDataTable", &Self::LoadDataTable);
}

}  // namespace GamePlay
