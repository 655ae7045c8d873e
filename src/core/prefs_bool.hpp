#pragma once
// PrefsBool: a bool kept in the preference store as the int 1 or 0.

#include <string_view>

class PrefsBool {
public:
    // True exactly when the key holds the int 1; i_Default when the key is absent.
    static bool GetBool(std::string_view key, bool i_Default);
    static void SetBool(std::string_view key, bool state);
};
