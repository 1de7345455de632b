/*
 * Callbacks for an interstitial's life from load to dismissal. Unlike the rewarded video's
 * listener it has no default bodies, so a concrete listener must override all six, leaving empty
 * those it ignores.
 */
#pragma once
// Hears the interstitial's events, relayed by the ad manager.
#include <string>

namespace Velmora::Game {

class IInterstitialListener {
public:
    virtual ~IInterstitialListener() = default;
    virtual void OnInterstitialLoaded(const std::string& adUnitId) = 0;
    virtual void OnInterstitialFailed(const std::string& adUnitId, const std::string& errorCode) = 0;
    virtual void OnInterstitialDismissed(const std::string& adUnitId) = 0;
    virtual void OnInterstitialExpired(const std::string& adUnitId) = 0;
    virtual void OnInterstitialShown(const std::string& adUnitId) = 0;
    virtual void OnInterstitialClicked(const std::string& adUnitId) = 0;
};

}  // namespace Velmora::Game
