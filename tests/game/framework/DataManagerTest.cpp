/*
 * Runs the saved-data manager against a scene's key-value store and compares what it returns with
 * the raw entries underneath. The fixture builds both managers on one object, and tests write
 * either through the manager, which appends a version suffix to the key, or straight to the store,
 * which needs the suffixed key. From there they follow plain values, level stepping, the save
 * signal, numbers read through a range, and records kept as JSON text. Unreadable input is
 * expected to end in a default, with a warning, a false flag or a copy kept aside.
 */
#include "game/framework/DataManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/store/KvStore.h"
#include "game/framework/JsonHelper.h"
#include "game/framework/JsonPlainArray.h"
#include "game/framework/ResourcesManager.h"
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Vornik;

namespace {

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* managers = scene.world->CreateObject("Managers");
        auto* rm = managers->AddComponent<ResourcesManager>();  // counts the ten test maps
        data = managers->AddComponent<DataManager>();
        // The stepping test relies on this count, so a scene with a different map set stops here
        // rather than failing later with puzzling numbers.
        ASSERT_EQ(rm->numberMaps, 10);
    }
    testsupport::GameScene scene;
    DataManager* data = nullptr;
};

TEST_F(DataManagerTest, KeysCarryTheVersionSuffixAndBooleansAreOneOrZero) {
    data->SetInt("LEVEL", 3);
    // The raw store sees the key with "1" appended, so entries written directly in these tests
    // must spell the suffix out.
    EXPECT_EQ(scene.store().GetInt("LEVEL1"), 3);
    EXPECT_EQ(data->GetKey("MERGEGRID_Board"), "MERGEGRID_Board1");
    // A stored 2 reads as false: a flag is true when its number is exactly 1, not merely non-zero.
    scene.store().SetInt("Flag1", 2);
    EXPECT_FALSE(data->GetBool("Flag"));
    EXPECT_TRUE(data->GetBool("Absent", true));
    data->SetBool("On", true);
    EXPECT_EQ(scene.store().GetInt("On1"), 1);
    // Without the argument the level survives; passing true is what really clears it.
    data->DeleteAll();
    EXPECT_TRUE(data->HasKey("LEVEL"));
    data->DeleteAll(true);
    EXPECT_FALSE(data->HasKey("LEVEL"));
}

TEST_F(DataManagerTest, LevelAndMapLevelStepping) {
    EXPECT_EQ(data->GetLevel(), 1);
    // Stepping back from level 1 stays at 1, so the next call starts from 1 and gives 2.
    EXPECT_EQ(data->PrevLevel(), 1);
    EXPECT_EQ(data->NextLevel(), 2);
    // With ten maps the stepping cycles through 1 to 9. Going forward, 8 + 3 = 11 wraps to 2;
    // going back, 3 - 5 = -2 wraps to 7. Zero or a negative number of steps leaves the level where
    // it was.
    struct Case {
        int from;
        bool next;
        int steps;
        int expected;
    } cases[] = {{9, true, 1, 1},  {3, false, 5, 7}, {4, true, 0, 4},
                 {1, false, 1, 9}, {8, true, 3, 2},  {5, false, -2, 5}};
    for (const auto& c : cases) {
        data->SetInt(DataManager::MAPLEVEL, c.from);
        const int got = c.next ? data->NextMapLevel(c.steps) : data->PrevMapLevel(c.steps);
        EXPECT_EQ(got, c.expected) << c.from << (c.next ? " +" : " -") << c.steps;
        EXPECT_EQ(data->GetMapLevel(), c.expected);
    }
}

TEST_F(DataManagerTest, CleanNamesCharactersAndSkins) {
    // The "(Clone)" ending is dropped before the key is built, so an instance and its template
    // share one saved level.
    data->SetAllyLevel("Archer(Clone)", 4);
    EXPECT_EQ(data->GetAllyLevel("Archer"), 4);
    EXPECT_EQ(scene.store().GetInt("ArcherLevel1"), 4);
    EXPECT_FALSE(data->IsUnlockNumCharacter(2));
    // The key ends in character number 0 followed by the version suffix 1; it is not the entry of
    // character 1.
    EXPECT_EQ(scene.store().GetInt("NUMCHARACTER01"), 1);  // asking writes character 0
    data->UnlockNumCharacter(2);
    EXPECT_TRUE(data->IsUnlockNumCharacter(2));
    EXPECT_EQ(data->GetPseudo(), "Player");
    EXPECT_FALSE(data->IsSkinUnlocked("Ninja"));
    data->UnlockSkin("Ninja");
    EXPECT_TRUE(data->IsSkinUnlocked("Ninja"));
}

