/*
 * Adds JSON endpoints to the console server for device details, app speed, install and build data,
 * and network reachability. The constructor registers the routes, and their handlers answer
 * through Respond, which wraps the outcome in an object with a success flag and optional data.
 * Build information is completed from the running application on the first identify request and
 * kept for later ones.
 */
#include "Vesk/VeskConsole/Server/HarnixConsoleExtension.hpp"

#include <nlohmann/json.hpp>

#include <Engine/Application.hpp>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Vesk::VeskConsole {

namespace {

// A decimal number; anything else fails the request through the server's failure path.
float ParseSpeed(const std::optional<std::string>& text) {
    // A missing parameter and an empty one are treated alike.
    if (!text || text->empty()) throw std::invalid_argument("missing speed");
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Requires the whole text to be used, so "1.5x" is refused. from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (error != std::errc{} || end != text->data() + text->size() || !std::isfinite(value))
        throw std::invalid_argument("malformed speed");
    return value;
}

}  // namespace

// The identify route captures this, so the object must stay alive and in place for as long as the
// server can run that route.
HarnixConsoleExtension::HarnixConsoleExtension(Server& server,
                                               std::shared_ptr<StaticBehaviourUtil::IStaticBehaviour> staticBehaviour,
                                               std::optional<BuildInfo> buildInfo)
    : server_(server), staticBehaviour_(std::move(staticBehaviour)), buildInfo_(std::move(buildInfo)) {
    auto route = [this](const std::string& pattern, ServerRoute::Callback callback) {
        server_.RegisterRoute(std::make_shared<ServerRoute>(pattern, std::move(callback), "(GET|HEAD)", true));
    };
    route("/harnix/system/device-info", [](RequestContext& context) {
        Respond(context, true, CMDDefaultCommands::DeviceInfo().ToJson());
    });
    route("/harnix/app/speed/set", [](RequestContext& context) {
        // Parsing comes first: a bad value throws before the speed is touched or a response is
        // written.
        CMDDefaultCommands::AppSpeedSet(ParseSpeed(context.Query("speed")));
        Respond(context, true);
    });
    route("/harnix/system/torvel-attributes", [](RequestContext& context) {
        Respond(context, true, nlohmann::ordered_json{{"install_id", TorvelAttributes{}.install_id}}.dump());
    });
    route("/harnix/app/identify", [this](RequestContext& context) { AppIdentify(context); });
    route("/harnix/app/state", [](RequestContext& context) {
        Respond(context, true, nlohmann::ordered_json{{"build_variation", State{}.build_variation}}.dump());
    });
    route("/harnix/network/is-internet-reachable", [](RequestContext& context) {
        // The success flag itself carries the answer here, so false means the network is
        // unreachable, not that the request failed.
        Respond(context, Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable);
    });
}

void HarnixConsoleExtension::Respond(RequestContext& context, const bool success,
                                     const std::optional<std::string>& data) {
    if (!data) {
        ResponseExtension::WriteString(context.Response(), success ? "{\"success\": true}" : "{\"success\": false}",
                                       "application/json");
        return;
    }
    nlohmann::ordered_json response;
    response["success"] = success;
    // The data arrives as JSON text and is parsed so that it nests as a value, not as a quoted
    // string. Data of {"a":1} yields {"success":true,"data":{"a":1}}. Text that is not valid JSON
    // makes parse throw before anything is written.
    response["data"] = nlohmann::ordered_json::parse(*data);
    ResponseExtension::WriteString(context.Response(), response.dump(), "application/json");
}

void HarnixConsoleExtension::AppIdentify(RequestContext& context) {
    if (!buildInfo_) {
        buildInfo_ = BuildInfo();
    }
    // Values supplied at construction win; the application's identifier and version fill in just
    // what is unset or empty. The result stays in buildInfo_, so later requests find it filled.
    if (!buildInfo_->game_name || buildInfo_->game_name->empty()) {
        buildInfo_->game_name = Engine::Application::identifier();
    }
    if (!buildInfo_->game_version || buildInfo_->game_version->empty()) {
        buildInfo_->game_version = Engine::Application::version();
    }
    Respond(context, true, buildInfo_->ToJson());
}

}  // namespace Vesk::VeskConsole
