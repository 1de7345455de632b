/*
 * Checks that reads below a root cannot be led out of it by dots or symbolic links, first through
 * ReadConfinedFile and then through AssetDatabase. The swap test runs a second thread that
 * redirects a link while the main thread keeps loading through it. Loops and links inside the root
 * are covered too, for loading, for existence checks and for listing.
 */
#include "platform/assets/confined_file.h"

#include "platform/assets/asset_database.h"
#include "platform/assets/asset_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace Velmora::Platform {
namespace {

namespace fs = std::filesystem;
using AssetTests::TempAssetRoot;
using Status = ConfinedRead::Status;

// Every kind of path the sprite cache and the asset database read through the one check.
TEST(ConfinedFile, ReadsOnlyFilesThatLieInsideTheRoot) {
    TempAssetRoot tmp;
    tmp.Write("UI/Button.png", "inside");
    TempAssetRoot::WriteFile(tmp.Outside() / "secret.png", "secret");
    fs::create_symlink(tmp.Outside() / "secret.png", tmp.Root() / "UI/Escape.png");
    // The target does not exist, yet the expected status is Outside rather than NotFound: where
    // the link leads counts before whether anything is there.
    fs::create_symlink(tmp.Outside() / "gone.png", tmp.Root() / "UI/Dangling.png");
    fs::create_directory_symlink(tmp.Root() / "UI", tmp.Root() / "Alias");
    // A relative link target is resolved from the folder that holds the link, so these two in UI
    // point at each other and never reach a file.
    fs::create_symlink("Loop2.png", tmp.Root() / "UI/Loop1.png");
    fs::create_symlink("Loop1.png", tmp.Root() / "UI/Loop2.png");
    const struct {
        const char* path;
        Status status;
    } cases[] = {
        {"UI/Button.png", Status::Read},      {"Alias/Button.png", Status::Read},
        {"UI/Escape.png", Status::Outside},   {"UI/Dangling.png", Status::Outside},
        {"../outside/secret.png", Status::Outside}, {"UI/Loop1.png", Status::LinkLoop},
        {"UI/None.png", Status::NotFound},    {"UI", Status::NotAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ConfinedRead read = ReadConfinedFile(tmp.Root(), c.path);
        // The statuses are cast to int so that a failure prints plain numbers.
        EXPECT_EQ(static_cast<int>(read.status), static_cast<int>(c.status)) << read.problem;
        // A refused read must also come back with no bytes, so a caller that ignores the status
        // gets no content from outside.
        EXPECT_EQ(read.bytes, c.status == Status::Read ? "inside" : "");
    }
}

// A link swapped back and forth under the path while it is loaded: no load may ever
// read the file outside the root (a check followed by an open let thousands through).
TEST(ConfinedFile, ALinkSwappedInWhileLoadingNeverLeadsOutside) {
    TempAssetRoot tmp;
    tmp.Write("Levels/Real/A.json", R"({"where": "inside"})");
    TempAssetRoot::WriteFile(tmp.Outside() / "A.json", R"({"where": "outside"})");
    const fs::path swapped = tmp.Root() / "Levels/Swapped";
    const fs::path inside = tmp.Root() / "Levels/Real";
    fs::create_directory_symlink(inside, swapped);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        // The new link is made under a spare name and then renamed over the live one. The rename
        // replaces the link in one step, so the loader finds it pointing either inside or outside,
        // but not missing.
        const fs::path next = tmp.Root() / "Levels/Next";
        for (bool out = true; !stop; out = !out) {
            // Errors go into ec because an exception leaving the thread function would end the
            // whole program.
            std::error_code ec;
            fs::create_directory_symlink(out ? tmp.Outside() : inside, next, ec);
            fs::rename(next, swapped, ec);
        }
    });
    AssetDatabase db(tmp.Root());
    int inner = 0;
    for (int i = 0; i < 4000; ++i) {
        // Without this, the first successful load would be served from memory and the later rounds
        // would not touch the link.
        db.ClearCache();
        try {
            const auto& doc = db.LoadJson("Levels/Swapped/A");
            ASSERT_EQ(doc.value("where", ""), "inside") << "load " << i << " read outside the root";
            ++inner;
        } catch (const AssetError& e) {
            // Being told that the path leaves the root is the one refusal accepted here; a message
            // about a missing file would fail the test.
            EXPECT_NE(std::string(e.what()).find("leaves the asset root"), std::string::npos) << e.what();
        }
    }
    // The thread uses tmp and stop by reference, so it has to finish before they go out of scope.
    stop = true;
    swapper.join();
    // If each load had been refused, the loop would have passed without reading anything, so at
    // least one success is required.
    EXPECT_GT(inner, 0) << "the link never pointed inside while loading";
}

TEST(AssetDatabase, ASymbolicLinkLoopIsNamedAsOne) {
    TempAssetRoot tmp;
    tmp.Write("Levels/A.json", "{}");
    fs::create_symlink("Loop2.json", tmp.Root() / "Levels/Loop1.json");
    fs::create_symlink("Loop1.json", tmp.Root() / "Levels/Loop2.json");
    AssetDatabase db(tmp.Root());
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one list.
    for (auto load : {+[](AssetDatabase& d) { d.LoadJson("Levels/Loop1"); },
                      +[](AssetDatabase& d) { d.Exists("Levels/Loop1"); },
                      +[](AssetDatabase& d) { d.List("Levels"); }}) {
        try {
            load(db);
            ADD_FAILURE() << "a link loop was accepted";
        } catch (const AssetError& e) {
            // Only the common start of the two names is checked, since List may come upon either
            // link first.
            EXPECT_NE(std::string(e.what()).find("Levels/Loop"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("is a symbolic link loop"), std::string::npos) << e.what();
        }
    }
}

TEST(AssetDatabase, ListNamesALinkedFileWhereItSitsNotWhereItPoints) {
    TempAssetRoot tmp;
    tmp.Write("Levels/Real.json", "{}");
    fs::create_symlink(tmp.Root() / "Levels/Real.json", tmp.Root() / "Levels/Linked.json");
    fs::create_directory_symlink(tmp.Root() / "Levels", tmp.Root() / "Alias");
    AssetDatabase db(tmp.Root());
    EXPECT_EQ(db.List("Levels"), (std::vector<std::string>{"Levels/Linked", "Levels/Real"}));
    // Listing through the linked folder keeps the name that was asked for, so the results start
    // with Alias and not with Levels.
    EXPECT_EQ(db.List("Alias"), (std::vector<std::string>{"Alias/Linked", "Alias/Real"}));
}

}  // namespace
}  // namespace Velmora::Platform
