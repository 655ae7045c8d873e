#pragma once
// Makes every game type that content can name known to the TypeRegistry; each folder
// registers its own. Call after ls::RegisterPlatformTypes().

void RegisterGameTypes();

// The runtime's types and the game's, for programs and tests; calling it again does nothing.
void RegisterAllTypes();
