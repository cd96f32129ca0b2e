// The shipped services configuration and string tables, and the checks that guard them.
#include "engine/core/World.h"
#include "game/services/I18nManager.h"
#include "game/services/TextCheck.h"
#include "game/services/VnConfig.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace Vornik::Toolbelt;

namespace {

// The path comes without its extension, so "Strings/en" reads Strings/en.json below the shipped
// content folder. A file that can't be opened gives an empty string, not an error here, so each
// caller has to check the result of its parse.
std::string ReadContent(const std::string& path) {
    std::ifstream in(std::filesystem::path(VORNIK_DEFAULT_CONTENT_DIR) / (path + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServicesContentTest, TheShippedConfigurationLoads) {
    VnConfig config;
    std::vector<std::string> errors;
    // EXPECT, not ASSERT, so that a failed parse still reaches the loop below and prints each
    // message it left.
    EXPECT_TRUE(VnConfig::Parse(ReadContent("Config/VnConfig"), "Config/VnConfig", config, errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GT(config.InterstitialInterval, 0);
    EXPECT_FALSE(config.NotificationsAuto.empty());
}

// Each case is parsed under the name "Cfg", which is why the messages start with "Cfg.json: ". The
// table covers misspelt fields, wrong types, values out of range and broken JSON. A sum is checked
// too: samples of 70 and 40 percent make 110 and are refused.
TEST(ServicesContentTest, ConfigurationErrorsNameTheFieldAndLeaveTheConfigurationAlone) {
    struct Case {
        const char* text;
        const char* error;  // a part of the first message
    } cases[] = {
        {"{ \"InterstitialIntervall\": 30 }", "Cfg.json: InterstitialIntervall: unknown field"},
        {"{ \"InterstitialInterval\": \"soon\" }", "InterstitialInterval"},
        {"{ \"InterstitialInterval\": -5 }", "InterstitialInterval: must be 0 or more"},
        {"{ \"NotificationsAuto\": [ { \"title\": \"t\", \"repeats\": true, \"isDaily\": true, "
         "\"utcHourTime\": 24 } ] }",
         "NotificationsAuto[0].utcHourTime"},
        {"{ \"NotificationsAuto\": [ { \"title\": \"t\", \"minutes\": 0 } ] }",
         "NotificationsAuto[0].minutes"},
        {"{ \"NotificationsAuto\": [ { \"tilte\": \"t\", \"minutes\": 5 } ] }",
         "NotificationsAuto[0].tilte: unknown field"},
        {"{ \"ABSamples\": [ { \"name\": \"a\", \"percent\": 70 }, { \"name\": \"b\", \"percent\": 40 } ] }",
         "add up to more than 100"},
        {"{ \"DefaultLanguage\": \"de\" }", "DefaultLanguage"},
        {"{ \"Vibration\": true, }", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        VnConfig config;
        // A marker value set before the parse. The -5 case would overwrite it if fields were
        // stored before the whole text had been checked.
        config.InterstitialInterval = 12;
        std::vector<std::string> errors;
        EXPECT_FALSE(VnConfig::Parse(c.text, "Cfg", config, errors)) << c.text;
        // ASSERT, because errors[0] on an empty vector is undefined behaviour.
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first message is compared, and only in part, so a case says nothing about later
        // messages.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(config.InterstitialInterval, 12) << "untouched on error: " << c.text;
    }
}

TEST(ServicesContentTest, ReleaseBuildsSwitchTheDebugLogsOff) {
    VnConfig config;
    // Two flags are joined in the mask, so clearing just one of them would leave activeLogs above
    // 0.
    config.activeLogs = VnConfig::RessourceLoader | VnConfig::AdMediation;
    config.ABDebugLog = config.AdsDebugLog = config.AnalyticsDebugLog = true;
    config.DisableDebugLogs();
    EXPECT_EQ(config.activeLogs, 0);
    EXPECT_FALSE(config.ABDebugLog || config.AdsDebugLog || config.AnalyticsDebugLog);
}

// Every visible text needs both languages: whoever adds an id to one table adds it to the other.
TEST(ServicesContentTest, EveryTextExistsInEnglishAndFrench) {
    I18nManager::Table en, fr;
    std::vector<std::string> errors;
    // Without both tables the comparison below would report every id as missing, so the test stops
    // here if either parse fails.
    ASSERT_TRUE(I18nManager::ParseTable(ReadContent("Strings/en"), "Strings/en", en, errors));
    ASSERT_TRUE(I18nManager::ParseTable(ReadContent("Strings/fr"), "Strings/fr", fr, errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    // The tables are compared in both directions: this loop finds ids that lack French, the one
    // after it finds ids that lack English.
    for (const auto& [id, text] : en.strings) {
        EXPECT_TRUE(fr.strings.count(id)) << "no French for " << id;
        EXPECT_FALSE(text.empty()) << id;
    }
    for (const auto& [id, text] : fr.strings) EXPECT_TRUE(en.strings.count(id)) << "no English for " << id;
    // Each language is named in its own words; the language button in the settings panel shows
    // these same names.
    EXPECT_EQ(en.name, "English");
    EXPECT_EQ(fr.name, "Français");
}

TEST(ServicesContentTest, StringTableErrorsNameTheFileAndTheId) {
    I18nManager::Table t;
    std::vector<std::string> errors;
    // One text with two faults shows that parsing goes on after the first. The unknown top-level
    // field is reported before the bad entry, although "strings" comes earlier in the text.
    EXPECT_FALSE(I18nManager::ParseTable(R"({"language":"xx","strings":{"a":"A","b":3},"colour":"red"})",
                                         "Strings/xx", t, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Strings/xx.json: colour: unknown field");
    EXPECT_EQ(errors[1], "Strings/xx.json: strings.b: expected a string");
}

// An output stream doesn't create folders, so the parents are made first. The temporary stream
// closes at the end of its statement, so the text is complete on disk before anything reads it.
void Write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Runs the check on a world of its own whose content root is the given folder, so the shipped
// texts play no part. The messages are returned by value because the world ends with the call.
std::vector<std::string> CheckTextsIn(const testsupport::TempDir& dir) {
    engine::World world;
    world.SetContentRoot(dir.Str());
    std::vector<std::string> errors;
    CheckTexts(world, errors);
    return errors;
}

// Matches a part of a message, so callers pass just the words that matter. With no messages it
// returns false.
bool Has(const std::vector<std::string>& errors, const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != e.npos; });
}

// The shipped content: every text a player reads has a key, in both languages.
TEST(ServicesContentTest, TheShippedTextsAllHaveKeysInBothLanguages) {
    engine::World world;
    world.SetContentRoot(VORNIK_DEFAULT_CONTENT_DIR);
    std::vector<std::string> errors;
    CheckTexts(world, errors);
    for (const auto& e : errors) ADD_FAILURE() << e;
}

// Builds a small content folder in which each entry either breaks one rule or comes close to
// breaking it. The first group must be reported, the second must pass without a message.
TEST(ServicesContentTest, TheTextCheckFindsLiteralTextsMissingKeysAndFrenchPunctuationInEnglish) {
    testsupport::TempDir dir;
    // "tap" is here but not in the French table, and "only" is the reverse, so each direction of
    // the comparison has one id to find. "Hello !" has the space that is right in French and wrong
    // in English.
    Write(dir.Path() / "Strings/en.json",
          R"({"language":"en","strings":{"hi":"Hello !","tap":"Click here","n":"{0} gems","stat":"Life"}})");
    Write(dir.Path() / "Strings/fr.json",
          R"({"language":"fr","strings":{"hi":"Bonjour !","n":"{0} gemmes","stat":"Vie","only":"Seul"}})");
    // In a key, the part before "|" is the id and the rest is an argument: "n|250" looks up "n".
    // An argument that starts with "@" is itself an id, so "n|@lost" must report "lost" and not
    // "n". UpDamage holds plain words in title beside a known id in titleText and must raise
    // nothing.
    Write(dir.Path() / "UI/Panel.json", R"({"name":"Panel","components":[
        {"type":"Text","text":"Shop"},
        {"type":"Text","text":"+25"},
        {"type":"LocalizedText","key":"n|250"},
        {"type":"LocalizedText","key":"nope"},
        {"type":"Mission","missionText":"n|@lost"},
        {"type":"UpDamage","title":"Damage","titleText":"stat"}]})");
    const auto errors = CheckTextsIn(dir);
    const char* expected[] = {
        "Strings/en.json: \"hi\": no space before \"!\" in English",
        "Strings/en.json: \"tap\": a phone is tapped, not clicked",
        "Strings/fr.json: \"tap\" is missing",
        "Strings/en.json: \"only\" is missing",
        "UI/Panel.json: a Text shows \"Shop\" with no key",
        "UI/Panel.json: LocalizedText.key: text \"nope\" is missing in en.json",
        "UI/Panel.json: Mission.missionText: text \"lost\" is missing in fr.json",
    };
    for (const char* e : expected) EXPECT_TRUE(Has(errors, e)) << e;
    // Numbers on their own, known ids with arguments and the French table's own punctuation pass.
    EXPECT_FALSE(Has(errors, "+25"));
    // The quotes are part of the search; a bare n would match nearly any message.
    EXPECT_FALSE(Has(errors, "\"n\""));
    // The file name is needed here, because the same id is rightly reported for en.json.
    EXPECT_FALSE(Has(errors, "fr.json: \"hi\""));
    EXPECT_FALSE(Has(errors, "UpDamage"));
}

// Code asks for texts by id through Tr; every literal id it passes is in the list the content check
// verifies, and no SetText writes words of its own.
TEST(ServicesContentTest, CodeWritesItsTextsThroughListedIds) {
    // The sources are found beside the content folder. The macro must not end in a slash, or
    // parent_path would return the content folder itself.
    const std::filesystem::path game =
        std::filesystem::path(VORNIK_DEFAULT_CONTENT_DIR).parent_path() / "game";
    // Finds calls with *this and a literal id: Tr(*this, "hi") captures hi, while an id held in a
    // variable is not seen. The pattern contains a bracket followed by a quote, which would end a
    // plain raw string, hence the "re" delimiter.
    const std::regex trCall(R"re(\bTr\(\*this,\s*"([^"]+)")re");
    // At least one letter is required between the quotes, so SetText("+25") passes and
    // SetText("Shop") is reported.
    const std::regex literalText(R"re(SetText\(\s*"([^"]*[A-Za-z][^"]*)")re");
    // Counted so that a scan that finds no source at all fails instead of passing with nothing
    // checked.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
        if (entry.path().extension() != ".cpp") continue;
        ++files;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives both loops.
        const std::string source = text.str();
        const std::string name = entry.path().filename().string();
        for (std::sregex_iterator it(source.begin(), source.end(), trCall), end; it != end; ++it)
            EXPECT_NE(std::find(kCodeTextKeys.begin(), kCodeTextKeys.end(), (*it)[1].str()),
                      kCodeTextKeys.end())
                << name << " asks for \"" << (*it)[1] << "\", which is not in kCodeTextKeys";
        for (std::sregex_iterator it(source.begin(), source.end(), literalText), end; it != end; ++it)
            ADD_FAILURE() << name << " writes \"" << (*it)[1] << "\" on screen without a text id";
    }
    EXPECT_GT(files, 0);
}

}  // namespace
