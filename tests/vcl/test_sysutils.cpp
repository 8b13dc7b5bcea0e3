// Number conversions (FloatToStrF rounding and forms, StrToFloat's whole-text grammar), the C
// numeric locale under a French user locale, the text helpers and the data-path helpers.
#include "vcl/sysutils.h"

#include "vcl/paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

// ---- StrToFloat

TEST(StrToFloat, AcceptsWholeDecimalNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    // The edges of the range differ: 1e-999 underflows and is accepted as zero, while 1e999 is
    // refused in the next test. 1e-320 must survive as a subnormal number. The "-0" row does not
    // check the sign, because -0.0 and 0.0 compare equal.
    const std::vector<Case> cases = {
        {"1", 1.0},
        {"-2.5", -2.5},
        {" 3.25 ", 3.25},
        {"1e3", 1000.0},
        {"0.3175", 0.3175},
        {"+4.", 4.0},
        {".5", 0.5},
        {"2.5E-2", 0.025},
        {"\t7\t", 7.0},
        {"-0", -0.0},
        {"1e-320", 1e-320},
        {"1e-999", 0.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToFloat(c.text), c.value);
        // 99 is not among the expected values, so the comparison below shows that the function
        // really wrote its result.
        double v = 99;
        EXPECT_TRUE(TryStrToFloat(c.text, v));
        EXPECT_EQ(v, c.value);
    }
}

TEST(StrToFloat, RefusesEverythingElse) {
    // Several of these are texts strtod would take in full or in part: "inf", "nan" and the
    // hexadecimal "0x1p3" in full, "1,5" and "1.5x" up to the first character that does not fit.
    // Here the whole text must be a plain decimal number.
    const std::vector<std::string> refused = {
        "abc", " ",   "",    "inf", "nan", "0x1p3", "1,5",      "1e999", "1.2.3", "-",     ".",
        "1e",  "1e+", "- 1", "1 2", "+-1", "INF",   "Infinity", "1.5x",  "e3",    "1e3.5", "--1",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE("'" + text + "'");
        EXPECT_THROW(StrToFloat(text), EConvertError);
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(text, v));
        // A refused text leaves the caller's variable as it was, so a default set beforehand
        // survives.
        EXPECT_EQ(v, 99);
    }
}

TEST(StrToFloat, MessageQuotesTheGivenText) {
    try {
        StrToFloat(" 1,5");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The leading space is still there: the message quotes the text as passed, not a trimmed
        // copy.
        EXPECT_STREQ(e.what(), "' 1,5' is not a valid floating point value");
    }
}

// ---- FloatToStrF

struct FormatCase {
    double v;
    TFloatFormat format;
    // The number of significant digits, counted from the first non-zero one.
    int precision;
    // The number of decimals for ffFixed and ffNumber; for ffExponent the least number of exponent
    // digits.
    int digits;
    const char* expected;
};

void checkFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " format " << c.format << " (" << c.precision
                                        << "," << c.digits << ")");
        EXPECT_EQ(FloatToStrF(c.v, c.format, c.precision, c.digits), c.expected);
    }
}

TEST(FloatToStrF, FixedRoundsHalfAwayFromZeroOnTheExactValue) {
    // Ties are judged on the stored binary value. 0.125 is held exactly, so two decimals give a
    // true tie and go away from zero to 0.13; 2.675 has no exact double and its nearest one lies
    // lower, so it gives 2.67.
    checkFormats({
        {1.05516, ffFixed, 4, 3, "1.055"},
        {0.125, ffFixed, 4, 2, "0.13"}, // a tie printf would round to even
        {2.5, ffFixed, 2, 0, "3"},
        {0.0625, ffFixed, 4, 3, "0.063"},
        {-0.125, ffFixed, 4, 2, "-0.13"},
        {-2.5, ffFixed, 2, 0, "-3"},
        {0.5, ffFixed, 1, 0, "1"},
        {2.675, ffFixed, 5, 2, "2.67"}, // the double is just below 2.675
        {1.005, ffFixed, 4, 2, "1.00"}, // likewise below 1.005
        {0.006, ffFixed, 4, 2, "0.01"}, // rounds up into the first kept decimal
        {0.004, ffFixed, 4, 2, "0.00"},
        {9.999, ffFixed, 3, 2, "10.00"}, // the carry adds an integer digit
        {1234.0, ffFixed, 4, 0, "1234"},
    });
}

