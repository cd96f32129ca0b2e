/*
 * Runs one store command from its words to an exit code. Parse sorts the words into a Request and
 * checks the argument count, so that Tool::Run can index the words without further tests. Run
 * resolves the data folder, takes the lock for commands that change something, opens the store and
 * hands over to one method per command. Values typed for set pass through KindForSet and
 * ParseValue, while export and import leave the conversion to StoreExport. Results go to the
 * output stream, and notes and errors to the error stream, so piped output holds only data.
 */
#include "app/StoreTool.h"

#include "app/StoreExport.h"
#include "engine/compat/CharConv.h"
#include "engine/store/DataDir.h"
#include "engine/store/KvStore.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace vornikapp {
namespace {

using engine::KvStore;
using engine::KvValue;
using engine::ValueKind;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: vornik store (list | get KEY | set KEY VALUE [--int|--float|--string] | delete KEY |\n"
    "                     export FILE | import FILE) [--data DIR]\n";

// Filled by Parse and then only read. An empty kind means that no kind option was given, which
// leaves the choice to KindForSet.
struct Request {
    std::string command;
    std::vector<std::string> words;  // the subcommand's arguments, options removed
    std::string dataDir;
    std::optional<ValueKind> kind;
    bool help = false;
};

// Options may come anywhere; "--" ends them so that a value such as "--x" can still be set.
bool Parse(const std::vector<std::string>& args, Request& req, std::string& error) {
    bool optionsDone = false;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only "-h" and words starting with two dashes count as options, so "-5" or "-.5" can be
        // set without a preceding "--". The length test guards the look at a[1] and makes a lone
        // "-" an ordinary word.
        if (optionsDone || a.size() < 2 || a[0] != '-' || (a[1] != '-' && a != "-h")) {
            positional.push_back(a);
            continue;
        }
        std::optional<ValueKind> kind;
        if (a == "--")
            optionsDone = true;
        else if (a == "-h" || a == "--help")
            req.help = true;
        else if (a == "--int")
            kind = ValueKind::Int;
        else if (a == "--float")
            kind = ValueKind::Float;
        else if (a == "--string")
            kind = ValueKind::String;
        else if (a == "--data" || a.starts_with("--data=")) {
            if (a == "--data") {
                if (i + 1 >= args.size()) {
                    error = "--data needs a folder";
                    return false;
                }
                // The next word is taken as it stands, even if it starts with dashes, and skipped
                // by the loop. When --data is repeated, the last one wins.
                req.dataDir = args[++i];
            } else {
                // 7 is the length of "--data=".
                req.dataDir = a.substr(7);
            }
            if (req.dataDir.empty()) {
                error = "--data needs a folder";
                return false;
            }
        } else {
            error = fmt::format("unknown option {}", a);
            return false;
        }
        if (kind) {
            // Repeating the same kind is harmless; only two different ones clash.
            if (req.kind && *req.kind != *kind) {
                error = "give only one of --int, --float, --string";
                return false;
            }
            req.kind = kind;
        }
    }
    // Help needs no subcommand, so it returns before the words are checked. A bad option anywhere
    // before "--" has already failed by then.
    if (req.help) return true;
    if (positional.empty()) {
        error = "missing subcommand (list, get, set, delete, export or import)";
        return false;
    }
    req.command = positional.front();
    req.words.assign(positional.begin() + 1, positional.end());

    struct Shape {
        const char* name;
        size_t words;
        const char* usage;
    };
    // A new command needs a row here and a branch in Tool::Run, whose last line treats whatever is
    // left as import.
    static const Shape kShapes[] = {{"list", 0, "list"},          {"get", 1, "get KEY"},
                                    {"set", 2, "set KEY VALUE"},  {"delete", 1, "delete KEY"},
                                    {"export", 1, "export FILE"}, {"import", 1, "import FILE"}};
    for (const Shape& s : kShapes) {
        if (req.command != s.name) continue;
        if (req.words.size() != s.words) {
            error = fmt::format("{} takes {} (usage: vornik store {})", s.name,
                                s.words == 0   ? "no arguments"
                                : s.words == 1 ? "one argument"
                                               : "two arguments",
                                s.usage);
            return false;
        }
        if (req.kind && req.command != "set") {
            error = fmt::format("--{} only goes with set", KvStore::KindName(*req.kind));
            return false;
        }
        return true;
    }
    error = fmt::format("unknown subcommand '{}' (list, get, set, delete, export or import)", req.command);
    return false;
}

// Tabs and line breaks would split a list line, so list escapes them (and the backslash, to stay readable
// back). get and export give the exact bytes.
std::string Escaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // A single pass never escapes its own backslashes again, so a line break becomes \n while a
    // typed backslash followed by n becomes \\n, and the two stay distinct.
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Checks the shape only: one optional sign, then at least one digit. Range is left to ParseValue,
// so 2147483648 still counts as an int and is reported as out of range instead of turning into a
// float.
bool IsIntegerText(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Plain decimal notation: digits with an optional point and exponent ("1.5", "-.5", "2e3").
bool IsDecimalText(const std::string& s) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // Digits on both sides of the point share one count, so "5." and ".5" pass but "." does not.
    // For "-.5" the sign and the point are stepped over, one digit is counted and the end is
    // reached.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t expStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        // An exponent needs digits of its own, so "2e" and "2e+" are refused.
        if (i == expStart) return false;
    }
    return i == s.size();
}

