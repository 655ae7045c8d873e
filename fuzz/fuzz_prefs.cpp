// prefs.json: whatever the file holds, loading never crashes, keeps what it can, and what is
// then saved loads back cleanly with the same values.
#include "fuzz_support.hpp"
#include "platform/prefs/preference_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = lsfuzz::ScratchDir() / "prefs";
    std::filesystem::remove_all(dir);
    const auto file = dir / "prefs.json";
    lsfuzz::WriteFile(file, lsfuzz::Bytes(data, size));
    ls::PreferenceStore store;
    store.Load(file);
    store.SetInt("fuzz.touched", 1); // something to write
    if (!store.Save()) return 0;     // a file that could not be kept aside is never overwritten
    ls::PreferenceStore again;
    if (!again.Load(file)) lsfuzz::Broken("a saved file does not load cleanly");
    if (again.Keys() != store.Keys()) lsfuzz::Broken("a saved file loads other keys");
    for (const auto& key : store.Keys())
        if (again.GetString(key) != store.GetString(key) ||
            again.GetInt(key) != store.GetInt(key) || !(again.GetFloat(key) == store.GetFloat(key)))
            lsfuzz::Broken("a saved value reads back different");
    return 0;
}
