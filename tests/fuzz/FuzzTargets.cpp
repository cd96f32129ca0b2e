/*
 * Feeds arbitrary text to the program's readers and checks what must hold for any input: a refusal
 * comes with a message, and what was accepted can be written out and read again. Records are fed
 * through a free function, while store import, the driver and content each have a target object
 * whose State lives across many feeds, so setup is paid once. The seed lists supply mostly
 * well-formed starting inputs. Checks are gtest expectations, so a broken rule is reported as a
 * test failure.
 */
#include "fuzz/FuzzTargets.h"

#include "app/ContentCheck.h"
#include "app/Driver.h"
#include "app/Program.h"
#include "app/StoreExport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonParse.h"
#include "engine/core/RecordJson.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/StoredNotifications.h"
#include "engine/render/Shape.h"
#include "engine/store/DataDir.h"
#include "engine/store/KvStore.h"
#include "engine/store/Prefs.h"
#include "game/framework/BigNumber.h"
#include "game/framework/JsonPlainArray.h"
#include "game/framework/RegisterFramework.h"
#include "game/merge/Energy.h"
#include "game/merge/Generator.h"
#include "game/merge/MergeContent.h"
#include "game/merge/MergeGrid.h"
#include "game/meta/DailyMission.h"
#include "game/meta/ItemShop.h"
#include "game/services/I18nManager.h"
#include "game/services/VnConfig.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Reads in binary so the bytes come back unaltered when written out again. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tries the text as one T and as an array of T. The array result is not examined; that call only
// has to survive the input. The write-back check runs even after a refusal, on whatever the record
// then holds, so a half-filled record must also serialise to readable JSON.
template <typename T>
void ReadAs(const std::string& text) {
    T record{};
    std::string error;
    if (!engine::RecordJson::FromJson(text, record, &error)) {
        EXPECT_FALSE(error.empty());
    }
    std::vector<T> array;
    engine::RecordJson::ArrayFromJson(text, array, &error);
    // Whatever was read must write back as JSON the reader takes again.
    T again{};
    EXPECT_TRUE(engine::RecordJson::FromJson(engine::RecordJson::ToJson(record), again));
}

}  // namespace

// --- records ---

void FeedRecord(const std::string& text) {
    // The text carries no mark of its type, so every reader gets every input, and a seed shaped
    // for one record also exercises the others as a mismatch.
    ReadAs<Vornik::Energy::Serialized>(text);
    ReadAs<Vornik::MergeGrid::SavedBoard>(text);
    ReadAs<Vornik::Generator::Serialized>(text);
    ReadAs<Vornik::DailyMission::Serialized>(text);
    ReadAs<Vornik::ItemShop::ItemSave>(text);
    Vornik::BigNumber coins;
    if (Vornik::FromJson(text, coins)) {
        EXPECT_TRUE(std::isfinite(coins.value));
    }
    Vornik::JsonPlainArray::FromJson<std::string>(text);

    // The notification schedule is read from the store itself; a store write costs more than all
    // the rest, so one input in four goes that far.
    static size_t fed = 0;
    // The count starts at 0 and is raised after the test, so calls 1, 5, 9 and so on reach the
    // store.
    if (fed++ % 4 != 0) return;
    // The directory is declared before the store because statics are destroyed in reverse order:
    // the store goes before the folder its file lies in.
    static testsupport::TempDir dir;
    static engine::KvStore store;
    if (!store.IsOpen()) store.Open(engine::StorePath(dir.Str()));
    // Each input overwrites the same key, so the schedule read back is this text alone.
    store.SetString(engine::StoredNotifications::kStoreKey, text);
    std::vector<engine::NotificationChannel> channels;
    std::vector<engine::LocalNotification> notifications;
    std::string error;
    if (!engine::StoredNotifications::Read(store, channels, notifications, error)) {
        EXPECT_FALSE(error.empty());
    }
}

std::vector<std::string> RecordSeeds() {
    // Neighbouring literals without a comma between them join into one seed, as in the board and
    // the notification schedule. The board's actionSave values are JSON escaped inside a JSON
    // string, which gives a second level of parsing to reach.
    return {
        R"({"amount":40,"time":7110.0})",
        R"({"value":1.5,"exponent":3})",
        R"({"Items":[{"item":{"guid":"gen-1","status":1,"actionSave":"{\"energy\":3,\"time\":12.5}"},"index":4},)"
        R"({"item":{"guid":"chest-1","status":3,"actionSave":"[\"ammo-1\",\"cash-1\"]"},"index":7}],"savedAt":1798800000000})",
        R"([{"ID":"Kill 50 zombies","done":false,"progress":12.0},{"ID":"Daily gift","done":true,"progress":0}])",
        R"([{"savedLevel":40,"savedIndex":2,"savedBought":true},{"savedLevel":1,"savedIndex":0,"savedBought":false}])",
        R"({"nextId":3,"channels":[{"id":"default","name":"Default"}],"scheduled":[{"id":1,"key":"daily",)"
        R"("title":"Hi","message":"Back?","fireUtcMs":1798800000000,"repeatMinutes":1440}]})",
        R"(["ammo-1","cash-2"])",
    };
}

