#pragma once
// Whole-file reads, and files that must never be left half-written (saves, stored settings).
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// The whole content of the file, or none when it cannot be opened.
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
