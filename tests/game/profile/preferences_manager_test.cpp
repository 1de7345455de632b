/*
 * Exercises a player profile that is kept as one JSON text under a single key of a store file.
 * Tests put a text on disk, open a manager on it and compare what the manager reports, what is
 * then in the file and what was logged. Building the manager already does the loading: it fills in
 * missing members, repairs or sets aside bad text and writes the result back, so several tests
 * open one and call nothing on it. Disk state is read through a second store opened on the same
 * file, which proves that a change was written and not just held in memory. The clock is fixed,
 * which makes the keys of set-aside texts predictable.
 */
#include "game/profile/preferences_manager.h"
#include "game/profile/preferences_manager_installer.h"
#include "platform/di/container.h"
#include "platform/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace Velmora::Game {
namespace {

namespace fs = std::filesystem;

// Compared as a whole string, so member order, the absence of spaces and the `0.0` form of the
// ratio all count. A new profile member or a changed default has to be entered here too.
constexpr const char* FreshText =
    R"({"Music":true,"Sound":true,"Vibration":true,"LevelIndex":1,"Coins":250,"Luck":1,"Token":1,)"
    R"("Income":1,"LastAdTime":0,"LatestUpgradeItem":"Unknown","ReviewPopupTime":0,)"
    R"("ReviewPopupRepetition":0,"UnlockedChallengeOffers":[],"SkippedChallengeOffers":[],)"
    R"("ChallengeOfferProgressionRatio":0.0,"WaitingLevelList":[],"AddedLevelList":[]})";

// A fresh data folder per test, removed afterwards.
class ProfileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    void SetUp() override {
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("velmora-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A run that died before TearDown may have left a folder under a process id that is now in
        // use again, so it is emptied before use.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Gives the path without creating anything, so a test that calls neither Store nor Open starts
    // with no file there.
    fs::path File() const { return _dir / "prefs.json"; }

    // What a later start of the game would find on disk.
    std::string StoredText() const { return Platform::KeyValueStore(File()).GetString(PreferencesManager::Key); }

    // Replaces just the profile's key. Other keys already in the file, such as texts kept aside,
    // stay, which is why the looping tests that count on a clean file delete it first.
    void Store(const std::string& text) {
        Platform::KeyValueStore store(File());
        store.SetString(PreferencesManager::Key, text);
        store.Flush();
    }

    // The manager works on the caller's store, so the store is declared first in each test and
    // outlives it. The sink appends to this fixture's `lines`, and the constant time turns up in
    // the keys of kept texts as `corrupt-1700000000`.
    PreferencesManager Open(Platform::KeyValueStore& store) {
        return PreferencesManager(store, [this](const std::string& line) { lines.push_back(line); },
                                  [] { return int64_t{1700000000}; });
    }

    // Collects from each manager that Open makes during a test, so loops that expect exactly one
    // line clear it on each pass.
    std::vector<std::string> lines;

private:
    fs::path _dir;
};

// The inner block ends before the disk is read, so manager and store are both gone by then, as
// after a real exit.
TEST_F(ProfileTest, FirstStartStoresExactlyTheFreshProfileText) {
    {
        Platform::KeyValueStore store(File());
        PreferencesManager manager = Open(store);
        EXPECT_EQ(manager.LevelIndex(), 1);
        EXPECT_EQ(manager.Coins(), 250);
    }
    EXPECT_EQ(StoredText(), FreshText);
    EXPECT_TRUE(lines.empty());
}

// The stored text has four members in an order of its own, with Sound last. Members it lacks take
// their defaults, and those it has keep their values.
TEST_F(ProfileTest, AnOlderTextGainsTheMissingListsAtOnce) {
    Store(R"({"LevelIndex":9,"Coins":12345,"WaitingLevelList":[4],"Sound":false})");
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    EXPECT_EQ(manager.LevelIndex(), 9);
    EXPECT_EQ(manager.Coins(), 12345);
    EXPECT_FALSE(manager.Sound());
    EXPECT_TRUE(manager.Music());
    EXPECT_EQ(manager.WaitingLevelList(), std::vector<int32_t>{4});
    EXPECT_TRUE(manager.AddedLevelList().empty());
    // No setter has run, so this text was written by loading itself. Output follows the profile's
    // fixed order: Sound comes last in the input but second here.
    EXPECT_EQ(StoredText(),
              R"({"Music":true,"Sound":false,"Vibration":true,"LevelIndex":9,"Coins":12345,"Luck":1,"Token":1,)"
              R"("Income":1,"LastAdTime":0,"LatestUpgradeItem":"Unknown","ReviewPopupTime":0,)"
              R"("ReviewPopupRepetition":0,"UnlockedChallengeOffers":[],"SkippedChallengeOffers":[],)"
              R"("ChallengeOfferProgressionRatio":0.0,"WaitingLevelList":[4],"AddedLevelList":[]})");
    // A member that is merely absent is normal for an older profile and must not be reported as
    // damage.
    EXPECT_TRUE(lines.empty());
}

// The test never flushes. StoredText reads the file while the first store is still open, so each
// setter must have written its change through by itself.
TEST_F(ProfileTest, EveryChangeIsOnDiskBeforeTheCallReturns) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.IncreaseCoins(300);
    // UpgradeLuck adds to the value, 1 + 2 = 3, whereas SetToken on the next line replaces it with
    // 5.
    manager.UpgradeLuck(2);
    manager.SetToken(5);
    manager.UpdateLastAdTime(1'700'000'123);
    manager.UpdateLastUpgradeItem(UpgradeItem::Income);
    manager.AddLevelIntoAddedLevelList(21);
    manager.SetVibration(false);
    const std::string stored = StoredText();
    // The closing comma is part of the pattern: without it `"Coins":550` would also match 5500.
    EXPECT_NE(stored.find(R"("Coins":550,)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Luck":3,"Token":5,)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("LastAdTime":1700000123,"LatestUpgradeItem":"Income",)"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("AddedLevelList":[21])"), std::string::npos) << stored;
    EXPECT_NE(stored.find(R"("Vibration":false,)"), std::string::npos) << stored;

