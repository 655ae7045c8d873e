#pragma once
// Frame time as components read it. The World fills it; game code only reads it and sets
// TimeScale (0 pauses game time; unscaled time goes on).

namespace ls {

struct Time {
    float DeltaTime = 0;          // scaled; inside FixedUpdate it is FixedDeltaTime
    float UnscaledDeltaTime = 0;  // real frame time, capped at MaximumDeltaTime
    float FixedDeltaTime = 0.02f; // one physics step of game time
    float TimeScale = 1;
    float MaximumDeltaTime = 1.0f / 3.0f;
    double Now = 0;         // game time since the World started
    double UnscaledNow = 0; // real time since the World started
    double FixedNow = 0;    // game time of the last physics step
    long FrameCount = 0;
    bool InFixedStep = false;
};

} // namespace ls
