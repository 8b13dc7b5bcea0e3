// TRegistry over a small INI file beside the executable; the file is read afresh at each
// OpenKey, so a changed file is seen without restarting.
#include "vcl/registry.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "vcl/paths.h"
#include "vcl/sysutils.h"

namespace {

std::string& testFile() {
    static std::string path;
    return path;
}

std::string registryFile() {
    if (!testFile().empty()) {
        return testFile();
    }
    return vcl::executableDir() + "/registry.ini";
}

// A registry file holds a few lines; one past this size is damaged, as one with a NUL byte is.
constexpr std::streamsize RegistryFileLimit = 1 << 20;

// Only a plain file is read: a named pipe would hold the start until something wrote into it,
// and a device may never end; either holds no entries.
vcl::IniSections readRegistry() {
    const std::string path = registryFile();
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::string text(static_cast<std::size_t>(RegistryFileLimit) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const std::streamsize got = in.gcount();
    if (got > RegistryFileLimit) {
        return {};
    }
    text.resize(static_cast<std::size_t>(got));
    return vcl::parseIni(text);
}

// A key exists when a section names it or a key below it (as the parents of a Windows key
// exist); the empty path is the root.
bool keyExists(const vcl::IniSections& sections, const std::string& path) {
    if (path.empty() || sections.count(path) != 0) {
        return true;
    }
    auto below = sections.lower_bound(path + "\\");
    return below != sections.end() && below->first.compare(0, path.size() + 1, path + "\\") == 0;
}

} // namespace

namespace vcl {

std::string normaliseKey(const std::string& key) {
    std::string out;
    for (char c : LowerCase(key)) {
        if (c == '\\' && (out.empty() || out.back() == '\\')) {
            continue;
        }
        out += c;
    }
    while (!out.empty() && out.back() == '\\') {
        out.pop_back();
    }
    return out;
}

IniSections parseIni(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return {};
    }
    IniSections sections;
    std::map<std::string, std::string>* current = nullptr;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3); // a byte-order mark from a Windows editor
        }
        first = false;
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            continue;
        }
        if (t[0] == '[') {
            if (t.back() != ']') {
                return {};
            }
            current = &sections[normaliseKey(t.substr(1, t.size() - 2))];
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos || current == nullptr) {
            return {};
        }
        std::string name = LowerCase(Trim(t.substr(0, eq)));
        if (name.empty()) {
            return {};
        }
        (*current)[name] = Trim(t.substr(eq + 1));
    }
    return sections;
}

} // namespace vcl

std::string TRegistry::resolve(const std::string& key) const {
    if (!key.empty() && key[0] == '\\') {
        return vcl::normaliseKey(key);
    }
    return vcl::normaliseKey(open_ ? path_ + "\\" + key : key);
}

bool TRegistry::OpenKey(const std::string& key, bool /*canCreate*/) {
    std::string path = resolve(key);
    vcl::IniSections sections = readRegistry();
    if (!keyExists(sections, path)) {
        return false;
    }
    auto it = sections.find(path);
    open_ = true;
    path_ = path;
    values_ = it == sections.end() ? std::map<std::string, std::string>() : it->second;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    return OpenKey(key, false);
}

void TRegistry::CloseKey() {
    open_ = false;
    path_.clear();
    values_.clear();
}

bool TRegistry::KeyExists(const std::string& key) {
    return keyExists(readRegistry(), resolve(key));
}

bool TRegistry::ValueExists(const std::string& name) const {
    return open_ && values_.count(LowerCase(name)) != 0;
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!open_) {
        return "";
    }
    auto it = values_.find(LowerCase(name));
    return it == values_.end() ? std::string() : it->second;
}

void TRegistry::SetFileForTesting(const std::string& path) {
    testFile() = path;
}