TEST(FloatToStrF, FixedKeepsPrecisionAndPadsDecimals) {
    // Precision limits the digits first, then zeros fill the decimals asked for: 3.14159 with
    // precision 3 becomes 3.14 and is written 3.14000. Leading zeros do not count as significant,
    // so 0.000123456 keeps 1, 2 and 3 and gives 0.00012300.
    checkFormats({
        {3.14159, ffFixed, 3, 5, "3.14000"},
        {123.456, ffFixed, 4, 2, "123.50"},
        {0.000123456, ffFixed, 3, 8, "0.00012300"},
        {-0.001, ffFixed, 4, 2, "0.00"}, // zero after rounding carries no sign
        {-0.0, ffFixed, 4, 2, "0.00"},
        {0.0, ffFixed, 15, 0, "0"},
        {1e17, ffFixed, 18, 1, "100000000000000000.0"},
    });
}

TEST(FloatToStrF, FixedSwitchesToExponentWhenTheIntegerPartIsTooLong) {
    // The test is whether the rounded integer part has more digits than the precision: 123456 has
    // six against four, so it becomes 1.235E+05 with four mantissa digits. 999.7 rounds to 1000,
    // four digits against three, and its exponent is written with two digits although digits is 0.
    checkFormats({
        {123456.0, ffFixed, 4, 2, "1.235E+05"},
        {-123456.0, ffFixed, 4, 2, "-1.235E+05"},
        {999.7, ffFixed, 3, 0, "1.00E+03"}, // only the rounding makes it too long
        {1e20, ffFixed, 18, 2, "1.00000000000000000E+20"},
    });
}

TEST(FloatToStrF, NumberGroupsThousands) {
    // Grouping works on the rounded digits: -999.5 is a tie that goes to -1000, and only then is
    // there a thousand to separate.
    checkFormats({
        {1234567.8, ffNumber, 10, 2, "1,234,567.80"},
        {-999.5, ffNumber, 4, 0, "-1,000"},
        {123.0, ffNumber, 6, 1, "123.0"},
    });
}

TEST(FloatToStrF, ExponentAndGeneralForms) {
    // ffExponent pads the exponent to the digits asked for, so -5 with 3 gives E+000, while 0 adds
    // no padding and gives E-4. ffGeneral drops trailing zeros and the plus sign. It stays in
    // plain notation down to 0.0001, and turns to an exponent for 0.00001 or when the integer part
    // outgrows the precision, as 123456 does with 4.
    checkFormats({
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {0.00012, ffExponent, 3, 0, "1.20E-4"},
        {0.0, ffExponent, 3, 2, "0.00E+00"},
        {-5.0, ffExponent, 1, 3, "-5E+000"},
        {0.1, ffGeneral, 15, 0, "0.1"},
        {100.0, ffGeneral, 15, 0, "100"},
        {1e20, ffGeneral, 15, 0, "1E20"},
        {1.5e-10, ffGeneral, 15, 0, "1.5E-10"},
        {0.0001, ffGeneral, 15, 0, "0.0001"},
        {0.00001, ffGeneral, 15, 0, "1E-5"},
        {123456.0, ffGeneral, 4, 0, "1.235E5"},
        {1234.0, ffGeneral, 4, 0, "1234"},
        {2.5, ffGeneral, 1, 0, "3"},
        {-0.0, ffGeneral, 15, 0, "0"},
    });
}

TEST(FloatToStrF, SpecialValuesAndClampedPrecision) {
    // Not-a-number and the infinities come out as words whatever the format, precision and digits.
    checkFormats({
        {std::nan(""), ffFixed, 4, 2, "NAN"},
        {std::numeric_limits<double>::infinity(), ffGeneral, 15, 0, "INF"},
        {-std::numeric_limits<double>::infinity(), ffFixed, 4, 2, "-INF"},
        {0.1, ffGeneral, 40, 0, "0.100000000000000006"}, // 18 digits at most
        {0.26, ffFixed, 0, 2, "0.30"},                   // precision 1 at least
    });
}