    // A separate store on the same file stands for the next start. Comparing the full JSON below
    // also covers the members that are not checked by name.
    Platform::KeyValueStore again(File());
    PreferencesManager reloaded = Open(again);
    EXPECT_EQ(reloaded.Coins(), 550);
    EXPECT_EQ(reloaded.LastUpgradeItem(), UpgradeItem::Income);
    EXPECT_EQ(reloaded.Data().ToJson(), manager.Data().ToJson());
}

// The setter's floor is 0, but loading has a floor of 1: a stored LevelIndex of 0 is turned into 1
// on the next start, as the repair test below expects.
TEST_F(ProfileTest, LevelIndexIsNeverNegative) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.SetLevelIndex(-5);
    EXPECT_EQ(manager.LevelIndex(), 0);
    EXPECT_NE(StoredText().find(R"("LevelIndex":0,)"), std::string::npos);
}

// The ratio is a float, and 0.3f widened to double would print as 0.300000012 or longer. The text
// must have the shortest form that reads back as the same float, with `.0` kept for whole values.
TEST_F(ProfileTest, ProgressionRatioStaysWithinZeroAndOneAndIsWrittenShortest) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.IncreaseChallengeOfferProgressionRatio(0.3f);
    EXPECT_NE(StoredText().find(R"("ChallengeOfferProgressionRatio":0.3,)"), std::string::npos) << StoredText();
    // With the first call this makes four steps: 0.3, 0.6, 0.9 and then 1.2, which is held at
    // exactly 1.0.
    for (int i = 0; i < 3; ++i) manager.IncreaseChallengeOfferProgressionRatio(0.3f);
    EXPECT_EQ(manager.ChallengeOfferProgressionRatio(), 1.0f);
    EXPECT_NE(StoredText().find(R"("ChallengeOfferProgressionRatio":1.0,)"), std::string::npos) << StoredText();
    // 1.0 - 7.0 would be -6.0, so the lower limit takes over and gives 0.0.
    manager.IncreaseChallengeOfferProgressionRatio(-7.0f);
    EXPECT_EQ(manager.ChallengeOfferProgressionRatio(), 0.0f);
    manager.IncreaseChallengeOfferProgressionRatio(0.25f);
    manager.ResetChallengeOfferProgressionRatio();
    EXPECT_EQ(manager.ChallengeOfferProgressionRatio(), 0.0f);
}

