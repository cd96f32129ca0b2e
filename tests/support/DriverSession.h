#pragma once
#include "app/Driver.h"
#include "app/Program.h"
#include "support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// The real game on the shipped content, headless in this process, with a fresh data folder and a
// driver to talk to it. Check started() before using it.
class DriverSession {
public:
    explicit DriverSession(uint64_t seed) {
        vornikapp::Options o;
        o.dataDir = _dir.Str();
        o.driver = true;
        o.seed = seed;
        o.contentDir = VORNIK_DEFAULT_CONTENT_DIR;
        _program = std::make_unique<vornikapp::Program>(o);
        _started = _program->Start();
        if (_started) _driver = std::make_unique<vornikapp::Driver>(*_program);
    }
    bool started() const { return _started; }
    nlohmann::json Ask(const std::string& line) { return nlohmann::json::parse(_driver->Handle(line)); }
    vornikapp::Program& program() { return *_program; }
    vornikapp::Driver& driver() { return *_driver; }
    const TempDir& dir() const { return _dir; }

private:
    TempDir _dir;
    std::unique_ptr<vornikapp::Program> _program;
    std::unique_ptr<vornikapp::Driver> _driver;
    bool _started = false;
};

}  // namespace testsupport
