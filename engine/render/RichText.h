#pragma once
#include "engine/render/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text drawn in one style. Without its own colour it takes the text's base colour.
struct TextSpan {
    std::string text;
    bool hasColor = false;
    Color color;
    bool bold = false;
};

// Splits rich text into spans. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=name>, the short form <#RRGGBB>, their closing </color> (nested, a stack), and <b>..</b>.
// Any other tag-looking text (<i>, <size=30>, </u>) is dropped so it never shows; a '<' that does
// not start a tag ("a < b", "<3") is kept as text. An unreadable colour still opens a level so the
// matching </color> closes it, and a stray </color> is ignored.
std::vector<TextSpan> ParseRichText(std::string_view text);

// The text with every recognised tag removed, as a player would read it.
std::string StripRichText(std::string_view text);

}  // namespace engine
