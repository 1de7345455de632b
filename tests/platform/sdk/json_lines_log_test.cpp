#include "platform/sdk/json_lines_log.h"

#include <gtest/gtest.h>

#include <fstream>

using Velmora::Platform::JsonLinesLog;

TEST(JsonLinesLog, AppendsOneRecordPerLineAcrossReopens) {
    const auto file = std::filesystem::temp_directory_path() / ("velmora-jsonl-" + std::to_string(::getpid())) / "a.jsonl";
    std::filesystem::remove_all(file.parent_path());
    {
        JsonLinesLog log(file);
        log.Append({{"event", "level_started"}, {"level", 1}});
        log.Append({{"text", "line\nbreak \"quoted\""}});
    }
    JsonLinesLog(file).Append({{"event", "again"}});
    std::ofstream(file, std::ios::app) << "{\"torn\":";  // a crash mid-line
    const auto records = JsonLinesLog::ReadAll(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["level"], 1);
    EXPECT_EQ(records[1]["text"], "line\nbreak \"quoted\"");
    EXPECT_EQ(records[2]["event"], "again");
    std::filesystem::remove_all(file.parent_path());
}
