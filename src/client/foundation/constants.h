/*
 * Gathers the ids, asset paths, setting keys and names that the game layer shares, so that code
 * refers to a constant and not to a repeated literal. Nearly everything is a compile-time value;
 * the two account keys and the agreement's accessors are functions, because their results depend
 * on the running game. Many strings spell the name of their constant, but several do not, so take
 * the text from the value and never from the name.
 */
#pragma once

#include <string>

// The fixed names and numbers of the game layer. Stored files and the scripts rely on their spelling.
namespace GamePlay::Constants {

// The constants from here down to MazeIconActivityRedDot are also registered for reflection, one
// by one. A constant added to this run can be reached by name there only after it gets a
// registration of its own.
inline constexpr int BattleManagerEntityId = 100;
inline constexpr int CampaignManagerEntityId = 101;
inline constexpr int CampaignDragonEntityId = 102;
inline constexpr int GuidePurpleHeroSpecId = 26;
inline constexpr float GameRequestWaitTimeStep = 3;
inline constexpr float TcpMaxReconnectTime = 3600;

// Asset paths start at "Assets" and keep their extension, while the scene name below has neither.
inline constexpr char BattleConfigAssetPath[] = "Assets/Main/Prefab/Battle/BattleConfig.prefab";
inline constexpr char DataTableBytes[] = "Assets/Main/DataTables/Pb/GameSpec.bytes";
inline constexpr char DeviceTierConfigPath[] = "Assets/Main/Configs/DeviceTierConfig.asset";
inline constexpr char HeroShowSceneName[] = "character_background_01";

inline constexpr char WaitingRefCount[] = "WaitingRefCount";
inline constexpr char BattleLoseParam[] = "BattleLoseParam";
inline constexpr char PushResonanceHero[] = "PushResonanceHero";
inline constexpr char TilemapRelicFlyPos[] = "TilemapRelicFlyPos";
inline constexpr char UIMainCityPanelLeftArrow[] = "UIMainCityPanelLeftArrow";
inline constexpr char UIMainCityPanelRightArrow[] = "UIMainCityPanelRightArrow";
inline constexpr char CurMaxGuideBIPointNum[] = "CurMaxGuideBIPointNum";
inline constexpr char FirstGuideBIPoint[] = "FirstGuideBIPoint";
inline constexpr char PlayerLevelChange[] = "PlayerLevelChange";
inline constexpr char MazeIconActivityRedDot[] = "MazeIconActivityRedDot";

namespace ProcedureDataKey {
// In this group each text equals the name of its constant. The texts must stay distinct, since two
// equal ones would name the same entry.
inline constexpr char LoadingFormId[] = "LoadingFormId";
inline constexpr char BattleManager[] = "BattleManager";
inline constexpr char BattleCfgId[] = "BattleCfgId";
inline constexpr char BattleType[] = "BattleType";
inline constexpr char BattleParam[] = "BattleParam";
inline constexpr char BattleRestart[] = "BattleRestart";
inline constexpr char BattleReplayData[] = "BattleReplayData";
inline constexpr char WillReopenUIForm[] = "WillReopenUIForm";
inline constexpr char DownloadSpecParam[] = "DownloadSpecParam";
inline constexpr char BattleWin[] = "BattleWin";
inline constexpr char OnMainReadyAction[] = "OnMainReadyAction";
inline constexpr char LoginResponseServerInfoKey[] = "LoginResponseServerInfoKey";
inline constexpr char DownloadResourceParam[] = "DownloadResourceParam";
inline constexpr char BattleScenePath[] = "BattleScenePath";
inline constexpr char SceneAssetNameCategory1[] = "SceneAssetNameCategory1";
inline constexpr char BattleSceneLoadCallBack[] = "BattleSceneLoadCallBack";
inline constexpr char PlayNext[] = "PlayNext";
}  // namespace ProcedureDataKey

namespace SettingKeys {
inline constexpr char UIPlayerInfoSetting_Language[] = "UIPlayerInfoSetting_Language";
inline constexpr char UIPlayerInfoSetting_Msaa[] = "UIPlayerInfoSetting_Msaa";
inline constexpr char UIPlayerInfoSetting_Resolution[] = "UIPlayerInfoSetting_Resolution";
// The stored text is "QualityLevel", not the constant's name. With another text, values saved
// earlier would no longer be found.
inline constexpr char DeviceTier[] = "QualityLevel";
inline constexpr char DeviceTierConfigVersion[] = "DevicePerformance.ConfigVersion";
inline constexpr char FrameRate[] = "FrameRate";
// The text ends in "ID", the constant in "Id".
inline constexpr char UILastLoginId[] = "UILastLoginID";
inline constexpr char UILastLoginPassword[] = "UILastLoginPassword";
inline constexpr char UILoginUserAgreementAccepted[] = "UILoginUserAgreementAccepted";
inline constexpr char UILoginEditorAccountDebugMode[] = "UILoginEditorAccountDebugMode";
inline constexpr char DebugServerTypeOverride[] = "DebugServerTypeOverride";

// Of the account that is logged in.
std::string BattleAuto();
// The Uid is part of the text, so do not keep the result across a change of account: the former
// account's value would then be read and written.
std::string BattleSpeedUp();
}  // namespace SettingKeys

namespace LoginUserAgreementSetting {
// Serves as the fallback of GetAccepted, which therefore returns true until an answer has been
// stored.
inline constexpr bool FirstInstallDefaultAccepted = true;

bool GetAccepted();
// Pass false to make several changes and save them together afterwards.
void SetAccepted(bool accepted, bool saveImmediately = true);
}  // namespace LoginUserAgreementSetting

namespace UIGroupName {
inline constexpr char Scene[] = "Scene";
inline constexpr char Normal[] = "Normal";
inline constexpr char System[] = "System";
inline constexpr char Landing[] = "Landing";
inline constexpr char Error[] = "Error";
inline constexpr char Battle[] = "Battle";
inline constexpr char HpBar[] = "HpBar";
inline constexpr char Guide[] = "Guide";
}  // namespace UIGroupName

namespace AtlasName {
inline constexpr char Common[] = "Common/Common";
inline constexpr char CommonCard[] = "Common/CommonCard";
// The last part of the path is "Commonnew2", with a small "n" and a number, unlike the constant.
inline constexpr char CommonNew[] = "Common/Commonnew2";
}  // namespace AtlasName

namespace AssetPriority {
inline constexpr int DataTableAsset = 0;
}  // namespace AssetPriority

namespace TrackEvent {
inline constexpr char Login[] = "tga_c_login";
}  // namespace TrackEvent

namespace PreloadResourceNames {
// Written without "Assets" in front and without an extension, unlike the full asset paths above.
inline constexpr char UIGrayMat[] = "misc/UIGray";
inline constexpr char UIMaskMat[] = "misc/UIMask";
}  // namespace PreloadResourceNames

namespace Timeline {
// The track names contain blanks, which belong to the text.
inline constexpr char TimelineOpenUITrack[] = "Open UI Track";
inline constexpr char TimelineCardTrack[] = "Card Track";
inline constexpr char TimelineLoadTrack[] = "Load Track";
inline constexpr char TimelineJumpTrack[] = "Jump Track";
// A scene's name, although it stands among the names of tracks.
inline constexpr char TimelineSceneName[] = "DestinyDraw";
inline constexpr char StarTrack[] = "Star Track";
inline constexpr char SoundTrack[] = "Sound Track";
}  // namespace Timeline

namespace DayCostTips {
inline constexpr char BountyAccelerate[] = "BountyAccelerate";
inline constexpr char HeroReset[] = "HeroReset";
inline constexpr char HeroBack[] = "HeroBack";
}  // namespace DayCostTips

namespace SoundId {
// Each id is written out, so lines can be moved or inserted without shifting the others.
inline constexpr int TavernBGM = 1008;
inline constexpr int CityBGM = 1009;
inline constexpr int LoginBGM = 1010;
inline constexpr int MazeBGM = 1011;
inline constexpr int BattleBGM = 1012;
inline constexpr int FieldBGM = 1013;
}  // namespace SoundId

namespace LoginType {
// These texts are all in lower case, so an exact comparison with "Facebook" would fail.
inline constexpr char Facebook[] = "facebook";
inline constexpr char Google[] = "google";
inline constexpr char Vk[] = "vk";
inline constexpr char Twitter[] = "twitter";
inline constexpr char Line[] = "line";
}  // namespace LoginType

}  // namespace GamePlay::Constants
