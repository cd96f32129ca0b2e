// The merge board on the shipped content, through the real binary and its driver: a player at level
// 50 opens the Merge tab, makes pieces with the generator, merges two, opens a chest, sells a piece,
// quits, finds the board as left after a restart, and finds the energy refilled after hours away.
#include "support/DriverSessionTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::vector<json> Drive(const std::string& dataDir, const std::vector<json>& requests) {
    return testsupport::DriveChild("--driver --seed 3 --data " + dataDir, requests);
}

void Store(const std::string& dataDir, const std::string& args) {
    const std::string cmd =
        testsupport::VornikBinary() + " store " + args + " --data " + dataDir + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// The centre of cell k of the 6-column board at the default 624 × 1344 screen.
json Cell(int k) {
    return json::array({121 + 76 * (k % 6), 782 + 76 * (k / 6)});
}
std::vector<json> Tap(int k) {
    const json c = Cell(k);
    return {{{"cmd", "pointer"}, {"action", "down"}, {"x", c[0]}, {"y", c[1]}},
            {{"cmd", "pointer"}, {"action", "up"}, {"x", c[0]}, {"y", c[1]}},
            {{"cmd", "advance"}, {"seconds", 0.6}}};
}
// guid@cell:status for every piece, in cell order.
std::vector<std::string> Board(const json& state) {
    std::vector<std::pair<int, std::string>> cells;
    for (const json& i : state["merge"]["items"])
        cells.push_back({i["cell"].get<int>(), i["guid"].get<std::string>() + "@" +
                                                   std::to_string(i["cell"].get<int>()) + ":" +
                                                   i["status"].get<std::string>()});
    std::sort(cells.begin(), cells.end());
    std::vector<std::string> out;
    for (auto& c : cells) out.push_back(c.second);
    return out;
}
int Count(const json& state, const std::string& guid) {
    int n = 0;
    for (const json& i : state["merge"]["items"]) n += i["guid"] == guid;
    return n;
}

TEST(MergeSessionTest, APlayerPlaysTheBoardAndFindsItAsLeftAndRefilledLater) {
    testsupport::TempDir data;
    Store(data.Str(), "set LEVEL1 50 --int");
    std::vector<json> play = {{{"cmd", "advance"}, {"seconds", 0.5}},
                              {{"cmd", "click"}, {"path", "**/TabMerge/bTab"}},
                              {{"cmd", "advance"}, {"seconds", 0.5}},
                              {{"cmd", "state"}}};
    auto add = [&play](std::vector<json> more) { play.insert(play.end(), more.begin(), more.end()); };
    add(Tap(14));  // select the generator
    for (int i = 0; i < 3; ++i) add(Tap(14));
    add({{{"cmd", "state"}}});
    add({{{"cmd", "drag"}, {"from", Cell(13)}, {"to", Cell(15)}, {"seconds", 0.3}},
         {{"cmd", "advance"}, {"seconds", 1}}});
    add(Tap(17));  // select the chest
    add(Tap(17));  // one piece out
    add(Tap(15));  // select the new ammo clip
    add({{{"cmd", "click"}, {"path", "**/info/content/buttons/bSell"}},
         {{"cmd", "click"}, {"path", "**/popupValidate/box/bYes"}},
         {{"cmd", "advance"}, {"seconds", 0.5}},
         {{"cmd", "state"}},
         {{"cmd", "quit"}}});
    const std::vector<json> r = Drive(data.Str(), play);
    ASSERT_EQ(r.size(), play.size());
    const json& opened = r[3];
    ASSERT_TRUE(opened["merge"]["open"].get<bool>()) << opened["merge"].dump();
    EXPECT_EQ(opened["merge"]["energy"], 100);
    const json& made = r[3 + 3 * 4 + 1];
    EXPECT_EQ(made["merge"]["energy"], 97);
    EXPECT_EQ(made["merge"]["items"].size(), opened["merge"]["items"].size() + 3);
    const json& last = r[r.size() - 2];
    // Three made, two merged into one, one out of the chest, one sold.
    EXPECT_EQ(last["merge"]["items"].size(), opened["merge"]["items"].size() + 3 - 1 + 1 - 1);
    EXPECT_EQ(last["gems"], 1);  // the ammo clip's price
    // One clip merged and sold, one out of the chest (its first kind).
    EXPECT_EQ(Count(last, "ammo-2"), Count(opened, "ammo-2") + 1);

    const std::vector<json> again = Drive(data.Str(), {{{"cmd", "advance"}, {"seconds", 0.2}},
                                                       {{"cmd", "state"}},
                                                       {{"cmd", "click"}, {"path", "**/TabMerge/bTab"}},
                                                       {{"cmd", "advance"}, {"seconds", 0.5}},
                                                       {{"cmd", "state"}},
                                                       {{"cmd", "quit"}}});
    ASSERT_EQ(again.size(), 6u);
    // Before the tab is opened the board is there, and its bonus piece (the clip out of the chest)
    // already counts in the fight.
    EXPECT_TRUE(again[1]["merge"]["built"].get<bool>());
    EXPECT_FLOAT_EQ(again[1]["player"]["damages"].get<float>(), last["player"]["damages"].get<float>());
    EXPECT_GT(last["player"]["damages"].get<float>(), opened["player"]["damages"].get<float>());
    EXPECT_EQ(Board(again[4]), Board(last));
    EXPECT_EQ(again[4]["merge"]["energy"], 97);

    // Hours away: the last connection lies far back when the game starts again.
    Store(data.Str(), "set TIME_LAST_CONNECTION1 2000-01-01T00:00:00Z --string");
    const std::vector<json> later = Drive(data.Str(), {{{"cmd", "state"}}, {{"cmd", "quit"}}});
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0]["merge"]["energy"], 100);
    EXPECT_EQ(later[0]["merge"]["energyTimer"], 0.0);
}

