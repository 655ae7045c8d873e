/*
 * Runs each folder's registration function, with a wrapper that registers the platform's types
 * first.
 */
#include "core/register_game_types.hpp"

#include "platform/register/register_types.hpp"

// Declared by hand instead of including each folder's header; a new folder needs a line here and a
// call below.
void RegisterCoreTypes();
void RegisterCoreFlowTypes();
void RegisterRunnerTypes();
void RegisterModifiersTypes();
void RegisterTrafficTypes();
void RegisterFeedbackTypes();
void RegisterCameraTypes();
void RegisterHudTypes();
void RegisterWorldTypes();
void RegisterServicesTypes();

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterCoreFlowTypes();
    RegisterRunnerTypes();
    RegisterModifiersTypes();
    RegisterTrafficTypes();
    RegisterFeedbackTypes();
    RegisterCameraTypes();
    RegisterHudTypes();
    RegisterWorldTypes();
    RegisterServicesTypes();
}

void RegisterAllTypes() {
    // Only this wrapper carries the guard; RegisterGameTypes repeats its calls.
    static bool done = false;
    if (done) return;
    done = true;
    ls::RegisterPlatformTypes();
    RegisterGameTypes();
}
