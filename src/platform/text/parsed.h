// What reading a text gives, the one shape of every reader's answer: the
// value, or the reason it gives none (a phrase for the reader's message,
// such as "the latitude 95 is out of range (-90 to 90)").
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace caelomap {

// Returned where a Parsed<Value> is expected: no value, and why.
struct ParseFailure {
    std::string reason;
};

// Thrown by Parsed::value() when there is no value: its text is the reason.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename Value>
class [[nodiscard]] Parsed {
public:
    Parsed(Value value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Parsed(ParseFailure failure)                       // NOLINT(google-explicit-constructor)
        : reason_(std::move(failure.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value of a reading that has one.
    const Value& operator*() const { return *value_; }
    const Value* operator->() const { return &*value_; }

    // The value, or ParseError with the reason where a failure is not
    // expected (a script the program wrote itself, say).
    const Value& value() const {
        if (!value_) throw ParseError(reason_);
        return *value_;
    }

    Value valueOr(Value fallback) const { return value_ ? *value_ : std::move(fallback); }

    // Empty when there is a value.
    const std::string& reason() const { return reason_; }

private:
    std::optional<Value> value_;
    std::string reason_;
};

}  // namespace caelomap
