/*
 * Checks that numbered placeholders are replaced by the argument at that index, whatever their
 * order in the text, and that markup and surplus arguments do no harm.
 */
#include "utils/text_format.h"

#include <gtest/gtest.h>

using Velmora::Utils::TextFormat;

TEST(TextFormat, FillsNumberedPlaceholdersAndLeavesOtherTextAlone) {
    EXPECT_EQ(TextFormat::Format("x{0}", "4"), "x4");
    EXPECT_EQ(TextFormat::Format("{0}<sprite name=\"coin\">", "$160"), "$160<sprite name=\"coin\">");
    EXPECT_EQ(TextFormat::Format("<align=left>{0}<align=right>{1}", {"Sound", "ON"}), "<align=left>Sound<align=right>ON");
    EXPECT_EQ(TextFormat::Format("UNLOCKED", "7"), "UNLOCKED") << "a format without a placeholder stays as it is";
    EXPECT_EQ(TextFormat::Format("{1} then {0}", {"a", "b"}), "b then a");
}
