#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/test_app.h"

namespace Testing {
namespace {

// The walk itself: every class that the scripts may use, looked up under Host as a script would.
constexpr char kWalk[] = R"(
  local missing = {}
  local function check(namespace, names)
    for name in names:gmatch("%S+") do
      local found = Host[namespace]
      for part in name:gmatch("[^.]+") do found = found and found[part] end
      if found == nil then missing[#missing + 1] = namespace .. "." .. name end
    end
  end
  check("Engine", [[AtlasComponent CameraManager CustomFileComponent DefaultIdIssuer DeviceTierComponent Draggable ErrorReportComponent FoldableData Loc LongPressable LongPressDraggable LuaComponent LuaEntityLogic LuaObjectBinder LuaObjectData QXLogComponent NativeComponent NetworkMetricsErrorCode NetworkMonitorComponent ParticleEffect PlatformComponent ScreenShot SDKComponent ShaderManager Sound SplashComponent StreamAssetComponent ThirdPartyLoginResult ThirdPartyLoginSDKService ThirdPartyLoginProvider TouchComponent UIAnimationPlayer UIBlurComponent UIButton UIChapterCtl UIChapterMainType UICircularList UIClickForwarder UIDropdown UIEffectPreview UIFoldableView UIGrid UIGuideMask UIIcon UIImageAtlasBinding UIInput UIItemSelector UILive2D UILuaScrollCell UIPadBackgroundAdapter UIPanel UIParticle UIRoundImage UIScrollRect UIScrollView UISlider UISpine UITableView UITextScroll UIText UITimeline UIToggle UIWebView UIWidgetBinder UIWidgetData UIWidgetType KilnExtensions Utils Utils.Coord Utils.IntervalTimer Utils.IO Utils.LuaShortcuts Utils.UI DeviceTier NetworkMetricsFailureKind]])
  check("GamePlay", [[LoadingType EventId AnimatorController BattleCamera BattleSlot BuiltinDataComponent CommonEventArgs ConnectGatewayCompleteEventArgs Constants CoroutineComponent CSPacket CustomDataTableComponent ZuviUIManager EntityExt EventExt GameEnums GameMain GlobalDataComponent GridRenderer HttpHeaders LoadingManager LogComponent LuaBehaviour LuaLog LuaUIForm MapConfig MapEntity MapLoader MapManager MapSkinConfig MapSkinSurfaceTile MapSkinTerrainTile MapSkinTilePos MapSkinWallTile MapZoneSkins MapZoneSkin MaskManager MessageProcessComponent FabletComponent PreloadResourceComponent RedDotComponent ServerResponseEventArgs SpineAnimPlayer TcpComponent TileBottom TileUp TileWall TimeComponent UIChapterSize UIChapter_item UIDialog UITapTip UITextManager WaitingComponent]])
  -- What a Part hands to a script, or has a script construct, though the lists leave it out.
  check("GamePlay", "HeartBeatState UIDialog.DialogOptions UIDialog.DialogType ProcedureMain ProcedureType LuaEvent LoadingStage")
  check("GamePlay", "MapFloorSkinRuntime GridDisplayMode WallDirection SurfaceMaterialType TileLayer")
  check("Engine", "UIFormBase MaskAction MaskManager LuaUIForm TouchManager TouchEventArgs TouchPoint LinkClickData")
  check("GamePlay", "LogServerInfo")
  check("Com", "Pb.Gen.Common.PBRequest Pb.Gen.Common.PBResponse")
  check("Framework", [[BaseComponent ConfigComponent DataNodeComponent DataTableComponent DebuggerComponent DefaultConfigComponent DownloadComponent EntityComponent EventComponent FileSystemComponent FsmComponent LocalizationComponent NetworkComponent ObjectPoolComponent ProcedureComponent ReferencePoolComponent ResourceComponent SceneComponent SettingComponent SoundComponent UIComponent WebRequestComponent OpenUIFormSuccessEventArgs]])
  check("Runtime", [[Animator AnimatorStateInfo Object Vector2 Vector3 Vector4 Vector3Int Quaternion Color Ray Bounds Time GameObject Component Behaviour Transform TextAsset Keyframe Curve Clip Renderer Maths GridLayout]])

  -- The members of the Lua host's own classes.
  local function members(object, names)
    for name in names:gmatch("%S+") do
      local assigned, failure = pcall(function() object[name] = object[name] end)
      local ok = object[name] ~= nil or assigned or tostring(failure):find("is read%-only") ~= nil
      if not ok then missing[#missing + 1] = name end
    end
  end
  local R, E = Host.Runtime, Host.Engine
  local holder = R.GameObject("holder")
  members(holder:AddComponent(E.LuaComponent), "Init CollectLuaHeap IsLuaEnvDispose IsLuaDebug GameRequestManager ProtoManager BattleManager PushManager EnableLuaEnvTick")
  members(holder:AddComponent(Host.GamePlay.LuaBehaviour), "RefreshCellView SetData m_Atlas m_Interval CachedTransform")
  members(holder:AddComponent(E.LuaObjectBinder), "Objects BindLuaObject")
  members(E.LuaObjectData(), "OnEnable OnDisable Name Object")
  members(Host.GamePlay.EntityExt, "ShowEntity GetEntityGroup")
  -- A component without a slot of GameMain.
  if not Host.Framework.Entry.GetComponent then missing[#missing + 1] = "Entry.GetComponent" end
  return table.concat(missing, " "))";

// Of the stories, the map, the battle and the media and list widgets, whose classes come with their own parts: one a
// line, so that each goes in a change of its own.
constexpr char kLater[] = R"(
Engine.FoldableData
Engine.UIChapterCtl
Engine.UIChapterMainType
Engine.UICircularList
Engine.UIClickForwarder
Engine.UIEffectPreview
Engine.UIFoldableView
Engine.UIGrid
Engine.UIGuideMask
Engine.UIItemSelector
Engine.UILive2D
Engine.UIParticle
Engine.UIRoundImage
Engine.UISlider
Engine.UISpine
Engine.UITimeline
Engine.UIWebView
GamePlay.AnimatorController
GamePlay.BattleCamera
GamePlay.BattleSlot
GamePlay.LuaUIForm
GamePlay.MaskManager
GamePlay.SpineAnimPlayer
GamePlay.UIChapterSize
GamePlay.UIChapter_item
GamePlay.UITapTip
GamePlay.UITextManager
)";

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(ExportsTest, ScriptsReachEveryExportedClass) {
  TestApp app;
  // The form and mask managers' classes went with the rest of the forms, and are checked there above.
  EXPECT_EQ(Words(app.Lua().DoString(kWalk)[0].ToString()), Words(kLater));
}

}  // namespace
}  // namespace Testing
