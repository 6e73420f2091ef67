#pragma once
// The exception kinds the system throws. what() is always the exact message text;
// the texts are part of the behaviour and tests compare them verbatim.
#include <stdexcept>
#include <string>

namespace Runtime {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Carries the name of the offending parameter separately; what() stays the bare message.
class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : Exception(message), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

#define RUNTIME_DECLARE_EXCEPTION(Name)                                         \
    class Name : public Exception {                                             \
    public:                                                                     \
        explicit Name(const std::string& message) : Exception(message) {}       \
    }

RUNTIME_DECLARE_EXCEPTION(InvalidOperationException);
RUNTIME_DECLARE_EXCEPTION(NotSupportedException);
RUNTIME_DECLARE_EXCEPTION(NotImplementedException);
RUNTIME_DECLARE_EXCEPTION(IndexOutOfRangeException);
RUNTIME_DECLARE_EXCEPTION(KeyNotFoundException);
RUNTIME_DECLARE_EXCEPTION(InvalidCastException);
RUNTIME_DECLARE_EXCEPTION(NullReferenceException);
RUNTIME_DECLARE_EXCEPTION(FormatException);
RUNTIME_DECLARE_EXCEPTION(TimeoutException);
RUNTIME_DECLARE_EXCEPTION(OverflowException);
RUNTIME_DECLARE_EXCEPTION(DuplicateKeyException);
RUNTIME_DECLARE_EXCEPTION(ObjectDisposedException);
RUNTIME_DECLARE_EXCEPTION(OperationCanceledException);

#undef RUNTIME_DECLARE_EXCEPTION

}  // namespace Runtime
