/*
 * Pins down a dictionary that behaves like an ordered list of pairs: entries keep the order they
 * were added in, repeated keys are stored, and a lookup takes the first match. Absent keys yield a
 * default value instead of an error, while a random pick from an empty dictionary throws. The
 * random pick takes its generator as an argument, so a scripted one can fix the draw and record
 * the range asked for.
 */
#include "utils/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/scripted_random.h"

namespace Velmora::Utils {
namespace {

using PopupPaths = SerializableDictionary<std::string, std::string>;
using LevelPaths = SerializableDictionary<int, std::string>;

TEST(SerializableDictionary, FirstEntryOfARepeatedKeyWinsEveryLookup) {
    const LevelPaths levels{{1, "Levels/One"}, {2, "Levels/Two"}, {1, "Levels/OneAgain"}};

    // Counts entries, not distinct keys, so the repeated 1 makes it 3.
    EXPECT_EQ(levels.Count(), 3);
    EXPECT_EQ(levels.GetValue(1), "Levels/One");
    std::string path;
    EXPECT_TRUE(levels.TryGetValue(1, path));
    EXPECT_EQ(path, "Levels/One");
    EXPECT_TRUE(levels.ContainsKey(1));
    // The shadowed entry is still stored and still enumerated.
    EXPECT_TRUE(levels.ContainsValue("Levels/OneAgain"));
    EXPECT_EQ(levels.GetKeys(), (std::vector<int>{1, 2, 1}));
}

TEST(SerializableDictionary, MissingKeyGivesTheEmptyValueWithoutFailing) {
    const PopupPaths popups{{"LevelReport", "Popups/LevelReport"}};
    // Different value types show that the fallback is the type's own default: empty text, an empty
    // vector, or 0.
    const SerializableDictionary<int, std::vector<int>> emojis{{0, {7, 8}}};
    const SerializableDictionary<int, int> counts{{5, 9}};

    EXPECT_EQ(popups.GetValue("Upgrade"), "");
    EXPECT_TRUE(emojis.GetValue(3).empty());
    EXPECT_EQ(counts.GetValue(6), 0);

    std::string path = "left over";
    EXPECT_FALSE(popups.TryGetValue("Upgrade", path));
    EXPECT_EQ(path, "") << "a failed TryGetValue must clear the output";
    EXPECT_FALSE(popups.ContainsKey("Upgrade"));
    // Empty text is also a possible key, so it must not count as present just because lookups fall
    // back to empty text.
    EXPECT_FALSE(PopupPaths{}.ContainsKey(""));
}

TEST(SerializableDictionary, TextKeysMatchExactlyAndCaseSensitively) {
    // The second key differs by case and a trailing space, so trimming or folding case would make
    // the two collide.
    const PopupPaths popups{{"LevelReport", "Popups/LevelReport"}, {"levelreport ", "wrong"}};
    const struct { const char* key; const char* value; } cases[] = {
        {"LevelReport", "Popups/LevelReport"}, {"levelreport", ""}, {"LevelReport ", ""},
        {"levelreport ", "wrong"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(popups.GetValue(c.key), c.value) << '"' << c.key << '"';
}

TEST(SerializableDictionary, KeysValuesAndIterationFollowEntryOrder) {
    // Added out of numeric order, so a container that sorts its keys would fail here.
    LevelPaths worlds;
    worlds.Add(30, "Worlds/C");
    worlds.Add(10, "Worlds/A");
    worlds.Add(20, "Worlds/B");

    EXPECT_EQ(worlds.GetKeys(), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(worlds.GetValues(), (std::vector<std::string>{"Worlds/C", "Worlds/A", "Worlds/B"}));
    std::vector<int> seen;
    for (const auto& pair : worlds) seen.push_back(pair.Key());
    EXPECT_EQ(seen, (std::vector<int>{30, 10, 20}));
    EXPECT_FALSE(worlds.ContainsValue("Worlds/D"));
}

TEST(SerializableDictionary, RandomValueDrawsAnIndexBelowTheCount) {
    const LevelPaths offers{{4, "Offers/A"}, {9, "Offers/B"}, {2, "Offers/C"}};
    const struct { int drawn; const char* value; } cases[] = {{0, "Offers/A"}, {1, "Offers/B"}, {2, "Offers/C"}};
    for (const auto& c : cases) {
        Testing::ScriptedRandom rng;
        // Just one result is scripted, so a second integer draw would throw.
        rng.ints = {c.drawn};
        EXPECT_EQ(offers.GetValueRandomly(rng), c.value) << c.drawn;
        ASSERT_EQ(rng.intRanges.size(), 1u);
        // Integer ranges exclude the upper bound, so asking for (0, Count) reaches the last entry.
        EXPECT_EQ(rng.intRanges[0], (std::pair<int, int>{0, 3}));
    }
}

TEST(SerializableDictionary, RandomValueOfAnEmptyDictionaryIsAnError) {
    Testing::ScriptedRandom rng;
    EXPECT_THROW(LevelPaths{}.GetValueRandomly(rng), std::logic_error);
}

TEST(Pair, SetOverwritesKeyAndValueTogether) {
    // A fresh pair has defined contents: the int key is 0, not indeterminate.
    Pair<int, std::string> pair;
    EXPECT_EQ(pair.Key(), 0);
    EXPECT_EQ(pair.Value(), "");
    pair.Set(3, "Levels/Three");
    EXPECT_EQ(pair.Key(), 3);
    EXPECT_EQ(pair.Value(), "Levels/Three");
}

}  // namespace
}  // namespace Velmora::Utils
