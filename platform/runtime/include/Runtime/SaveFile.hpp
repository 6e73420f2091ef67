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

// Replaces the file at path with content atomically: written to a temporary file in the
// same folder, flushed to disk, then renamed over the old one. A failed or interrupted
// write leaves the previous file as it was. Throws Runtime::Exception naming the file and
// the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view content);

// Renames an unreadable file to "<path>.corrupt-<yyyyMMdd-HHmmss>[-n]" (never deleting it)
// and returns the new path. Throws Runtime::Exception when the rename fails.
std::string MoveFileAside(const std::string& path);

}  // namespace Runtime