TEST(FloatToStr, FifteenSignificantDigits) {
    EXPECT_EQ(FloatToStr(0.3175), "0.3175");
    // The sum is stored as about 0.30000000000000004; the excess lies beyond the fifteenth digit
    // and is rounded away.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToStr(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FloatToStr(-1.5), "-1.5");
    EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
    // 1e15 has sixteen integer digits, one more than fits, so it takes an exponent; the
    // fifteen-digit number above is still written out.
    EXPECT_EQ(FloatToStr(1e15), "1E15");
    EXPECT_EQ(FloatToStr(12.0), "12");
}

// ---- integers and text

TEST(IntConversions, RoundTripAndRefusals) {
    EXPECT_EQ(IntToStr(-42), "-42");
    // This value has no positive counterpart in 64 bits, so a conversion that simply negates its
    // argument first would overflow.
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(StrToInt("12"), 12);
    EXPECT_EQ(StrToInt(" -7 "), -7);
    EXPECT_EQ(StrToInt("+3"), 3);
    EXPECT_EQ(StrToInt("-2147483648"), INT_MIN);
    // StrToInt covers the 32-bit range: 2147483648 is one past INT_MAX and is refused, while
    // -2147483648 above is just inside it.
    for (const char* bad : {"1.5", "", " ", "0x10", "2147483648", "abc", "-", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToInt(bad), EConvertError);
    }
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(TextHelpers, TrimAndCase) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change case. The é is two bytes in UTF-8, and both must come through
    // untouched.
    EXPECT_EQ(UpperCase("Mivelta é1"), "MIVELTA é1");
    EXPECT_EQ(LowerCase("MiVELTA É1"), "mivelta É1");
}

TEST(TextHelpers, FileExistsOnlyForRegularFiles) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // it is looked for.
    std::ofstream("present.txt") << "x";
    EXPECT_TRUE(FileExists("present.txt"));
    EXPECT_FALSE(FileExists("absent.txt"));
    // The current folder exists but is a directory, so existence alone is not enough.
    EXPECT_FALSE(FileExists("."));
    EXPECT_FALSE(FileExists(""));
}

// ---- the numeric locale

TEST(NumericLocale, ConversionsIgnoreACommaLocaleAndForcingRestoresAtof) {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale fr_FR.UTF-8 is missing (scripts/install-deps creates it)";
    }
    // Makes sure the comma is in force; with a point the checks below would pass without proving
    // anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(StrToFloat("0.3175"), 0.3175);
    EXPECT_THROW(StrToFloat("0,3175"), EConvertError);
    EXPECT_EQ(FloatToStrF(0.3175, ffFixed, 4, 2), "0.32");
    EXPECT_EQ(FloatToStr(2.5), "2.5");

    // Until here the C library reads and prints with a comma, and atof would stop at the point in
    // "0.3175" and return 0. The conversions tested above do not depend on this call.
    vcl::forceCNumericLocale();
    EXPECT_EQ(std::atof("0.3175"), 0.3175);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", 0.5);
    EXPECT_STREQ(buf, "0.50");
    // Puts the whole locale back so that later tests do not inherit the French settings.
    std::setlocale(LC_ALL, "C");
}

// ---- data paths

