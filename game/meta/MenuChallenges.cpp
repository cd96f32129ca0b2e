/*
 * Looks up the challenge buttons and disk rows afresh on each call instead of keeping lists, so
 * nothing has to be registered with the panel. Opening it refreshes the buttons, then the disk
 * count, which in turn refreshes the rows; code that changes the disks therefore needs only
 * UpdateDisks.
 */
#include "game/meta/MenuChallenges.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/meta/Challenge.h"
#include "game/progression/Player.h"
#include "game/progression/UpStats.h"

#include <string>

namespace Vornik {

void MenuChallenges::Fields(engine::FieldVisitor& v) {
    v("challengesParent", challengesParent);
    v("tDisks", tDisks);
    v("upStatsTransform", upStatsTransform);
}

std::vector<Challenge*> MenuChallenges::Challenges() const {
    const engine::GameObject* parent = challengesParent.Get();
    // Without an assigned parent the panel's own tree is searched instead.
    if (!parent) parent = gameObject();
    return parent->GetComponentsInChildren<Challenge>(true);
}

std::vector<UpStats*> MenuChallenges::Rows() const {
    // Without a rows parent there are no disk rows: the panel's own tree may hold other rows.
    const engine::GameObject* parent = upStatsTransform.Get();
    return parent ? parent->GetComponentsInChildren<UpStats>(true) : std::vector<UpStats*>{};
}

void MenuChallenges::OnEnable() {
    UpdateButtons();
    UpdateDisks();
}

void MenuChallenges::UpdateButtons() {
    for (Challenge* c : Challenges()) c->UpdateButton();
}

void MenuChallenges::EnableChallenges(bool enable) {
    // Kept as well as passed on, so challengesEnabled can answer without asking the buttons.
    _challengesEnabled = enable;
    for (Challenge* c : Challenges()) c->EnableChallenge(enable);
}

void MenuChallenges::UpdateDisks() {
    const Player* p = player();
    if (engine::Text* t = tDisks.Get()) t->SetText(std::to_string(p ? p->Disks() : 0));
    UpdateUpStats();
}

void MenuChallenges::UpdateUpStats() {
    for (UpStats* row : Rows()) row->UpdateUpgrade();
}

}  // namespace Vornik
