#pragma once
// The validator's rules on the betting challenges' designer data:
//   - every challenge has at least one (active) lens;
//   - its lens indices are exactly the outcomes of its type's odds table (or, for a type
//     that reads its outcome from the scene, of the outcomes listed in its shape below);
//   - each type's shape: list fields of a fixed length (one runner and one result label
//     per outcome) and lists that need an entry (at least one pace curve);
//   - the emoji table of the project record has a template for each of the four moods.
// A challenge type adds its shape to ChallengeShapes() in challenge_rules.cpp.
#include "asset_validator/asset_validator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velmora::Tools {

struct ChallengeShape {
    struct FixedList {
        const char* field;
        size_t length;
        const char* what;  // "runner", "result label", ... for the message
    };
    const char* type;                   // the component's type name
    std::vector<int32_t> outcomes;      // only for types whose odds table is empty
    std::vector<FixedList> fixedLists;  // lists of exactly this length
    std::vector<std::pair<const char*, const char*>> nonEmptyLists;  // field, what one entry is
};

const std::vector<ChallengeShape>& ChallengeShapes();

void AddChallengeRules(AssetValidator& validator);

}  // namespace Velmora::Tools