// Offers behave as a set, so a repeated unlock or skip changes nothing. Level lists are queues in
// which the same level may wait twice, so 7 added twice stays as two entries.
TEST_F(ProfileTest, OffersAreKeptOnceWhileLevelListsKeepDuplicates) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.UnlockChallengeOffer(3);
    manager.UnlockChallengeOffer(3);
    manager.SkipChallengeOffer(4);
    manager.SkipChallengeOffer(4);
    manager.AddLevelIntoWaitingLevelList(7);
    manager.AddLevelIntoWaitingLevelList(7);
    EXPECT_EQ(manager.UnlockedChallengeOffers(), std::vector<int32_t>{3});
    EXPECT_TRUE(manager.IsChallengeOfferUnlocked(3));
    EXPECT_FALSE(manager.IsChallengeOfferUnlocked(4));
    EXPECT_EQ(manager.SkippedChallengeOffers(), std::vector<int32_t>{4});
    EXPECT_EQ(manager.WaitingLevelList(), (std::vector<int32_t>{7, 7}));
    manager.CleanSkippedChallengeOffer();
    EXPECT_FALSE(manager.IsChallengeOfferSkipped(4));
    EXPECT_NE(StoredText().find(R"("SkippedChallengeOffers":[],)"), std::string::npos);
}

// The list works first in, first out: after 5 and 6 are added, removal takes 5. On an empty list
// the call does nothing, so callers need not check first.
TEST_F(ProfileTest, RemovingFromTheWaitingListTakesTheFirstAndLeavesAnEmptyListAlone) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.RemoveFirstFromWaitingLevelList();
    EXPECT_TRUE(manager.WaitingLevelList().empty());
    manager.AddLevelIntoWaitingLevelList(5);
    manager.AddLevelIntoWaitingLevelList(6);
    manager.RemoveFirstFromWaitingLevelList();
    EXPECT_EQ(manager.WaitingLevelList(), std::vector<int32_t>{6});
    EXPECT_NE(StoredText().find(R"("WaitingLevelList":[6],)"), std::string::npos);
}

// The match covers the whole text and its case, so `token`, `Luck ` with a trailing space and `2x`
// all give Unknown. A plain number is taken as the item's numeric value: 2 is Token and 3 is
// Income.
TEST_F(ProfileTest, LastUpgradeItemReadsNamesInExactCaseAndDecimalNumbers) {
    const struct {
        const char* stored;
        UpgradeItem expected;
    } cases[] = {
        {"Luck", UpgradeItem::Luck}, {"Token", UpgradeItem::Token},   {"Income", UpgradeItem::Income},
        {"Unknown", UpgradeItem::Unknown}, {"token", UpgradeItem::Unknown}, {"2", UpgradeItem::Token},
        {"3", UpgradeItem::Income},        {"", UpgradeItem::Unknown},      {"Luck ", UpgradeItem::Unknown},
        {"2x", UpgradeItem::Unknown},      {"Gold", UpgradeItem::Unknown},
    };
    for (const auto& c : cases) {
        // A text with this one member is enough, since the others fall back to defaults. Each pass
        // overwrites the full profile that the previous pass left under the key.
        Store(std::string(R"({"LatestUpgradeItem":")") + c.stored + "\"}");
        Platform::KeyValueStore store(File());
        PreferencesManager manager = Open(store);
        EXPECT_EQ(manager.LastUpgradeItem(), c.expected) << '"' << c.stored << '"';
    }
}

// Guards the pair of functions against drifting apart: an item added to one but not the other
// would come back as a different item. New items have to be added to this list by hand.
TEST_F(ProfileTest, UpgradeItemNamesReadBackAsTheirItems) {
    for (UpgradeItem item : {UpgradeItem::Unknown, UpgradeItem::Luck, UpgradeItem::Token, UpgradeItem::Income})
        EXPECT_EQ(ParseUpgradeItem(UpgradeItemName(item)), item) << UpgradeItemName(item);
}

