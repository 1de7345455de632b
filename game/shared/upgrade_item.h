#pragma once
// The three things coins buy. The profile keeps the last one bought as its member name,
// so the names below are stored data and must not change.
#include <charconv>
#include <string>
#include <string_view>

namespace Velmora::Game {

enum class UpgradeItem { Unknown = 0, Luck = 1, Token = 2, Income = 3 };

// The member name; a value outside the members is written as its number, so that it
// reads back as the same value.
inline std::string UpgradeItemName(UpgradeItem item) {
    switch (item) {
        case UpgradeItem::Unknown: return "Unknown";
        case UpgradeItem::Luck: return "Luck";
        case UpgradeItem::Token: return "Token";
        case UpgradeItem::Income: return "Income";
    }
    return std::to_string(static_cast<int>(item));
}

// A member name in exact case gives that member; a decimal integer text (optional sign)
// gives that number; anything else ("token", "", "Luck ") gives Unknown.
inline UpgradeItem ParseUpgradeItem(std::string_view text) {
    for (UpgradeItem item : {UpgradeItem::Unknown, UpgradeItem::Luck, UpgradeItem::Token, UpgradeItem::Income})
        if (text == UpgradeItemName(item)) return item;
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+') return UpgradeItem::Unknown;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return UpgradeItem::Unknown;
    return static_cast<UpgradeItem>(value);
}

}  // namespace Velmora::Game
