#pragma once
// SettingsVars: the three settings flags as properties. It holds no data: every read and write
// goes straight to the preference store, as 1 for on and 0 for off.

struct SettingsVars {
    bool Music() const;
    void Music(bool value);
    bool SFX() const;
    void SFX(bool value);
    bool Haptics() const;
    void Haptics(bool value);
};
