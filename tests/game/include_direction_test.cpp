// The game's folders include one another one way only, as the table in game/README.md
// says: each folder may include the folders its row names, and a row names only folders
// of earlier rows, so no two folders ever include each other. Below the game, core/,
// utils/ and platform/ include nothing of game/.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One accepted table row. The name it belongs to is the key under which IncludeTable holds it, not
// a field here.
struct FolderRule {
    // Counts accepted rows from 1, bottom folder first; 0 means no row has been read into it.
    int row = 0;
    // Folder names without a trailing slash, the same form as the keys of IncludeTable, so a
    // target cut out of an include line can be looked up directly.
    std::set<std::string> mayInclude;
};

struct IncludeTable {
    // Keyed by the bare name, so `shared/` in the table and the first path component of
    // game/shared/names.h both meet at "shared".
    std::map<std::string, FolderRule> folders;
    std::vector<std::string> problems;  // the table's own faults
};

// Strips spaces and tabs at both ends. Blank text returns early, so the last search below is sure
// to find a character and the length is at least 1.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a table line at its bars: "| a | b |" gives "a" and "b". A line without a bar gives no
// cells, which is how ReadTable sees the end of the table.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    // Blanks after the closing bar would come out as one more, empty cell, and cells.back() would
    // then miss the "may include" column.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// Takes just what stands between backticks, so a cell saying none yields no names, and "`shared`,
// `runner`" yields two.
std::vector<std::string> BacktickedNames(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        // The first column writes `shared/` and the last one `shared`; without the slash both are
        // the same key.
        if (!name.empty() && name.back() == '/') name.pop_back();
        names.push_back(name);
    }
    return names;
}

// Reads the folder table of game/README.md: rows `| `folder/` | holds | may include |`,
// bottom folder first. A row may name only folders of earlier rows.
IncludeTable ReadTable(const fs::path& readme) {
    IncludeTable table;
    std::ifstream in(readme);
    // Returns at once so that an unreadable file is reported as one problem and not also as a file
    // without a table.
    if (!in) {
        table.problems.push_back(readme.string() + ": cannot be read");
        return table;
    }
    std::string line;
    int lineNumber = 0;
    int row = 0;
    bool inTable = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The prefix is fixed, whatever path was passed in: the BadTable tests read a README.md
        // outside any game folder and still expect "game/README.md:4". Line numbers count from 1
        // and include the heading lines.
        const std::string where = "game/README.md:" + std::to_string(lineNumber);
        const std::vector<std::string> cells = Cells(line);
        // The header is known by its first and last cells; the columns between them may have any
        // title. Lines before it are passed over, so other text and tables may come first.
        if (cells.size() >= 3 && cells[0] == "folder" && cells.back() == "may include") {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (cells.empty()) break;  // the table ends at the first line that is not a row
        // This is the |---|---| line under the header: its first cell holds nothing but dashes,
        // colons or blanks.
        if (cells[0].find_first_not_of("-: ") == std::string::npos) continue;
        const std::vector<std::string> folder = BacktickedNames(cells[0]);
        // A row refused here gets no number and no entry, so a later row that names its folder is
        // reported as well.
        if (folder.size() != 1) {
            table.problems.push_back(where + ": a row's first cell names one folder in backticks");
            continue;
        }
        FolderRule rule;
        rule.row = ++row;
        for (const std::string& lower : BacktickedNames(cells.back())) {
            // This row is not in the map until the loop is done, so a folder naming itself is
            // reported just like one naming a later row. With rows shared, runner, flow, a runner
            // row that lists `shared`, `flow` finds shared and reports flow.
            if (!table.folders.count(lower))
                table.problems.push_back(where + ": '" + folder[0] + "' may include '" + lower +
                                         "', which has no earlier row; the arrows would point both ways");
            rule.mayInclude.insert(lower);
        }
        // emplace leaves an existing entry alone, so the first row's rule stands and the second is
        // only reported.
        if (!table.folders.emplace(folder[0], rule).second)
            table.problems.push_back(where + ": '" + folder[0] + "' has two rows");
    }
    // Each BadTable case has at least one row that is accepted, so this line adds no second
    // problem to the one they expect.
    if (table.folders.empty()) table.problems.push_back("game/README.md: no table with columns 'folder' ... 'may include'");
    return table;
}

// Lists the names in the set's sorted order, so the message does not depend on how the table row
// orders them. An empty set turns into words, as in "may include only nothing of game/".
std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "nothing of game/" : text;
}