// from_chars takes no leading '+'.
std::string WithoutPlus(const std::string& s) {
    // "+-5" becomes "-5" here, which from_chars would accept, so callers must also check the shape
    // of the original text.
    return !s.empty() && s[0] == '+' ? s.substr(1) : s;
}

// Sets out only on success. Strings are taken unchanged; for numbers, the shape test on the
// original text and from_chars must both agree.
bool ParseValue(const std::string& text, ValueKind kind, KvValue& out, std::string& error) {
    if (kind == ValueKind::String) {
        out = text;
        return true;
    }
    std::string t = WithoutPlus(text);
    const char* end = t.data() + t.size();
    if (kind == ValueKind::Int) {
        int32_t v = 0;
        auto [ptr, ec] = std::from_chars(t.data(), end, v);
        // The shape is tested here as well because from_chars also reports overflow for
        // "99999999999abc", which should be called not a whole number.
        if (IsIntegerText(text) && ec == std::errc::result_out_of_range) {
            error = fmt::format("'{}' is out of range for an int (-2147483648 to 2147483647)", text);
            return false;
        }
        // The end pointer catches leftovers: "12abc" parses as 12 but stops before the a.
        if (!IsIntegerText(text) || ec != std::errc() || ptr != end) {
            error = fmt::format("'{}' is not a whole number (kind int)", text);
            return false;
        }
        out = v;
        return true;
    }
    float f = 0;
    auto [ptr, ec] = std::from_chars(t.data(), end, f);
    if (IsDecimalText(text) && ec == std::errc::result_out_of_range) {
        error = fmt::format("'{}' is out of range for a float", text);
        return false;
    }
    // The shape test keeps out "inf" and "nan", which from_chars would read. Import does accept
    // them, as JSON strings.
    if (!IsDecimalText(text) || ec != std::errc() || ptr != end || !std::isfinite(f)) {
        error = fmt::format("'{}' is not a number (kind float)", text);
        return false;
    }
    out = f;
    return true;
}

// Without --int/--float/--string: an existing key keeps its kind; a new one is an int when the text is a
// whole number, a float when it is a decimal number, a string otherwise.
ValueKind KindForSet(const KvStore& store, const Request& req) {
    // An explicit option outranks the kind already stored, so set can change a key's kind. Without
    // one, "1.5" for an existing int key is an error from ParseValue, and 5 for a string key is
    // stored as text.
    if (req.kind) return *req.kind;
    ValueKind existing = store.Kind(req.words[0]);
    if (existing != ValueKind::None) return existing;
    const std::string& text = req.words[1];
    // Must come before the decimal test, which whole numbers pass too.
    if (IsIntegerText(text)) return ValueKind::Int;
    if (IsDecimalText(text)) return ValueKind::Float;
    return ValueKind::String;
}

// Carries out one request. The streams are held by reference and must outlive the object.
class Tool {
public:
    Tool(std::ostream& out, std::ostream& err) : _out(out), _err(err) {}

    // Hands the code back so that callers can report and return in one statement.
    int Fail(int code, const std::string& message) {
        _err << "vornik store: " << message << "\n";
        return code;
    }

