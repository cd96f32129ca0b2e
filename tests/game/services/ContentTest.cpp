// The shipped services configuration and string tables, and the checks that guard them.
#include "game/services/I18nManager.h"
#include "game/services/VnConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Vornik::Toolbelt;

namespace {

std::string ReadContent(const std::string& path) {
    std::ifstream in(std::filesystem::path(VORNIK_DEFAULT_CONTENT_DIR) / (path + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServicesContentTest, TheShippedConfigurationLoads) {
    VnConfig config;
    std::vector<std::string> errors;
    EXPECT_TRUE(VnConfig::Parse(ReadContent("Config/VnConfig"), "Config/VnConfig", config, errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GT(config.InterstitialInterval, 0);
    EXPECT_FALSE(config.NotificationsAuto.empty());
}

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
        config.InterstitialInterval = 12;
        std::vector<std::string> errors;
        EXPECT_FALSE(VnConfig::Parse(c.text, "Cfg", config, errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(config.InterstitialInterval, 12) << "untouched on error: " << c.text;
    }
}

TEST(ServicesContentTest, ReleaseBuildsSwitchTheDebugLogsOff) {
    VnConfig config;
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
    ASSERT_TRUE(I18nManager::ParseTable(ReadContent("Strings/en"), "Strings/en", en, errors));
    ASSERT_TRUE(I18nManager::ParseTable(ReadContent("Strings/fr"), "Strings/fr", fr, errors));
    for (const auto& e : errors) ADD_FAILURE() << e;
    for (const auto& [id, text] : en.strings) {
        EXPECT_TRUE(fr.strings.count(id)) << "no French for " << id;
        EXPECT_FALSE(text.empty()) << id;
    }
    for (const auto& [id, text] : fr.strings) EXPECT_TRUE(en.strings.count(id)) << "no English for " << id;
    EXPECT_EQ(en.name, "English");
    EXPECT_EQ(fr.name, "Français");
}

TEST(ServicesContentTest, StringTableErrorsNameTheFileAndTheId) {
    I18nManager::Table t;
    std::vector<std::string> errors;
    EXPECT_FALSE(I18nManager::ParseTable(R"({"language":"xx","strings":{"a":"A","b":3},"colour":"red"})",
                                         "Strings/xx", t, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Strings/xx.json: colour: unknown field");
    EXPECT_EQ(errors[1], "Strings/xx.json: strings.b: expected a string");
}

}  // namespace
