/*
 * Runs the validator with the game's rules on two roots: the real asset folder, which must give an
 * empty report, and a small folder written on the spot with three broken files and one good one.
 * The findings are joined into one text, so a failure shows them in full. The second test searches
 * that text for pieces and doesn't fix the number of findings.
 */
#include "asset_validator/asset_validator.h"
#include "asset_validator/game_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Velmora;

TEST(AssetValidator, TheGameAssetsAreSound) {
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    Platform::ComponentRegistry registry;
    Tools::AssetValidator validator(assets, registry);
    Tools::AddGameRules(validator, registry);
    std::string report;
    for (const auto& f : validator.Run()) report += f.ToString() + "\n";
    EXPECT_EQ(report, "");
}

TEST(AssetValidator, ReportsEachBrokenAssetWithItsPathAndWhatIsWrong) {
    const auto root = std::filesystem::temp_directory_path() / ("velmora-validate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the database is opened on the folder.
    std::ofstream(root / "Scenes/Broken.json") << R"({ "name": "X", "components": [ { "type": "NoSuchComponent" } ] })";
    std::ofstream(root / "Scenes/NotJson.json") << "{ nope";
    std::ofstream(root / "Scenes/Fine.json") << R"({ "name": "Y", "children": [ { "name": "Z" } ] })";
    std::ofstream(root / "ProjectInstaller.json") << R"({ "_tokenPrefabs": ["Runner/Missing"] })";
    Platform::AssetDatabase assets(root);
    Platform::ComponentRegistry registry;
    Tools::AssetValidator validator(assets, registry);
    Tools::AddGameRules(validator, registry);
    const auto findings = validator.Run();
    std::string report;
    for (const auto& f : findings) report += f.ToString() + "\n";
    EXPECT_NE(report.find("Scenes/Broken: "), std::string::npos) << report;
    EXPECT_NE(report.find("NoSuchComponent"), std::string::npos) << report;
    EXPECT_NE(report.find("Scenes/NotJson: "), std::string::npos) << report;
    EXPECT_NE(report.find("ProjectInstaller: field '_tokenPrefabs[0]'"), std::string::npos) << report;
    // The good scene must not show up, even though it sits beside two broken ones.
    EXPECT_EQ(report.find("Scenes/Fine"), std::string::npos) << report;
    // Reached even when a check above fails, since EXPECT doesn't leave the test.
    std::filesystem::remove_all(root);
}
