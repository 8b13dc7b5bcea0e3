// Which paths the readers of outside files open: a plain file only. A folder opens for reading
// but holds no lines, opening a named pipe waits until something writes into it, and a device
// such as /dev/zero never ends.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Whether `path` names a plain file (a link is followed); false for a missing path, a folder, a
// named pipe, a socket or a device.
inline bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
