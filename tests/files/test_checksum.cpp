// The checksum of project files: the sums the format fixes, the edits the test catches and those
// it lets pass, text fed as it is written, appending and verifying through files.
#include "files/checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/files/cadtestfiles.h"

namespace {

// The worked example up to and including its end marker line.
const std::string OneLineBody = "1 0.635000 3 58.700000 38.400000 0 112819 -1\n"
                                "1111111 \n"
                                "3 0 0 14400 0 0.317500 0.400000\n"
                                "7777777 \n"
                                "8888888 \n"
                                "-1 \n"
                                "9999999 \n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced. A text that is not found is reported, and replace then
    // throws out_of_range, so a misspelt case cannot pass unnoticed.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

} // namespace

TEST(CheckSum, WorkedExampleFile) {
    const std::string path = fixturePath("oneline.cad");
    // Ties the constant to the file on disk, since the tests below edit the constant and not the
    // file. Its values add up to 27905097.4525, and the fraction is cut.
    EXPECT_EQ(readText(path), OneLineBody + "27905097");
    EXPECT_EQ(checkSumDouble(path), 27905097);
    EXPECT_TRUE(verifyCheckSum(path));
}

TEST(CheckSum, SumsOfText) {
    struct Case {
        const char* name;
        std::string text;
        int32_t expected;
    };
    // The end marker is part of the sum: -10000001.5 + 9999999 is -2.5, giving -2. The low 32 bits
    // are kept as a signed number: 3000000000 - 4294967296 is -1294967296. 2^53 is a multiple of
    // 2^32, so of that case the four halves and the marker remain, 2 + 9999999. The marker is
    // known by its value, so 9.999999e6 ends the text and the junk behind it does not count.
    const std::vector<Case> cases = {
        {"worked example", OneLineBody, 27905097},
        {"project without objects",
         "1 0.635000 3 58.700000 38.400000 0 112819 -1\n1111111 \n7777777 \n8888888 \n9999999 \n",
         27890694},
        {"sum of 3,000,000,000 keeps the low 32 bits", "2990000001 \n9999999 \n", -1294967296},
        {"2^32 wraps to 0", "4294967296 9999999", 9999999},
        {"negative sum truncated toward zero", "-10000001.5 9999999", -2},
        // In double precision the four halves would vanish next to 2^53 (10000000).
        {"extended precision", "9007199254740992 0.5 0.5 0.5 0.5 9999999", 10000001},
        {"sum beyond 64 bits", "1e19 9999999", CheckSumFailed},
        {"negative sum beyond 64 bits", "-1e19 9999999", CheckSumFailed},
        {"nan", "nan 9999999", CheckSumFailed},
        {"inf", "3 inf 9999999", CheckSumFailed},
        {"overflowing number", "1e999 9999999", CheckSumFailed},
        {"hexadecimal number", "0x10 9999999", CheckSumFailed},
        {"no end marker", "1 2 3\n", CheckSumFailed},
        {"empty text", "", CheckSumFailed},
        {"letters before the marker", "3 0 0 abc 9999999", CheckSumFailed},
        {"lone sign", "3 - 9999999", CheckSumFailed},
        {"two points", "1.5.5 9999999", CheckSumFailed},
        {"number glued to a number", "3-4 9999999", CheckSumFailed},
        {"number forms", "+5 .5 5. 1e1 9999999", 10000019},
        {"ends at the first value equal to the marker", "9.999999e6 junk 9999999 5", 9999999},
        {"white space of every kind", "1\r\n2\t3\v4\f9999999", 10000009},
        {"token at the length limit", std::string(CheckSumTokenLimit, '0') + " 9999999", 9999999},
        {"token past the length limit", std::string(CheckSumTokenLimit + 1, '0') + " 9999999",
         CheckSumFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkSumOfText(c.text), c.expected) << c.name;
    }
}

