/*
 * Turns log calls into a level, an optional context, a name and either a finished message or a
 * format with arguments, then hands them to LogMessageDispatcher. Instance methods use the name
 * stored in the logger, while the static forms take it from Runtime::TypeName for a type given at
 * the call. A single static argument goes on as plain text through Write; a list of parts is
 * paired with a format from JoinFormats and goes through WriteFormat. Log<T> adds only
 * constructors that compute the name. No level is filtered out here.
 */
#pragma once
// Named loggers. A Log holds only its name; creating one has no side effect.
// Log<> is the logger with a given name; Log<T> is named after type T.
//
//   static const Vesk::Logging::Log<Bootstrapper> log;      // named "Pemble.Bootstrapper"
//   log.Warn("late");
//   log.InfoFormat("{0} steps", 3);
//   Vesk::Logging::Log<>::Info<Bootstrapper>("ready", 3, "steps");   // parts joined by spaces
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>
#include <Runtime/TypeName.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "Vesk/Logging/LogLevel.hpp"
#include "Vesk/Logging/LogMessageDispatcher.hpp"

namespace Engine {
class Object;
}

namespace Vesk::Logging {

namespace Detail {

// A literal nullptr has no value to format, so it becomes an empty text argument. The test is on
// the type, so a typed pointer that happens to be null still goes to MakeFormatArg.
template <typename A>
Runtime::FormatArg PartArg(const A& part) {
    if constexpr (std::is_null_pointer_v<A>) {
        return Runtime::FormatArg::Text({});
    } else {
        return Runtime::MakeFormatArg(part);
    }
}

// Decided by type, not by value: a null Engine::Object* still counts as a context, a bare nullptr
// does not. A pointer to a derived class converts only where that class is fully defined, so its
// header must be included at the call.
template <typename A>
constexpr bool IsContext = std::is_convertible_v<std::decay_t<A>, const Engine::Object*> &&
                           !std::is_null_pointer_v<std::decay_t<A>>;

// The primary template answers for an empty argument list, which has no first argument to inspect.
template <typename... A>
struct FirstIsContext : std::false_type {};
template <typename First, typename... Rest>
struct FirstIsContext<First, Rest...> : std::bool_constant<IsContext<First>> {};

// Strings, string views and character arrays are copied as they are; other types go through
// Runtime::ToText. The result is sent through Write, so braces in a message are not treated as
// placeholders.
template <typename M>
std::string MessageText(const M& message) {
    if constexpr (std::is_convertible_v<const M&, std::string_view>) {
        return std::string(std::string_view(message));
    } else {
        return Runtime::ToText(message);
    }
}

}  // namespace Detail

template <typename T = void>
class Log;

// Instance and static forms share names without clashing: N cannot be deduced from arguments, so
// log.Info("x") finds only the instance method, and a static form has to be called with its type,
// as in Info<Bootstrapper>("x").
template <>
class Log<void> {
public:
    explicit Log(std::string fullName) : fullName_(std::move(fullName)) {}

    const std::string& FullName() const noexcept { return fullName_; }

    // "{0} {1} ... {n-1}" for n from 0 to 13.
    static const std::array<std::string, 14>& JoinFormats();

    // --- Instance forms ---
    void Debug(std::string_view message) const { LogMessageDispatcher::Debug(fullName_, message); }
    // The context may be null; the dispatcher then treats the call like the form without one.
    void Debug(const Engine::Object* context, std::string_view message) const {
        LogMessageDispatcher::Debug(context, fullName_, message);
    }
    void Info(std::string_view message) const { LogMessageDispatcher::Info(fullName_, message); }
    void Info(const Engine::Object* context, std::string_view message) const {
        LogMessageDispatcher::Info(context, fullName_, message);
    }
    void Warn(std::string_view message) const { LogMessageDispatcher::Warn(fullName_, message); }
    void Warn(const Engine::Object* context, std::string_view message) const {
        LogMessageDispatcher::Warn(context, fullName_, message);
    }
    void Error(std::string_view message) const { LogMessageDispatcher::Error(fullName_, message); }
    void Error(const Engine::Object* context, std::string_view message) const {
        LogMessageDispatcher::Error(context, fullName_, message);
    }

    // The format and its arguments travel on separately and are turned into text later. Even with
    // no arguments the text takes the format route, unlike a call to Debug(message).
    template <typename... A>
    void DebugFormat(std::string_view format, const A&... args) const {
        Formatted(LogLevel::Debug, nullptr, fullName_, format, args...);
    }
    template <typename... A>
    void DebugFormat(const Engine::Object* context, std::string_view format, const A&... args) const {
        Formatted(LogLevel::Debug, context, fullName_, format, args...);
    }
    template <typename... A>
    void InfoFormat(std::string_view format, const A&... args) const {
        Formatted(LogLevel::Info, nullptr, fullName_, format, args...);
    }
    template <typename... A>
    void InfoFormat(const Engine::Object* context, std::string_view format, const A&... args) const {
        Formatted(LogLevel::Info, context, fullName_, format, args...);
    }
    template <typename... A>
    void WarnFormat(std::string_view format, const A&... args) const {
        Formatted(LogLevel::Warn, nullptr, fullName_, format, args...);
    }
    template <typename... A>
    void WarnFormat(const Engine::Object* context, std::string_view format, const A&... args) const {
        Formatted(LogLevel::Warn, context, fullName_, format, args...);
    }
    template <typename... A>
    void ErrorFormat(std::string_view format, const A&... args) const {
        Formatted(LogLevel::Error, nullptr, fullName_, format, args...);
    }
    template <typename... A>
    void ErrorFormat(const Engine::Object* context, std::string_view format, const A&... args) const {
        Formatted(LogLevel::Error, context, fullName_, format, args...);
    }

