#pragma once
// Makes every runtime type that content can name known to the TypeRegistry. Called once at
// start-up by the program and by tests that load content; calling it again does nothing.

namespace ls {
void RegisterPlatformTypes();
}
