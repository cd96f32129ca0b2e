/*
 * Hands the component classes of the summon, shop, ally and weapon screens to the registry it is
 * given, each paired with a string spelled like its class. It keeps no state, and no entry uses
 * the result of another.
 */
#include "game/framework/RegisterFramework.h"

#include "engine/core/ComponentRegistry.h"
#include "game/collection/AlliesList.h"
#include "game/collection/BBuySkin.h"
#include "game/collection/Invocation.h"
#include "game/collection/ItemReward.h"
#include "game/collection/ShopSelector.h"
#include "game/collection/SkinInfos.h"
#include "game/collection/SkinPreview.h"
#include "game/collection/SummonReveal.h"
#include "game/collection/UIAlly.h"
#include "game/collection/UIWeapon.h"
#include "game/collection/UI_TextRarityTier.h"
#include "game/collection/WeaponsList.h"

namespace Vornik {

// The string and the class are written separately, so renaming a class in C++ leaves its
// registered string as it was until the literal is edited too.
void RegisterCollection(engine::ComponentRegistry& registry) {
    registry.Add<AlliesList>("AlliesList");
    registry.Add<Invocation>("Invocation");
    registry.Add<ItemReward>("ItemReward");
    registry.Add<BBuySkin>("BBuySkin");
    registry.Add<ShopSelector>("ShopSelector");
    registry.Add<SkinInfos>("SkinInfos");
    registry.Add<SkinPreview>("SkinPreview");
    registry.Add<SummonReveal>("SummonReveal");
    registry.Add<WeaponsList>("WeaponsList");
    registry.Add<UIWeapon>("UIWeapon");
    registry.Add<UIAlly>("UIAlly");
    registry.Add<UI_TextRarityTier>("UI_TextRarityTier");
}

}  // namespace Vornik