    // --- Static forms named after type N, without a logger object ---
    // One argument is the message; an engine object first is the context; any other
    // count is a list of parts joined by single spaces (at most 13).
    template <typename N, typename... A>
    static void Debug(const A&... args) {
        Named<N>(LogLevel::Debug, args...);
    }
    template <typename N, typename... A>
    static void Info(const A&... args) {
        Named<N>(LogLevel::Info, args...);
    }
    template <typename N, typename... A>
    static void Warn(const A&... args) {
        Named<N>(LogLevel::Warn, args...);
    }
    template <typename N, typename... A>
    static void Error(const A&... args) {
        Named<N>(LogLevel::Error, args...);
    }

    template <typename N, typename... A>
    static void DebugFormat(std::string_view format, const A&... args) {
        Formatted(LogLevel::Debug, nullptr, Runtime::TypeName<N>(), format, args...);
    }
    template <typename N, typename... A>
    static void InfoFormat(std::string_view format, const A&... args) {
        Formatted(LogLevel::Info, nullptr, Runtime::TypeName<N>(), format, args...);
    }
    template <typename N, typename... A>
    static void WarnFormat(std::string_view format, const A&... args) {
        Formatted(LogLevel::Warn, nullptr, Runtime::TypeName<N>(), format, args...);
    }
    template <typename N, typename... A>
    static void ErrorFormat(std::string_view format, const A&... args) {
        Formatted(LogLevel::Error, nullptr, Runtime::TypeName<N>(), format, args...);
    }

protected:
    // The common end of the instance, static and part-list format calls. The argument array is a
    // local that lives until WriteFormat returns, which covers the whole dispatch; with no
    // arguments it is a valid array of size 0.
    template <typename... A>
    static void Formatted(LogLevel level, const Engine::Object* context, std::string_view name,
                          std::string_view format, const A&... args) {
        const std::array<Runtime::FormatArg, sizeof...(A)> list{Detail::PartArg(args)...};
        LogMessageDispatcher::WriteFormat(level, context, name, format, list);
    }

    // The number of parts is the index into the table: "ready", 3, "steps" picks entry 3, "{0} {1}
    // {2}", giving "ready 3 steps". The last index is 13, so 14 parts throw before the table is
    // read. A context is not counted as a part.
    template <typename... A>
    static void Parts(LogLevel level, const Engine::Object* context, std::string_view name, const A&... parts) {
        const std::array<std::string, 14>& formats = JoinFormats();
        if (sizeof...(A) >= formats.size()) {
            throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        Formatted(level, context, name, formats[sizeof...(A)], parts...);
    }

    // Named calls this only with at least two arguments, so something always follows the context.
    // One remaining argument is sent as plain text; two or more are joined, so (context, "a", 3)
    // uses entry 2.
    template <typename N, typename First, typename... Rest>
    static void NamedWithContext(LogLevel level, const First& context, const Rest&... rest) {
        const std::string_view name = Runtime::TypeName<N>();
        if constexpr (sizeof...(Rest) == 1) {
            LogMessageDispatcher::Write(level, context, name, Detail::MessageText(rest...));
        } else {
            Parts(level, context, name, rest...);
        }
    }

    // The single-argument test comes first, so a lone engine object is logged as the message and
    // not taken as a context. A call with no arguments reaches Parts and uses entry 0, the empty
    // format.
    template <typename N, typename... A>
    static void Named(LogLevel level, const A&... args) {
        const std::string_view name = Runtime::TypeName<N>();
        if constexpr (sizeof...(A) == 1) {
            LogMessageDispatcher::Write(level, nullptr, name, Detail::MessageText(args...));
        } else if constexpr (sizeof...(A) >= 2 && Detail::FirstIsContext<A...>::value) {
            NamedWithContext<N>(level, args...);
        } else {
            Parts(level, nullptr, name, args...);
        }
    }

private:
    std::string fullName_;
};

// A logger named after type T ("Namespace.Class"), optionally with ".suffix".
template <typename T>
class Log : public Log<void> {
public:
    Log() : Log<void>(std::string(Runtime::TypeName<T>())) {}
    // With "Net" the name becomes "Pemble.Bootstrapper.Net". The dot is added even when the suffix
    // is empty.
    explicit Log(std::string_view suffix)
        : Log<void>(std::string(Runtime::TypeName<T>()) + "." + std::string(suffix)) {}
};

}  // namespace Vesk::Logging