    int Run(const Request& req) {
        const std::string dataDir = engine::ResolveDataDir(req.dataDir);
        std::string path = engine::StorePath(dataDir);
        // A running game keeps the save in memory and would write over an edit with its own values;
        // reading needs no lock, since every write of the game is committed at once.
        const bool changes = req.command == "set" || req.command == "delete" || req.command == "import";
        std::string lockError;
        // The lock comes before opening, so the store is read only once the folder is held, and it
        // stays held until the Tool is destroyed. Reading commands skip Acquire altogether.
        if (changes && !_lock.Acquire(dataDir, lockError))
            return Fail(kFailed,
                        fmt::format("cannot {} while the save is in use: {}", req.command, lockError));
        engine::OpenResult opened = _store.Open(path);
        if (!opened.Ok()) return Fail(kFailed, opened.message);
        // Any other successful status is only a note, and the command still runs.
        if (opened.status != engine::OpenResult::Status::Opened)
            _err << "vornik store: note: " << opened.message << "\n";

        if (req.command == "list") return List();
        if (req.command == "get") return Get(req.words[0]);
        if (req.command == "set") return Set(req);
        if (req.command == "delete") return Delete(req.words[0]);
        if (req.command == "export") return Export(req.words[0]);
        // Parse lets six names through and five are handled above, so this one is import.
        return Import(req.words[0]);
    }

private:
    int List() {
        for (const std::string& key : _store.Keys()) {
            auto value = _store.Get(key);
            _out << Escaped(key) << '\t' << KvStore::KindName(KvStore::KindOf(*value)) << '\t'
                 << Escaped(KvStore::Text(*value)) << '\n';
        }
        return kOk;
    }

    int Get(const std::string& key) {
        auto value = _store.Get(key);
        // A missing key fails, whereas a stored empty string succeeds and prints an empty line.
        if (!value) return Fail(kFailed, fmt::format("no key '{}' in {}", key, _store.Path()));
        _out << KvStore::Text(*value) << '\n';
        return kOk;
    }

    int Set(const Request& req) {
        const std::string& key = req.words[0];
        KvValue value;
        std::string error;
        // A value that does not fit its kind counts as bad usage, and it is found before anything
        // is written.
        if (!ParseValue(req.words[1], KindForSet(_store, req), value, error))
            return Fail(kUsage, fmt::format("cannot set '{}': {}", key, error));
        if (!_store.Set(key, value))
            return Fail(kFailed, fmt::format("could not write '{}' to {}", key, _store.Path()));
        return kOk;
    }

    int Delete(const std::string& key) {
        // Checked first so that a missing key and a failed write give different messages.
        if (!_store.HasKey(key)) return Fail(kFailed, fmt::format("no key '{}' in {}", key, _store.Path()));
        if (!_store.DeleteKey(key))
            return Fail(kFailed, fmt::format("could not delete '{}' from {}", key, _store.Path()));
        return kOk;
    }

    int Export(const std::string& file) {
        std::string text, error;
        // The text is built in full before the file is opened, because opening truncates it. A
        // store that cannot be exported leaves an earlier export intact.
        if (!StoreExport::Write(_store, text, error)) return Fail(kFailed, "cannot export: " + error);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        if (f) f << text;
        // Closing explicitly flushes the last buffered bytes, so a full disk shows up in the test
        // below; the destructor would drop that error.
        if (f) f.close();
        if (!f) return Fail(kFailed, fmt::format("cannot write {}: {}", file, std::strerror(errno)));
        return kOk;
    }

    int Import(const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        if (!f) return Fail(kFailed, fmt::format("cannot read {}: {}", file, std::strerror(errno)));
        std::stringstream buffer;
        buffer << f.rdbuf();
        if (f.bad()) return Fail(kFailed, fmt::format("cannot read {}: {}", file, std::strerror(errno)));
        std::vector<engine::KvEntry> entries;
        std::string error;
        if (!StoreExport::Read(buffer.str(), entries, error))
            return Fail(kFailed, fmt::format("{} was not imported, nothing changed: {}", file, error));
        // All entries go in one call, after the whole file has been checked, so a bad entry late
        // in the file cannot leave earlier ones applied.
        if (!_store.SetMany(entries))
            return Fail(kFailed, fmt::format("writing the keys of {} to {} failed; nothing changed", file,
                                             _store.Path()));
        return kOk;
    }

    std::ostream& _out;
    std::ostream& _err;
    // Declared before the store, so the store is closed (and its changes written) before the lock goes.
    engine::DataDirLock _lock;
    KvStore _store;
};

}  // namespace

int RunStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request req;
    std::string error;
    if (!Parse(args, req, error)) {
        err << "vornik store: " << error << "\n";
        return kUsage;
    }
    if (req.help) {
        out << kUsageText;
        return kOk;
    }
    // The temporary Tool is destroyed as this statement ends, so the store is closed and the lock
    // released before the caller gets the exit code.
    return Tool(out, err).Run(req);
}

}  // namespace vornikapp
