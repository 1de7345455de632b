/*
 * Turns a label's tagged text into a flat list of runs in a single left-to-right pass. Plain
 * characters collect in a pending buffer, and a recognised tag either changes the current style or
 * adds a sprite run. Each run copies the style in force when it is emitted, so the buffer must be
 * flushed before the style changes. The plain-text form goes through the same parser, so both
 * agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Velmora::Platform {

namespace {

struct Style {
    TextAlignment alignment = TextAlignment::Left;
    RichTextRun::LengthUnit lineHeightUnit = RichTextRun::LengthUnit::Default;
    float lineHeight = 0;
    bool hasColor = false;
    Color color;
    float size = 0;
};

// Strips spaces and quotes of either kind from both ends, without requiring the quotes to match.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

bool ParseNumber(std::string_view s, float& out) {
    // strtof needs a terminated string, which a view into the middle of the text does not provide.
    const std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    // "nan", "inf" and numbers past a float's range would place text at infinity.
    return end == copy.c_str() + copy.size() && !copy.empty() && std::isfinite(out);
}

// Accepts "#RRGGBB" or "#RRGGBBAA"; "#FF8000" gives 1, about 0.5 and 0, with alpha left at 1. The
// output is written only on success, so a bad colour leaves the previous one intact.
bool ParseColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        const auto r = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        if (r.ec != std::errc{} || r.ptr != s.data() + 3 + i * 2) return false;
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Applies a tag's body (between < and >) to the style or the runs; false when unknown.
bool ApplyTag(std::string_view body, Style& style, TextAlignment base, std::vector<RichTextRun>& out) {
    const size_t eq = body.find('=');
    // The name ends at the first '=' or space. A missing one is npos, the largest value, so min
    // ignores it: "color=#FF0000" gives "color" and "/size" stays whole.
    const std::string_view name = Trim(body.substr(0, std::min(eq, body.find(' '))));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Trim(body.substr(eq + 1));
    // No stack of styles is kept: a closing tag goes back to the label's own setting, not to an
    // enclosing tag's. The old line height or colour value stays behind, so readers must check the
    // unit or the flag first.
    if (name == "/align") return style.alignment = base, true;
    if (name == "/line-height") return style.lineHeightUnit = RichTextRun::LengthUnit::Default, true;
    if (name == "/color") return style.hasColor = false, true;
    if (name == "/size") return style.size = 0, true;
    if (name == "align") {
        if (value == "left") style.alignment = TextAlignment::Left;
        else if (value == "center") style.alignment = TextAlignment::Center;
        else if (value == "right") style.alignment = TextAlignment::Right;
        else return false;
        return true;
    }
    if (name == "line-height" || name == "size") {
        std::string_view number = value;
        RichTextRun::LengthUnit unit = RichTextRun::LengthUnit::Units;
        // The suffix is cut off before parsing because the number parser rejects trailing
        // characters; "120%" becomes 120 with the percent unit.
        if (number.ends_with('%')) unit = RichTextRun::LengthUnit::Percent, number.remove_suffix(1);
        else if (number.ends_with("em")) unit = RichTextRun::LengthUnit::Em, number.remove_suffix(2);
        else if (number.ends_with("px")) number.remove_suffix(2);
        float v = 0;
        if (!ParseNumber(number, v)) return false;
        if (name == "size") return style.size = v, true;
        style.lineHeight = v;
        style.lineHeightUnit = unit;
        return true;
    }
    if (name == "color") return ParseColor(value, style.color) ? (style.hasColor = true) : false;
    if (name == "sprite") {
        // <sprite name="coin">: the value after "name=".
        const size_t at = body.find("name=");
        if (at == std::string_view::npos) return false;
        std::string_view sprite = body.substr(at + 5);
        if (!sprite.empty() && (sprite.front() == '"' || sprite.front() == '\'')) {
            const char quote = sprite.front();
            sprite.remove_prefix(1);
            // With no closing quote, find returns npos and the rest of the tag becomes the name.
            sprite = sprite.substr(0, sprite.find(quote));
        } else {
            sprite = sprite.substr(0, sprite.find(' '));
        }
        RichTextRun run;
        run.kind = RichTextRun::Kind::Sprite;
        run.text = std::string(sprite);
        run.alignment = style.alignment;
        run.lineHeightUnit = style.lineHeightUnit;
        run.lineHeight = style.lineHeight;
        run.hasColor = style.hasColor;
        run.color = style.color;
        run.size = style.size;
        out.push_back(std::move(run));
        return true;
    }
    return false;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, TextAlignment alignment) {
    std::vector<RichTextRun> runs;
    Parse(text, alignment, runs);
    return runs;
}

void RichText::Parse(std::string_view text, TextAlignment alignment, std::vector<RichTextRun>& out) {
    out.clear();
    Style style;
    style.alignment = alignment;
    std::string pending;
    // Emits the pending text with the current style. Empty text adds no run, so adjacent tags
    // leave no blank runs between them.
    auto flush = [&] {
        if (pending.empty()) return;
        RichTextRun run;
        run.text = std::move(pending);
        run.alignment = style.alignment;
        run.lineHeightUnit = style.lineHeightUnit;
        run.lineHeight = style.lineHeight;
        run.hasColor = style.hasColor;
        run.color = style.color;
        run.size = style.size;
        out.push_back(std::move(run));
        // A moved-from string has an unspecified value, so it is cleared before being filled
        // again.
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // Text before the break goes out first to keep the runs in order.
            flush();
            RichTextRun br;
            br.kind = RichTextRun::Kind::LineBreak;
            br.alignment = style.alignment;
            br.lineHeightUnit = style.lineHeightUnit;
            br.lineHeight = style.lineHeight;
            out.push_back(std::move(br));
            ++i;
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                // Flushed first: a style change or a sprite starts a new run. An unknown tag
                // stays text (in a run of its own, same style).
                flush();
                if (ApplyTag(text.substr(i + 1, close - i - 1), style, alignment, out)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only its '<' is taken as text, and scanning resumes right behind
        // it. In "<<color=#FF0000>" the first '<' is therefore kept and the colour tag still
        // applies.
        pending.push_back(c);
        ++i;
    }
    flush();
}

std::string RichText::PlainText(std::string_view text) {
    std::string plain;
    // Sprite runs add nothing to the result, not even their name.
    for (const RichTextRun& run : Parse(text)) {
        if (run.kind == RichTextRun::Kind::Text) plain += run.text;
        else if (run.kind == RichTextRun::Kind::LineBreak) plain += '\n';
    }
    return plain;
}

}  // namespace Velmora::Platform
