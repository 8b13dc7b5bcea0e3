// Writing a file so that its name never holds a half-written file: the text goes to a hidden
// temporary file beside the target and replaces the target by a rename only once every write, the
// flush to disk and the close have succeeded. Shared by the project, rout-script and G-code
// writers.
//
// - A regular file (or a new name) is written through the temporary file, which takes the
//   permissions and, where the system lets it, the owner and group of the file it replaces; a
//   symbolic link is followed, so the link stays (one whose file does not exist yet makes it). A
//   regular file that the user may not write is not replaced (NotOpen), as writing into it would
//   fail.
// - A target that exists but is no regular file (a device, a pipe) cannot be replaced and is
//   written in place; a failing write is still reported. A named pipe that nobody reads cannot
//   be opened, and one whose reader leaves fails the write without ending the program.
// - Any failure, or a file dropped without commit(), removes the temporary file and leaves the
//   target as it was.
#pragma once

#include <cstddef>
#include <string>

enum class SafeFileError {
    None,
    NotOpen,     // neither the target nor a temporary file beside it can be created or opened
    WriteFailed, // a write, the flush to disk, the close or the final rename failed
};

class SafeFile {
public:
    explicit SafeFile(const std::string& path);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // False once anything has failed: the file can no longer be completed.
    bool good() const { return error_ == SafeFileError::None; }
    SafeFileError error() const { return error_; }
    int syserror() const { return syserror_; } // errno of the call that failed, 0 when none did

    // Buffered; returns good(). After a failure further writes are ignored.
    bool write(const char* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }

    // Writes out the buffer, syncs, closes and renames into place. False on any failure; the
    // temporary file is then gone and the target keeps its old content.
    bool commit();
    // Gives up: closes and removes the temporary file without touching the target.
    void abandon();

private:
    bool writeAll(const char* data, std::size_t size);
    void fail(SafeFileError error, int syserror);

    std::string target_;    // the file finally written (a link's own file)
    std::string temporary_; // empty when written in place
    bool replace_ = true;   // through the temporary file
    bool existed_ = false;  // a regular file whose permissions carry over
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    int fd_ = -1;
    std::string pending_;
    SafeFileError error_ = SafeFileError::None;
    int syserror_ = 0;
};
