#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vornikapp {

class Program;

// The driver protocol: one JSON request per line in, one JSON reply per line out (docs/driver.md).
// A bad request gets {"ok":false,"code":...,"error":...} and the session goes on.
class Driver {
public:
    using Handler = std::function<void(const nlohmann::json& request, nlohmann::json& reply)>;
    static constexpr int kProtocol = 1;

    explicit Driver(Program& program);

    // Answers one request line; the reply is one line of JSON without the newline.
    std::string Handle(const std::string& line);
    // Reads requests until "quit" or the end of input; returns the exit code.
    int Serve(std::istream& in, std::ostream& out);
    bool finished() const { return _finished; }

    // Adds or replaces a command (subsystems add theirs as they are built).
    void Add(const std::string& name, Handler handler) { _commands[name] = std::move(handler); }

private:
    void AddCoreCommands();
    Program& _program;
    std::map<std::string, Handler> _commands;
    bool _finished = false;
};

// A failure a handler reports: the reply becomes {"ok":false,"code":code,"error":message}.
struct DriverError {
    std::string code;
    std::string message;
};

}  // namespace vornikapp
