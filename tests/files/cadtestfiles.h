// Helpers of the project file tests: the fixtures beside the tests, writing text files into the
// test's folder, and sealing a project text with its checksum as the saving commands do.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "files/checksum.h"

inline std::string fixturePath(const std::string& name) {
    return std::string(MIVELTA_FILES_FIXTURES) + "/" + name;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes `text` byte for byte into the current (temporary) folder; returns the path.
inline std::string writeText(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
    return name;
}

// The text followed by its checksum, without a line end.
inline std::string sealed(const std::string& text) {
    return text + std::to_string(checkSumOfText(text));
}

// Every "\n" preceded by "\r".
inline std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}
