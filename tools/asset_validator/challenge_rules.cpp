/*
 * Checks two things through the validator's Report: that a challenge's lenses and lists match the
 * outcomes its component type can produce, and that the project record has an emoji template for
 * each mood. For each template asset the walk goes down the written tree, tells challenges by
 * creating a component of the registered type, and resolves the challenge's subtree before looking
 * for lenses. The shape table adds list rules by type name; a type without a row gets the lens
 * rules only. Nothing runs until the validator's Run calls the registered checks.
 */
#include "asset_validator/challenge_rules.h"

#include "asset_validator/resolved_template.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/flow/project_installer.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/component_type.h"

#include <algorithm>
#include <memory>

namespace Velmora::Tools {

const std::vector<ChallengeShape>& ChallengeShapes() {
    using L = ChallengeShape::FixedList;
    // A row is matched by exact type name and gives, in order, outcomes, fixed-length lists and
    // lists that need an entry. The outcomes are left {} here, so for these types they come from
    // the component's odds table alone.
    static const std::vector<ChallengeShape> shapes = {
        // Races: runner i is outcome i.
        {"CarRaceChallengeEntity", {}, {L{"_carEntities", 2, "car"}, L{"_resultTMPs", 2, "result label"}}, {{"_curves", "pace curve"}}},
        {"DogRaceChallengeEntity", {}, {L{"_dogEntities", 3, "dog"}, L{"_resultTMPs", 3, "result label"}}, {{"_curves", "pace curve"}}},
        {"HorseRaceChallengeEntity", {}, {L{"_horseEntities", 3, "horse"}, L{"_resultTMPs", 3, "result label"}}, {{"_curves", "pace curve"}}},
        {"HumanRaceChallengeEntity", {}, {L{"_humanEntities", 3, "runner"}, L{"_resultTMPs", 3, "result label"}}, {{"_curves", "pace curve"}}},
        {"HorseRaceMarketingChallengeEntity",
         {},
         {L{"_horseEntities", 3, "horse"}, L{"_resultTMPs", 3, "result label"}, L{"_liveBetLenses", 3, "live-bet lens"}},
         {{"_curves", "pace curve"}}},
    };
    return shapes;
}

namespace {

std::string OutcomeList(const std::vector<int32_t>& outcomes) {
    std::string text;
    for (int32_t o : outcomes) text += (text.empty() ? "" : ", ") + std::to_string(o);
    return text;
}

struct FoundLens {
    std::string path;
    int64_t index;
};

// Active lenses of the challenge's subtree, depth first from its own object.
void CollectLenses(const ResolvedObject& o, std::vector<FoundLens>& out) {
    // An inactive object hides its whole subtree: lenses below it are not counted, even if they
    // are active themselves.
    if (!o.active) return;
    if (const Platform::TemplateComponent* lens = o.Find("LensEntity")) {
        const auto it = lens->fields.find("_index");
        // A lens with no integer _index counts as index 0, so two lenses left unset both stand for
        // outcome 0.
        out.push_back({o.path, it != lens->fields.end() && it->is_number_integer() ? it->get<int64_t>() : 0});
    }
    for (const auto& child : o.children) CollectLenses(child, out);
}

// The outcomes of a challenge type: its own odds table's keys, else its shape's list.
std::vector<int32_t> OutcomesOf(const Platform::ComponentType& type, const ChallengeShape* shape) {
    // The odds table is read from a component made just for this; the keys are in our own vector
    // by the time it is destroyed at return.
    const std::unique_ptr<Platform::Component> made = type.Create();
    std::vector<int32_t> outcomes;
    if (const auto* challenge = dynamic_cast<const Game::BaseChallengeEntity*>(made.get()))
        outcomes = challenge->GetProbabilities().GetKeys();
    // Both sources can be empty; CheckChallenge then skips the comparison of lens indices with
    // outcomes.
    if (outcomes.empty() && shape) outcomes = shape->outcomes;
    return outcomes;
}

bool IsChallenge(const Platform::ComponentType& type) {
    // The cast tells whether the registered type derives from BaseChallengeEntity, so a new
    // challenge class is recognised without a list of names here.
    const std::unique_ptr<Platform::Component> made = type.Create();
    return dynamic_cast<const Game::BaseChallengeEntity*>(made.get()) != nullptr;
}

void CheckChallenge(AssetValidator& v, const std::string& asset, const ResolvedObject& object,
                    const Platform::TemplateComponent& component, const Platform::ComponentType& type) {
    const std::string where = "object '" + object.path + "', component '" + component.type + "': ";
    const ChallengeShape* shape = nullptr;
    for (const ChallengeShape& s : ChallengeShapes())
        if (component.type == s.type) shape = &s;

    std::vector<FoundLens> lenses;
    CollectLenses(object, lenses);
    if (lenses.empty()) {
        v.Report(asset, where + "no lens under the challenge; nobody can bet on it and the runner never starts it");
    } else if (const std::vector<int32_t> outcomes = OutcomesOf(type, shape); !outcomes.empty()) {
        // The two loops compare in both directions. With outcomes 0, 1, 2 and lenses 0, 1, 3, the
        // first reports lens 3 at its own object and the second reports that outcome 2 has no
        // lens. Several lenses on one outcome are accepted.
        for (const FoundLens& lens : lenses)
            if (std::find(outcomes.begin(), outcomes.end(), lens.index) == outcomes.end())
                v.Report(asset, "object '" + lens.path + "', component 'LensEntity', field '_index': lens index " +
                                    std::to_string(lens.index) + " is not an outcome of " + component.type + " (outcomes " +
                                    OutcomeList(outcomes) + ") on '" + object.path + "'");
        for (int32_t outcome : outcomes)
            if (std::none_of(lenses.begin(), lenses.end(), [outcome](const FoundLens& l) { return l.index == outcome; }))
                v.Report(asset, where + "no lens bets on outcome " + std::to_string(outcome) + " (outcomes " +
                                    OutcomeList(outcomes) + ")");
    }
    if (!shape) return;
    for (const auto& list : shape->fixedLists)
        if (const size_t n = ListSize(component, list.field); n != list.length)
            v.Report(asset, where + "field '" + list.field + "': " + std::to_string(n) + " " + list.what + "(s); " +
                                component.type + " needs " + std::to_string(list.length) + ", one per outcome");
    for (const auto& [field, what] : shape->nonEmptyLists)
        if (ListSize(component, field) == 0)
            v.Report(asset, where + "field '" + field + "' is empty; " + component.type + " needs at least one " + what);
}

// Challenges written in this asset; placed templates are checked as assets of their own.
void WalkForChallenges(AssetValidator& v, const std::string& asset, const Platform::TemplateObject& object,
                       const std::string& path) {
    if (object.IsPlaced()) return;
    for (const auto& component : object.components) {
        const Platform::ComponentType* type = v.Registry().Find(component.type);
        if (!type || !IsChallenge(*type)) continue;
        // Lenses may lie in templates placed below the challenge, so the search needs the resolved
        // subtree; the path is passed on so that findings name objects from the asset's root.
        CheckChallenge(v, asset, Resolve(v.Assets(), object, path), component, *type);
    }
    for (const auto& child : object.children)
        WalkForChallenges(v, asset, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")));
}

void CheckChallenges(AssetValidator& v) {
    for (const std::string& path : v.Assets().List()) {
        try {
            if (!AssetValidator::LooksLikeTemplate(v.Assets().LoadJson(path))) continue;
            WalkForChallenges(v, path, v.Assets().LoadTemplate(path).Root(), ".");
        } catch (const std::exception&) {
            // JSON that does not parse or a template that does not build is reported by the build check.
        }
    }
}

void CheckEmojiTable(AssetValidator& v) {
    Game::ProjectInstaller project;
    try {
        project = Game::ProjectInstaller::Load(v.Assets());
    } catch (const std::exception&) {
        return;  // reported with the project record
    }
    using Mood = Game::ChallengeResultType;
    // The four moods are asked one by one, so each one without a template gives its own finding.
    for (Mood mood : {Mood::Happy, Mood::Normal, Mood::Sad, Mood::Lucky}) {
        if (project._emojiPrefabs.GetValue(mood).empty())
            v.Report(Game::ProjectInstaller::AssetPath,
                     std::string("field '_emojiPrefabs': no emoji template for the mood ") +
                         Game::ChallengeResultTypeName(mood) + " (" + std::to_string(static_cast<int>(mood)) +
                         "); a challenge that ends so would show none");
    }
}

}  // namespace

void AddChallengeRules(AssetValidator& validator) {
    validator.AddCheck(CheckChallenges);
    validator.AddCheck(CheckEmojiTable);
}

}  // namespace Velmora::Tools
