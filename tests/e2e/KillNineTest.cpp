// The real binary killed with SIGKILL at seeded random moments while it buys and plays, then its
// save read straight from the file, as the next start would find it: the file is intact, no key
// written at once went back, and the wallet holds exactly what was earned minus what the stored
// upgrade levels cost.
#include "engine/store/KvStore.h"
#include "support/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The game as a child process with its standard input and output on pipes (standard error
// dropped), driven one request a line, that the test can kill at any moment.
class ChildGame {
public:
    ~ChildGame() { Kill(); }

    bool Start(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        _pid = fork();
        if (_pid < 0) return false;
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) dup2(devNull, 2);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            std::vector<std::string> words{testsupport::VornikBinary()};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        _in = in[1];
        _out = fdopen(out[0], "r");
        return _out != nullptr;
    }

    // Everything at once: the game works through its input while the test reads the replies.
    void Send(const std::vector<json>& requests) {
        std::string text;
        for (const json& r : requests) text += r.dump() + "\n";
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(_in, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }

    bool ReadReply(json& reply) {
        char* line = nullptr;
        size_t cap = 0;
        const ssize_t n = getline(&line, &cap, _out);
        if (n > 0) reply = json::parse(std::string(line, static_cast<size_t>(n)), nullptr, false);
        free(line);
        return n > 0;
    }

    // True when the process was still running and died of the signal.
    bool Kill() {
        if (_pid <= 0) return false;
        kill(_pid, SIGKILL);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        if (_in >= 0) close(_in);
        if (_out) fclose(_out);
        _in = -1;
        _out = nullptr;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t _pid = -1;
    int _in = -1;
    FILE* _out = nullptr;
};

// The save as the file holds it: opened the way the next start opens it (its write-ahead log
// replayed), fully checked, every row read.
struct SavedFile {
    std::string integrity;
    std::map<std::string, std::string> text;
    std::map<std::string, int64_t> ints;

    int64_t Int(const std::string& key, int64_t fallback) const {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
};

SavedFile ReadSave(const std::string& path) {
    SavedFile out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.integrity = "cannot open";
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (sqlite3_column_int(s, 1) == static_cast<int>(engine::ValueKind::Int))
            out.ints[key] = sqlite3_column_int64(s, 2);
        else if (const unsigned char* t = sqlite3_column_text(s, 2))
            out.text[key] = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// A stored big number ({"value","exponent"}) as a double; 0 when absent.
double Amount(const SavedFile& f, const std::string& key) {
    auto it = f.text.find(key);
    if (it == f.text.end()) return 0;
    const json j = json::parse(it->second, nullptr, false);
    if (!j.is_object()) return std::nan("");
    return j.value("value", 0.0) * std::pow(10.0, j.value("exponent", 0.0));
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The coin-priced upgrade rows of the shipped content: what each level costs.
struct CoinRow {
    std::string levelKey;
    double basePrice;
    float multiplier;
};

void FindRows(const json& node, std::vector<CoinRow>& rows) {
    if (node.is_object()) {
        if (node.contains("title") && node.contains("basePrice") && node.contains("priceMultiplier") &&
            node.value("diskPriceBase", 0) == 0) {
            const json& b = node["basePrice"];
            rows.push_back({node["title"].get<std::string>() + "Level1",
                            b.value("value", 0.0) * std::pow(10.0, b.value("exponent", 0.0)),
                            node["priceMultiplier"].get<float>()});
        }
        for (const auto& [k, v] : node.items()) FindRows(v, rows);
    } else if (node.is_array()) {
        for (const json& v : node) FindRows(v, rows);
    }
}

class KillNineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(VORNIK_DEFAULT_CONTENT_DIR) + "/UI/Panels/Stats.json");
        FindRows(json::parse(in, nullptr, false), _rows);
        ASSERT_GE(_rows.size(), 3u);
    }

    std::string SavePath() const { return _data.Str() + "/save.db"; }

    // Starts the save with `coins` and nothing else.
    void GiveStartingCoins(double mantissa, int exponent) {
        engine::KvStore store;
        ASSERT_TRUE(store.Open(SavePath()).Ok());
        store.SetString("COINS1", json{{"value", mantissa}, {"exponent", exponent}}.dump());
        store.Close();
        _startCoins = mantissa * std::pow(10.0, exponent);
    }

    // Coins the stored levels cost, each level at the price the game charges for it: the base price
    // times the (single-precision) multiplier to the power of the level bought from, minus one.
    double Paid(const SavedFile& f) const {
        double paid = 0;
        for (const CoinRow& row : _rows) {
            const int64_t level = f.Int(row.levelKey, 1);
            for (int64_t h = 1; h < level; ++h)
                paid +=
                    row.basePrice * std::pow(static_cast<double>(row.multiplier), static_cast<double>(h - 1));
        }
        return paid;
    }

    int64_t RowLevels(const SavedFile& f) const {
        int64_t n = 0;
        for (const CoinRow& row : _rows) n += f.Int(row.levelKey, 1);
        return n;
    }

    // One run: the game on the save with `args`, fed `requests`, killed after `replies` of them were
    // answered and a further `extraMicros`. Returns the replies read before the kill.
    std::vector<json> RunAndKill(const std::vector<std::string>& args, const std::vector<json>& requests,
                                 size_t replies, int extraMicros) {
        ChildGame game;
        std::vector<std::string> all{"--driver", "--data", _data.Str()};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_TRUE(game.Start(all));
        game.Send(requests);
        std::vector<json> read;
        json reply;
        while (read.size() < replies && game.ReadReply(reply)) read.push_back(reply);
        usleep(static_cast<useconds_t>(extraMicros));
        EXPECT_TRUE(game.Kill()) << "the game ended before the kill";
        return read;
    }

    // What must hold after every kill, against the state after the kill before.
    void CheckAfterKill(const SavedFile& now, const SavedFile& before, const std::string& when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(now.integrity, "ok");
        const double earned = Amount(now, "COINS_EARNED1");
        const double coins = Amount(now, "COINS1");
        const double expected = _startCoins + earned - Paid(now);
        EXPECT_NEAR(coins, expected, 1e-9 * (_startCoins + earned) + 1e-6)
            << "coins " << coins << ", start " << _startCoins << " + earned " << earned << " - paid "
            << Paid(now);
        EXPECT_GE(earned, Amount(before, "COINS_EARNED1"));
        // Keys that only grow in play and are written at once.
        for (const auto& [key, value] : before.ints)
            if (key == "LEVEL1" || key == "Mission1" || key.ends_with("Level1")) {
                EXPECT_GE(now.Int(key, 0), value) << key << " went back";
            }
    }

    testsupport::TempDir _data;
    std::vector<CoinRow> _rows;
    double _startCoins = 0;
};

json Click(const std::string& path) {
    return {{"cmd", "click"}, {"path", path}};
}
json Advance(double seconds) {
    return {{"cmd", "advance"}, {"seconds", seconds}};
}

TEST_F(KillNineTest, APurchaseBurstKeepsTheWalletWhereverItIsKilled) {
    GiveStartingCoins(1.0, 9);
    const char* rows[] = {"**/UpDamage/bUpgrade", "**/UpLifePoints/bUpgrade"};
    std::vector<json> burst{Advance(0.05)};
    for (int i = 0; i < 40; ++i) {
        burst.push_back(Click(rows[i % 2]));
        // Fighting between the purchases: kill coins join the wallet with the next one.
        if (i % 8 == 7) burst.push_back(Advance(0.2));
    }

    std::mt19937 rng(20261225);
    SavedFile before = ReadSave(SavePath());
    for (int run = 0; run < 20; ++run) {
        const size_t answered = std::uniform_int_distribution<size_t>(1, burst.size() - 1)(rng);
        const int extra = std::uniform_int_distribution<int>(0, 1500)(rng);
        const std::vector<json> replies =
            RunAndKill({"--seed", std::to_string(run + 1)}, burst, answered, extra);
        int bought = 0;  // purchases the game had answered before it died
        for (size_t i = 0; i < replies.size(); ++i)
            bought += burst[i]["cmd"] == "click" && replies[i].value("ok", false) &&
                      !replies[i].value("blocked", true);

        // The killed run's log is whole up to its end, and the one before it is kept beside it.
        EXPECT_NE(ReadText(_data.Str() + "/vornik.log").find("(seed " + std::to_string(run + 1) + ","),
                  std::string::npos);
        if (run > 0) {
            EXPECT_NE(ReadText(_data.Str() + "/vornik.log.1").find("(seed " + std::to_string(run) + ","),
                      std::string::npos);
        }

        const SavedFile now = ReadSave(SavePath());
        CheckAfterKill(now, before,
                       "kill " + std::to_string(run) + " after " + std::to_string(answered) + " replies");
        EXPECT_GE(RowLevels(now) - RowLevels(before), bought) << "an answered purchase was lost";
        before = now;
    }
    EXPECT_GT(RowLevels(before), static_cast<int64_t>(_rows.size()) + 40)
        << "the bursts bought too little to test";
}

// A thirty-weapon summon killed while its prizes are still flying to the tab: the gems are spent and
// every prize is on its card already.
TEST_F(KillNineTest, ASummonKilledWhileItsPrizesFlyKeepsThemWithItsGems) {
    {
        engine::KvStore store;
        ASSERT_TRUE(store.Open(SavePath()).Ok());
        store.SetInt("LEVEL1", 50);
        store.SetInt("Gems1", 500);
        store.Close();
    }
    const std::vector<json> summon{Advance(0.1), Click("**/TabInvocation/bTab"), Advance(0.1),
                                   Click("**/SummonWeapons30/bBuy"), Advance(0.3)};
    const std::vector<json> replies = RunAndKill({"--seed", "4"}, summon, summon.size(), 0);
    ASSERT_EQ(replies.size(), summon.size());
    ASSERT_TRUE(replies[3].value("ok", false) && !replies[3].value("blocked", true)) << replies[3].dump();

    const SavedFile now = ReadSave(SavePath());
    ASSERT_EQ(now.integrity, "ok");
    EXPECT_EQ(now.Int("Gems1", 0), 350);
    // A weapon's copies sit under its name beside its level.
    int64_t copies = 0;
    for (const auto& [key, value] : now.ints)
        if (key.ends_with("Level1") && !key.starts_with("LEVEL"))
            copies += now.Int(key.substr(0, key.size() - 6) + "1", 0);
    EXPECT_GE(copies, 30);
}

// The soak: autoplay fights and buys on its own (rewards, summons, missions...), with upgrade clicks
// between, killed at fifty moments in a row on one save.
TEST_F(KillNineTest, AutoplayAndPurchasesSurviveFiftyKills) {
    std::vector<json> play;
    for (int i = 0; i < 16; ++i) {
        play.push_back(Advance(2.0));
        play.push_back(Click(i % 2 ? "**/UpLifePoints/bUpgrade" : "**/UpDamage/bUpgrade"));
    }
    std::mt19937 rng(17);
    SavedFile before = ReadSave(SavePath());
    for (int run = 0; run < 50; ++run) {
        const size_t answered = std::uniform_int_distribution<size_t>(1, play.size() - 1)(rng);
        const int extra = std::uniform_int_distribution<int>(0, 3000)(rng);
        RunAndKill({"--autoplay", "--seed", std::to_string(run + 100)}, play, answered, extra);
        const SavedFile now = ReadSave(SavePath());
        CheckAfterKill(now, before, "kill " + std::to_string(run));
        before = now;
    }
    EXPECT_GE(before.Int("LEVEL1", 1), 3) << "the soak played too little to test";
}

}  // namespace
