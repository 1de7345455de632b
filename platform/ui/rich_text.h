#pragma once
// The rich-text tags our labels use, parsed into runs for the renderer:
//   <sprite name="coin"> (or name=coin) an inline sprite, <align=left|center|right>,
//   <line-height=N> (N in font units; "N%" or "Nem" relative to the font size),
//   <color=#RRGGBB[AA]>, <size=N>, and their closing tags; "\n" breaks the line.
// A tag we do not know is kept as plain text, as the label would show it.
#include "platform/math/color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Platform {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct RichTextRun {
    enum class Kind { Text, Sprite, LineBreak };
    enum class LengthUnit { Default, Units, Percent, Em };  // Default: the font's own

    Kind kind = Kind::Text;
    std::string text;  // the text, or the sprite's name
    TextAlignment alignment = TextAlignment::Left;
    LengthUnit lineHeightUnit = LengthUnit::Default;
    float lineHeight = 0;
    bool hasColor = false;
    Color color;
    float size = 0;  // 0: the label's font size
};

class RichText {
public:
    static std::vector<RichTextRun> Parse(std::string_view text, TextAlignment alignment = TextAlignment::Left);
    // Fills `out` (cleared first), for callers that reuse it.
    static void Parse(std::string_view text, TextAlignment alignment, std::vector<RichTextRun>& out);
    // The text with every recognised tag removed (what a plain renderer prints).
    static std::string PlainText(std::string_view text);
};

}  // namespace Velmora::Platform
