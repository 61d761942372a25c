/*
 * Recursive-descent parser that turns one JSON text into a tree of JsonValue nodes, together with
 * the member lookups on that tree. parseJson starts document(), which reads one value and then
 * insists that only white space follows. The parse functions share a single cursor, pos_, and on
 * success each leaves it just past what it consumed, so the next one can carry on from there. A
 * fault throws from whatever depth it is found at, so callers get a complete tree or none.
 */
#include "json_reader.h"

#include <cstdlib>

namespace caelomap::testing {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

namespace {

// The outermost value has depth 0 and each array or object adds one, so a number inside 64
// brackets is accepted and one inside 65 is refused. This bounds the recursion, so hostile nesting
// ends in a JsonError and not in an exhausted stack.
constexpr int kMaxDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parseValue(0);
        skipWhiteSpace();
        if (pos_ != text_.size()) fail("text after the value");
        return value;
    }

private:
    // The offset reported is where the cursor stands at the call, so steps that advance before
    // checking report a later byte.
    [[noreturn]] void fail(const std::string& what) const {
        throw JsonError("invalid JSON at byte " + std::to_string(pos_) + ": " + what);
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches no JSON token, so callers can test the next character without a
    // bounds check. A real NUL byte looks the same, which is why parseString asks atEnd() first.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    void skipWhiteSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }
    // substr shortens itself near the end, so a cut-off "tru" simply compares unequal. Only the
    // word itself is matched: in "nullx" the x is left for the caller to refuse.
    void literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) fail("unknown literal");
        pos_ += word.size();
    }

    JsonValue parseValue(int depth) {
        if (depth > kMaxDepth) fail("nested too deeply");
        skipWhiteSpace();
        JsonValue value;
        switch (peek()) {
            case '{': parseObject(value, depth); break;
            case '[': parseArray(value, depth); break;
            case '"':
                value.type = JsonValue::Type::String;
                value.string = parseString();
                break;
            case 't':
                literal("true");
                value.type = JsonValue::Type::Boolean;
                value.boolean = true;
                break;
            case 'f':
                literal("false");
                value.type = JsonValue::Type::Boolean;
                break;
            case 'n': literal("null"); break;
            // Everything else lands here, including the end of the text and stray characters,
            // which parseNumber refuses with "expected a value".
            default: value.type = JsonValue::Type::Number; value.number = parseNumber();
        }
        return value;
    }

    void parseObject(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Object;
        expect('{');
        skipWhiteSpace();
        // The empty object is settled before the loop, so after a comma a '}' is no longer
        // accepted and a trailing comma fails at the member name.
        if (peek() == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            skipWhiteSpace();
            if (peek() != '"') fail("expected a member name");
            std::string name = parseString();
            skipWhiteSpace();
            expect(':');
            // Duplicate names are all kept, in document order; the lookups below find the first.
            value.object.emplace_back(std::move(name), parseValue(depth + 1));
            skipWhiteSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect('}');
            return;
        }
    }

    void parseArray(JsonValue& value, int depth) {
        value.type = JsonValue::Type::Array;
        expect('[');
        skipWhiteSpace();
        if (peek() == ']') {
            ++pos_;
            return;
        }
        for (;;) {
            // After a comma a value must follow: a ']' here reaches parseNumber and is refused.
            value.array.push_back(parseValue(depth + 1));
            skipWhiteSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            expect(']');
            return;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    double parseNumber() {
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        // A leading zero stands alone: "012" stops after the 0, and the caller refuses the "12"
        // that follows.
        if (peek() == '0') {
            ++pos_;
        } else if (isDigit(peek())) {
            while (isDigit(peek())) ++pos_;
        } else {
            fail("expected a value");
        }
        if (peek() == '.') {
            ++pos_;
            if (!isDigit(peek())) fail("digits expected after the point");
            while (isDigit(peek())) ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            if (!isDigit(peek())) fail("digits expected in the exponent");
            while (isDigit(peek())) ++pos_;
        }
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        return std::strtod(std::string(text_.substr(start, pos_ - start)).c_str(), nullptr);
    }

    unsigned hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                fail("bad \\u escape");
            value = value * 16 + digit;
            ++pos_;
        }
        return value;
    }

    // Expects a code point that is not a surrogate, as parseEscape ensures. U+20AC, for example,
    // becomes E2 82 AC.
    static void appendUtf8(std::string& out, char32_t u) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }

    void parseEscape(std::string& out) {
        const char c = peek();
        ++pos_;
        switch (c) {
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '/': out += '/'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default: fail("bad escape");
        }
        char32_t u = hex4();
        if (u >= 0xD800 && u < 0xDC00) {
            if (text_.substr(pos_, 2) != "\\u") fail("lone surrogate");
            pos_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low >= 0xE000) fail("lone surrogate");
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        } else if (u >= 0xDC00 && u < 0xE000) {
            fail("lone surrogate");
        }
        appendUtf8(out, u);
    }

    // One UTF-8 sequence, checked for well-formedness.
    void copyUtf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(peek());
        int continuation;
        char32_t u;
        // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none
        // of them may lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
            u = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            u = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            u = lead & 0x07;
        } else
            fail("invalid UTF-8");
        const std::size_t start = pos_++;
        for (int i = 0; i < continuation; ++i) {
            const auto c = static_cast<unsigned char>(peek());
            // A sequence cut off by the end of the text fails here too, since peek() then gives 0.
            if ((c & 0xC0) != 0x80) fail("invalid UTF-8");
            u = (u << 6) | (c & 0x3F);
            ++pos_;
        }
        // Smallest code point that needs each number of continuation bytes. E0 80 80 decodes to 0,
        // below 0x800, and is refused as overlong.
        const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (u < minimum[continuation] || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
            fail("invalid UTF-8");
        out.append(text_.substr(start, pos_ - start));
    }

    std::string parseString() {
        expect('"');
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            // Unsigned, because bytes from 0x80 up could otherwise be negative and pass for
            // control characters.
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) fail("raw control character in a string");
            if (c == '\\') {
                ++pos_;
                parseEscape(out);
            } else if (c >= 0x80)
                copyUtf8(out);
            else {
                out += static_cast<char>(c);
                ++pos_;
            }
        }
    }

    // Not owned: the text must outlive the parser. The tree holds copies and does not depend on
    // it.
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

bool JsonValue::has(const std::string& key) const {
    for (const auto& [name, value] : object)
        if (name == key) return true;
    return false;
}

// The reference points into this value's own members, so it lasts no longer than they do.
const JsonValue& JsonValue::operator[](const std::string& key) const {
    for (const auto& [name, value] : object)
        if (name == key) return value;
    throw std::out_of_range("no member " + key);
}

JsonValue parseJson(std::string_view text) { return Parser(text).document(); }

}  // namespace caelomap::testing