TEST(CheckSum, TextFedInPiecesAsWritten) {
    // The marker counts once the blank after it has been fed.
    const std::size_t markerend = OneLineBody.rfind("9999999") + 7;
    // Until that blank arrives, the digits could still be the start of a longer number. markerend
    // lies just past the seven digits, and a blank and a newline follow, so the last two cuts
    // alone give a result before the second half is fed.
    for (std::size_t cut = 0; cut <= OneLineBody.size(); ++cut) {
        CheckSumScanner scanner;
        scanner.feed(OneLineBody.substr(0, cut));
        EXPECT_EQ(scanner.result(), cut > markerend ? 27905097 : CheckSumFailed) << "cut " << cut;
        scanner.feed(OneLineBody.substr(cut));
        // Text after the marker must not disturb the sum already found, although it is not a
        // number and comes before finish.
        scanner.feed("garbage after the marker");
        scanner.finish();
        EXPECT_EQ(scanner.result(), 27905097) << "cut " << cut;
    }
}

TEST(CheckSum, VerifyingEditedFiles) {
    const std::string good = OneLineBody + "27905097";
    struct Case {
        const char* name;
        std::string text;
        bool verifies;
    };
    // The truncated sum is what counts, so edits that keep it pass: 0.400001 moves 27905097.4525
    // to 27905097.452501, and swapped numbers change nothing, whereas 14401 gives 27905098. The
    // stored 4322872393 is 27905097 + 2^32: its low 32 bits match and it is still refused.
    const std::vector<Case> cases = {
        {"as written", good, true},
        {"same value, other digits", replaced(good, "0.400000", "0.4"), true},
        {"two numbers swapped", replaced(good, "3 0 0 14400 0", "3 0 0 0 14400"), true},
        {"change within the fraction", replaced(good, "0.400000", "0.400001"), true},
        {"change of the integer part", replaced(good, "14400", "14401"), false},
        {"stored checksum edited", replaced(good, "27905097", "27905098"), false},
        {"stored checksum missing", OneLineBody, false},
        {"marker without line end and checksum", replaced(OneLineBody, "9999999 \n", "9999999"),
         false},
        {"text after the checksum line", good + "\nnot a number 1 2 3", true},
        {"CR LF line ends", withCrLf(good), true},
        {"blank after the stored checksum", good + " ", true},
        {"letters after the stored checksum", good + "x", false},
        {"stored checksum beyond int32", OneLineBody + "4322872393", false},
        // Read whole, never as pieces that could pass for the marker line; the reader refuses it.
        {"line longer than 254 characters",
         replaced(good, "112819 -1", "112819 -1" + std::string(250, ' ') + "0"), true},
        {"stored checksum line longer than 254 characters", good + std::string(250, ' ') + "x",
         false},
        {"non-number before the marker", replaced(good, "14400", "x14400"), false},
    };
    for (const Case& c : cases) {
        const std::string path = writeText("edited.cad", c.text);
        EXPECT_EQ(verifyCheckSum(path), c.verifies) << c.name;
    }
}

TEST(CheckSum, MissingStoredLineVerifiesOnlyForZero) {
    // A missing stored line counts as 0. The first text sums to -9999999 + 9999999 = 0 and
    // matches; the second sums to 1 and does not.
    EXPECT_TRUE(verifyCheckSum(writeText("zero.cad", "-9999999 \n9999999 \n")));
    EXPECT_FALSE(verifyCheckSum(writeText("one.cad", "-9999998 \n9999999 \n")));
}

TEST(CheckSum, AppendingToFiles) {
    const std::string path = writeText("saved.cad", OneLineBody);
    // The sum is put straight behind the existing text, with no newline before or after it, so the
    // body must already end its marker line for the sum to stand on a line of its own.
    ASSERT_TRUE(writeCheckSumDouble(path));
    EXPECT_EQ(readText(path), OneLineBody + "27905097");
    EXPECT_TRUE(verifyCheckSum(path));

    // No end marker, or a non-number before it: nothing is appended, the pass ends.
    for (const std::string& body :
         {std::string("1 0.635000 3\n1111111 \n"), replaced(OneLineBody, "14400", "abc")}) {
        const std::string bad = writeText("bad.cad", body);
        EXPECT_EQ(checkSumDouble(bad), CheckSumFailed);
        EXPECT_FALSE(writeCheckSumDouble(bad));
        EXPECT_FALSE(verifyCheckSum(bad));
        EXPECT_EQ(readText(bad), body);
    }

    // A path that cannot be opened: its parent is a regular file.
    writeText("plain", "x");
    EXPECT_EQ(checkSumDouble("plain/saved.cad"), CheckSumFailed);
    EXPECT_FALSE(writeCheckSumDouble("plain/saved.cad"));
    EXPECT_FALSE(verifyCheckSum("plain/saved.cad"));
}
