#pragma once
// Writes the game's bus events and the tracking events made from them to a file, one
// JSON object a line, so a headless session can be checked after it ran:
//
//   {"frame":412,"time":6.87,"source":"bus","type":"GameEndEvent","levelId":0,...}
//   {"frame":412,"time":6.87,"source":"tracking","event":{...the tracking text...}}
//   {"frame":413,"time":6.88,"source":"state","state":"Meta"}
//
// Attach subscribes once the shell's bus exists (it retries every frame until then).
// Absent texts are written as null.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Runtime/Delegate.hpp"

namespace Tiles {

class EventLog {
public:
    // Throws Runtime::InvalidOperationException when the file cannot be opened for writing.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Once a frame, before the frame runs: subscribes when the bus has appeared, and
    // notes a change of the application state.
    void Poll(int frame);

private:
    void Subscribe();
    void Write(nlohmann::ordered_json line);
    void OnLog(const std::string& message, const std::string& stackTrace, Engine::LogType type);

    std::ofstream out_;
    std::shared_ptr<Pemble::Shared::IEventService> bus_;
    std::shared_ptr<Pemble::Shared::IAppStateMachine> stateMachine_;
    std::int32_t lastState_ = -1;
    int frame_ = 0;
    struct Subscriptions;
    std::unique_ptr<Subscriptions> subscriptions_;
};

}  // namespace Tiles