TEST_F(DataManagerTest, SaveSignalOnlyWhenGoingToBackgroundOrQuitting) {
    int saves = 0;
    std::string timeSeenBySaver;
    // The listener reads the stored time itself, so the test can tell whether that time was
    // written before or after the signal.
    data->onSave().AddListener([&] {
        ++saves;
        timeSeenBySaver = data->GetString(DataManager::LAST_CONNECTION);
    });
    engine::World& w = *scene.world;
    int64_t t;
    ASSERT_TRUE(engine::Clock::ParseIso("2027-03-01T08:30:15Z", t));
    w.clock().SetNow(t);
    EXPECT_EQ(data->GetLastConnection(), t);  // first launch reads now
    // Coming back to the foreground must not save, so the count is still zero here.
    w.Pause(false);
    EXPECT_EQ(saves, 0);
    w.Pause(true);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(timeSeenBySaver, "2027-03-01T08:30:15Z");  // stored before the listeners run
    w.clock().Advance(3600);
    // The clock has moved on, but a time is now stored and takes precedence over the present one.
    EXPECT_EQ(data->GetLastConnection(), t);
    w.Quit();
    EXPECT_EQ(saves, 2);
}

TEST_F(DataManagerTest, DamagedLastConnectionReadsAsNow) {
    // This date is not in the ISO form that the manager stores, so it cannot be parsed and the
    // current time is returned instead.
    data->SetString(DataManager::LAST_CONNECTION, "12/31/2026 11:59:00 PM");
    EXPECT_EQ(data->GetLastConnection(), scene.world->clock().NowMs());
}

TEST_F(DataManagerTest, StoredNumbersAreReadThroughTheirRangeAndCountersSaturate) {
    engine::KvStore& raw = scene.store();
    struct Case {
        const char* what;
        std::function<void()> store;
        int expected;
        bool warns;
    } cases[] = {
        {"absent", [&] { raw.DeleteKey("N1"); }, 7, false},
        {"in range", [&] { raw.SetInt("N1", 40); }, 40, false},
        {"below", [&] { raw.SetInt("N1", -3); }, 1, true},
        {"above", [&] { raw.SetInt("N1", INT32_MAX); }, 100, true},
        {"text", [&] { raw.SetString("N1", "twelve"); }, 7, true},
        {"a whole float", [&] { raw.SetFloat("N1", 12.0f); }, 12, false},
        {"a fraction", [&] { raw.SetFloat("N1", 12.5f); }, 7, true},
        {"a float past int", [&] { raw.SetFloat("N1", 1e30f); }, 7, true},
    };
    // Each case reads key "N" with default 7 and range 1 to 100. A number outside the range goes
    // to the nearer bound, so -3 gives 1, while a value that is no whole int, such as 12.5 or
    // text, gives the default.
    for (const Case& c : cases) {
        DataManager* fresh = scene.world->CreateObject("Data")->AddComponent<DataManager>();  // warns afresh
        c.store();
        // Remembering the log position keeps warnings of earlier cases out of this count.
        const int64_t mark = engine::Log::LastIndex();
        EXPECT_EQ(fresh->GetIntInRange("N", 7, 1, 100), c.expected) << c.what;
        EXPECT_EQ(fresh->GetIntInRange("N", 7, 1, 100), c.expected) << c.what;
        int warnings = 0;
        for (const engine::LogLine& l : engine::Log::Since(mark))
            warnings += l.level == engine::LogLevel::Warn;
        EXPECT_EQ(warnings, c.warns ? 1 : 0) << c.what;  // once per key, however often it is read
    }
    // One below the maximum, the first addition reaches INT32_MAX and the second stays there
    // instead of overflowing to a negative number.
    raw.SetInt("C1", INT32_MAX - 1);
    EXPECT_EQ(data->AddToInt("C", 1), INT32_MAX);
    EXPECT_EQ(data->AddToInt("C", 1), INT32_MAX);
    raw.SetInt("LEVEL1", INT32_MAX);
    EXPECT_EQ(data->NextLevel(), INT32_MAX);
    // A stored map level far beyond the map count steps to the first level, without overflowing on
    // the way.
    raw.SetInt("MAPLEVEL1", INT32_MAX);
    EXPECT_EQ(data->NextMapLevel(1), 1);
}

// Sample record. The names given to the visitor become the JSON keys, in this order, and the
// initial values are what a caller gets when the text cannot be read.
struct Slot {
    int x = 0;
    std::string kind;
    void Fields(engine::FieldVisitor& v) {
        v("x", x);
        v("kind", kind);
    }
};

