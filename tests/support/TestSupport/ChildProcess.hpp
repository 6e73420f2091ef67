#pragma once
// Running a piece of a test in a forked child process, so that what it does to its own
// process (a file-size limit, a crash) cannot reach the test runner.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>

namespace TestSupport {

// Runs body in a child process and returns its exit code, or -1 when the child did not
// exit normally. The child leaves through _exit, so no test-framework or static state is
// torn down twice; an exception escaping body gives exit code 125.
inline int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return -1;
    }
    if (child == 0) {
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Limits the files this process writes to bytes: a write past the limit fails with EFBIG
// (SIGXFSZ is ignored), as a full disk would make it fail. Meant for a RunInChild body.
inline void LimitFileSize(const rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace TestSupport
