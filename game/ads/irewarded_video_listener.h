#pragma once
// Hears the rewarded video's events, relayed by the ad manager. The reward event itself
// is the grant; nobody needs to read the reward record, the ad info or the result. Every
// event does nothing unless a listener says otherwise, so a screen names only those it acts on.
#include "platform/sdk/ad_sdk.h"

#include <string>

namespace Velmora::Game {

class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnRewardedVideoLoaded(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedVideoFailed(const std::string& /*adUnitId*/, const std::string& /*errorMessage*/) {}
    virtual void OnRewardedVideoExpired(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedVideoShown(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedVideoClicked(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedVideoPlayFailed(const std::string& /*adUnitId*/, const std::string& /*errorMessage*/) {}
    virtual void OnRewardedVideoRewardReceived(const std::string& /*adUnitId*/, const Platform::AdReward& /*reward*/,
                                               const Platform::AdInfo& /*adInfo*/) {}
    virtual void OnRewardedVideoClosed(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedVideoFromAppLeft(const std::string& /*adUnitId*/) {}
    virtual void OnRewardedAdResultCallback(Platform::RewardedAdResult /*result*/) {}
};

}  // namespace Velmora::Game
