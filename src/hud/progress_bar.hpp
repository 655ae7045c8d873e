#pragma once
// ProgressBar: how far the player's runner has come, as the fill of a HUD image: the distance
// travelled along the path over the path's whole length. It takes the level's follower when
// a level starts; the touch field asks it to refresh every frame while the level runs.

#include "core/singleton.hpp"
#include "platform/path/path_follower.hpp"
#include "platform/ui/image.hpp"

class ProgressBar : public BrindleSDK::Singleton<ProgressBar> {
    LS_OBJECT(ProgressBar, BrindleSDK::Singleton<ProgressBar>, "ProgressBar")
public:
    ls::Ref<ls::Image> FillImage;
    ls::Ref<ls::PathFollower> Spline;

    // Finds "fillimg" under the HUDManager's object.
    void GetRef();
    void UpdateProgressBar();

    // The first time: GetRef. Then subscribes OnLevelStarted.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ls::FieldTable<ProgressBar>& t);

private:
    void OnLevelStarted();

    bool m_SetUp = false;
};