// The back key answers the board's own dialogs as their buttons would, one at a time: a throw waiting
// for its yes/no is answered no (the piece stays), the energy refill offer closes.
TEST(MergeSessionTest, TheBackKeyClosesTheBoardsDialogsOneAtATime) {
    testsupport::TempDir data;
    Store(data.Str(), "set LEVEL1 50 --int");
    auto active = [](const json& reply) { return reply.value("active", false); };
    std::vector<json> play = {{{"cmd", "advance"}, {"seconds", 0.5}},
                              {{"cmd", "click"}, {"path", "**/TabMerge/bTab"}},
                              {{"cmd", "advance"}, {"seconds", 0.5}}};
    auto add = [&play](std::vector<json> more) { play.insert(play.end(), more.begin(), more.end()); };
    add(Tap(13));  // select a raw ammo piece the board starts with: it can be thrown away
    add({{{"cmd", "state"}},
         {{"cmd", "click"}, {"path", "**/info/content/buttons/bTrash"}},
         {{"cmd", "inspect"}, {"path", "**/menuMerge/popupValidate"}},
         {{"cmd", "back"}},
         {{"cmd", "inspect"}, {"path", "**/menuMerge/popupValidate"}},
         {{"cmd", "state"}}});
    add(Tap(14));  // select the generator, then spend energy on it: the refill offer opens then
    for (int i = 0; i < 3; ++i) add(Tap(14));
    add({{{"cmd", "click"}, {"path", "**/energy/bAdd"}},
         {{"cmd", "inspect"}, {"path", "**/menuMerge/energyRefillPopup"}},
         {{"cmd", "back"}},
         {{"cmd", "objects"}, {"under", "**/menuMerge/energyRefillPopup"}},
         {{"cmd", "state"}},
         {{"cmd", "quit"}}});
    const std::vector<json> r = Drive(data.Str(), play);
    ASSERT_EQ(r.size(), play.size());
    const size_t base = 3 + Tap(13).size();
    ASSERT_TRUE(r[base + 1].value("ok", false)) << r[base + 1].dump();
    EXPECT_TRUE(active(r[base + 2])) << r[base + 2].dump();
    EXPECT_TRUE(r[base + 3].value("handled", false)) << r[base + 3].dump();
    EXPECT_FALSE(active(r[base + 4])) << "the throw was answered no";
    EXPECT_EQ(r[base + 5]["merge"]["items"].size(), r[base]["merge"]["items"].size()) << "the piece stays";
    EXPECT_EQ(r[base + 5]["gems"], r[base]["gems"]);
    EXPECT_TRUE(r[base + 5]["merge"]["open"].get<bool>()) << "the board stays open under its dialog";
    const size_t refill = base + 6 + 4 * Tap(14).size();
    ASSERT_TRUE(r[refill].value("ok", false)) << r[refill].dump();
    EXPECT_TRUE(active(r[refill + 1])) << r[refill + 1].dump();
    EXPECT_TRUE(r[refill + 2].value("handled", false)) << r[refill + 2].dump();
    EXPECT_FALSE(r[refill + 3].value("ok", true)) << "the refill offer is closed: " << r[refill + 3].dump();
    EXPECT_TRUE(r[refill + 4]["merge"]["open"].get<bool>());
}

}  // namespace