// --- store import ---

struct ImportTarget::State {
    // Members are destroyed in reverse order, so the store goes before its directory.
    testsupport::TempDir dir;
    engine::KvStore store;
};

ImportTarget::ImportTarget() : _s(new State) {
    _s->store.Open(engine::StorePath(_s->dir.Str()));
}
ImportTarget::~ImportTarget() {
    delete _s;
}

// Refused input ends after the message check. Accepted entries are stored, read back one by one
// and then exported. The store is not emptied between feeds, so the export also covers keys left
// by earlier inputs.
void ImportTarget::Feed(const std::string& text) {
    std::vector<engine::KvEntry> entries;
    std::string error;
    if (!vornikapp::StoreExport::Read(text, entries, error)) {
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(_s->store.SetMany(entries));
    for (const engine::KvEntry& e : entries) {
        const auto got = _s->store.Get(e.key);
        ASSERT_TRUE(got.has_value()) << e.key;
        // Comparing as text lets a NaN match itself, which it would not do as a float. One key
        // listed twice with different values could not pass here, so the reader must not let that
        // through.
        EXPECT_EQ(engine::KvStore::Text(*got), engine::KvStore::Text(e.value)) << e.key;
    }
    // What was imported exports again.
    std::string out;
    if (vornikapp::StoreExport::Write(_s->store, out, error)) {
        std::vector<engine::KvEntry> back;
        EXPECT_TRUE(vornikapp::StoreExport::Read(out, back, error)) << error;
    }
}

std::vector<std::string> ImportTarget::Seeds() {
    // The seeds cover an empty key list, the lowest 32-bit int, the largest float, and NaN and
    // infinity, which are quoted because JSON has no number for them.
    return {
        R"({"format":"vornik-store","version":1,"keys":[{"key":"LEVEL1","kind":"int","value":12},)"
        R"({"key":"SPEED1","kind":"float","value":0.1},{"key":"NAN1","kind":"float","value":"nan"},)"
        R"({"key":"COINS1","kind":"string","value":"{\"value\":1.5,\"exponent\":3}"}]})",
        R"({"format":"vornik-store","version":1,"keys":[]})",
        R"({"format":"vornik-store","version":1,"keys":[{"key":"Gems1","kind":"int","value":-2147483648},)"
        R"({"key":"BIG1","kind":"float","value":3.4028234663852886e38},{"key":"INF1","kind":"float","value":"-inf"}]})",
    };
}

// --- driver ---

struct DriverTarget::State {
    testsupport::TempDir dir;
    std::unique_ptr<vornikapp::Program> program;
    std::unique_ptr<vornikapp::Driver> driver;
};

DriverTarget::DriverTarget() : _s(new State) {
    vornikapp::Options o;
    o.dataDir = _s->dir.Str();
    o.driver = true;
    o.seed = 17;
    o.contentDir = VORNIK_DEFAULT_CONTENT_DIR;
    o.logLevel = "off";
    _s->program = std::make_unique<vornikapp::Program>(o);
    // The driver exists only if the program started, and Started reports just that. Feed uses the
    // driver unchecked, so callers must ask Started first.
    if (_s->program->Start()) _s->driver = std::make_unique<vornikapp::Driver>(*_s->program);
}

DriverTarget::~DriverTarget() {
    // The driver holds on to the program, so it goes first; the program then quits while its data
    // directory still exists.
    _s->driver.reset();
    if (_s->program) _s->program->Quit();
    delete _s;
}

bool DriverTarget::Started() const {
    return _s->driver != nullptr;
}

