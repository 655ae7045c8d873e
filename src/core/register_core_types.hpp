#pragma once
// Makes the core types that content names (the GameConfig asset) known to the TypeRegistry.
// Call once at start-up, after ls::RegisterPlatformTypes(); calling it again does nothing.

void RegisterCoreTypes();
