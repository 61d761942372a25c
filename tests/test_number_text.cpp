// Number fields and number entry as pure text: the patterns' rounding,
// alignment and overflow mark, the plain form of a single-number print, the
// quick path for whole numbers against printf, and what a typed line reads as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/machine/number_text.h"

namespace caelomap {
namespace {

TEST(NumberPatterns, RoundRightAlignAndMarkWhatDoesNotFit) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"###", 35.56, " 36"},     {"###", -1, " -1"},        {"##", 5, " 5"},
        {"##.##", 0.25, " 0.25"},  {"##", 2.5, " 2"},         {"##", 3.5, " 4"},
        {"##.##", 0.125, " 0.12"}, {"##.##", 0.375, " 0.38"}, {"####", -999, "-999"},
        {"####", 2024, "2024"},    {"###", -0.4, "  0"},      {"##.##", -5.5, "-5.50"},
        {"###", 999.5, "***"},     {"###", 1000, "***"},      {"##", -10, "**"},
        {"##.##", 99.996, "*****"}, {"##.##", -10.5, "*****"}, {"####", NAN, "****"},
        {"##", INFINITY, "**"},    {"##.##", 12.345, "12.35"},  // 12.345 is stored just above the half
        // A negative value that rounds to zero shows no sign; a leading 0
        // gives way to the sign where both do not fit.
        {"##.##", -0.004, " 0.00"}, {"#.###", -0.5, "-.500"}, {"#.###", 0.5, "0.500"},
        {"####", -INFINITY, "****"}, {"##", -9.5, "**"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
}

TEST(NumberPatterns, PlainFormLikeASingleNumberPrint) {
    struct Case {
        double value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {12, " 12 "},         {-3, "-3 "},           {0, " 0 "},           {0.5, " .5 "},
        {-1.5, "-1.5 "},      {0.1, " .1 "},         {1234567, " 1234567 "}, {12345678, " 1.234568E+07 "},
        {1e-8, " 1E-08 "},    {0.0001, " .0001 "},   {3.4e38, " 3.4E+38 "},  {2.0 / 3.0, " .6666667 "},
        {NAN, " NaN "},       {1e300, " Inf "},
        {-1e300, "-Inf "},    {-0.25, "-.25 "},      {1e7, " 1E+07 "},     {9999999, " 9999999 "},
        {0.1234567, " .1234567 "}, {0.01234567, " 1.234567E-02 "},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(formatPlainNumber(c.value), c.text) << c.value;
}

TEST(NumberEntry, AcceptsOneNumberAndNothingElse) {
    struct Good {
        const char* text;
        float value;
    };
    // clang-format off
    const Good good[] = {
        {"", 0.0f},       {"   ", 0.0f},   {"7", 7.0f},      {"+7", 7.0f},      {"-1.5", -1.5f},
        {".5", 0.5f},     {"5.", 5.0f},    {" 12.5 ", 12.5f}, {"1e38", 1e38f},  {"1E+05", 1e5f},
        {"2.5e-3", 2.5e-3f}, {"1e-50", 0.0f}, {"3.4028234e38", 3.4028234e38f},
        {"1e-40", 1e-40f},  {"-.25E1", -2.5f}, {"007", 7.0f}, {"1234567890123456789012345678e-27", 1.2345679f},
    };
    // clang-format on
    for (const Good& g : good) {
        const Parsed<float> v = parseNumberEntry(g.text);
        ASSERT_TRUE(v.ok()) << g.text << ": " << v.reason();
        EXPECT_EQ(*v, g.value) << g.text;
    }
    const char* bad[] = {"abc", ".",    "-",     "+",      "1.2.3", "1e",   "1e+", "e5",
                         "1 2", "1e39", "1e999", "-1e999", "--1",   "0x10", "inf", "nan",
                         "1,5", "12a",  "1e5.5", "+-1",    "1 e5",  "\t1"};
    for (const char* b : bad) {
        const Parsed<float> v = parseNumberEntry(b);
        EXPECT_FALSE(v.ok()) << b;
        EXPECT_FALSE(v.reason().empty()) << b;
    }
    EXPECT_EQ(parseNumberEntry("1e39").reason(), "outside the single-precision range");
    const Parsed<float> negativeZero = parseNumberEntry("-0");
    ASSERT_TRUE(negativeZero.ok());
    EXPECT_EQ(*negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(*negativeZero));
}

// printf's own rendering of a pattern with `decimals` places, padded like
// formatNumber: the reference the quick path must match.
std::string printfDigits(double magnitude, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    return buffer;
}

TEST(NumberPatternsFastPath, WholeNumbersMatchPrintfInEveryPattern) {
    const char* patterns[] = {"####", "###", "##", "##.##", "#.###"};
    const double values[] = {0,  -0.0, 1,   -1,   9,    10,    75,   -75,
                             99, 100,  999, -999, 1000, 2024,  9999, 10000,
                             23, 0.5,  2.5, -2.5, 99.5, 999.5, 1e15, 9007199254740993.0};
    for (const char* pattern : patterns) {
        const std::string text(pattern);
        const std::size_t point = text.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        const std::size_t width = text.size();
        for (double v : values) {
            const std::string got = formatNumber(pattern, v);
            ASSERT_EQ(got.size(), width) << pattern << " " << v;
            if (got == std::string(width, '*')) continue;  // too wide: checked below
            // The digits of the result are printf's digits of |v|, right-aligned.
            std::string digits = printfDigits(std::fabs(v), decimals);
            if (decimals > 0 && digits.rfind("0.", 0) == 0 && got.find("0.") == std::string::npos) {
                digits.erase(0, 1);  // a leading 0 that did not fit is dropped
            }
            EXPECT_EQ(got.substr(got.size() - digits.size()), digits) << pattern << " " << v;
        }
    }
    EXPECT_EQ(formatNumber("###", 75), " 75");
    EXPECT_EQ(formatNumber("###", -75), "-75");
    EXPECT_EQ(formatNumber("###", -0.0), "  0");
    EXPECT_EQ(formatNumber("##.##", 7), " 7.00");
    EXPECT_EQ(formatNumber("####", 10000), "****");
    EXPECT_EQ(formatNumber("##", 1e300), "**");
}

}  // namespace
}  // namespace caelomap