void DriverTarget::Feed(const std::string& line) {
    // Requests that would only make the run long or touch files outside the test are left out;
    // everything else goes through as a player's tool would send it.
    json request;
    // Text that does not parse as an object skips the filter and goes to the driver as it is,
    // since bad requests must be answered too.
    if (engine::ParseJson(line, request) && request.is_object()) {
        const auto cmd = request.find("cmd");
        if (cmd != request.end() && cmd->is_string() && (*cmd == "screenshot" || *cmd == "quit")) return;
        for (const char* key : {"seconds", "frames"}) {
            const auto it = request.find(key);
            // Written as a negation so that a NaN is left out as well. Seconds of 0.1 pass and 0.3
            // do not; the same limit on frames leaves out even a single frame.
            if (it != request.end() && it->is_number() && !(it->get<double>() <= 0.25)) return;
        }
    }
    const std::string reply = _s->driver->Handle(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    json r;
    // These two are fatal because the lines below index into the reply, which must be an object
    // with an "ok" field.
    ASSERT_TRUE(engine::ParseJson(reply, r)) << reply.substr(0, 200);
    ASSERT_TRUE(r.is_object() && r.contains("ok")) << reply.substr(0, 200);
    if (!r["ok"].get<bool>()) {
        EXPECT_TRUE(r.contains("code") && r["code"].is_string()) << reply.substr(0, 200);
    }
}

std::vector<std::string> DriverTarget::Seeds() {
    // One program serves all feeds, so the effect of a request lasts: after the pause or network
    // seeds, later lines meet a paused or offline game.
    return {
        R"({"cmd":"hello","id":1})",
        R"({"id":[[{"a":[]}]],"cmd":"state"})",
        R"({"cmd":"state"})",
        R"({"cmd":"advance","seconds":0.1})",
        R"({"cmd":"advance","seconds":0.2,"until":{"state":"Win"}})",
        R"({"cmd":"clock","advanceSeconds":86400})",
        R"({"cmd":"clock","setUtc":"2026-12-24T10:00:00Z"})",
        R"({"cmd":"store","key":"LEVEL"})",
        R"({"cmd":"objects","under":"Canvas"})",
        R"({"cmd":"inspect","path":"**/bBoost"})",
        R"({"cmd":"click","path":"**/bBoost"})",
        R"({"cmd":"pointer","action":"down","x":300,"y":600})",
        R"({"cmd":"drag","from":[100,900],"to":[300,900],"seconds":0.1})",
        R"({"cmd":"pause","paused":true})",
        R"({"cmd":"pause","paused":false})",
        R"({"cmd":"ads","ready":true})",
        R"({"cmd":"log","since":0})",
        R"({"cmd":"network","online":false})",
        R"({"cmd":"notifications"})",
        R"({"cmd":"settings"})",
        R"({"cmd":"events"})",
    };
}

// --- content ---

struct ContentTarget::State {
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    // The two lists run in parallel: originals[i] is the untouched text of files[i].
    std::vector<std::string> files;
    std::vector<std::string> originals;
};

ContentTarget::ContentTarget() : _s(new State) {
    const fs::path root = _s->dir.Path() / "content";
    // Feed overwrites content files, so it works on a copy in the temporary directory and the real
    // content stays as it was.
    fs::copy(VORNIK_DEFAULT_CONTENT_DIR, root, fs::copy_options::recursive);
    _s->world = std::make_unique<engine::World>();
    _s->world->SetContentRoot(root.string());
    Vornik::RegisterGame(_s->world->registry());
    // The part before the slash picks the checker in Feed; a folder not named there is checked as
    // a template.
    _s->files = {"Scenes/Game",         "Zombies/Brute",    "Maps/Map0",         "Items/Ammo1",
                 "Items/MergeSettings", "Strings/en",       "Config/VnConfig",   "Shapes/Zombie",
                 "Animators/Zombie",    "Clips/ZombieWalk", "Services/VnManager"};
    for (const std::string& f : _s->files) _s->originals.push_back(ReadFile(root / (f + ".json")));
}

ContentTarget::~ContentTarget() {
    delete _s;
}

const std::vector<std::string>& ContentTarget::Files() const {
    return _s->files;
}
const std::string& ContentTarget::Original(size_t file) const {
    return _s->originals.at(file);
}

// Puts the text in place of one content file, runs the checker for its folder, restores the file
// and returns the number of errors, 0 when the text was accepted.
size_t ContentTarget::Feed(size_t file, const std::string& text) {
    engine::World& w = *_s->world;
    const std::string& path = _s->files.at(file);
    const fs::path on = fs::path(w.contentRoot()) / (path + ".json");
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // checker opens the file.
    std::ofstream(on, std::ios::binary | std::ios::trunc) << text;
    // Without this a template cached by an earlier feed could be checked instead of the new text.
    engine::Templates::ClearCache();
    std::vector<std::string> errors;
    const std::string folder = path.substr(0, path.find('/'));
    if (folder == "Scenes") {
        engine::Templates::CheckScene(w, path, errors);
    } else if (folder == "Items") {
        // This checker, like the animator one, takes the world and no text, so it finds the input
        // only through the file written above.
        Vornik::CheckMergeContent(w, errors);
    } else if (folder == "Strings") {
        Vornik::Toolbelt::I18nManager::Table table;
        Vornik::Toolbelt::I18nManager::ParseTable(text, path, table, errors);
    } else if (folder == "Config") {
        Vornik::Toolbelt::VnConfig config;
        Vornik::Toolbelt::VnConfig::Parse(text, path, config, errors);
    } else if (folder == "Shapes") {
        engine::Shape shape;
        engine::ParseShape(text, path, shape, errors);
    } else if (folder == "Animators" || folder == "Clips") {
        engine::AnimatorController::CheckContent(w, errors);
    } else {
        engine::Templates::Check(w, path, errors);
    }
    for (const std::string& e : errors) EXPECT_FALSE(e.empty());
    // Restored so that the next feed, perhaps of another file, meets content with only its own
    // change in it.
    std::ofstream(on, std::ios::binary | std::ios::trunc) << _s->originals.at(file);
    return errors.size();
}

}  // namespace fuzz
