#pragma once
// The parameters of a publisher custom event: a text map and an integer map. Entries keep
// the order the game added them in, which is the order the publisher's dashboard lists.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Platform {

struct PublisherSdkEventParameters {
    std::vector<std::pair<std::string, std::string>> StringValues;
    std::vector<std::pair<std::string, int32_t>> IntValues;
};

}  // namespace Velmora::Platform
