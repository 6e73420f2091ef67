#ifndef THREAD_SIGNAL_STACK_H
#define THREAD_SIGNAL_STACK_H
/* An alternate signal stack for the calling thread, so that the crash writer's handlers
 * still run, and write their report, when a thread overflows its own stack. Every thread
 * the project starts calls ThreadSignalStack::Enter() first in its entry point (stand-in
 * workers, HTTP transfers, the audio callback, the console server's I/O threads). A
 * thread that already has one (the thread that installed the crash handlers, or one a
 * sanitizer runtime equipped) keeps it. The stack goes when the thread ends; calling
 * Enter again on the same thread does nothing.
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

namespace Detail {

class Stack {
public:
    Stack() noexcept {
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
            return;
        }
        void* const memory = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) {
            return;
        }
        stack_t alternate{};
        alternate.ss_sp = memory;
        alternate.ss_size = Bytes;
        if (sigaltstack(&alternate, nullptr) != 0) {
            munmap(memory, Bytes);
            return;
        }
        memory_ = memory;
    }
    ~Stack() {
        if (memory_ == nullptr) {
            return;
        }
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(memory_, Bytes);
    }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

private:
    void* memory_ = nullptr;
};

}  // namespace Detail

inline void Enter() noexcept {
    thread_local const Detail::Stack stack;
    static_cast<void>(stack);
}

}  // namespace ThreadSignalStack
#endif
#endif