TEST(Paths, ToSlashesAndDataPath) {
    struct SlashCase {
        const char* in;
        const char* out;
    };
    // In the source a doubled backslash stands for one, so the first text has two in a row after
    // "m". Runs of either separator, mixed or not, shrink to a single slash, and a trailing one is
    // kept.
    for (const SlashCase& c : std::vector<SlashCase>{
             {"/opt/m\\\\library\\Outline\\chr65.cad", "/opt/m/library/Outline/chr65.cad"},
             {"a//b\\/c", "a/b/c"},
             {"C:\\dir\\", "C:/dir/"},
             {"plain.txt", "plain.txt"},
             {"", ""},
         }) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(vcl::toSlashes(c.in), c.out);
    }
    struct DataCase {
        const char* dir;
        const char* name;
        const char* out;
    };
    // A leading backslash in the name does not make it absolute: it is joined below the folder.
    // With an empty folder it is dropped, so the result stays relative instead of starting at the
    // root.
    for (const DataCase& c : std::vector<DataCase>{
             {"/opt/m", "\\library\\Outline\\chr65.cad", "/opt/m/library/Outline/chr65.cad"},
             {"/opt/m/", "config.txt", "/opt/m/config.txt"},
             {"/opt/m\\", "help\\\\a.htm", "/opt/m/help/a.htm"},
             {"", "config.txt", "config.txt"},
             {"", "\\library\\Verdana\\chr66.cad", "library/Verdana/chr66.cad"},
         }) {
        SCOPED_TRACE(std::string(c.dir) + " + " + c.name);
        EXPECT_EQ(vcl::dataPath(c.dir, c.name), c.out);
    }
}

// Sets an environment variable (nullptr: unsets it) for one scope.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, which must therefore outlive the object; the tests pass
    // literals. The old value is copied because a later setenv may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        set(value);
    }
    // had_ tells a variable that was unset from one that was set to an empty text, so each is
    // restored as it was.
    ~ScopedEnv() { set(had_ ? old_.c_str() : nullptr); }

private:
    void set(const char* value) {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(Paths, TheUsersSettingsFolderFollowsTheDesktopsRules) {
    struct Case {
        const char* config; // XDG_CONFIG_HOME, nullptr for unset
        const char* home;
        const char* dir;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset and falls back to .config below HOME.
    // If HOME is missing or relative as well, there is no settings folder and the result is empty.
    for (const Case& c : std::vector<Case>{
             {"/home/ann/.cfg", "/home/ann", "/home/ann/.cfg/mivelta"},
             {"/home/ann/.cfg/", "/home/ann", "/home/ann/.cfg/mivelta"},
             {nullptr, "/home/ann", "/home/ann/.config/mivelta"},
             {"", "/home/ann", "/home/ann/.config/mivelta"},
             {"relative/cfg", "/home/ann", "/home/ann/.config/mivelta"}, // only absolute counts
             {nullptr, nullptr, ""},
             {nullptr, "not/absolute", ""},
         }) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + ", " +
                     (c.home ? c.home : "(unset)"));
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(vcl::userSettingsDir(), c.dir);
        // Without a folder the path is empty too, not "/config.txt", which would point at the
        // root.
        EXPECT_EQ(vcl::userSettingsPath("config.txt"),
                  *c.dir != '\0' ? std::string(c.dir) + "/config.txt" : "");
    }
}

TEST(Paths, ASettingsFileIsReadFromTheUsersFolderWhenOneIsThere) {
    // The variable has to be set when this test runs, because a std::string cannot be built from a
    // null pointer.
    const std::string user = std::string(std::getenv("XDG_CONFIG_HOME")) + "/mivelta";
    // The order of the steps matters: the program's own folder is expected while the user's has no
    // such file, and the same call must switch over once config.txt has been written there.
    EXPECT_EQ(vcl::settingsReadPath("/opt/m", "config.txt"), "/opt/m/config.txt");
    EXPECT_EQ(vcl::settingsReadPath("", "config.txt"), "config.txt");
    std::filesystem::create_directories(user + "/cost.txt"); // a folder is no settings file
    EXPECT_EQ(vcl::settingsReadPath("/opt/m", "cost.txt"), "/opt/m/cost.txt");
    std::ofstream(user + "/config.txt") << "0\n";
    EXPECT_EQ(vcl::settingsReadPath("/opt/m", "config.txt"), user + "/config.txt");
    EXPECT_EQ(vcl::settingsReadPath("", "config.txt"), user + "/config.txt");
}

TEST(Paths, ExecutableDirHoldsThisTestProgram) {
    std::string dir = vcl::executableDir();
    // back() on an empty string is undefined, so the test stops here if no folder was found.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir[0], '/');
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(FileExists(dir + "/vcl_tests")); // the program of this folder's tests
}

} // namespace
