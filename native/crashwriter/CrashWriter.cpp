// libcrashwriter. Everything a signal handler needs is prepared beforehand in static
// storage (the report path, the fixed members as ready JSON, the breadcrumb slots, the
// crash's error id), so the handlers allocate nothing, take no lock they could wait on for
// long, call none of the client's hooks, and use only async-signal-safe functions: open,
// write, link, unlink, close, clock_gettime, nanosleep, sigaction, raise, and backtrace
// after a first warm-up call. A crash inside the allocator therefore still ends the process.
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crashwriter.h"
#include "crashwriter_testing.h"

#define CRASHWRITER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// ---------------------------------------------------------------------------------------
// Static state
// ---------------------------------------------------------------------------------------

constexpr std::size_t PathBytes = PATH_MAX;
constexpr std::size_t FixedBytes = 16384;
constexpr int HandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t SignalCount = sizeof(HandledSignals) / sizeof(HandledSignals[0]);

// Guards the texts below against a concurrent InitializeCrashHandlers, SaveCrashReport or
// AddBreadcrumb. A handler waits for it a bounded time only, and not at all when the
// crashing thread itself holds it (a crash inside one of those calls): the report is then
// written without the breadcrumbs, which may be half-changed.
std::atomic_flag stateLock = ATOMIC_FLAG_INIT;
std::atomic<pid_t> stateLockOwner{0};

char basePath[PathBytes];       // the report path as given
std::size_t basePathSize = 0;
char stemPath[PathBytes];       // basePath without ".json", for the numbered siblings
std::size_t stemPathSize = 0;
char directory[PathBytes];      // the folder of basePath ("." when it has none)
std::size_t directorySize = 0;
// The members between TimeStampUtc and Message, as ready JSON text.
char fixedMembers[FixedBytes];
std::size_t fixedMembersSize = 0;
// The members between Message and NativeStackTrace.
char loadAddressMembers[256];
std::size_t loadAddressMembersSize = 0;
bool initialized = false;

// The id a native crash's report carries (CustomFields.CustomErrorId): a random 36-character
// id made when the handlers are initialized, so the handler only copies it.
char errorId[40];
std::size_t errorIdSize = 0;

char breadcrumbs[CRASHWRITER_BREADCRUMB_CAPACITY][CRASHWRITER_BREADCRUMB_BYTES];
std::size_t breadcrumbSizes[CRASHWRITER_BREADCRUMB_CAPACITY];
std::size_t breadcrumbFirst = 0;
std::size_t breadcrumbCount = 0;

std::atomic<NativeLogCallback> logHook{nullptr};
std::atomic<std::int32_t> exitOnException{0};

std::atomic<bool> handlersInstalled{false};
// The thread whose crash is being handled (0: none), and whether its report is done.
std::atomic<pid_t> crashingThread{0};
std::atomic<bool> crashHandled{false};
struct sigaction previousActions[SignalCount];
std::atomic<std::uint32_t> temporaryCounter{0};
alignas(16) char alternateStack[64 * 1024];

pid_t CurrentThread() noexcept { return static_cast<pid_t>(syscall(SYS_gettid)); }

class StateLock {
public:
    StateLock() noexcept {
        while (stateLock.test_and_set(std::memory_order_acquire)) {
        }
        stateLockOwner.store(CurrentThread());
    }
    ~StateLock() {
        stateLockOwner.store(0);
        stateLock.clear(std::memory_order_release);
    }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;
};

// ---------------------------------------------------------------------------------------
// Small async-signal-safe text helpers
// ---------------------------------------------------------------------------------------

std::size_t Length(const char* const text) noexcept {
    std::size_t size = 0;
    if (text != nullptr) {
        while (text[size] != '\0') {
            ++size;
        }
    }
    return size;
}

