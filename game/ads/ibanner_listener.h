#pragma once
// Hears the banner's events, relayed by the ad manager.
#include <string>

namespace Velmora::Game {

class IBannerListener {
public:
    virtual ~IBannerListener() = default;
    virtual void OnBannerLoaded(const std::string& adUnitID) = 0;
    virtual void OnBannerFailed(const std::string& adUnitID, const std::string& errorMessage) = 0;
    virtual void OnBannerClicked(const std::string& adUnitID) = 0;
    virtual void OnBannerExpanded(const std::string& adUnitID) = 0;
    virtual void OnBannerCollapsed(const std::string& adUnitID) = 0;
};

}  // namespace Velmora::Game
