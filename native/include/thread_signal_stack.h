#ifndef THREAD_SIGNAL_STACK_H
#define THREAD_SIGNAL_STACK_H
/* An alternate signal stack for a thread, so that the crash writer's handlers still run,
 * and write their report, when the thread overflows its own stack.
 *
 * Every thread the project starts opens a Scope first in its entry point (stand-in
 * workers, HTTP transfers, the console server's I/O threads):
 *
 *     std::thread([this] { const ThreadSignalStack::Scope signalStack; Run(); });
 *
 * The scope maps the stack and installs it for the calling thread, and takes it down when
 * the entry point returns. A thread that already has one (the thread that installed the
 * crash handlers, or one a sanitizer runtime equipped) keeps its own. A thread whose entry
 * point is not ours (the audio device's) installs a Stack that its owner keeps, and the
 * owner unmaps it once that thread has ended.
 *
 * No thread-local object with a destructor is involved: registering one takes the
 * loader's lock, which a library's unloading holds while it joins its threads.
 *
 * Header-only and standard C++ over POSIX, so native stand-ins, platform backends and
 * packages can all include it. */
#ifdef __cplusplus
#include <signal.h>
#include <sys/mman.h>

#include <cstddef>

namespace ThreadSignalStack {

// Room for the crash handler (about 16 KB with its buffers) and the unwinder it calls.
inline constexpr std::size_t Bytes = 64 * 1024;

// The memory of one alternate stack. Install sets it for the calling thread; the object
// must outlive that thread's use of it (until the thread ends or the stack is disabled).
class Stack {
public:
    Stack() = default;
    ~Stack() {
        if (memory_ != nullptr) {
            munmap(memory_, Bytes);
        }
    }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    // True when this stack is now the calling thread's; false when the thread had one
    // already, or the stack could not be made.
    bool Install() noexcept {
        stack_t current{};
        if (memory_ != nullptr || (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)) {
            return false;
        }
        void* const memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) {
            return false;
        }
        stack_t alternate{};
        alternate.ss_sp = memory;
        alternate.ss_size = Bytes;
        if (sigaltstack(&alternate, nullptr) != 0) {
            munmap(memory, Bytes);
            return false;
        }
        memory_ = memory;
        return true;
    }

private:
    void* memory_ = nullptr;
};

// A stack for the calling thread for the scope's life; open it first in a thread's entry.
class Scope {
public:
    Scope() noexcept : installed_(stack_.Install()) {}
    ~Scope() {
        if (installed_) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
        }
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Stack stack_;
    bool installed_;
};

}  // namespace ThreadSignalStack
#endif
#endif
