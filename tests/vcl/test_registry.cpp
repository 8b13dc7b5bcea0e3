// TRegistry over a registry.ini written by each test: values found, absent keys and values,
// key paths normalised as Windows compares them, and damaged or missing files reading as empty.
#include "vcl/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Names the same key as the first section of writeSample, without a leading backslash.
const char* const kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta";

class Registry : public testing::Test {
protected:
    // The path is static and shared by all TRegistry objects in the process, so TearDown has to
    // change it again or later tests would read this file.
    void SetUp() override { TRegistry::SetFileForTesting("registry.ini"); }
    void TearDown() override { TRegistry::SetFileForTesting(""); }

    static void write(const std::string& text) {
        // Binary mode keeps CRLF, LF and zero bytes as given. The stream closes on return, so the
        // text is in the file before a TRegistry reads it.
        std::ofstream out("registry.ini", std::ios::binary);
        out << text;
    }

    // Written as a Windows editor would: CRLF, comments, blanks around "=".
    static void writeSample() {
        write("; registry of the program\r\n"
              "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta]\r\n"
              "InstallLocation = /work/main/build/share/mivelta\r\n"
              "# a comment\r\n"
              "Empty=\r\n"
              "\r\n"
              "[Software\\Other\\]\r\n"
              "Pair=x=y\r\n");
    }
};

TEST_F(Registry, ReadsAValueOfAnOpenKey) {
    writeSample();
    TRegistry reg;
    // The other tests leave RootKey alone and still find the same keys.
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(kUninstall, false));
    EXPECT_TRUE(reg.ValueExists("InstallLocation"));
    EXPECT_EQ(reg.ReadString("InstallLocation"), "/work/main/build/share/mivelta");
    EXPECT_EQ(reg.ReadString("installlocation"), "/work/main/build/share/mivelta");
    // ReadString gives the same result for an empty value and an absent one; ValueExists tells
    // them apart.
    EXPECT_TRUE(reg.ValueExists("Empty"));
    EXPECT_EQ(reg.ReadString("Empty"), "");

    // The leading backslash starts from the root, so this opens a key beside the one already open,
    // not below it. The section header in the file ends in a backslash, which is ignored.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Other"));
    // The line "Pair=x=y" is split at its first equals sign; the rest belongs to the value.
    EXPECT_EQ(reg.ReadString("Pair"), "x=y");
    EXPECT_FALSE(reg.ValueExists("InstallLocation"));

    reg.CloseKey();
    // With no key open, reads come back empty instead of raising.
    EXPECT_EQ(reg.ReadString("Pair"), "");
    EXPECT_FALSE(reg.ValueExists("Pair"));
}

TEST_F(Registry, KeyPathsCompareAsWindowsDoes) {
    writeSample();
    const std::vector<std::string> sameKey = {
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta\\",
        "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta",
        "software\\microsoft\\WINDOWS\\currentversion\\uninstall\\MIVELTA",
        "SOFTWARE\\\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\\\Mivelta\\\\",
    };
    for (const std::string& key : sameKey) {
        SCOPED_TRACE(key);
        // A new object for each spelling: with a key still open, paths without a leading backslash
        // would be looked up below it.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, false));
        EXPECT_EQ(reg.ReadString("InstallLocation"), "/work/main/build/share/mivelta");
    }
    // A parent key exists, and a relative key opens below the open one.
    TRegistry reg;
    // The file has no section of this name. The key exists because a longer section path runs
    // through it, and it shows none of the values of that deeper key.
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft", false));
    EXPECT_FALSE(reg.ValueExists("InstallLocation"));
    ASSERT_TRUE(reg.OpenKey("Windows\\CurrentVersion\\Uninstall\\Mivelta", false));
    EXPECT_EQ(reg.ReadString("InstallLocation"), "/work/main/build/share/mivelta");
}

TEST_F(Registry, AbsentKeysAndValuesReadEmpty) {
    writeSample();
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other",
                             true)); // never created
    // "SOFT" begins the text "SOFTWARE" but isn't a whole path element, so keys must be matched
    // element by element.
    EXPECT_FALSE(reg.OpenKey("SOFT", false));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Nothing"));
    // No OpenKey has succeeded so far, so there is no key to read from.
    EXPECT_EQ(reg.ReadString("InstallLocation"), "");
    EXPECT_FALSE(reg.ValueExists("InstallLocation"));

    ASSERT_TRUE(reg.OpenKey(kUninstall, false));
    EXPECT_FALSE(reg.ValueExists("Missing"));
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_FALSE(TRegistry().KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
                                       "\\Other"));
}

TEST_F(Registry, DamagedOrMissingFileReadsAsEmpty) {
    const std::string header =
        "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta]\n";
    // One bad line makes the whole file read as empty, even after a good entry. The cases are a
    // zero byte, a line without "=", an unclosed header, a value before the first header and an
    // empty name. The length 6 is needed in the first: without it the string would end at the zero
    // byte, after "x".
    const std::vector<std::string> damaged = {
        header + "InstallLocation=/opt\n" + std::string("x\0y=1\n", 6),
        header + "InstallLocation=/opt\nno equals sign here\n",
        "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta\nInstallLocation=/opt\n",
        "InstallLocation=/opt\n" + header,
        header + "=/opt\n",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        write(text);
        TRegistry reg;
        // Four of the five texts hold a well-formed header for this key, so a reader that merely
        // skipped bad lines would open it.
        EXPECT_FALSE(reg.OpenKey(kUninstall, false));
        EXPECT_EQ(reg.ReadString("InstallLocation"), "");
    }
    // A file that can't be opened counts as an empty registry and raises nothing.
    TRegistry::SetFileForTesting("no-such-folder/registry.ini");
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(kUninstall, false));
    EXPECT_EQ(reg.ReadString("InstallLocation"), "");
}

TEST_F(Registry, ByteOrderMarkAndLfOnlyAreAccepted) {
    // The three mark bytes come before the "[", so they must be skipped for the first line to be
    // seen as a header.
    write("\xEF\xBB\xBF[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta]\n"
          "InstallLocation=/usr/share/mivelta\n");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kUninstall, false));
    EXPECT_EQ(reg.ReadString("InstallLocation"), "/usr/share/mivelta");
}

} // namespace
