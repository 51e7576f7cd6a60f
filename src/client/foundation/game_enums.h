#pragma once

// The small enumerations that the game layer shares with the scripts.
namespace GamePlay {

// Keys the form stacks, and names a procedure to the scripts.
enum class ProcedureType { Launch, Login, Main, BattleLoading, Battle, System, BattleSim };

namespace GameEnums {

enum class BattleTextType {
  UnDefined,
  Damage,
  Critical,
  Heal,
  Energy,
  Shield,
  AtkUp,
  AtkDown,
  DefUp,
  DefDown,
  SpeedUp,
  SpeedDown,
  Block,
  Miss,
  Immune,
  Kill,
  TextUp,
  TextDown,
  TextStay,
  BuffImmune = 20,
  Weak,
  Resist
};
enum class ValuePrecision { FiveDigit, SixDigit, GroupedByThousands, All };
enum class ShopId { Define, NomalShop, GuildShop, HeroDisbandShop, MazeShop, ArenaShop };
enum class UnLockType { None, Stage, CreatRoleDay, VipLevel };
enum class ELinkType { None, Relic, Announcement, Copy, AnnouncementCopy };
enum class LocalizationLanguage { ChineseSimplified = 8, English = 14 };
enum class MsaaLevel { Off = 0, Low = 2, High = 4 };
enum class ResolutionLevel { Low, High };

}  // namespace GameEnums
}  // namespace GamePlay
