#pragma once
// Whole-file reads, and files that must never be left half-written (saves, stored settings).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Runtime {

// The whole regular file at path, at most cap bytes (FileIo::ReadBounded). Throws
// FormatException with the reader's error, which names the file and the reason (missing,
// not a regular file, too large, no permission), otherwise. Never blocks on a pipe.
std::string ReadFileWithin(const std::string& path, std::uint64_t cap);

// Replaces the file at path with content atomically: written to "<file>.tmp" in the same
// folder, flushed to disk, renamed over the old one, and the folder flushed so the rename
// survives a power loss. A failed or interrupted write leaves the previous file as it was.
// When path is a symbolic link, the file it points to is replaced and the link kept.
// Throws Runtime::Exception naming the file and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view content);

// A test seam for the one way every save reaches the disk: while a fault is set, a
// WriteFileAtomically whose path it answers with an errno (not 0) fails with that errno
// exactly as the system's failure would (same text, nothing written, the old file kept).
// An empty fault clears it. Main thread (tests set it between runs).
using WriteFault = std::function<int(const std::string& path)>;
void SetWriteFault(WriteFault fault);

// The file a write to path replaces: path itself, or the final target of a symbolic link.
std::string WriteTargetOf(const std::string& path);

// Removes the temporary file an interrupted WriteFileAtomically of path left behind (a
// regular file only); readers call it when they first load path.
void RemoveStaleTemporary(const std::string& path);

// Renames an unreadable file to "<path>.corrupt-<yyyyMMdd-HHmmss>[-n]" (never deleting it)
// and returns the new path. Throws Runtime::Exception when the rename fails.
std::string MoveFileAside(const std::string& path);

}  // namespace Runtime
