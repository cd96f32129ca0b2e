#pragma once
#include "game/collection/RarityTier.h"
#include "game/collection/UICard.h"

namespace Vornik {

class AlliesList;
class Character;

// The card of one ally in the allies panel. Selecting it puts the ally at the front of the player's
// team; the panel shows the whole team selected. Upgrades pay nothing; the level goes through the
// data store's ally-level keys, which the fighters read.
class UIAlly : public UICard {
public:
    static constexpr int kAlliesTab = 3;

    engine::TemplateRef character;
    std::string characterInfo;
    std::string characterStats;

    // `start`: refreshing the display of the team as it is, which drops nobody's card.
    void Select(bool start);
    void Unselect();
    // The panel's lines about this ally, the last one selected.
    void WriteInfo();
    void OnTextsChanged() override;
    // One copy won.
    void AddCharacter();
    void UpdateCharacter();
    void Upgrade();
    void UpdateCharacterStat();
    // The bonus line: "+N% attack damage !".
    std::string CharacterStatText();
    // The share of the hero's attack this ally adds at its level, as its card shows it (0 when its
    // character is missing); `cooldown`, when given, receives its weapon's seconds between blows.
    float AttackBonus(float* cooldown = nullptr);
    // That bonus a second of its weapon's blows: what the bot ranks allies by.
    float DamageRate();
    static constexpr float kMinCooldown = 0.1f;
    RarityTier rarity();

    void Wake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Resolve() override;
    void WriteLevel(int level) override;

private:
    AlliesList* List();
    bool FirstInTeam() const;

    engine::Ref<AlliesList> _alliesList;
    engine::Ref<Character> _prototype;
};

}  // namespace Vornik