std::size_t FormatUnsigned(unsigned long long value, char* const out) noexcept {
    char reversed[24];
    std::size_t size = 0;
    do {
        reversed[size++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = reversed[size - 1 - i];
    }
    return size;
}

std::size_t FormatHex(const unsigned long long value, char* const out) noexcept {
    static constexpr char Digits[] = "0123456789abcdef";
    std::size_t size = 0;
    out[size++] = '0';
    out[size++] = 'x';
    bool leading = true;
    for (int shift = 60; shift >= 0; shift -= 4) {
        const unsigned digit = static_cast<unsigned>((value >> shift) & 0xfu);
        if (leading && digit == 0 && shift != 0) {
            continue;
        }
        leading = false;
        out[size++] = Digits[digit];
    }
    return size;
}

// Appends into a fixed buffer; stops (and remembers it) when the buffer is full.
struct FixedText {
    char* data;
    std::size_t capacity;
    std::size_t size = 0;
    bool full = false;

    void Append(const char* const text, const std::size_t count) noexcept {
        if (count > capacity - size) {
            full = true;
            return;
        }
        std::memcpy(data + size, text, count);
        size += count;
    }
    void Append(const char* const text) noexcept { Append(text, Length(text)); }
};

// Escapes one byte for a JSON string into `out` (at least 6 bytes); answers the length.
std::size_t EscapeByte(const unsigned char byte, char* const out) noexcept {
    static constexpr char Digits[] = "0123456789abcdef";
    switch (byte) {
        case '"': out[0] = '\\'; out[1] = '"'; return 2;
        case '\\': out[0] = '\\'; out[1] = '\\'; return 2;
        case '\n': out[0] = '\\'; out[1] = 'n'; return 2;
        case '\r': out[0] = '\\'; out[1] = 'r'; return 2;
        case '\t': out[0] = '\\'; out[1] = 't'; return 2;
        default:
            if (byte < 0x20) {
                out[0] = '\\'; out[1] = 'u'; out[2] = '0'; out[3] = '0';
                out[4] = Digits[byte >> 4]; out[5] = Digits[byte & 0xfu];
                return 6;
            }
            out[0] = static_cast<char>(byte);
            return 1;
    }
}

// Length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
std::size_t SequenceLength(const unsigned char lead) noexcept {
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return lead < 0xf0 ? 3 : 1;
    if (lead >= 0xc0) return 2;
    return 1;
}

void AppendJsonString(FixedText& out, const char* const text, const std::size_t size) noexcept {
    out.Append("\"", 1);
    char escaped[6];
    for (std::size_t i = 0; i < size; ++i) {
        out.Append(escaped, EscapeByte(static_cast<unsigned char>(text[i]), escaped));
    }
    out.Append("\"", 1);
}

bool IsHex(const char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when `text` is one complete JSON string literal.
bool IsJsonStringLiteral(const char* const text, const std::size_t size) noexcept {
    if (size < 2 || text[0] != '"' || text[size - 1] != '"') {
        return false;
    }
    for (std::size_t i = 1; i + 1 < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == '"') {
            return false;
        }
        if (byte != '\\') {
            continue;
        }
        if (i + 2 >= size) {
            return false;  // the backslash would escape the closing quote
        }
        const char next = text[++i];
        if (next == 'u') {
            if (i + 5 >= size || !IsHex(text[i + 1]) || !IsHex(text[i + 2]) || !IsHex(text[i + 3]) ||
                !IsHex(text[i + 4])) {
                return false;
            }
            i += 4;
        } else if (std::strchr("\"\\/bfnrt", next) == nullptr) {
            return false;
        }
    }
    return true;
}

// Stores a breadcrumb as one JSON string literal that fits its slot: a fitting literal as it
// is; a longer literal cut after its last whole escape or character; any other text escaped,
// cut the same way.
std::size_t StoreBreadcrumb(char* const slot, const char* const text, const std::size_t size) noexcept {
    constexpr std::size_t Room = CRASHWRITER_BREADCRUMB_BYTES - 1;  // the closing quote
    if (IsJsonStringLiteral(text, size) && size <= CRASHWRITER_BREADCRUMB_BYTES) {
        std::memcpy(slot, text, size);
        return size;
    }
    std::size_t used = 0;
    slot[used++] = '"';
    if (IsJsonStringLiteral(text, size)) {
        std::size_t i = 1;
        while (i + 1 < size) {
            std::size_t unit = 1;
            if (text[i] == '\\') {
                unit = text[i + 1] == 'u' ? 6 : 2;
            } else {
                unit = SequenceLength(static_cast<unsigned char>(text[i]));
            }
            if (i + unit > size - 1 || used + unit > Room) {
                break;
            }
            std::memcpy(slot + used, text + i, unit);
            used += unit;
            i += unit;
        }
    } else {
        std::size_t i = 0;
        while (i < size) {
            const std::size_t sequence = SequenceLength(static_cast<unsigned char>(text[i]));
            char unit[24];
            std::size_t unitSize = 0;
            for (std::size_t k = 0; k < sequence && i + k < size; ++k) {
                unitSize += EscapeByte(static_cast<unsigned char>(text[i + k]), unit + unitSize);
            }
            if (used + unitSize > Room) {
                break;
            }
            std::memcpy(slot + used, unit, unitSize);
            used += unitSize;
            i += sequence;
        }
    }
    slot[used++] = '"';
    return used;
}

void Log(const char* const text) noexcept {
    if (const NativeLogCallback log = logHook.load()) {
        log(text, static_cast<int32_t>(Length(text)));
    }
}

// ---------------------------------------------------------------------------------------
// The report file
// ---------------------------------------------------------------------------------------

// Buffered writes to one descriptor; remembers a failed write.
class FileOut {
public:
    explicit FileOut(const int fd) noexcept : fd_(fd) {}
    void Append(const char* text, std::size_t size) noexcept {
        while (size > 0) {
            if (used_ == sizeof(buffer_)) {
                Flush();
            }
            const std::size_t take = size < sizeof(buffer_) - used_ ? size : sizeof(buffer_) - used_;
            std::memcpy(buffer_ + used_, text, take);
            used_ += take;
            text += take;
            size -= take;
        }
    }
    void Append(const char* const text) noexcept { Append(text, Length(text)); }
    void AppendString(const char* const text, const std::size_t size) noexcept {
        Append("\"", 1);
        char escaped[6];
        for (std::size_t i = 0; i < size; ++i) {
            Append(escaped, EscapeByte(static_cast<unsigned char>(text[i]), escaped));
        }
        Append("\"", 1);
    }
    bool Flush() noexcept {
        std::size_t done = 0;
        while (done < used_ && !failed_) {
            const ssize_t wrote = write(fd_, buffer_ + done, used_ - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                failed_ = true;
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
        used_ = 0;
        return !failed_;
    }

private:
    int fd_;
    char buffer_[2048];
    std::size_t used_ = 0;
    bool failed_ = false;
};

struct Span {
    const char* data;
    std::size_t size;
};

struct ReportTexts {
    Span message;
    Span nativeStackTrace;
    Span internalStackTrace;
    Span internalMessage;
    Span customErrorId;  // empty: no CustomFields member
};

// Builds "<stem>-<n>.json" (n > 0) or the base path (n == 0) into `out`.
bool CandidatePath(const unsigned n, char* const out) noexcept {
    if (n == 0) {
        std::memcpy(out, basePath, basePathSize + 1);
        return true;
    }
    char number[24];
    const std::size_t digits = FormatUnsigned(n, number);
    if (stemPathSize + 1 + digits + 5 + 1 > PathBytes) {
        return false;
    }
    std::size_t used = 0;
    std::memcpy(out, stemPath, stemPathSize);
    used += stemPathSize;
    out[used++] = '-';
    std::memcpy(out + used, number, digits);
    used += digits;
    std::memcpy(out + used, ".json", 6);
    return true;
}

void WriteBody(FileOut& out, const ReportTexts& texts, const bool withBreadcrumbs) noexcept {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char number[24];
    out.Append("{\"TimeStampUtc\":");
    out.Append(number, FormatUnsigned(static_cast<unsigned long long>(now.tv_sec < 0 ? 0 : now.tv_sec), number));
    out.Append(fixedMembers, fixedMembersSize);
    out.Append(",\"Message\":");
    out.AppendString(texts.message.data, texts.message.size);
    out.Append(loadAddressMembers, loadAddressMembersSize);
    out.Append(",\"NativeStackTrace\":");
    out.AppendString(texts.nativeStackTrace.data, texts.nativeStackTrace.size);
    out.Append(",\"InternalStackTrace\":");
    out.AppendString(texts.internalStackTrace.data, texts.internalStackTrace.size);
    out.Append(",\"InternalMessage\":");
    out.AppendString(texts.internalMessage.data, texts.internalMessage.size);
    out.Append(",\"CustomFields\":{");
    if (texts.customErrorId.size > 0) {
        out.Append("\"CustomErrorId\":");
        out.AppendString(texts.customErrorId.data, texts.customErrorId.size);
    }
    out.Append("},\"Breadcrumbs\":[");
    if (withBreadcrumbs) {
        for (std::size_t i = 0; i < breadcrumbCount; ++i) {
            const std::size_t slot = (breadcrumbFirst + i) % CRASHWRITER_BREADCRUMB_CAPACITY;
            if (i != 0) {
                out.Append(",", 1);
            }
            out.Append(breadcrumbs[slot], breadcrumbSizes[slot]);
        }
    }
    out.Append("]}");
}

// Writes one report under a temporary name, then links it to the first free report path:
// a stored report is never replaced and no reader sees a half-written file. Answers the
// path's index (0 the base path) or -1.
int WriteReport(const ReportTexts& texts, const bool withBreadcrumbs, char* const writtenPath) noexcept {
    char temporary[PathBytes];
    {
        char number[24];
        FixedText path{temporary, sizeof(temporary) - 1};
        path.Append(directory, directorySize);
        path.Append("/.crashwriter-");
        path.Append(number, FormatUnsigned(static_cast<unsigned long long>(getpid()), number));
        path.Append("-");
        path.Append(number, FormatUnsigned(temporaryCounter.fetch_add(1), number));
        path.Append(".tmp");
        if (path.full) {
            return -1;
        }
        temporary[path.size] = '\0';
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return -1;
    }
    FileOut out(fd);
    WriteBody(out, texts, withBreadcrumbs);
    const bool written = out.Flush();
    fsync(fd);
    close(fd);
    if (!written) {
        unlink(temporary);
        return -1;
    }
    int placed = -1;
    for (unsigned n = 0; n < 10000 && placed < 0; ++n) {
        if (!CandidatePath(n, writtenPath)) {
            break;
        }
        if (link(temporary, writtenPath) == 0) {
            placed = static_cast<int>(n);
        } else if (errno != EEXIST) {
            // A file system without hard links: rename, after checking the name is free.
            struct stat existing {};
            if (stat(writtenPath, &existing) != 0 && errno == ENOENT && rename(temporary, writtenPath) == 0) {
                return static_cast<int>(n);
            }
        }
    }
    unlink(temporary);
    return placed;
}

// ---------------------------------------------------------------------------------------
// Signal handlers
// ---------------------------------------------------------------------------------------

const char* SignalName(const int signal) noexcept {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

std::size_t IndexOfSignal(const int signal) noexcept {
    for (std::size_t i = 0; i < SignalCount; ++i) {
        if (HandledSignals[i] == signal) {
            return i;
        }
    }
    return SignalCount;
}

// Puts back the handler that was there before ours and raises the signal again: the
// process ends (or the earlier handler runs) once this handler returns.
void Reraise(const int signal) noexcept {
    const std::size_t index = IndexOfSignal(signal);
    if (index < SignalCount) {
        sigaction(signal, &previousActions[index], nullptr);
    } else {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigaction(signal, &fallback, nullptr);
    }
    raise(signal);
}

void Nap(const timespec* const pause) noexcept { nanosleep(pause, nullptr); }

// How the handler pauses while it waits for the state lock: tests count the wait instead
// of spending it.
std::atomic<CrashWriterPause> handlerPause{&Nap};

// Takes the state lock for the handler: at once when it is free, never when the crashing
// thread holds it itself, else after waiting 200 ms at most (another thread inside a short
// copy). Answers whether it was taken.
bool TryLockForHandler(const pid_t self) noexcept {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!stateLock.test_and_set(std::memory_order_acquire)) {
            return true;
        }
        if (stateLockOwner.load() == self) {
            return false;
        }
        const timespec pause{0, 1000000};
        handlerPause.load()(&pause);
    }
    return false;
}

void OnCrashSignal(const int signal, siginfo_t* const info, void*) {
    const int savedErrno = errno;
    const pid_t self = CurrentThread();
    pid_t none = 0;
    if (!crashingThread.compare_exchange_strong(none, self)) {
        // A crash inside the handler ends at once; a second thread waits (a few seconds at
        // most) for the first one's report, so the process does not end before it is written.
        if (none != self) {
            for (int waited = 0; waited < 3000 && !crashHandled.load(); ++waited) {
                const timespec pause{0, 1000000};
                nanosleep(&pause, nullptr);
            }
        }
        Reraise(signal);
        errno = savedErrno;
        return;
    }
    char message[160];
    {
        FixedText text{message, sizeof(message) - 1};
        char number[24];
        text.Append("Native crash: ");
        text.Append(SignalName(signal));
        text.Append(" (signal ");
        text.Append(number, FormatUnsigned(static_cast<unsigned long long>(signal), number));
        text.Append(")");
        if (info != nullptr && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)) {
            text.Append(" at ");
            text.Append(number, FormatHex(reinterpret_cast<std::uintptr_t>(info->si_addr), number));
        }
        message[text.size] = '\0';
    }
    char stack[64 * 24];
    std::size_t stackSize = 0;
    {
        void* frames[64];
        const int count = backtrace(frames, 64);
        FixedText text{stack, sizeof(stack)};
        char number[24];
        for (int i = 0; i < count; ++i) {
            text.Append("#");
            text.Append(number, FormatUnsigned(static_cast<unsigned long long>(i), number));
            text.Append(" ");
            text.Append(number, FormatHex(reinterpret_cast<std::uintptr_t>(frames[i]), number));
            text.Append("\n");
        }
        stackSize = text.size;
    }
    const bool locked = TryLockForHandler(self);
    if (initialized) {
        const ReportTexts texts{{message, Length(message)}, {stack, stackSize}, {"", 0}, {message, Length(message)},
                                {errorId, errorIdSize}};
        char path[PathBytes];
        WriteReport(texts, locked, path);
    }
    if (locked) {
        stateLock.clear(std::memory_order_release);
    }
    crashHandled = true;
    // The client's hooks are not called here: they allocate and take locks, which the
    // crashed thread may hold (a fault inside malloc). The report carries the error id.
    Reraise(signal);
    errno = savedErrno;
}

void InstallHandlers() noexcept {
    if (handlersInstalled.exchange(true)) {
        return;
    }
    // backtrace loads its unwinder on first use, which allocates: done now, not in a handler.
    void* warmUp[2];
    backtrace(warmUp, 2);
    // The handler also runs when the crash is a stack overflow of the installing thread.
    stack_t alternate{};
    alternate.ss_sp = alternateStack;
    alternate.ss_size = sizeof(alternateStack);
    sigaltstack(&alternate, nullptr);
    for (std::size_t i = 0; i < SignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = &OnCrashSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(HandledSignals[i], &action, &previousActions[i]);
    }
}

// ---------------------------------------------------------------------------------------
// Fixed members, prepared outside any handler
// ---------------------------------------------------------------------------------------

// A fresh random id, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" in lower-case hex.
void PrepareErrorId() noexcept {
    static constexpr char Digits[] = "0123456789abcdef";
    unsigned char bytes[16] = {};
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::size_t got = 0;
        while (got < sizeof(bytes)) {
            const ssize_t n = read(fd, bytes + got, sizeof(bytes) - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        close(fd);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    bytes[0] ^= static_cast<unsigned char>(now.tv_nsec);  // never all zero, even without urandom
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    std::size_t used = 0;
    for (std::size_t i = 0; i < sizeof(bytes); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            errorId[used++] = '-';
        }
        errorId[used++] = Digits[bytes[i] >> 4];
        errorId[used++] = Digits[bytes[i] & 0xfu];
    }
    errorId[used] = '\0';
    errorIdSize = used;
}

// Parses ".crashwriter-<pid>-<n>.tmp"; answers the pid, or 0 for any other name.
pid_t TemporaryOwner(const char* const name) noexcept {
    static constexpr char Prefix[] = ".crashwriter-";
    if (std::strncmp(name, Prefix, sizeof(Prefix) - 1) != 0) {
        return 0;
    }
    const char* cursor = name + sizeof(Prefix) - 1;
    long long pid = 0;
    const char* const pidStart = cursor;
    while (*cursor >= '0' && *cursor <= '9' && pid < INT_MAX) {
        pid = pid * 10 + (*cursor++ - '0');
    }
    if (cursor == pidStart || *cursor++ != '-' || pid <= 0 || pid >= INT_MAX) {
        return 0;
    }
    const char* const counterStart = cursor;
    while (*cursor >= '0' && *cursor <= '9') {
        ++cursor;
    }
    if (cursor == counterStart || std::strcmp(cursor, ".tmp") != 0) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporaries that writers killed between open and link left in the folder;
// those of live processes (which may be writing) stay.
void RemoveStaleTemporaries() noexcept {
    DIR* const folder = opendir(directory);
    if (folder == nullptr) {
        return;
    }
    const pid_t self = getpid();
    while (const dirent* const entry = readdir(folder)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self || kill(owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        char path[PathBytes];
        FixedText text{path, sizeof(path) - 1};
        text.Append(directory, directorySize);
        text.Append("/");
        text.Append(entry->d_name);
        if (!text.full) {
            path[text.size] = '\0';
            unlink(path);
        }
    }
    closedir(folder);
}

int FindExecutableBase(dl_phdr_info* const info, std::size_t, void* const data) {
    // The first object listed is the executable itself.
    *static_cast<std::uintptr_t*>(data) = static_cast<std::uintptr_t>(info->dlpi_addr);
    return 1;
}

void PrepareTexts(const char* const path, const char* const engineVersion, const char* const androidSdkLevel,
                  const char* const appVersion) noexcept {
    const std::size_t pathSize = Length(path);
    if (pathSize + 1 > PathBytes) {
        return;
    }
    std::memcpy(basePath, path != nullptr ? path : "", pathSize + 1);
    basePathSize = pathSize;
    stemPathSize = pathSize;
    if (stemPathSize >= 5 && std::memcmp(basePath + stemPathSize - 5, ".json", 5) == 0) {
        stemPathSize -= 5;
    }
    std::memcpy(stemPath, basePath, stemPathSize);
    stemPath[stemPathSize] = '\0';
    const char* const slash = std::strrchr(basePath, '/');
    if (slash == nullptr) {
        directory[0] = '.';
        directorySize = 1;
    } else {
        directorySize = static_cast<std::size_t>(slash - basePath);
        if (directorySize == 0) {
            directory[directorySize++] = '/';
        } else {
            std::memcpy(directory, basePath, directorySize);
        }
    }
    directory[directorySize] = '\0';

    // The device's SDK level when there is one, else the kernel's name and release.
    char osVersion[512];
    std::size_t osVersionSize = Length(androidSdkLevel);
    if (osVersionSize > 0 && osVersionSize < sizeof(osVersion)) {
        std::memcpy(osVersion, androidSdkLevel, osVersionSize);
    } else {
        utsname system{};
        osVersionSize = 0;
        if (uname(&system) == 0) {
            FixedText text{osVersion, sizeof(osVersion)};
            text.Append(system.sysname);
            text.Append(" ");
            text.Append(system.release);
            osVersionSize = text.size;
        }
    }
    FixedText fixed{fixedMembers, sizeof(fixedMembers)};
    fixed.Append(",\"OsVersion\":");
    AppendJsonString(fixed, osVersion, osVersionSize);
    fixed.Append(",\"GameVersion\":");
    AppendJsonString(fixed, appVersion != nullptr ? appVersion : "", Length(appVersion));
    fixed.Append(",\"EngineName\":\"\",\"EngineVersion\":");
    AppendJsonString(fixed, engineVersion != nullptr ? engineVersion : "", Length(engineVersion));
    if (fixed.full) {
        // Texts too long for the buffer: the members stay, empty.
        fixed.size = 0;
        fixed.full = false;
        fixed.Append(",\"OsVersion\":\"\",\"GameVersion\":\"\",\"EngineName\":\"\",\"EngineVersion\":\"\"");
    }
    fixedMembersSize = fixed.size;

    std::uintptr_t executableBase = 0;
    dl_iterate_phdr(&FindExecutableBase, &executableBase);
    FixedText load{loadAddressMembers, sizeof(loadAddressMembers)};
    char number[24];
    load.Append(",\"LoadAddress\":\"");
    load.Append(number, FormatHex(executableBase, number));
    load.Append("\",\"EngineFrameworkLoadAddress\":\"\"");
    loadAddressMembersSize = load.size;
    PrepareErrorId();
    initialized = basePathSize > 0;
}

}  // namespace

CRASHWRITER_EXPORT void InitializeCrashHandlers(const char* const basePathText, const char* const engineVersion,
                                                const char* const androidSdkLevel, const char* const appVersion,
                                                const int32_t installSignaHandler) {
    {
        const StateLock lock;
        PrepareTexts(basePathText, engineVersion, androidSdkLevel, appVersion);
        if (initialized) {
            RemoveStaleTemporaries();
        }
    }
    if (installSignaHandler != 0) {
        InstallHandlers();
    }
}

CRASHWRITER_EXPORT void Configure(const LogErrorIdFn fn, const NativeCrashHook hook, const NativeLogCallback log,
                                  const int32_t exitOnExceptionFlag) {
    // The error-id and crash hooks allocate and lock: a signal handler may not call them,
    // and nothing else in the writer needs them. A native crash's report carries its own id.
    static_cast<void>(fn);
    static_cast<void>(hook);
    logHook = log;
    exitOnException = exitOnExceptionFlag;
}

CRASHWRITER_EXPORT void SaveCrashReport(const char* const logMessage, const char* const stackTrace) {
    const Span message{logMessage != nullptr ? logMessage : "", Length(logMessage)};
    const ReportTexts texts{message, {"", 0}, {stackTrace != nullptr ? stackTrace : "", Length(stackTrace)}, message,
                            {"", 0}};
    char path[PathBytes];
    int placed = -1;
    {
        const StateLock lock;
        if (!initialized) {
            return;
        }
        placed = WriteReport(texts, true, path);
    }
    Log(placed >= 0 ? "crashwriter: report written" : "crashwriter: the report could not be written");
}

CRASHWRITER_EXPORT void AddBreadcrumb(const char* const message) {
    if (message == nullptr) {
        return;
    }
    const std::size_t size = Length(message);
    const StateLock lock;
    std::size_t slot = 0;
    if (breadcrumbCount < CRASHWRITER_BREADCRUMB_CAPACITY) {
        slot = (breadcrumbFirst + breadcrumbCount) % CRASHWRITER_BREADCRUMB_CAPACITY;
        ++breadcrumbCount;
    } else {
        slot = breadcrumbFirst;
        breadcrumbFirst = (breadcrumbFirst + 1) % CRASHWRITER_BREADCRUMB_CAPACITY;
    }
    breadcrumbSizes[slot] = StoreBreadcrumb(breadcrumbs[slot], message, size);
}

CRASHWRITER_EXPORT void SimulateNativeCrash(void) { raise(SIGSEGV); }

CRASHWRITER_EXPORT void CrashWriterTestHoldStateLock(void) {
    while (stateLock.test_and_set(std::memory_order_acquire)) {
    }
    stateLockOwner.store(CurrentThread());
}

CRASHWRITER_EXPORT void CrashWriterTestReleaseStateLock(void) {
    stateLockOwner.store(0);
    stateLock.clear(std::memory_order_release);
}

CRASHWRITER_EXPORT void CrashWriterTestSetHandlerPause(const CrashWriterPause pause) {
    handlerPause = pause != nullptr ? pause : &Nap;
}

CRASHWRITER_EXPORT void CrashWriterTestReset(void) {
    CrashWriterTestHoldStateLock();
    breadcrumbFirst = 0;
    breadcrumbCount = 0;
    CrashWriterTestReleaseStateLock();
    handlerPause = &Nap;
}
