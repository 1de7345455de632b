#pragma once
// Hears the rewarded video's events, relayed by the ad manager. The reward event itself
// is the grant; nobody needs to read the reward record, the ad info or the result.
#include "platform/sdk/ad_sdk.h"

#include <string>

namespace Velmora::Game {

class IRewardedVideoListener {
public:
    virtual ~IRewardedVideoListener() = default;
    virtual void OnRewardedVideoLoaded(const std::string& adUnitId) = 0;
    virtual void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMessage) = 0;
    virtual void OnRewardedVideoExpired(const std::string& adUnitId) = 0;
    virtual void OnRewardedVideoShown(const std::string& adUnitId) = 0;
    virtual void OnRewardedVideoClicked(const std::string& adUnitId) = 0;
    virtual void OnRewardedVideoPlayFailed(const std::string& adUnitId, const std::string& errorMessage) = 0;
    virtual void OnRewardedVideoRewardReceived(const std::string& adUnitId, const Platform::AdReward& reward,
                                               const Platform::AdInfo& adInfo) = 0;
    virtual void OnRewardedVideoClosed(const std::string& adUnitId) = 0;
    virtual void OnRewardedVideoFromAppLeft(const std::string& adUnitId) = 0;
    virtual void OnRewardedAdResultCallback(Platform::RewardedAdResult result) = 0;
};

}  // namespace Velmora::Game
