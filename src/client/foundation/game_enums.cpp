/*
 * Registers the shared enumerations with the reflection layer under the names that scripts use.
 * The lists carry enumerator names only, while the numbers stay in the header.
 */
#include "client/foundation/game_enums.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

// Each list repeats its header enumeration in the same order. The values need not be consecutive:
// ChineseSimplified is 8 and English is 14.
REFLECT_ENUM(ProcedureType, Launch, Login, Main, BattleLoading, Battle, System, BattleSim)
REFLECT_ENUM(GameEnums::BattleTextType, UnDefined, Damage, Critical, Heal, Energy, Shield, AtkUp, AtkDown, DefUp,
             DefDown, SpeedUp, SpeedDown, Block, Miss, Immune, Kill, TextUp, TextDown, TextStay, BuffImmune, Weak,
             Resist)
REFLECT_OPEN_ENUM(GameEnums::ValuePrecision, FiveDigit, SixDigit, GroupedByThousands, All)
REFLECT_ENUM(GameEnums::ShopId, Define, NomalShop, GuildShop, HeroDisbandShop, MazeShop, ArenaShop)
REFLECT_ENUM(GameEnums::UnLockType, None, Stage, CreatRoleDay, VipLevel)
REFLECT_ENUM(GameEnums::ELinkType, None, Relic, Announcement, Copy, AnnouncementCopy)
REFLECT_ENUM(GameEnums::LocalizationLanguage, ChineseSimplified, English)
REFLECT_ENUM(GameEnums::MsaaLevel, Off, Low, High)
REFLECT_ENUM(GameEnums::ResolutionLevel, Low, High)

}  // namespace GamePlay
