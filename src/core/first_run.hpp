#pragma once
// FirstRun: whether this run is the first on this installation, decided once per run.
//
// The first-run marker "welcome" is written by more than one component's first-run step (the
// sound manager's default settings, the notification scheduler's thank-you). Each must see the
// same answer whichever starts first, so the answer is taken from the preference store once,
// before any of them writes the marker, and kept for the rest of the World's life.
//
//   FirstRun::Decide();        the program, after the assets load and before the scene loads
//   FirstRun::IsFirstRun();    a first-run step, before it writes the marker; decides if needed

namespace FirstRun {

// Decides now, for the current World, from whether the store holds "welcome".
void Decide();
// The decision of the current World's run; made now if nobody decided yet.
bool IsFirstRun();

} // namespace FirstRun
