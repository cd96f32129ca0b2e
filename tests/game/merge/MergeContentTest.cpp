// The merge board's records as the content check reads them: every kind a rule, drop table or
// chest names exists, every kind can reach a board, and on the shipped content no merge of two
// alike pieces is worth less than the two it takes.
#include "game/merge/MergeContent.h"

#include "engine/core/Content.h"
#include "engine/core/RecordJson.h"
#include "engine/core/World.h"
#include "game/merge/ItemSettings.h"
#include "game/merge/MergeSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Kind(const std::string& guid, const std::string& action = R"({"type": "Focus"})") {
    return R"({"guid": ")" + guid + R"(", "price": 1, "action": )" + action + "}";
}

// A board whose layout holds a generator and a chest: the generator drops a1 (two make a2), the
// chest holds b1.
std::map<std::string, std::string> SoundBoard() {
    return {
        {"Items/A1", Kind("a1")},
        {"Items/A2", Kind("a2")},
        {"Items/B1", Kind("b1")},
        {"Items/Gen", Kind("gen", R"({"type": "Generator", "maxEnergy": 3, "recoverySpeed": 60,
            "dropTable": {"calcType": 0, "drops": [{"item": "a1", "value": 1}]}})")},
        {"Items/Box", Kind("box", R"({"type": "Chest", "items": ["b1"]})")},
        {"Items/MergeSettings", R"({"_mergeFamilies": [{"item": "a1", "merges": [{"item": "a1",
            "mergeAction": {"newItem": "a2"}}]}]})"},
        {"Items/StartLayout", R"({"nodes": [{"guid": "gen", "status": 1}, {"guid": "box", "status": 1}]})"},
    };
}

std::vector<std::string> Check(const std::map<std::string, std::string>& files) {
    return testsupport::CheckContentFiles(files, Vornik::CheckMergeContent);
}

TEST(MergeContentTest, SoundBoardPasses) {
    const std::vector<std::string> errors = Check(SoundBoard());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(MergeContentTest, AMissingOrUnreachableKindIsNamedWithItsFile) {
    const std::string twoTierRule = R"({"_mergeFamilies": [{"item": "a1", "merges": [{"item": "a1",
        "mergeAction": {"newItem": "a2"}}]}, {"item": "c1", "merges": [{"item": "c1",
        "mergeAction": {"newItem": "c2"}}]}]})";
    const struct {
        const char* fault;
        std::map<std::string, std::string> changes;
        const char* expected;  // a piece of one error
    } cases[] = {
        {"a drop naming no kind",
         {{"Items/Gen", Kind("gen", R"({"type": "Generator", "dropTable": {"drops": [
             {"item": "a1", "value": 1}, {"item": "zz", "value": 1}]}})")}},
         "Items/Gen.json: no item kind \"zz\""},
        {"a chest holding no kind",
         {{"Items/Box", Kind("box", R"({"type": "Chest", "items": ["b1", "zz"]})")}},
         "Items/Box.json: no item kind \"zz\""},
        {"a kind nothing makes", {{"Items/C1", Kind("c1")}}, "Items/C1.json: no player can get a \"c1\""},
        {"a kind only a merge of an unreachable kind makes",
         {{"Items/C1", Kind("c1")}, {"Items/C2", Kind("c2")}, {"Items/MergeSettings", twoTierRule}},
         "Items/C2.json: no player can get a \"c2\""},
        {"a drop of weight 0",
         {{"Items/Gen", Kind("gen", R"({"type": "Generator", "dropTable": {"drops": [
             {"item": "a1", "value": 0}, {"item": "b1", "value": 1}]}})")}},
         "Items/A1.json: no player can get a \"a1\""},
        {"a percentage no higher than the one before",
         {{"Items/Gen", Kind("gen", R"({"type": "Generator", "dropTable": {"calcType": 1, "drops": [
             {"item": "b1", "value": 100}, {"item": "a1", "value": 100}]}})")}},
         "Items/A1.json: no player can get a \"a1\""},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files = SoundBoard();
        for (const auto& [path, text] : c.changes) files[path] = text;
        const std::vector<std::string> errors = Check(files);
        bool found = false;
        std::ostringstream all;
        for (const std::string& e : errors) {
            found |= e.find(c.expected) != std::string::npos;
            all << "\n  " << e;
        }
        EXPECT_TRUE(found) << c.fault << ": expected \"" << c.expected << "\" among:" << all.str();
    }
}

// Two alike pieces merged must not be worth less than the two were: in gems when sold, and in the
// bonus they give while on the board, or a player loses by merging.
TEST(MergeContentTest, ShippedMergesOfAlikePiecesKeepWhatTheTwoWereWorth) {
    const fs::path items = fs::path(testsupport::TestContentDir()) / ".." / ".." / "content" / "Items";
    auto read = [](const fs::path& file, auto& out) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(engine::RecordJson::FromJson(text.str(), out, &error)) << file << ": " << error;
    };
    std::map<std::string, Vornik::ItemSettings> kinds;
    for (const auto& e : fs::directory_iterator(items)) {
        const std::string stem = e.path().stem().string();
        if (stem == "MergeSettings" || stem == "StartLayout") continue;
        Vornik::ItemSettings kind;
        read(e.path(), kind);
        kinds[kind.guid] = kind;
    }
    Vornik::MergeSettings rules;
    read(items / "MergeSettings.json", rules);
    int pieceMerges = 0;
    for (const Vornik::MergeFamily& f : rules._mergeFamilies)
        for (const Vornik::Merge& m : f.merges) {
            const Vornik::ItemSettings& a = kinds[f.item];
            const Vornik::ItemSettings& made = kinds[m.mergeAction.newItem];
            const bool pieces = (a.action.type == "Focus" || a.action.type == "BonusStatScaler") &&
                                (made.action.type == "Focus" || made.action.type == "BonusStatScaler");
            if (m.item != f.item || !pieces) continue;  // a generator or chest is a change of kind
            ++pieceMerges;
            EXPECT_GE(made.price, 2 * a.price) << f.item << " + " << f.item << " -> " << made.guid;
            if (a.action.type == "BonusStatScaler") {
                EXPECT_TRUE(made.action.type == "BonusStatScaler" && made.action.stat == a.action.stat &&
                            made.action.value >= 2 * a.action.value)
                    << f.item << " + " << f.item << " -> " << made.guid << ": the bonus shrinks";
            }
        }
    EXPECT_GT(pieceMerges, 0);
}

}  // namespace