// Compares the extension exactly, case included; other files in the tree, README.md among them,
// are not read for includes.
bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// Every include of a file under `root` that goes against the table, as "file:line: why".
std::vector<std::string> WrongIncludes(const fs::path& root, const IncludeTable& table) {
    std::vector<std::string> wrong;
    // Captures the folder right after game/ and asks for a further slash, so
    // game/runner/parts/tail.h gives "runner". Anchoring at the line start, with blanks allowed
    // round the #, keeps out comments and string literals that merely mention a path.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]game/([^/>"]+)/[^>"]*[>"])");
    // Checks one file on behalf of `folder`. With inGame false there is no table row and `rule` is
    // the end iterator, so each use of rule->second must stay behind a test of inGame.
    auto check = [&](const fs::path& file, const std::string& folder, bool inGame) {
        // Relative to the root and with forward slashes, so reports read the same wherever the
        // tree lies and on each platform.
        const std::string name = fs::relative(file, root).generic_string();
        const auto rule = table.folders.find(folder);
        // Without a row there is nothing to measure the includes against, so the file gets this
        // single report: game/bots/bot.cpp includes game/flow/ too, but that is not listed.
        if (inGame && rule == table.folders.end()) {
            wrong.push_back(name + ": folder 'game/" + folder + "' has no row in game/README.md's table");
            return;
        }
        std::ifstream in(file);
        std::string line;
        int lineNumber = 0;
        std::smatch match;
        while (std::getline(in, line)) {
            ++lineNumber;
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = match[1];
            // A folder's includes of itself pass here, because the table cannot grant them:
            // ReadTable reports a row that names its own folder.
            if (inGame && (target == folder || rule->second.mayInclude.count(target))) continue;
            wrong.push_back(name + ":" + std::to_string(lineNumber) + ": includes game/" + target + "/, but " +
                            (inGame ? "game/" + folder + " may include only " + Joined(rule->second.mayInclude)
                                    : folder + "/ lies below the game"));
        }
    };
    const fs::path game = root / "game";
    // The directory iterator throws on a folder that is not there, so a tree without game/ is
    // simply passed over.
    if (fs::is_directory(game)) {
        for (const auto& entry : fs::recursive_directory_iterator(game)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const fs::path inside = fs::relative(entry.path(), game);
            // Counts path components below game/: components.cpp has one and belongs to no folder,
            // flow/scene.cpp has two, runner/parts/tail.h three. From two on, the first component
            // is the folder whose row applies.
            if (std::distance(inside.begin(), inside.end()) < 2) {
                wrong.push_back("game/" + inside.generic_string() + ": lies in no folder of game/; put it in the folder it belongs to");
                continue;
            }
            check(entry.path(), inside.begin()->string(), true);
        }
    }
    // These layers have no rows: any include of a game folder found in them is reported. The
    // planted trees mostly lack them, hence the test for the folder before walking it.
    for (const char* below : {"core", "utils", "platform"}) {
        if (!fs::is_directory(root / below)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / below))
            if (entry.is_regular_file() && IsSource(entry.path())) check(entry.path(), below, false);
    }
    // Directory iteration has no set order; sorting makes the failure text the same from run to
    // run.
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

// The source tree: the fixtures folder is tests/fixtures.
fs::path SourceRoot() { return fs::path(VELMORA_TEST_FIXTURES).parent_path().parent_path(); }

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// ---- the game as it stands ----------------------------------------------------------

TEST(GameIncludeDirection, TheTableNamesOnlyEarlierRows) {
    const IncludeTable table = ReadTable(SourceRoot() / "game" / "README.md");
    EXPECT_TRUE(table.problems.empty()) << Lines(table.problems);
    for (const char* folder : {"shared", "flow", "levels", "runner"}) EXPECT_TRUE(table.folders.count(folder)) << folder;
    // An assertion that stops the test, since at() below would throw on a missing key.
    ASSERT_TRUE(table.folders.count("shared"));
    EXPECT_EQ(table.folders.at("shared").row, 1) << "game/shared is the bottom of the game";
    EXPECT_TRUE(table.folders.at("shared").mayInclude.empty());
}

TEST(GameIncludeDirection, EveryIncludeOfTheGamePointsDownTheTable) {
    const fs::path root = SourceRoot();
    const IncludeTable table = ReadTable(root / "game" / "README.md");
    // A faulty table would make the include reports misleading, so the test stops before
    // WrongIncludes.
    ASSERT_TRUE(table.problems.empty()) << Lines(table.problems);
    const std::vector<std::string> wrong = WrongIncludes(root, table);
    EXPECT_TRUE(wrong.empty()) << "includes against game/README.md's table:\n" << Lines(wrong);
}

// ---- the check itself, on small planted trees ----------------------------------------

const char* const kPlantedReadme =
    "# game\n\n"
    "| folder | holds | may include |\n"
    "|---|---|---|\n"
    "| `shared/` | names | none |\n"
    "| `runner/` | the runner | `shared` |\n"
    "| `flow/` | the top | `shared`, `runner` |\n"
    "\nAfter the table: | `bots/` | not a row | `flow` |\n";

// Makes the parent folders first, as ofstream does not. The unnamed stream closes at the end of
// its statement, so the text is on disk before anything reads it back.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// One extra file for the planted tree, with its path relative to the root.
struct PlantedCase {
    const char* what;
    const char* file;
    const char* text;
    const char* expected;  // the one report, or "" for none
};

