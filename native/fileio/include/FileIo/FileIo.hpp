#pragma once
// Reading a whole file with a size cap, and replacing a file so that it is never left
// half-written. Shared by the platform runtime and the native stand-ins, so it stands on
// the C++ standard library and POSIX alone and throws nothing of its own.
//
// A read tells three outcomes apart, because callers treat them differently:
//   Missing    - nothing at the path: the caller starts from defaults.
//   Unreadable - something is there but cannot be read now (a folder, a pipe, a device or
//                a link to one, no permission, an I/O error). It may be fine later, so the
//                caller leaves it where it is, runs in memory and writes nothing over it.
//   TooLarge   - a regular file larger than the cap of its kind; it is never read.
// Whether content that was read is damaged is for the caller to decide after parsing.
// Every error text names the file and the reason. Safe to call from any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace FileIo {

enum class ReadStatus { Read, Missing, Unreadable, TooLarge };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;  // the whole file, when status is Read
    std::string error;    // "Could not read '<path>': <reason>", when it is not
    int errorNumber = 0;  // errno of the failure, when the system gave one

    bool Ok() const { return status == ReadStatus::Read; }
};

// The whole regular file at path (a link to one is followed), read once into a buffer of
// the file's size, or why not. The size is checked against cap before anything is read.
// Non-regular files are refused without being opened, so a pipe never blocks and a device
// is never read.
ReadResult ReadBounded(const std::string& path, std::uint64_t cap);

struct WriteResult {
    bool ok = true;
    std::string error;  // "Could not write '<temporary>': …" or "Could not replace '<file>': …"
    int errorNumber = 0;
};

// Replaces the file at path with content: written to "<file>.tmp" in the same folder,
// fsynced, renamed over the old one, and the folder fsynced so the rename survives a power
// loss. On any failure the temporary is removed and the previous file is left as it was.
// A temporary left by a killed writer is removed first. When path is a symbolic link, the
// file it points to is replaced and the link kept. The folder must exist.
WriteResult WriteAtomically(const std::string& path, std::string_view content);

// The file a write to path replaces: path itself, or the final target of a symbolic link.
std::string WriteTargetOf(const std::string& path);

// The temporary file WriteAtomically(path, …) writes before its rename.
std::string TemporaryOf(const std::string& path);

// Removes the temporary an interrupted write of path left behind (a regular file only).
void RemoveStaleTemporary(const std::string& path);

}  // namespace FileIo
