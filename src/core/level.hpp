#pragma once
// Level: the root component of every level template. The newest level publishes itself through
// Instance; Spline is the player's path follower, which the progress bar measures.

#include "platform/path/path_follower.hpp"

class Level : public ls::Component {
    LS_OBJECT(Level, ls::Component, "Level")
public:
    static inline ls::Ref<Level> Instance;

    ls::Ref<ls::PathFollower> Spline;

    // Asks the runtime to destroy the level's object at the end of the frame.
    void SelfDestruct();
    // Finds the player's path follower (the descendant named "Player"); for authoring.
    void GetSpline();

    void Awake() override;

    static void Reflect(ls::FieldTable<Level>& t) { t.Field("Spline", &Level::Spline); }
};