// Coins and a list are changed first so that Reset has something to undo. It must write the fresh
// text itself, as nothing after it saves.
TEST_F(ProfileTest, ResetGivesAFreshProfileOnDisk) {
    Platform::KeyValueStore store(File());
    PreferencesManager manager = Open(store);
    manager.SetCoins(99);
    manager.AddLevelIntoAddedLevelList(3);
    manager.Reset();
    EXPECT_EQ(manager.Coins(), 250);
    EXPECT_EQ(StoredText(), FreshText);
}

TEST_F(ProfileTest, AnUnreadableProfileIsKeptAsideAndTheGameStartsFresh) {
    // Three ways to be unreadable: an object that breaks off, valid JSON whose top level is not an
    // object, and numbers beyond the range of a double, which ends near 1.8e308. One such number
    // rejects the whole profile, so the readable 5000 coins are not loaded either.
    const std::string cases[] = {R"({"Coins":5000,"LevelIndex":)", "[1,2,3]", "null", "\"just text\"",
                                 R"({"Coins":5000,"LastAdTime":1e400})", R"({"ChallengeOfferProgressionRatio":-1e999})"};
    for (const std::string& broken : cases) {
        // The clock is fixed, so a kept text left from the previous case would occupy the same key
        // and push this one to a `-2` name.
        fs::remove(File());
        lines.clear();
        Store(broken);
        {
            Platform::KeyValueStore store(File());
            PreferencesManager manager = Open(store);
            EXPECT_EQ(manager.Coins(), 250) << broken;
        }
        Platform::KeyValueStore onDisk(File());
        EXPECT_EQ(onDisk.GetString(PreferencesManager::Key), FreshText) << broken;
        // The rejected text is kept byte for byte in the same store file, under the profile's key
        // followed by `.corrupt-` and the clock's time.
        EXPECT_EQ(onDisk.GetString("PreferencesData.corrupt-1700000000"), broken);
        // One line must name both the key that was unreadable and the key where its text can now
        // be found.
        ASSERT_EQ(lines.size(), 1u) << broken;
        EXPECT_NE(lines[0].find("'PreferencesData.corrupt-1700000000'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'PreferencesData'"), std::string::npos) << lines[0];
    }
}

// Both breakages get the same time from the fixed clock, so their keys would collide. The second
// must notice that the key is taken and add `-2`.
TEST_F(ProfileTest, ASecondBreakageInTheSameSecondDoesNotOverwriteTheFirstKeptText) {
    Store("{broken one");
    { Platform::KeyValueStore store(File()); Open(store); }
    {
        Platform::KeyValueStore store(File());
        // By now the key holds the fresh profile from the first recovery. Only that key is
        // replaced, so the first kept text stays in the file.
        store.SetString(PreferencesManager::Key, "{broken two");
        store.Flush();
    }
    { Platform::KeyValueStore store(File()); Open(store); }
    Platform::KeyValueStore onDisk(File());
    EXPECT_EQ(onDisk.GetString("PreferencesData.corrupt-1700000000"), "{broken one");
    EXPECT_EQ(onDisk.GetString("PreferencesData.corrupt-1700000000-2"), "{broken two");
}

