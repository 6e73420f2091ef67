#pragma once
// JSON answers for an outside device-query tool, on a Server: device facts, the time
// scale, attribution and state records, the build's identity and network reachability.
// Every reply is {"success": ..., "data": ...} (or {"success": true} without data) as
// "application/json". The routes carry no anchors, so a path containing one matches it.
#include <memory>
#include <optional>
#include <string>

#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace Vesk::VeskConsole {

class HarnixConsoleExtension {
public:
    struct TorvelAttributes {
        std::string install_id = "sample-project-install-id";
    };
    struct State {
        std::string build_variation = "dev";
    };

    HarnixConsoleExtension(Server& server, std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour,
                           std::optional<BuildInfo> buildInfo = std::nullopt);
    void Dispose() {}

    // {"success": true} or {"success": false} without data; with data (a JSON text) the
    // map of "success" and "data", serialized compactly.
    static void Respond(RequestContext& context, bool success, const std::optional<std::string>& data = std::nullopt);
    static void Success(RequestContext& context) { Respond(context, true); }

private:
    void AppIdentify(RequestContext& context);

    Server& server_;
    std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour_;
    std::optional<BuildInfo> buildInfo_;
};

}  // namespace Vesk::VeskConsole
