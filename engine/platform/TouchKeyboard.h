#pragma once
#include "engine/core/World.h"

#include <cstdint>
#include <string>

namespace engine {

// Stand-in for a phone's on-screen keyboard: one text box at a time. The window feeds it typed text
// (Enter confirms, Escape cancels); tests and the driver call Type/Confirm/Cancel directly.
class TouchKeyboard : public WorldService {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };
    struct Options {
        int keyboardType = 0;
        bool autocorrection = true;
        bool multiline = false;
        bool secure = false;  // a password box: the text is never logged
        bool alert = false;
        std::string placeholder;
        int characterLimit = 0;  // 0: no limit
    };

    explicit TouchKeyboard(World&) {}

    // Opens a box with `text`; replaces (and loses focus of) any box already open. Returns its id.
    uint64_t Open(const std::string& text, const Options& options);
    bool IsActive(uint64_t id) const { return id == _id && _status == Status::Visible; }
    Status StatusOf(uint64_t id) const { return id == _id ? _status : Status::LostFocus; }
    const std::string& Text() const { return _text; }
    const Options& options() const { return _options; }
    bool visible() const { return _status == Status::Visible && _id != 0; }

    void Type(const std::string& utf8);
    void Backspace();
    void Confirm() { Close(Status::Done); }
    void Cancel() { Close(Status::Canceled); }

private:
    void Close(Status s) {
        if (_status == Status::Visible) _status = s;
    }
    uint64_t _id = 0;
    uint64_t _next = 1;
    Status _status = Status::Done;
    std::string _text;
    Options _options;
};

}  // namespace engine
