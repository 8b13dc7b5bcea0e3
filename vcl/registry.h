// TRegistry: read-only registry keys, kept in "registry.ini" beside the executable. A section
// is a key path without its root key ("SOFTWARE\Vendor\Product"), an entry is a value name; both
// are compared without regard to case, as Windows does.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vcl/classes.h"

using HKEY = uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

class TRegistry : public TObject {
public:
    TRegistry() = default;
    ~TRegistry() override = default;

    // Every root reads the same file; the field is kept for the program to set.
    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens a key that exists in the file (canCreate is ignored: nothing is ever written). A key
    // starting with "\" is absolute; otherwise it is relative to the key already open.
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool KeyExists(const std::string& key);
    // The path of the open key, normalised to lower case ("" when none is open).
    std::string CurrentPath() const { return path_; }

    bool ValueExists(const std::string& name) const;
    // The value's text; empty when no key is open or the value is absent.
    std::string ReadString(const std::string& name) const;

    // Points every registry at another file (tests); an empty path restores registry.ini beside
    // the executable.
    static void SetFileForTesting(const std::string& path);

private:
    std::string resolve(const std::string& key) const;
    bool open_ = false;
    std::string path_;
    std::map<std::string, std::string> values_; // lower-case value name -> text
};

namespace vcl {

// The sections of an INI text: lower-case section name -> lower-case entry name -> value text.
// Accepts "\n" and "\r\n", comments starting with ";" or "#" and blanks around "="; section names
// are normalised as registry keys. A damaged text (a NUL byte, a line that is neither a section,
// an entry, a comment nor blank, or an entry before any section) gives no sections at all.
using IniSections = std::map<std::string, std::map<std::string, std::string>>;
IniSections parseIni(const std::string& text);

// A key path as a section name: backslashes collapsed, leading and trailing ones removed,
// lower case.
std::string normaliseKey(const std::string& key);

} // namespace vcl
