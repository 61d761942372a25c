// A strict reader of JSON texts for tests that check the program's --state
// output: it refuses anything that is not valid JSON (raw control characters,
// invalid UTF-8, bad escapes, trailing commas, leading zeros, trailing text).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace caelomap::testing {

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;  // UTF-8
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;  // in document order

    // Defined where JsonValue is complete: a vector of pairs holding the
    // type itself cannot be destroyed or copied inline (clang and libstdc++).
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    bool has(const std::string& key) const;
    // The member `key`; throws std::out_of_range when there is none.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const { return array.at(index); }
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one JSON text; throws JsonError with the byte offset of the fault.
JsonValue parseJson(std::string_view text);

}  // namespace caelomap::testing
