#pragma once
// Session files. SaveLog takes a path relative to the persistent-data folder (it must
// have a folder part, else InvalidOperationException; the folder is created); LoadLog
// takes a full path and gives false, with none for both outputs, when no file is there.
//
// ".stageflow": the JSON facade's indented text of one SessionData.
// ".stageflowbin": N (signed 32-bit little-endian), then one bzip2 stream (900 k blocks)
// of exactly N bytes: the encoded SessionData followed by zero bytes up to N.
//
// The binary writer and reader share one cap on N, kMaxSessionBytes: the writer refuses a
// larger session, and the reader refuses a larger N before it decompresses, so a small
// file can never expand past what the recorder could have written. The reader requires
// the bzip2 stream to yield exactly N bytes, reach its end-of-stream marker and end the
// file; its buffer grows with what the stream yields, not with what N claims. Both readers
// refuse a truncated, oversized or malformed file, and one that holds no session, with a
// FormatException naming the file; neither reads outside its buffer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/Stageflow/Debugger/SessionData.hpp"

namespace Vesk::Stageflow {

using OptionalTree = std::optional<std::vector<HierarchyElement>>;
using OptionalLog = std::optional<LogRecord>;

class IStorageManager {
public:
    virtual ~IStorageManager() = default;
    virtual void SaveLog(const std::vector<HierarchyElement>& elements, const LogRecord& log,
                         const std::string& path) = 0;
    virtual bool LoadLog(const std::string& path, OptionalTree& elements, OptionalLog& log) = 0;
};

class JsonStorageManager final : public IStorageManager {
public:
    // The largest text file the reader takes (indented text runs several times the size of
    // the same session in binary).
    static constexpr std::uintmax_t kMaxTextBytes = 64 * 1024 * 1024;

    void SaveLog(const std::vector<HierarchyElement>& elements, const LogRecord& log, const std::string& path) override;
    bool LoadLog(const std::string& path, OptionalTree& elements, OptionalLog& log) override;
};

class BinaryStorageManager final : public IStorageManager {
public:
    // A recorded session takes about a hundred bytes per event: 8 MiB holds tens of
    // thousands of events, far more than a debugging session records.
    static constexpr std::int32_t kMaxSessionBytes = 8 * 1024 * 1024;
    static constexpr std::uint32_t kMaxItems = 1u << 20;

    void SaveLog(const std::vector<HierarchyElement>& elements, const LogRecord& log, const std::string& path) override;
    bool LoadLog(const std::string& path, OptionalTree& elements, OptionalLog& log) override;

    // The payload codec. Encode gives the bytes of the session; Decode reads them back
    // from the start of a buffer (trailing zero bytes are ignored) and gives none when the
    // bytes hold something other than a session. Malformed bytes: FormatException.
    static std::vector<std::uint8_t> Encode(const SessionData& session);
    static std::optional<SessionData> Decode(std::span<const std::uint8_t> bytes, std::string_view file);
    // A whole file's bytes (N and the bzip2 stream) to its session; errors as LoadLog's,
    // and a payload that is no session is one of them.
    static SessionData ReadFileBytes(std::span<const std::uint8_t> file, std::string_view fileName);
};

}  // namespace Vesk::Stageflow
