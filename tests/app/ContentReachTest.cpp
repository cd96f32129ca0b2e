/*
 * Checks the content check that looks for references leading nowhere and for content a player can
 * never meet. Every test starts from one small set of files that passes, held as a map from asset
 * path to JSON text. Changes are laid over a copy of it, the copy goes through CheckContentReach,
 * and the returned error texts are searched for the expected message.
 */
#include "app/ContentReach.h"

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A small game's content: a scene with a pool, two maps and the padding map, a weapon with its
// card and reward. Each case below changes one file of it.
std::map<std::string, std::string> SoundContent() {
    // The files depend on each other: the scene's pool names Rewards/WeaponBat, that reward gives
    // Weapons/Bat, and the card in UI/Panels/Weapons shows the same weapon. Breaking one link
    // makes an error. Map2 repeats the 3 steps of Map0, which is what lets it pass as padding and
    // not as a level that is never reached.
    return {
        {"Scenes/Game",
         R"({"objects": [{"name": "ResourcesManager", "components": [{"type": "ResourcesManager",
            "itemRewardsCommun": ["Rewards/WeaponBat"], "missions": ["Missions/Mission01"]}]},
            {"name": "Panels", "children": [{"template": "UI/Panels/Weapons"}, {"template": "UI/Panels/Allies"}]}]})"},
        {"Config/VnConfig", R"({"ABSamples": []})"},
        {"UI/Panels/Weapons",
         R"({"name": "W", "components": [{"type": "UIWeapon", "weapon": "Weapons/Bat"}]})"},
        {"UI/Panels/Allies", R"({"name": "A"})"},
        {"Rewards/WeaponBat",
         R"({"name": "WeaponBat", "components": [{"type": "ItemReward", "Weapon": "Weapons/Bat"}]})"},
        {"Weapons/Bat", R"({"name": "Bat"})"},
        {"Missions/Mission01", R"({"name": "Mission01"})"},
        {"Maps/Map0", R"({"name": "Map0", "components": [{"type": "Map", "_nbStepToClear": 3}]})"},
        {"Maps/Map1", R"({"name": "Map1", "components": [{"type": "Map", "_nbStepToClear": 4}]})"},
        {"Maps/Map2", R"({"name": "Map2", "components": [{"type": "Map", "_nbStepToClear": 3}]})"},
    };
}

// Gives one text per error, and an empty list when the content passes.
std::vector<std::string> Check(const std::map<std::string, std::string>& files) {
    return testsupport::CheckContentFiles(files, vornikapp::CheckContentReach);
}

TEST(ContentReachTest, SoundContentPasses) {
    const std::vector<std::string> errors = Check(SoundContent());
    // The message is built only when the expectation fails, and then the list has a first element,
    // so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(ContentReachTest, EachFaultIsNamedWithItsFile) {
    // The fault text only labels failures. The changes hold whole files: a path already in the
    // base content is replaced, as Maps/Map2 is, and a new one is added, as Weapons/Axe is.
    const struct {
        const char* fault;
        std::map<std::string, std::string> changes;
        const char* expected;  // a piece of the one error
    } cases[] = {
        {"a pool entry with no template",
         {{"Scenes/Game", R"({"objects": [{"components": [{"type": "ResourcesManager",
            "itemRewardsCommun": ["Rewards/WeaponBat", "Rewards/Gone"], "missions": ["Missions/Mission01"]}]},
            {"children": [{"template": "UI/Panels/Weapons"}, {"template": "UI/Panels/Allies"}]}]})"}},
         "itemRewardsCommun names \"Rewards/Gone\", which is no template"},
        {"a reward whose weapon has no card",
         {{"UI/Panels/Weapons", R"({"name": "W"})"}},
         "Rewards/WeaponBat: gives Weapons/Bat, which has no card"},
        {"a weapon no reward gives",
         {{"Weapons/Axe", R"({"name": "Axe"})"}},
         "Weapons/Axe: can never be reached"},
        {"a last map that is a level of its own",
         {{"Maps/Map2", R"({"name": "Map2", "components": [{"type": "Map", "_nbStepToClear": 6}]})"}},
         "Maps/Map2: can never be reached by a player (the map level wraps"},
        {"a second map set no sample plays",
         {{"MapsSet2/Map0", R"({"name": "Map0"})"}, {"MapsSet2/Map1", R"({"name": "Map1"})"}},
         "MapsSet2/Map0: can never be reached by a player (no A/B sample"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one fault from leaking into the next.
        std::map<std::string, std::string> files = SoundContent();
        for (const auto& [path, text] : c.changes) files[path] = text;
        const std::vector<std::string> errors = Check(files);
        // Fatal on purpose: the message further down calls errors.front(), which needs at least
        // one error.
        ASSERT_FALSE(errors.empty()) << c.fault;
        // One matching error is enough. Further errors caused by the same change do not fail the
        // case.
        EXPECT_TRUE(
            std::any_of(errors.begin(), errors.end(),
                        [&](const std::string& e) { return e.find(c.expected) != std::string::npos; }))
            << c.fault << ": " << errors.front();
    }
    // The second set counts once the A/B sample that plays it is configured.
    std::map<std::string, std::string> files = SoundContent();
    files["MapsSet2/Map0"] = R"({"name": "Map0"})";
    files["MapsSet2/Map1"] = R"({"name": "Map1"})";
    files["MapsSet2/Map2"] = R"({"name": "Map2"})";
    // This replaces the empty ABSamples list of the base content, under which the last case above
    // has MapsSet2/Map0 reported as out of reach.
    files["Config/VnConfig"] = R"({"ABSamples": [{"name": "long-biomes", "percent": 50}]})";
    const std::vector<std::string> errors = Check(files);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
