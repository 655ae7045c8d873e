/*
 * Finds where a value sits inside JSON text, and separately lays JSON out within a line width.
 * FindValueSpan has the text checked by nlohmann's parser, then lets a Scanner enter one path key
 * after another and skip the value it lands on, so the offsets refer to the text as written. The
 * Scanner holds one position that only moves forward, so its calls must follow the order of the
 * grammar. FormatJson doesn't use it: it tries each value on one line and breaks up those that
 * don't fit.
 */
#include "feedback/json_text.hpp"

#include <cctype>

namespace JsonText {

namespace {

// A recursive walk over JSON text that only finds where values begin and end; the text was
// validated by a real parser first, so this one only has to be right about well-formed JSON.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    void SkipSpace() {
        // The cast matters: isspace is undefined for negative values, which bytes above 127 can be
        // where char is signed.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    char Peek() {
        SkipSpace();
        return m_at < m_text.size() ? m_text[m_at] : '\0';
    }
    size_t At() const { return m_at; }

    // Must be called on the opening quote. Escapes are copied undecoded, and the character after a
    // backslash is taken along with it, so an escaped quote doesn't end the string.
    std::string ReadString() {
        std::string out;
        ++m_at; // opening quote
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size()) {
                out += m_text[m_at];
                ++m_at;
            }
            out += m_text[m_at++];
        }
        ++m_at; // closing quote
        return out;
    }

    // Stops right after the value's last character, leaving trailing space unread, which is what
    // lets FindValueSpan use the position as the value's end.
    void SkipValue() {
        char c = Peek();
        if (c == '"') {
            ReadString();
        } else if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++m_at;
            if (Peek() == close) {
                ++m_at;
                return;
            }
            for (;;) {
                if (close == '}') {
                    Peek();
                    ReadString();
                    Peek();
                    ++m_at; // ':'
                }
                SkipValue();
                char next = Peek();
                ++m_at;
                // In valid JSON anything but a comma here is the closing bracket, and it has just
                // been consumed.
                if (next != ',') return;
            }
        } else {
            while (m_at < m_text.size() &&
                   !std::isspace(static_cast<unsigned char>(m_text[m_at])) && m_text[m_at] != ',' &&
                   m_text[m_at] != '}' && m_text[m_at] != ']')
                ++m_at;
        }
    }

    // Moves to the member `key` of the object here, or the element `key` of the array here.
    bool Enter(const std::string& key) {
        char c = Peek();
        if (c == '{') {
            // Keys are compared as written in the file, escapes and all.
            const std::string escaped = nlohmann::json(key).dump();
            // dump() puts quotes around the key, while ReadString returns names without them, so
            // both ends are cut off.
            const std::string_view written(escaped.data() + 1, escaped.size() - 2);
            ++m_at;
            if (Peek() == '}') return false;
            for (;;) {
                Peek();
                std::string name = ReadString();
                Peek();
                ++m_at; // ':'
                // The first match wins when an object repeats a key.
                if (name == written) {
                    Peek();
                    return true;
                }
                SkipValue();
                if (Peek() != ',') return false;
                ++m_at;
            }
        }
        if (c == '[') {
            size_t index = 0;
            for (char d : key)
                if (!std::isdigit(static_cast<unsigned char>(d))) return false;
            // An empty key passes the digit loop, and stoul would throw on it.
            if (key.empty()) return false;
            const size_t wanted = std::stoul(key);
            ++m_at;
            if (Peek() == ']') return false;
            for (;; ++index) {
                if (index == wanted) {
                    Peek();
                    return true;
                }
                SkipValue();
                if (Peek() != ',') return false;
                ++m_at;
            }
        }
        return false;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// Puts a space after each comma and colon, which a plain dump() leaves out.
std::string OneLine(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        if (value.empty()) return "{}";
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            out += first ? "" : ", ";
            first = false;
            out += nlohmann::ordered_json(it.key()).dump() + ": " + OneLine(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        if (value.empty()) return "[]";
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i)
            out += (i ? ", " : "") + OneLine(value[i]);
        return out + "]";
    }
    return value.dump();
}

// `indent` is the indentation of the line the value starts on, `start` the column it starts at.
void Format(const nlohmann::ordered_json& value, size_t indent, size_t start, size_t width,
            std::string& out) {
    std::string flat = OneLine(value);
    // Scalars and empty containers can't be split, so they go out whole even when too wide. {"a":
    // [1, 2]} takes 13 columns: from column 0 it stays on one line at width 13. At width 12 it
    // breaks, and the array, now starting at column 7 after its key, would also end at 13 and
    // breaks too. A comma that follows isn't counted.
    if (!value.is_structured() || value.empty() || start + flat.size() <= width) {
        out += flat;
        return;
    }
    const std::string inner(indent + 2, ' ');
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out += inner;
        size_t at = indent + 2;
        if (object) {
            std::string key = nlohmann::ordered_json(it.key()).dump() + ": ";
            out += key;
            at += key.size();
        }
        Format(it.value(), indent + 2, at, width, out);
        if (i + 1 < value.size()) out += ",";
        out += "\n";
    }
    out += std::string(indent, ' ') + (object ? "}" : "]");
}

} // namespace

// For {"a": [10, 20]} and the path a, 1 the span is 11 to 13, End being one past the last
// character. The path a, 2 fails with "has nothing at /a/2". On failure `out` is left untouched.
bool FindValueSpan(std::string_view text, const std::vector<std::string>& path, Span& out,
                   std::string& error) {
    if (!nlohmann::json::accept(text)) {
        error = "is not valid JSON";
        return false;
    }
    Scanner scanner(text);
    std::string where;
    for (const std::string& key : path) {
        where += "/" + key;
        if (!scanner.Enter(key)) {
            error = "has nothing at " + where;
            return false;
        }
    }
    // Needed for an empty path, where no Enter has skipped the leading space; the span is then the
    // whole top-level value.
    scanner.SkipSpace();
    out.Begin = scanner.At();
    scanner.SkipValue();
    out.End = scanner.At();
    return true;
}

std::string FormatJson(const nlohmann::ordered_json& value, size_t indent, size_t start,
                       size_t width) {
    std::string out;
    Format(value, indent, start, width, out);
    return out;
}

} // namespace JsonText
