#pragma once
// The icons a label can show, written into its text as single characters of the icon
// face's private-use area (in JSON: "\uf013"). The renderer bakes exactly these from
// the icon font, so a label's icon draws at any size next to its words. An image shows
// one as the sprite "Icons/<name>".
#include <array>
#include <cstdint>
#include <string_view>

namespace Velmora::Platform {

struct IconGlyph {
    std::string_view name;
    uint32_t codepoint;
};

inline constexpr std::array<IconGlyph, 34> IconGlyphs{{
    {"music", 0xF001},        {"heart", 0xF004},       {"star", 0xF005},       {"check", 0xF00C},
    {"close", 0xF00D},        {"gear", 0xF013},        {"refresh", 0xF021},    {"lock", 0xF023},
    {"volume-off", 0xF026},   {"volume-up", 0xF028},   {"film", 0xF008},       {"video", 0xF03D},
    {"play", 0xF04B},         {"arrow-up", 0xF062},    {"gift", 0xF06B},       {"trophy", 0xF091},
    {"lemon", 0xF094},        {"unlock", 0xF09C},      {"certificate", 0xF0A3}, {"hand-up", 0xF0A6},
    {"money", 0xF0D6},        {"bolt", 0xF0E7},        {"bell", 0xF0F3},       {"mobile", 0xF10B},
    {"spinner", 0xF110},      {"circle", 0xF111},      {"gamepad", 0xF11B},    {"flag-finish", 0xF11E},
    {"rocket", 0xF135},       {"cube", 0xF1B2},        {"database", 0xF1C0},   {"line-chart", 0xF201},
    {"diamond", 0xF219},      {"hand-pointer", 0xF25A},
}};

inline constexpr bool IsIconCodepoint(uint32_t codepoint) { return codepoint >= 0xF000 && codepoint <= 0xF8FF; }

inline constexpr bool IsKnownIcon(uint32_t codepoint) {
    for (const IconGlyph& g : IconGlyphs)
        if (g.codepoint == codepoint) return true;
    return false;
}

}  // namespace Velmora::Platform
