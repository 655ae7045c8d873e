#pragma once
// Preferences: what the game remembers between runs, as typed values by key.
//
//   PreferenceStore                 int, float and string values by key (preference_store.hpp)
//     Current()                     the store of the current World's PrefsSystem (game code)
//     HasKey / TypeOf / Keys        what is stored
//     GetInt/GetFloat/GetString     the value, or the default when absent or of another type
//     SetInt/SetFloat/SetString     store (replacing a value of another type under the key)
//     DeleteKey / DeleteAll         forget
//     Load(file) / Save()           the file: prefs.json, written atomically
//   PrefsSystem                     a WorldSystem owning the store; writes it at the end of
//                                   every frame in which something changed, and at exit
//   DefaultDataDirectory()          $XDG_DATA_HOME/lastseat, else ~/.local/share/lastseat
//   WriteFileAtomically(...)        temp file, flush, fsync, rename (also used by services)
//
// The file (DESIGN.md section 9):
//   {"int": {"CurrentLevel": 3, "Music": 1}, "float": {"welcome": 1.0}, "string": {}}
// A file that cannot be read is renamed aside (prefs.json.corrupt-<UTC time>), an error names
// it, and play starts from empty preferences. A readable file with some wrongly typed values is
// kept aside the same way, but its well-typed values are loaded, so the player keeps whatever
// can be kept and the original stays on disk for whoever wants the rest.

#include "platform/prefs/atomic_file.hpp"
#include "platform/prefs/data_directory.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/prefs_system.hpp"
