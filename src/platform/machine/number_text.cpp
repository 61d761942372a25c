// The text of the display's number fields and the value of a typed number:
// the pure half of writeNumber and readNumber.
#include "platform/machine/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/text/ascii_text.h"

namespace caelomap {

namespace {

constexpr const char* kNotANumber = "not one number";
constexpr const char* kOutOfRange = "outside the single-precision range";

// Single-precision numbers print with up to seven significant digits.
constexpr int kPlainDigits = 7;
constexpr char kTooWideMark = '*';

// printf into a std::string, sized to fit.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(std::max(length, 0)));
    return out;
}

// The significant digits (trailing zeros dropped) and the decimal exponent of
// a positive float rounded to seven digits: 1234.5 gives "12345", 3.
std::pair<std::string, int> significantDigits(float magnitude) {
    const std::string e = formatted("%.*e", kPlainDigits - 1, static_cast<double>(magnitude));
    const std::size_t ePos = e.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (e[i] != '.') digits += e[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, std::atoi(e.c_str() + ePos + 1)};
}

std::string exponentForm(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

std::string fixedForm(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        std::string out(1, '.');
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        return out + digits;
    }
    if (count <= exponent + 1)
        return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

// A non-negative value with exactly `decimals` digits after the point, as
// printf's "%.*f" writes it: printf rounds the exact binary value, an exact
// half to even. Whole numbers, which the status row and the grid labels
// mostly show, are written without printf; they have no digits to round.
std::string fixedDigits(double magnitude, int decimals) {
    constexpr double kExactWholeLimit =
        9007199254740992.0;  // 2^53: every whole double below is exact
    if (!(magnitude < kExactWholeLimit && magnitude == std::floor(magnitude))) {
        return formatted("%.*f", decimals, magnitude);
    }
    std::string digits = std::to_string(static_cast<long long>(magnitude));
    if (decimals > 0) {
        digits += '.';
        digits.append(static_cast<std::size_t>(decimals), '0');
    }
    return digits;
}

// Checks the shape of a number: optional sign, digits with at most one point
// (at least one digit), optional exponent with its own digits.
bool hasNumberShape(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int mantissaDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isAsciiDigit(s[i])) {
            ++mantissaDigits;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i == s.size()) return true;
    if (s[i] != 'E' && s[i] != 'e') return false;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && isAsciiDigit(s[i])) ++i;
    return i > exponentStart && i == s.size();
}

// True when a well-formed number that from_chars found out of range is too
// large (rather than too small): its first significant digit stands at or
// above the units position once the exponent is applied.
bool overflowsRange(std::string_view s) {
    long exponent = 0;
    const std::size_t ePos = s.find_first_of("Ee");
    if (ePos != std::string_view::npos) {
        std::string_view e = s.substr(ePos + 1);
        const bool negative = !e.empty() && e[0] == '-';
        if (!e.empty() && (e[0] == '-' || e[0] == '+')) e.remove_prefix(1);
        for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    const std::string_view mantissa = s.substr(0, ePos);
    long position = 0;  // power of ten of the first nonzero digit, before the exponent
    const std::size_t pointPos = mantissa.find('.');
    const std::size_t intEnd = pointPos == std::string_view::npos ? mantissa.size() : pointPos;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (!isAsciiDigit(mantissa[i]) || mantissa[i] == '0') continue;
        position = i < intEnd ? static_cast<long>(intEnd - i) - 1 : -static_cast<long>(i - intEnd);
        break;
    }
    return position + exponent >= 0;
}

}  // namespace

std::string formatNumber(std::string_view pattern, double value) {
    const std::size_t pointPos = pattern.find('.');
    const bool hasPoint = pointPos != std::string_view::npos;
    const auto intPositions = static_cast<std::size_t>(
        std::count(pattern.begin(),
                   hasPoint ? pattern.begin() + static_cast<long>(pointPos) : pattern.end(), '#'));
    const int decimals =
        hasPoint ? static_cast<int>(std::count(pattern.begin() + static_cast<long>(pointPos),
                                               pattern.end(), '#'))
                 : 0;
    std::string tooWide(pattern.size(), kTooWideMark);
    if (!std::isfinite(value)) return tooWide;

    const std::string digits = fixedDigits(std::fabs(value), decimals);
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string::npos;
    std::string intPart = digits.substr(0, digits.find('.'));
    const std::string fraction = hasPoint ? digits.substr(digits.find('.') + 1) : std::string();
    const std::size_t signWidth = negative ? 1 : 0;
    if (hasPoint && intPart == "0" && signWidth + 1 > intPositions) intPart.clear();
    if (intPart.size() + signWidth > intPositions) return tooWide;

    std::string out(intPositions - intPart.size() - signWidth, ' ');
    if (negative) out += '-';
    out += intPart;
    if (hasPoint) out += "." + fraction;
    return out;
}

std::string formatPlainNumber(double value) {
    if (std::isnan(value)) return " NaN ";
    const char sign = value < 0 ? '-' : ' ';
    if (!(std::fabs(value) <= FLT_MAX)) return std::string(1, sign) + "Inf ";
    const float magnitude = std::fabs(static_cast<float>(value));
    if (magnitude == 0.0f) return " 0 ";
    const auto [digits, exponent] = significantDigits(magnitude);
    const int decimalsNeeded = static_cast<int>(digits.size()) - 1 - exponent;
    const bool fixed = exponent < kPlainDigits && decimalsNeeded <= kPlainDigits;
    return std::string(1, sign) +
           (fixed ? fixedForm(digits, exponent) : exponentForm(digits, exponent)) + " ";
}

Parsed<float> parseNumberEntry(std::string_view text) {
    text = trimmedSpaces(text);
    if (text.empty()) return 0.0f;
    if (!hasNumberShape(text)) return ParseFailure{kNotANumber};

    std::string_view body = text;
    if (body[0] == '+') body.remove_prefix(1);  // from_chars takes no plus sign
    double d = 0.0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), d);
    if (end != body.data() + body.size()) return ParseFailure{kNotANumber};
    if (error == std::errc::result_out_of_range) {
        if (overflowsRange(body)) return ParseFailure{kOutOfRange};
        d = body[0] == '-' ? -0.0 : 0.0;  // too small for any float: zero
    } else if (error != std::errc()) {
        return ParseFailure{kNotANumber};
    }
    if (!(std::fabs(d) <= FLT_MAX)) return ParseFailure{kOutOfRange};
    return static_cast<float>(d);
}

}  // namespace caelomap
