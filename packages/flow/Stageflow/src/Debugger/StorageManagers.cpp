/*
 * Saves and loads debugger sessions, each a hierarchy plus its log, as JSON text or as compressed
 * binary. For binary, Encode writes the fields through Writer, and SaveLog pads and compresses
 * them behind a four-byte length; loading runs the reverse through ReadFileBytes,
 * DecompressExactly and Decode. Both LoadLog methods clear their outputs first, return false for a
 * file that does not exist and throw for one they cannot accept, so the outputs are filled only
 * from a complete session. LogRecord, at the end, holds the events and finds them by time.
 */
#include "Vesk/Stageflow/Debugger/StorageManagers.hpp"

#include <Engine/Application.hpp>
#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <bzlib.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Vesk::Stageflow {

namespace fs = std::filesystem;

namespace {

// First text of each binary payload. Decode compares it, so changing it makes existing binary
// files unreadable.
constexpr std::string_view kSessionTag = "Vesk.Stageflow.SessionData";

// The full save path under the persistent-data folder, with its folder created.
fs::path PrepareSavePath(const std::string& path) {
    // Saving places the path under the persistent-data folder, while LoadLog uses its path as
    // given, so a saved file has to be opened by its full path.
    const fs::path full = fs::path(Engine::Application::persistentDataPath() + "/" + path);
    // A folder part is required: "logs/a.stageflow" passes, "a.stageflow" throws before any folder
    // is created.
    if (fs::path(path).parent_path().empty()) {
        throw Runtime::InvalidOperationException("Operation is not valid due to the current state of the object.");
    }
    fs::create_directories(full.parent_path());
    return full;
}

// The problem text continues the sentence "the session file ...", so it starts with a verb and has
// no full stop. The noreturn mark lets callers carry on without a return of their own.
[[noreturn]] void Refuse(const std::string_view file, const std::string_view problem) {
    throw Runtime::FormatException(fmt::format("{}: the session file {}.", file, problem));
}

// ---- Payload codec: little-endian integers, texts as a length and their bytes ----------

class Writer {
public:
    void U8(const std::uint8_t value) { bytes_.push_back(value); }
    // Lowest byte first, whatever the byte order of the machine: 0x01020304 is stored as 04 03 02
    // 01.
    void U32(const std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void I32(const std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(const float value) {
        std::uint32_t bits = 0;
        // Copies the bit pattern, so the value read back is exactly the one written, with no
        // rounding through text.
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // The length counts bytes, not characters, and no terminator is stored: "Exit" takes 4 + 4 = 8
    // bytes.
    void Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    // Keeps a missing text apart from an empty one: the first takes 1 byte, the second 1 + 4 = 5.
    void OptionalText(const std::optional<std::string>& text) {
        U8(text ? 1 : 0);
        if (text) {
            Text(*text);
        }
    }
    std::vector<std::uint8_t>& Bytes() noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads back what Writer wrote, in the same order. It only views the bytes and the file name, so
// both must outlive it, and at_ stays within the data because each read checks the bytes left
// first.
class Reader {
public:
    Reader(const std::span<const std::uint8_t> bytes, const std::string_view file) : bytes_(bytes), file_(file) {}

    std::uint8_t U8() {
        Need(1);
        return bytes_[at_++];
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        }
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() {
        const std::uint32_t bits = U32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string Text() {
        const std::uint32_t length = U32();
        // Checked before the string is built, so a damaged length is refused instead of causing a
        // huge allocation or a read past the end.
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return text;
    }
    std::optional<std::string> OptionalText() {
        const std::uint8_t present = U8();
        // Writer produces only 0 or 1, so another value means damaged data or a reader that has
        // lost its place.
        if (present > 1) {
            Refuse(file_, "holds a malformed optional text");
        }
        return present == 1 ? std::optional<std::string>(Text()) : std::nullopt;
    }
    // A count of items, each at least minBytes long: never more than the bytes left.
    std::uint32_t Count(const std::size_t minBytes) {
        const std::uint32_t count = U32();
        // Dividing the bytes left avoids the overflow that count * minBytes could cause. With 100
        // bytes left and items of at least 32, up to 3 are accepted. minBytes must not be 0.
        if (count > BinaryStorageManager::kMaxItems || count > (bytes_.size() - at_) / minBytes) {
            Refuse(file_, "holds a list longer than its data");
        }
        return count;
    }

private:
    void Need(const std::size_t count) const {
        // Since at_ does not pass the size, this subtraction cannot wrap, whereas at_ + count
        // might.
        if (count > bytes_.size() - at_) {
            Refuse(file_, "ends inside its payload");
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::string_view file_;
    std::size_t at_ = 0;
};

// The common head of both event kinds. ReadEvent must take the fields in this same order, since
// the data carries no field names.
void WriteEvent(Writer& out, const LogEvent& event) {
    out.Text(event.m_stateId);
    out.Text(event.m_stateName);
    out.F32(event.m_timeStamp);
    out.I32(event.m_frameStamp);
    out.I32(event.EventId);
}

void ReadEvent(Reader& in, LogEvent& event) {
    event.m_stateId = in.Text();
    event.m_stateName = in.Text();
    event.m_timeStamp = in.F32();
    event.m_frameStamp = in.I32();
    event.EventId = in.I32();
}

std::vector<std::uint8_t> ReadWholeFile(const fs::path& path, const std::uintmax_t cap) {
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), cap);
    // Given its own message before the general failure, so that a file over the cap is told apart
    // from one that cannot be read.
    if (read.status == FileIo::ReadStatus::TooLarge) {
        Refuse(path.string(), "is larger than a session can be");
    }
    if (!read.Ok()) {
        Refuse(path.string(), "cannot be read (" + read.error + ")");
    }
    return std::vector<std::uint8_t>(read.content.begin(), read.content.end());
}

}  // namespace

// ---- JSON ----------------------------------------------------------------------------------

void JsonStorageManager::SaveLog(const std::vector<HierarchyElement>& elements, const LogRecord& log,
                                 const std::string& path) {
    const fs::path full = PrepareSavePath(path);
    const SessionData session{elements, log};
    const std::string text = Json::JsonSerializer::Serialize(session, true);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered data may reach the disk only here, so this test catches late write errors as well
    // as a file that could not be opened.
    if (!out.flush()) {
        throw Runtime::InvalidOperationException(fmt::format("{}: the session could not be written.", full.string()));
    }
}

bool JsonStorageManager::LoadLog(const std::string& path, OptionalTree& elements, OptionalLog& log) {
    // Cleared before anything can fail, so no data from an earlier load survives a false return or
    // an exception.
    elements.reset();
    log.reset();
    if (!fs::exists(path)) {
        return false;
    }
    // Stays outside the try block, so a read failure keeps its own message and is not reported as
    // an invalid session.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxTextBytes);
    SessionData session;
    try {
        session = Json::JsonSerializer::Deserialize<SessionData>(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& error) {
        // Parse, encoding and member errors alike: the caller learns which file and why.
        Refuse(path, fmt::format("holds no valid session ({})", error.what()));
    }
    elements = std::move(session.m_tree);
    log = std::move(session.m_log);
    return true;
}

// ---- Binary --------------------------------------------------------------------------------

std::vector<std::uint8_t> BinaryStorageManager::Encode(const SessionData& session) {
    // The layout is the tag, then hierarchy elements, directives and transitions, each list
    // preceded by its count. Decode relies on exactly this order.
    Writer out;
    out.Text(std::string(kSessionTag));
    out.U32(static_cast<std::uint32_t>(session.m_tree.size()));
    for (const HierarchyElement& element : session.m_tree) {
        out.Text(element.id);
        out.OptionalText(element.aid);
        out.OptionalText(element.iid);
        out.Text(element.name);
        out.OptionalText(element.parent);
        out.U32(static_cast<std::uint32_t>(element.children.size()));
        for (const std::string& child : element.children) {
            out.Text(child);
        }
    }
    out.U32(static_cast<std::uint32_t>(session.m_log.m_directives.size()));
    for (const LogEventDirective& event : session.m_log.m_directives) {
        WriteEvent(out, event);
        // Stored as a number, so the values of StateDirective are part of the file format;
        // renumbering them would change the meaning of saved logs.
        out.I32(static_cast<std::int32_t>(event.m_directive));
        out.Text(event.m_pointName);
        out.I32(event.m_point);
    }
    out.U32(static_cast<std::uint32_t>(session.m_log.m_transitions.size()));
    for (const LogEventTransition& event : session.m_log.m_transitions) {
        WriteEvent(out, event);
        out.Text(event.m_oldState);
        out.Text(event.m_newState);
    }
    return std::move(out.Bytes());
}

std::optional<SessionData> BinaryStorageManager::Decode(const std::span<const std::uint8_t> bytes,
                                                        const std::string_view file) {
    Reader in(bytes, file);
    // A different tag gives nullopt, while damage anywhere else throws. A payload too short to
    // hold a tag also throws, from within Text.
    if (in.Text() != kSessionTag) {
        return std::nullopt;
    }
    SessionData session;
    // The smallest element has an id length 4, two absent texts 1 + 1, a name length 4, an absent
    // parent 1 and a child count 4, in all 15 bytes. With 60 bytes left, more than 4 elements are
    // refused before reserve allocates.
    const std::uint32_t elements = in.Count(4 + 1 + 1 + 4 + 1 + 4);
    session.m_tree.reserve(elements);
    for (std::uint32_t i = 0; i < elements; ++i) {
        HierarchyElement element;
        element.id = in.Text();
        element.aid = in.OptionalText();
        element.iid = in.OptionalText();
        element.name = in.Text();
        element.parent = in.OptionalText();
        // Each child id takes at least its own 4-byte length.
        const std::uint32_t children = in.Count(4);
        for (std::uint32_t c = 0; c < children; ++c) {
            element.children.push_back(in.Text());
        }
        session.m_tree.push_back(std::move(element));
    }
    // Eight four-byte parts at least: the lengths of state id, state name and point name, plus
    // time, frame, event id, directive and point.
    const std::uint32_t directives = in.Count(4 * 8);
    for (std::uint32_t i = 0; i < directives; ++i) {
        LogEventDirective event;
        ReadEvent(in, event);
        const std::int32_t directive = in.I32();
        // Checked before the cast, so no value outside the enumeration gets into the log. This
        // relies on Exit being the highest directive; one added after it would be refused here.
        if (directive < 0 || directive > static_cast<std::int32_t>(StateDirective::Exit)) {
            Refuse(file, "names an unknown directive");
        }
        event.m_directive = static_cast<StateDirective>(directive);
        event.m_pointName = in.Text();
        event.m_point = in.I32();
        session.m_log.m_directives.push_back(std::move(event));
    }
    // Seven four-byte parts at least: the five of the common head and the lengths of the two state
    // names.
    const std::uint32_t transitions = in.Count(4 * 7);
    for (std::uint32_t i = 0; i < transitions; ++i) {
        LogEventTransition event;
        ReadEvent(in, event);
        event.m_oldState = in.Text();
        event.m_newState = in.Text();
        session.m_log.m_transitions.push_back(std::move(event));
    }
    // Bytes after the last transition are not examined, because SaveLog pads the payload with
    // zeros.
    return session;
}

void BinaryStorageManager::SaveLog(const std::vector<HierarchyElement>& elements, const LogRecord& log,
                                   const std::string& path) {
    const fs::path full = PrepareSavePath(path);
    std::vector<std::uint8_t> buffer = Encode(SessionData{elements, log});
    // N is the buffer's whole storage: the payload and zero bytes up to its capacity.
    const std::size_t capacity = buffer.capacity();
    // The limit applies to the capacity, not the payload, since the capacity goes into the length
    // field and ReadFileBytes refuses a larger one. It also keeps the narrowing casts below in
    // range.
    if (capacity > static_cast<std::size_t>(kMaxSessionBytes)) {
        throw Runtime::InvalidOperationException(fmt::format("{}: the session is too large to save.", full.string()));
    }
    // Growing to the existing capacity does not reallocate, so the length taken above stays true.
    buffer.resize(capacity, 0);

    // Room for bzip2's worst case, where data that does not compress grows slightly: 1,000,000
    // bytes get 1,010,600. The call then replaces this value with the length really used, and only
    // that much is written.
    unsigned int compressedLength = static_cast<unsigned int>(capacity + capacity / 100 + 600);
    std::vector<char> compressed(compressedLength);
    const int result = BZ2_bzBuffToBuffCompress(compressed.data(), &compressedLength,
                                                reinterpret_cast<char*>(buffer.data()),
                                                static_cast<unsigned int>(buffer.size()), 9, 0, 0);
    if (result != BZ_OK) {
        throw Runtime::InvalidOperationException(
            fmt::format("{}: the session could not be compressed (bzip2 error {}).", full.string(), result));
    }
    // Opened only after compression has succeeded, because opening truncates, and a failed
    // compression would otherwise destroy an earlier file.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    const std::uint32_t n = static_cast<std::uint32_t>(capacity);
    // Lowest byte first, as ReadFileBytes expects: 70000 is 0x00011170 and becomes 70 11 01 00.
    const char header[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                            static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
    out.write(header, 4);
    out.write(compressed.data(), compressedLength);
    if (!out.flush()) {
        throw Runtime::InvalidOperationException(fmt::format("{}: the session could not be written.", full.string()));
    }
}

namespace {

// The first output step; the buffer then doubles up to N as the stream yields bytes.
constexpr std::size_t kFirstOutputBytes = 64 * 1024;

// Ends a decompressor on every path out.
struct DecompressorScope {
    // A reference, because the stream that was initialised must be the one ended. Create the scope
    // only after a successful init.
    bz_stream& stream;
    ~DecompressorScope() { BZ2_bzDecompressEnd(&stream); }
};

// The whole bzip2 stream of `compressed`, which must yield exactly `expected` bytes, end
// with its end-of-stream marker (which carries the stream's CRC) and be the last thing in
// the file. The output grows with what the stream really yields, so a length field that
// claims more than the file holds costs only what the file decompresses to, and is refused
// as soon as the stream ends.
std::vector<std::uint8_t> DecompressExactly(const std::span<const std::uint8_t> compressed, const std::size_t expected,
                                            const std::string_view fileName) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
        Refuse(fileName, "could not be decompressed");
    }
    const DecompressorScope scope{stream};
    // The bzip2 interface takes a non-const pointer although it only reads the input, hence the
    // cast.
    stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(compressed.data()));
    stream.avail_in = static_cast<unsigned int>(compressed.size());
    // An expected size of 0 gives an empty buffer, and the first pass then goes straight to the
    // spare byte.
    std::vector<std::uint8_t> out(std::min(expected, kFirstOutputBytes));
    std::size_t produced = 0;
    char beyond = 0;  // once N bytes are out, a byte landing here means the stream holds more
    for (;;) {
        // For 200,000 expected bytes the buffer grows from 65,536 to 131,072 to 200,000. Resizing
        // can move the storage, so next_out is computed again on each pass.
        if (produced == out.size() && out.size() < expected) {
            out.resize(std::min(expected, out.size() * 2));
        }
        const bool full = produced == out.size();
        // A full buffer does not end the loop, since the end marker may still be unread. The spare
        // byte gives the library somewhere to write, and anything arriving there proves the stream
        // too long.
        stream.next_out = full ? &beyond : reinterpret_cast<char*>(out.data() + produced);
        stream.avail_out = full ? 1u : static_cast<unsigned int>(out.size() - produced);
        const unsigned int outBefore = stream.avail_out;
        const unsigned int inBefore = stream.avail_in;
        const int result = BZ2_bzDecompress(&stream);
        const std::size_t got = outBefore - stream.avail_out;
        if (full && got > 0) {
            Refuse(fileName, fmt::format("holds more than the {} bytes its length field gives", expected));
        }
        produced += got;
        // Tested after the count is raised, because the last call can deliver bytes and the end
        // marker together.
        if (result == BZ_STREAM_END) {
            break;
        }
        if (result != BZ_OK) {
            Refuse(fileName, fmt::format("holds a damaged bzip2 stream (error {})", result));
        }
        // When input runs out bzip2 still reports BZ_OK, so without this test a cut-off file would
        // loop forever.
        if (got == 0 && stream.avail_in == inBefore) {
            // No progress: the input ended inside the stream.
            Refuse(fileName, fmt::format("is truncated: its bzip2 stream has no end ({} of {} bytes)", produced,
                                         expected));
        }
    }
    // A stream can end properly and still be short. Past this test produced equals expected, and
    // so does the size of the buffer, which leaves no unfilled bytes in the result.
    if (produced < expected) {
        Refuse(fileName, fmt::format("is truncated: {} of {} bytes", produced, expected));
    }
    // Exactly one stream is accepted, so a second one appended to the first is refused as well.
    if (stream.avail_in != 0) {
        Refuse(fileName, fmt::format("holds {} bytes after its bzip2 stream", stream.avail_in));
    }
    return out;
}

}  // namespace

SessionData BinaryStorageManager::ReadFileBytes(const std::span<const std::uint8_t> file, const std::string_view fileName) {
    // Must precede the indexing and the subspan below, which both need four bytes to be there.
    if (file.size() < 4) {
        Refuse(fileName, "is shorter than its length field");
    }
    // Each byte is widened to unsigned before its shift, and the sum is then read as signed: FF FF
    // FF FF becomes -1 and is refused below.
    const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(file[0]) |
                                                     static_cast<std::uint32_t>(file[1]) << 8 |
                                                     static_cast<std::uint32_t>(file[2]) << 16 |
                                                     static_cast<std::uint32_t>(file[3]) << 24);
    if (n < 0 || n > kMaxSessionBytes) {
        Refuse(fileName, fmt::format("gives a length of {} bytes, outside 0 to {}", n, kMaxSessionBytes));
    }
    const std::vector<std::uint8_t> payload = DecompressExactly(file.subspan(4), static_cast<std::size_t>(n), fileName);
    std::optional<SessionData> session = Decode(payload, fileName);
    if (!session) {
        // Read as "no session", it would pass for a file that is not there.
        Refuse(fileName, "holds no session");
    }
    return std::move(*session);
}

bool BinaryStorageManager::LoadLog(const std::string& path, OptionalTree& elements, OptionalLog& log) {
    elements.reset();
    log.reset();
    if (!fs::exists(path)) {
        return false;
    }
    // A compressed session is never much larger than its payload cap.
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path, static_cast<std::uintmax_t>(kMaxSessionBytes) * 2);
    // Decoded into a local first, so an exception leaves both outputs empty rather than half
    // filled.
    SessionData session = ReadFileBytes(bytes, path);
    elements = std::move(session.m_tree);
    log = std::move(session.m_log);
    return true;
}

// ---- LogRecord -----------------------------------------------------------------------------

void LogRecord::Add(const LogRecord& other) {
    // Appends behind the present events and keeps their order. The other record must not be this
    // one, since a vector cannot insert a range of itself.
    m_directives.insert(m_directives.end(), other.m_directives.begin(), other.m_directives.end());
    m_transitions.insert(m_transitions.end(), other.m_transitions.begin(), other.m_transitions.end());
}

void LogRecord::Clear() {
    m_directives.clear();
    m_transitions.clear();
}

// Returns the last stored transition not later than the given time, or null if there is none: with
// times 1, 3 and 5, time 4 gives the one at 3 and time 0.5 gives null. That is the latest one only
// if events were added in time order. The pointer leads into the vector, so a later Add or Clear
// can invalidate it.
const LogEventTransition* LogRecord::FindTransition(const float time) const {
    const LogEventTransition* found = nullptr;
    for (const LogEventTransition& event : m_transitions) {
        if (event.m_timeStamp <= time) {
            found = &event;
        }
    }
    return found;
}

// Follows the same rule for one kind of directive: if an Exit at 2 is followed by another
// directive at 3, asking for Exit at time 4 gives the one at 2. The pointer has the same limited
// life.
const LogEventDirective* LogRecord::FindDirective(const float time, const StateDirective directive) const {
    const LogEventDirective* found = nullptr;
    for (const LogEventDirective& event : m_directives) {
        if (event.m_timeStamp <= time && event.m_directive == directive) {
            found = &event;
        }
    }
    return found;
}

}  // namespace Vesk::Stageflow
