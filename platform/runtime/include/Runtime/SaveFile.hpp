#pragma once
// Whole-file reads, and files that must never be left half-written (saves, stored settings).
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// The whole content of the regular file at path, or none when it cannot be opened, is not
// a regular file (a folder, a pipe, a device) or fails while being read; errno then holds
// the reason (EISDIR for a folder, EINVAL for other kinds of file). Never blocks on a pipe.
std::optional<std::string> TryReadFile(const std::string& path);

// Replaces the file at path with content atomically: written to "<file>.tmp" in the same
// folder, flushed to disk, renamed over the old one, and the folder flushed so the rename
// survives a power loss. A failed or interrupted write leaves the previous file as it was.
// When path is a symbolic link, the file it points to is replaced and the link kept.
// Throws Runtime::Exception naming the file and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view content);

// The file a write to path replaces: path itself, or the final target of a symbolic link.
std::string WriteTargetOf(const std::string& path);

// Removes the temporary file an interrupted WriteFileAtomically of path left behind (a
// regular file only); readers call it when they first load path.
void RemoveStaleTemporary(const std::string& path);

// Renames an unreadable file to "<path>.corrupt-<yyyyMMdd-HHmmss>[-n]" (never deleting it)
// and returns the new path. Throws Runtime::Exception when the rename fails.
std::string MoveFileAside(const std::string& path);

}  // namespace Runtime
