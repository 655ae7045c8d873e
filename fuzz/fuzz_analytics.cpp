// analytics.jsonl: whatever an earlier run left in the file (cut lines, binary junk), appending
// events keeps every one of them a whole JSON line at the end.
#include <nlohmann/json.hpp>

#include "fuzz_support.hpp"
#include "platform/services/analytics.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto dir = lsfuzz::ScratchDir() / "analytics";
    std::filesystem::remove_all(dir);
    const auto file = dir / "analytics.jsonl";
    const std::string_view before = lsfuzz::Bytes(data, size);
    lsfuzz::WriteFile(file, before);
    ls::WallTime now;
    ls::ParseUtc("2026-01-01T09:00:00Z", now);
    // The level name comes from the input too: any bytes, valid UTF-8 or not.
    const std::string name(before.substr(0, std::min<size_t>(before.size(), 40)));
    {
        ls::Analytics analytics(file, [now] { return now; });
        analytics.Initialize();
        analytics.NewProgressionEvent(ls::ProgressionStatus::Start, name);
        analytics.NewProgressionEvent(ls::ProgressionStatus::Fail, name);
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() < before.size() || text.compare(0, before.size(), before) != 0)
        lsfuzz::Broken("what was in the file was changed");
    // The last two lines are the two events, whole.
    std::string tail = text.substr(before.size());
    if (!tail.empty() && tail.front() == '\n') tail.erase(0, 1);
    const size_t first = tail.find('\n');
    if (first == std::string::npos || tail.back() != '\n')
        lsfuzz::Broken("an event is not a whole line");
    for (const std::string& line :
         {tail.substr(0, first), tail.substr(first + 1, tail.size() - first - 2)}) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j["event"] != "progression")
            lsfuzz::Broken("an event line is not JSON");
    }
    return 0;
}