TEST_F(DataManagerTest, RecordsAndArraysAsJsonText) {
    EXPECT_EQ(JsonPlainArray::ToJson(std::vector<std::string>{"x", "y"}), R"(["x","y"])");
    EXPECT_EQ(JsonPlainArray::FromJson<std::string>(R"(["x","y"])"), (std::vector<std::string>{"x", "y"}));
    std::vector<Slot> slots{{1, "sword"}, {2, "chest"}};
    // This helper wraps the list in an object under "Items", whereas the plain one above writes a
    // bare array. The two texts are not interchangeable.
    EXPECT_EQ(JsonHelper::ToJson(slots), R"({"Items":[{"x":1,"kind":"sword"},{"x":2,"kind":"chest"}]})");
    EXPECT_EQ(JsonHelper::FromJson<Slot>(JsonHelper::ToJson(slots))[1].kind, "chest");

    // Nothing is stored yet, so the second argument is parsed in place of the record.
    EXPECT_TRUE(data->GetArray<Slot>("DAILIES", "[]").empty());
    data->SetArray("DAILIES", slots);
    // Arrays are saved in the bare form, without the "Items" wrapper.
    EXPECT_EQ(scene.store().GetString("DAILIES1"), R"([{"x":1,"kind":"sword"},{"x":2,"kind":"chest"}])");
    EXPECT_EQ(data->GetArray<Slot>("DAILIES")[0].x, 1);
    Slot one{7, "gem"};
    data->SetObject("ONE", one);
    EXPECT_EQ(data->GetObject<Slot>("ONE").x, 7);

    // A damaged record gives defaults and says so, instead of failing the caller.
    data->SetString("ONE", "{\"x\":\"seven\"}");
    // Starting from true proves that the call itself reports the failure.
    bool ok = true;
    EXPECT_EQ(data->GetObject<Slot>("ONE", "{}", &ok).x, 0);
    EXPECT_FALSE(ok);
    // The unreadable text is copied unchanged to a second key, whose "_DAMAGED" part comes before
    // the version suffix.
    EXPECT_EQ(scene.store().GetString("ONE_DAMAGED1"), "{\"x\":\"seven\"}");
}

TEST_F(DataManagerTest, HostileRecordTextIsKeptAsideNeverThrown) {
    // A hundred thousand nested arrays would exhaust the stack of a parser that recurses without a
    // depth limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        R"({"x":1e400})",           // past a double: out_of_range inside the parser
        R"([{"x":-1e400}])",        //
        "{\"x\":1,",                // cut short
        "{\"kind\":\"\xff\xfe\"}",  // not UTF-8
        "{\"x\":" + deep + "}",     // nested past any stack
        std::string(300, '{'),      // deep and unfinished
    };
    for (const std::string& text : cases) {
        data->SetString("REC", text);
        bool ok = true;
        EXPECT_EQ(data->GetObject<Slot>("REC", "{}", &ok).x, 0) << text.substr(0, 40);
        EXPECT_FALSE(ok) << text.substr(0, 40);
        // The copy must match byte for byte, including the invalid UTF-8, and each case replaces
        // the copy left by the one before.
        EXPECT_EQ(scene.store().GetString("REC_DAMAGED1"), text) << text.substr(0, 40);
        // The flag is set back to true because the array read below has to report the same text as
        // damaged on its own.
        ok = true;
        EXPECT_TRUE(data->GetArray<Slot>("REC", "[]", &ok).empty());
        EXPECT_FALSE(ok) << text.substr(0, 40);
    }
}

TEST_F(DataManagerTest, RecordNumbersOutsideTheirFieldAreBroughtIntoRange) {
    // One field of each numeric width, so a single text shows how the same number lands in all
    // three.
    struct Numbers {
        int32_t i = 0;
        int64_t l = 0;
        float f = 0;
        void Fields(engine::FieldVisitor& v) {
            v("i", i);
            v("l", l);
            v("f", f);
        }
    };
    struct Case {
        const char* text;
        int32_t i;
        int64_t l;
        float f;
    } cases[] = {
        {R"({"i":1e300,"l":1e300,"f":1e300})", INT32_MAX, INT64_MAX, std::numeric_limits<float>::max()},
        {R"({"i":-1e300,"l":-1e300,"f":-1e300})", INT32_MIN, INT64_MIN, -std::numeric_limits<float>::max()},
        {R"({"i":18446744073709551615,"l":18446744073709551615})", INT32_MAX, INT64_MAX, 0},
        {R"({"i":-9223372036854775808,"l":-9223372036854775808})", INT32_MIN, INT64_MIN, 0},
        {R"({"i":2147483648.5,"l":3.7,"f":0.5})", INT32_MAX, 3, 0.5f},
    };
    for (const Case& c : cases) {
        data->SetString("NUM", c.text);
        bool ok = false;
        // These texts are valid JSON, so the read succeeds and numbers are fitted to the field.
        // 1e300 becomes INT32_MAX, INT64_MAX and the largest finite float rather than infinity,
        // and 3.7 loses its fraction and becomes 3.
        const Numbers n = data->GetObject<Numbers>("NUM", "{}", &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(n.i, c.i) << c.text;
        EXPECT_EQ(n.l, c.l) << c.text;
        EXPECT_EQ(n.f, c.f) << c.text;
    }
}

}  // namespace