TEST_F(ProfileTest, AMemberOfTheWrongKindKeepsItsDefaultWhileTheOthersLoad) {
    // Coins is a string, Music a number, Token has a fraction and one list holds a string among
    // its numbers. Income 3.0 is a whole number and counts as 3. The mixed list is dropped
    // entirely, not cut down to [3].
    const std::string stored =
        R"({"LevelIndex":12,"Coins":"lots","Luck":4,"Music":1,"WaitingLevelList":[3,"x"],"AddedLevelList":[8],)"
        R"("Token":2.5,"Income":3.0,"LatestUpgradeItem":"Luck","ChallengeOfferProgressionRatio":0.5})";
    Store(stored);
    {
        Platform::KeyValueStore store(File());
        PreferencesManager manager = Open(store);
        EXPECT_EQ(manager.LevelIndex(), 12);
        EXPECT_EQ(manager.Luck(), 4);
        EXPECT_EQ(manager.Income(), 3);
        EXPECT_EQ(manager.AddedLevelList(), std::vector<int32_t>{8});
        EXPECT_EQ(manager.LastUpgradeItem(), UpgradeItem::Luck);
        EXPECT_EQ(manager.ChallengeOfferProgressionRatio(), 0.5f);
        EXPECT_EQ(manager.Coins(), 250);
        EXPECT_TRUE(manager.Music());
        EXPECT_EQ(manager.Token(), 1);
        EXPECT_TRUE(manager.WaitingLevelList().empty());
    }
    // The four bad members share one line, together with the key of the kept copy. A member that
    // loaded properly, like Luck, must not be complained about.
    ASSERT_EQ(lines.size(), 1u);
    for (const char* member : {"Coins", "Music", "Token", "WaitingLevelList", "'PreferencesData.corrupt-1700000000'"})
        EXPECT_NE(lines[0].find(member), std::string::npos) << member << " in " << lines[0];
    EXPECT_EQ(lines[0].find("Luck is"), std::string::npos) << lines[0];
    // The full original is kept even though most of it loaded, because saving the profile replaces
    // the values that could not be read.
    EXPECT_EQ(Platform::KeyValueStore(File()).GetString("PreferencesData.corrupt-1700000000"), stored);
}

// Each row holds a value of the right kind but out of range. It moves to the nearest allowed
// value: 1 for LevelIndex, Luck, Token and Income, 0 for Coins, and 0 to 1 for the ratio. The log
// prints a plain `5 -> 1`, while the stored ratio keeps its `1.0`.
TEST_F(ProfileTest, ImpossibleValuesAreRepairedOnLoadLoggedAndStoredRepaired) {
    const struct {
        const char* stored;
        const char* repaired;  // the member as stored afterwards
        const char* line;      // what the log line says about it
    } cases[] = {
        {R"({"LevelIndex":-5})", R"("LevelIndex":1)", "LevelIndex -5 -> 1"},
        {R"({"LevelIndex":0})", R"("LevelIndex":1)", "LevelIndex 0 -> 1"},
        {R"({"ChallengeOfferProgressionRatio":5.0})", R"("ChallengeOfferProgressionRatio":1.0)",
         "ChallengeOfferProgressionRatio 5 -> 1"},
        {R"({"ChallengeOfferProgressionRatio":-0.5})", R"("ChallengeOfferProgressionRatio":0.0)",
         "ChallengeOfferProgressionRatio -0.5 -> 0"},
        {R"({"Coins":-220})", R"("Coins":0)", "Coins -220 -> 0"},
        {R"({"Luck":0})", R"("Luck":1)", "Luck 0 -> 1"},
        {R"({"Token":-3})", R"("Token":1)", "Token -3 -> 1"},
        {R"({"Income":-2147483648})", R"("Income":1)", "Income -2147483648 -> 1"},
    };
    for (const auto& c : cases) {
        fs::remove(File());
        lines.clear();
        Store(c.stored);
        { Platform::KeyValueStore store(File()); Open(store); }
        const std::string stored = StoredText();
        EXPECT_NE(stored.find(c.repaired), std::string::npos) << c.stored << " stored as " << stored;
        ASSERT_EQ(lines.size(), 1u) << c.stored;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("'PreferencesData'"), std::string::npos) << lines[0];
    }
}

