/*
 * Edits the text of a single box held as UTF-8, adding and removing whole code points. Typing and
 * deleting work only while the box is Visible.
 */
#include "engine/platform/TouchKeyboard.h"

namespace engine {
namespace {
// Counts code points by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts as
// one.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

uint64_t TouchKeyboard::Open(const std::string& text, const Options& options) {
    if (_status == Status::Visible) _status = Status::LostFocus;
    _id = _next++;
    _text = text;
    _options = options;
    _status = Status::Visible;
    return _id;
}

void TouchKeyboard::Type(const std::string& utf8) {
    if (_status != Status::Visible) return;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // Checked before each character, so a long paste is cut at the limit, not refused whole.
        if (_options.characterLimit > 0 && Utf8Length(_text) >= static_cast<size_t>(_options.characterLimit)) return;
        if (!_options.multiline && utf8[i] == '\n') {
            ++i;
            continue;
        }
        _text.append(utf8, i, len);
        i += len;
    }
}

void TouchKeyboard::Backspace() {
    if (_status != Status::Visible || _text.empty()) return;
    // Steps back over continuation bytes to the lead byte.
    size_t i = _text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
    _text.erase(i);
}

}  // namespace engine
