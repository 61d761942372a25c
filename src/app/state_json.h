// The --state form of a run: one JSON object with every ChartState field
// under its own name, the palette, the beep count, the table counts and the
// loaded stars.
#pragma once

#include <string>
#include <string_view>

namespace caelomap {

struct Program;

// The state of `p` as one JSON object (ends with a line end).
std::string stateJson(const Program& p);

// A JSON string literal for a text of code-page-437 bytes: control bytes as
// \u escapes of their values, bytes above 127 as the \u escapes of their
// code-page-437 characters, so that the output is plain ASCII.
std::string jsonString(std::string_view text);

// A JSON number for a float, with enough digits to read back the same float;
// null for NaN or an infinity.
std::string jsonNumber(float value);

}  // namespace caelomap