// Values sit right on the limits, such as 0 coins, a ratio of 1.0 and the largest int32_t for
// level and token, so a repair check that is off by one shows up. The text is already in the
// profile's own order and format, so it must come back identical.
TEST_F(ProfileTest, ValuesTheGameCanPlayWithAreLoadedUntouched) {
    const std::string stored =
        R"({"Music":true,"Sound":true,"Vibration":true,"LevelIndex":2147483647,"Coins":0,"Luck":1,"Token":2147483647,)"
        R"("Income":1,"LastAdTime":0,"LatestUpgradeItem":"Unknown","ReviewPopupTime":0,)"
        R"("ReviewPopupRepetition":0,"UnlockedChallengeOffers":[],"SkippedChallengeOffers":[],)"
        R"("ChallengeOfferProgressionRatio":1.0,"WaitingLevelList":[],"AddedLevelList":[]})";
    Store(stored);
    { Platform::KeyValueStore store(File()); Open(store); }
    EXPECT_EQ(StoredText(), stored);
    // The streamed message is evaluated only when the check fails, so `front()` is not called on
    // an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Signed overflow is undefined in C++, so the limit has to be applied before or instead of the
// plain addition. Token shows a partial step: 2147483646 + 5 ends at 2147483647.
TEST_F(ProfileTest, AdditionsStopAtTheLimitsInsteadOfWrapping) {
    const struct {
        const char* name;
        const char* stored;
        // The lambdas capture nothing, so they convert to plain function pointers. Readers widen
        // to int64_t so that coins and the 32-bit members fit one table.
        void (*change)(PreferencesManager&);
        int64_t (*read)(const PreferencesManager&);
        int64_t expected;
    } cases[] = {
        {"coins up", R"({"Coins":9223372036854775807})", [](PreferencesManager& m) { m.IncreaseCoins(500); },
         [](const PreferencesManager& m) { return m.Coins(); }, INT64_MAX},
        {"luck", R"({"Luck":2147483647})", [](PreferencesManager& m) { m.UpgradeLuck(1); },
         [](const PreferencesManager& m) { return int64_t{m.Luck()}; }, INT32_MAX},
        {"token", R"({"Token":2147483646})", [](PreferencesManager& m) { m.UpgradeToken(5); },
         [](const PreferencesManager& m) { return int64_t{m.Token()}; }, INT32_MAX},
        {"income", R"({"Income":2147483647})", [](PreferencesManager& m) { m.UpgradeIncome(1); },
         [](const PreferencesManager& m) { return int64_t{m.Income()}; }, INT32_MAX},
        {"review prompts", R"({"ReviewPopupRepetition":2147483647})",
         [](PreferencesManager& m) { m.IncreaseReviewPopupRepetition(); },
         [](const PreferencesManager& m) { return int64_t{m.ReviewPopupRepetition()}; }, INT32_MAX},
    };
    for (const auto& c : cases) {
        fs::remove(File());
        Store(c.stored);
        Platform::KeyValueStore store(File());
        PreferencesManager manager = Open(store);
        c.change(manager);
        EXPECT_EQ(c.read(manager), c.expected) << c.name;
    }
}

TEST_F(ProfileTest, AStoreFileThatWasMovedAsideIsReported) {
    {
        // Written directly because a KeyValueStore would only produce a well-formed file. Here the
        // store file as a whole is bad, not just the profile text inside it.
        std::FILE* f = std::fopen(File().c_str(), "w");
        std::fputs("not json at all", f);
        std::fclose(f);
    }
    Platform::KeyValueStore store(File());
    ASSERT_TRUE(store.LoadProblem().has_value());
    // The store finds the problem before a manager or a sink exists, so the manager has to pass
    // LoadProblem on as its one log line.
    PreferencesManager manager = Open(store);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(*store.LoadProblem()), std::string::npos) << lines[0];
    EXPECT_EQ(StoredText(), FreshText);
}