class PlantedInclude : public ::testing::TestWithParam<PlantedCase> {};

// The README and the two headers written first agree with the table, so whatever is reported comes
// from the case's own file.
TEST_P(PlantedInclude, IsReportedWithItsFileAndLine) {
    const PlantedCase& c = GetParam();
    Velmora::Testing::TempFolder root;
    Write(root.Path() / "game" / "README.md", kPlantedReadme);
    Write(root.Path() / "game" / "shared" / "names.h", "#pragma once\n");
    Write(root.Path() / "game" / "runner" / "runner.h", "#pragma once\n#include \"game/shared/names.h\"\n");
    Write(root.Path() / c.file, c.text);
    const IncludeTable table = ReadTable(root.Path() / "game" / "README.md");
    ASSERT_TRUE(table.problems.empty()) << Lines(table.problems);
    const std::vector<std::string> wrong = WrongIncludes(root.Path(), table);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(wrong.empty()) << c.what << "\n" << Lines(wrong);
    } else {
        // Must stop the test when the count is off, as the next line reads wrong[0].
        ASSERT_EQ(wrong.size(), 1u) << c.what << "\n" << Lines(wrong);
        EXPECT_EQ(wrong[0], c.expected) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedInclude,
    ::testing::Values(
        PlantedCase{"downward and same-folder includes pass", "game/flow/scene.cpp",
                    "#include \"game/flow/scene.h\"\n#include \"game/runner/runner.h\"\n#include \"game/shared/names.h\"\n", ""},
        PlantedCase{"an upward include names file, line and what the folder may include", "game/runner/player.cpp",
                    "#include \"game/runner/runner.h\"\n\n#include \"game/flow/scene.h\"\n",
                    "game/runner/player.cpp:3: includes game/flow/, but game/runner may include only shared"},
        PlantedCase{"the bottom folder includes nothing of the game", "game/shared/signals.h",
                    "#pragma once\n#include \"game/runner/runner.h\"\n",
                    "game/shared/signals.h:2: includes game/runner/, but game/shared may include only nothing of game/"},
        PlantedCase{"a subfolder counts as its folder", "game/runner/parts/tail.h",
                    "#  include <game/flow/scene.h>\n",
                    "game/runner/parts/tail.h:1: includes game/flow/, but game/runner may include only shared"},
        PlantedCase{"a folder with no row is reported", "game/bots/bot.cpp", "#include \"game/flow/scene.h\"\n",
                    "game/bots/bot.cpp: folder 'game/bots' has no row in game/README.md's table"},
        PlantedCase{"a file straight under game/ is reported", "game/components.cpp", "#include \"game/flow/scene.h\"\n",
                    "game/components.cpp: lies in no folder of game/; put it in the folder it belongs to"},
        PlantedCase{"the layers below the game never include it", "core/base_view.h",
                    "#pragma once\n#include \"platform/scene/component.h\"\n#include \"game/shared/names.h\"\n",
                    "core/base_view.h:3: includes game/shared/, but core/ lies below the game"},
        PlantedCase{"text that only mentions a path is no include", "game/runner/notes.h",
                    "// see #include \"game/flow/scene.h\" in the flow\nconst char* path = \"game/flow/scene.h\";\n", ""}));

// A table body with exactly one fault.
struct TableCase {
    const char* what;
    const char* rows;
    const char* expected;  // the one problem reported
};

class BadTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(BadTable, IsReportedWithItsLine) {
    const TableCase& c = GetParam();
    Velmora::Testing::TempFolder root;
    Write(root.Path() / "README.md", std::string("| folder | holds | may include |\n|---|---|---|\n") + c.rows);
    const IncludeTable table = ReadTable(root.Path() / "README.md");
    ASSERT_EQ(table.problems.size(), 1u) << c.what << "\n" << Lines(table.problems);
    EXPECT_EQ(table.problems[0], c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTable,
    ::testing::Values(
        TableCase{"a row naming a later row makes a two-way pair",
                  "| `shared/` | x | none |\n| `runner/` | x | `shared`, `flow` |\n| `flow/` | x | `runner` |\n",
                  "game/README.md:4: 'runner' may include 'flow', which has no earlier row; the arrows would point both ways"},
        TableCase{"a folder may not include itself through the table", "| `shared/` | x | `shared` |\n",
                  "game/README.md:3: 'shared' may include 'shared', which has no earlier row; the arrows would point both ways"},
        TableCase{"a folder has one row", "| `shared/` | x | none |\n| `shared/` | x | none |\n",
                  "game/README.md:4: 'shared' has two rows"},
        TableCase{"a row names its folder", "| `shared/` | x | none |\n| runner | x | `shared` |\n",
                  "game/README.md:4: a row's first cell names one folder in backticks"}));

}  // namespace
