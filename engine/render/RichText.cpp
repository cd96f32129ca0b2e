/*
 * Turns text with inline tags into a list of styled spans, or into just its readable characters.
 * The parser walks the input once, gathering plain characters in a buffer while a stack of colour
 * levels and a bold depth describe the style in force. A colour or bold tag first flushes the
 * buffer under the old style and only then changes that state. Stripping joins the spans of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <cctype>

namespace engine {
namespace {

// Length of the tag starting at text[pos] (pointing at '<'), or 0 when it is plain text.
size_t TagLength(std::string_view text, size_t pos) {
    // A '<' opens a tag only if a letter or '#' follows, after an optional '/', and a '>' comes
    // before another '<' or a line break. "<b>" gives 3 and "</b>" gives 4, so a non-zero result
    // leaves the caller at least one body character after the slash.
    size_t i = pos + 1;
    if (i < text.size() && text[i] == '/') ++i;
    if (i >= text.size()) return 0;
    unsigned char first = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(first) && first != '#') return 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '>') return i - pos + 1;
        if (text[i] == '<' || text[i] == '\n') return 0;
    }
    return 0;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct ColorLevel {
    bool valid = false;
    Color color;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text) {
    std::vector<TextSpan> spans;
    std::vector<ColorLevel> colors;
    int boldDepth = 0;
    std::string current;

    auto currentStyle = [&](TextSpan& span) {
        span.hasColor = false;
        // The innermost readable colour wins; an unreadable level falls through to the one below.
        for (auto it = colors.rbegin(); it != colors.rend(); ++it) {
            if (it->valid) {
                span.hasColor = true;
                span.color = it->color;
                break;
            }
        }
        span.bold = boldDepth > 0;
    };
    auto flush = [&] {
        if (current.empty()) return;
        TextSpan span;
        currentStyle(span);
        span.text = std::move(current);
        // A moved-from string has unspecified content, so it is emptied explicitly before more
        // text is gathered.
        current.clear();
        // Adjacent spans of the same style merge, so "<b></b>" noise does not split the text.
        if (!spans.empty() && spans.back().hasColor == span.hasColor && spans.back().bold == span.bold &&
            (!span.hasColor || spans.back().color == span.color)) {
            spans.back().text += span.text;
        } else {
            spans.push_back(std::move(span));
        }
    };

    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') {
            current += text[pos++];
            continue;
        }
        size_t len = TagLength(text, pos);
        if (len == 0) {
            current += text[pos++];
            continue;
        }
        std::string_view body = text.substr(pos + 1, len - 2);
        pos += len;
        bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        size_t eq = body.find('=');
        std::string name = Lower(body.substr(0, eq));

        if (name == "color" || (!closing && body[0] == '#')) {
            flush();
            if (closing) {
                if (!colors.empty()) colors.pop_back();
            } else {
                std::string_view value =
                    body[0] == '#' ? body : Unquote(eq == std::string_view::npos ? "" : body.substr(eq + 1));
                ColorLevel level;
                level.valid = Color::FromName(value, level.color);
                colors.push_back(level);
            }
        } else if (name == "b") {
            flush();
            // Bold nests by count: in "<b><b>x</b>y</b>" the y is still bold at depth 1, and a
            // stray "</b>" leaves the depth at 0.
            boldDepth = closing ? (boldDepth > 0 ? boldDepth - 1 : 0) : boldDepth + 1;
        }
        // Anything else is a style we do not draw; it disappears without splitting the text.
    }
    flush();
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& span : ParseRichText(text)) out += span.text;
    return out;
}

}  // namespace engine