// A write cut short anywhere, in the profile's text or in the store file around it: the
// game starts fresh and the cut text is kept, never lost and never taken for a profile.
TEST_F(ProfileTest, AProfileCutShortAtAnyByteIsKeptAndTheGameStartsFresh) {
    // Level 37 and 91250 coins differ from the fresh 1 and 250, so a profile loaded in part from a
    // cut text would be noticed.
    const std::string played =
        R"({"Music":false,"Sound":true,"Vibration":true,"LevelIndex":37,"Coins":91250,"Luck":4,"Token":3,)"
        R"("Income":5,"LastAdTime":1700000000,"LatestUpgradeItem":"Token","ReviewPopupTime":1700000000,)"
        R"("ReviewPopupRepetition":2,"UnlockedChallengeOffers":[2,4],"SkippedChallengeOffers":[3],)"
        R"("ChallengeOfferProgressionRatio":0.5,"WaitingLevelList":[7],"AddedLevelList":[7,12]})";
    // Stops before the full length, because the complete text is a valid profile. Each shorter
    // piece lacks the final brace.
    for (size_t cut = 0; cut < played.size(); ++cut) {
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        Store(played.substr(0, cut));
        lines.clear();
        {
            Platform::KeyValueStore store(File());
            PreferencesManager manager = Open(store);
            ASSERT_EQ(manager.LevelIndex(), 1) << "cut at " << cut;
            ASSERT_EQ(manager.Coins(), 250) << "cut at " << cut;
        }
        Platform::KeyValueStore onDisk(File());
        ASSERT_EQ(onDisk.GetString(PreferencesManager::Key), FreshText) << "cut at " << cut;
        // A cut at 0 leaves no text worth keeping, so there only the fresh start is checked.
        if (cut > 0) {
            ASSERT_EQ(onDisk.GetString("PreferencesData.corrupt-1700000000"), played.substr(0, cut)) << "cut at " << cut;
            ASSERT_EQ(lines.size(), 1u) << "cut at " << cut;
        }
    }
    // The store file itself cut short: it is moved aside whole and the game starts fresh.
    Store(played);
    std::string file;
    {
        // Binary mode gives the exact bytes, which the comparison with the kept copies below
        // relies on.
        std::ifstream in(File(), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (size_t cut = 0; cut < file.size(); ++cut) {
        fs::remove_all(File().parent_path());
        fs::create_directories(File().parent_path());
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the store opens it.
        std::ofstream(File(), std::ios::binary) << file.substr(0, cut);
        lines.clear();
        Platform::KeyValueStore store(File());
        PreferencesManager manager = Open(store);
        ASSERT_EQ(manager.LevelIndex(), 1) << "file cut at " << cut;
        // Nothing can be lost from an empty file, so that case counts as kept from the start.
        bool kept = cut == 0;
        // Looks for the exact bytes in any file of the folder, so the test does not depend on how
        // the store names what it moves aside.
        for (const auto& entry : fs::directory_iterator(File().parent_path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            kept = kept || std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) ==
                               file.substr(0, cut);
        }
        ASSERT_TRUE(kept) << "file cut at " << cut << " is lost";
    }
}

TEST_F(ProfileTest, ASinkSetLaterStillHearsWhatLoadingFound) {
    Store("{oops");
    Platform::KeyValueStore store(File());
    // Loading happens in this constructor, where the first sink discards the message. The manager
    // therefore has to remember what it found and repeat it to a sink set later. This clock
    // returns 5, hence the key ending in `corrupt-5`.
    PreferencesManager manager(store, [](const std::string&) {}, [] { return int64_t{5}; });
    std::vector<std::string> later;
    manager.SetLogSink([&](const std::string& line) { later.push_back(line); });
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0].find("PreferencesData.corrupt-5"), std::string::npos);
}

TEST_F(ProfileTest, TheInstallerGivesOneProfileUnderBothFacesLoadedAtStart) {
    Store(R"({"Coins":777})");
    Platform::KeyValueStore store(File());
    Platform::Container c;
    // The container is given the address of the test's store, which is declared before it and so
    // outlives it.
    c.Bind<Platform::KeyValueStore>().FromInstance(&store);
    PreferencesManagerInstaller::InstallBindings(c);
    c.Start();
    auto& game = c.Resolve<IHyperCasualPreferencesManager>();
    auto& settings = c.Resolve<IPreferencesManager>();
    EXPECT_EQ(game.Coins(), 777);
    // Two base interfaces of one object can have different addresses, so both are cast to the full
    // type before they are compared.
    EXPECT_EQ(static_cast<PreferencesManager*>(&game), static_cast<PreferencesManager*>(&settings));
    EXPECT_EQ(&c.Resolve<PreferencesManager>(), static_cast<PreferencesManager*>(&game));
}

}  // namespace
}  // namespace Velmora::Game
