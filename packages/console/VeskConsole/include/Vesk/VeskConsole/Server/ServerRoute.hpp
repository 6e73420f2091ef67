#pragma once
// One HTTP route of the console server: a case-insensitive path pattern, a method pattern
// and where the callback runs.
#include <functional>
#include <regex>
#include <string>

namespace Vesk::VeskConsole {

class RequestContext;

struct ServerRoute {
    using Callback = std::function<void(RequestContext&)>;

    ServerRoute(const std::string& route, Callback callback, const std::string& methods = "(GET|HEAD)",
                bool runOnMainThread = true)
        : m_route(route, std::regex::ECMAScript | std::regex::icase),
          m_methods(methods, std::regex::ECMAScript),
          m_runOnMainThread(runOnMainThread),
          m_callback(std::move(callback)) {}

    const std::regex m_route;
    const std::regex m_methods;
    const bool m_runOnMainThread;
    const Callback m_callback;
};

}  // namespace Vesk::VeskConsole
