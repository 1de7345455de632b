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

TEST(JsonLinesLog, ARecordNestedTooDeeplyIsReplacedByAnErrorLine) {
    const auto file = std::filesystem::temp_directory_path() / ("velmora-jsonl-deep-" + std::to_string(::getpid())) / "a.jsonl";
    std::filesystem::remove_all(file.parent_path());
    nlohmann::json deep = nlohmann::json::parse(std::string(5000, '[') + std::string(5000, ']'));
    {
        JsonLinesLog log(file);
        log.Append({{"event", "before"}});
        log.Append({{"value", std::move(deep)}});
        log.Append({{"event", "after"}});
    }
    std::ofstream(file, std::ios::app) << std::string(70000, '[') << std::string(70000, ']') << "\n";
    const auto records = JsonLinesLog::ReadAll(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "before");
    EXPECT_NE(records[1].value("error", "").find("nests deeper than"), std::string::npos) << records[1].dump();
    EXPECT_EQ(records[2]["event"], "after");
    std::filesystem::remove_all(file.parent_path());
}

// A log kept across a long play is rotated at its size bound: one previous file is kept,
// the one before it dropped, and no record is split or lost within what is kept.
TEST(JsonLinesLog, RotatesAtItsSizeBoundKeepingOnePreviousFile) {
    const auto file = std::filesystem::temp_directory_path() / ("velmora-jsonl-rotate-" + std::to_string(::getpid())) / "a.jsonl";
    std::filesystem::remove_all(file.parent_path());
    const std::string line = nlohmann::json({{"n", 0}}).dump() + "\n";  // every record below is this long
    const uintmax_t bound = line.size() * 10;
    {
        JsonLinesLog log(file, bound);
        for (int n = 0; n < 25; ++n) log.Append({{"n", n % 10}});
    }
    // 25 records of which 10 fit a file: 0-9 were dropped, 10-19 rotated, 20-24 current.
    EXPECT_EQ(std::filesystem::file_size(JsonLinesLog::PreviousFile(file)), bound);
    EXPECT_EQ(std::filesystem::file_size(file), line.size() * 5);
    EXPECT_EQ(JsonLinesLog::ReadAll(file).size(), 15u);

    // Reopened, the log counts what its file already holds.
    {
        JsonLinesLog log(file, bound);
        for (int n = 5; n < 11; ++n) log.Append({{"n", n % 10}});  // fills the file, then rotates
    }
    EXPECT_EQ(std::filesystem::file_size(file), line.size() * 1);
    const auto records = JsonLinesLog::ReadAll(file);
    ASSERT_EQ(records.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(records[i]["n"], i) << "the rotated file, in order";
    EXPECT_EQ(records.back()["n"], 0);
    std::filesystem::remove_all(file.parent_path());
}
