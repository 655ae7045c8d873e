#pragma once
// Small helpers for tools that rewrite one part of a hand-written JSON file and leave every
// other byte as it was (the pool's pre-baking writes its own object in the starting scene).
//
//   FindValueSpan(text, {"children", "4"})   where the value at that path starts and ends
//   FormatJson(value, indent, start)         2-space indented, short objects on one line

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace JsonText {

struct Span {
    size_t Begin = 0; // first byte of the value
    size_t End = 0;   // one past its last byte
};

// The span of the value reached by `path` (object keys and array indices, in order). False,
// with `error`, when the text is not JSON or the path leads nowhere.
bool FindValueSpan(std::string_view text, const std::vector<std::string>& path, Span& out,
                   std::string& error);

// `value` as JSON text that starts at column `start` of a line indented by `indent`; its inner
// lines are indented 2 more per level. Objects and arrays that fit within `width` columns stay
// on one line. No trailing newline.
std::string FormatJson(const nlohmann::ordered_json& value, size_t indent = 0, size_t start = 0,
                       size_t width = 120);

} // namespace JsonText
