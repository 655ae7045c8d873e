// A content file as the loader reads it: the bytes are one template (first byte even) or one
// asset file (odd), loaded and checked by ContentLibrary::Load like any content folder.
#include "core/register_game_types.hpp"
#include "fuzz_support.hpp"
#include "platform/content/content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterAllTypes();
        return true;
    }();
    (void)registered;
    const auto root = lsfuzz::ScratchDir() / "content";
    std::filesystem::remove_all(root);
    const bool asset = size > 0 && (data[0] & 1);
    lsfuzz::WriteFile(root / (asset ? "config/fuzz.json" : "templates/fuzz.json"),
                      lsfuzz::Bytes(data, size));
    ls::ContentLibrary library;
    const bool ok = library.Load(root);
    if (ok != library.Errors().empty()) lsfuzz::Broken("Load's answer and its errors disagree");
    for (const auto& e : library.Errors())
        if (e.File.empty() || e.Message.empty()) lsfuzz::Broken("an error names no file");
    return 0;
}
