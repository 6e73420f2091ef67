#pragma once
// The kit's audio-trigger face: events by id text, a do-nothing service and a debug
// decorator that passes triggers on (it holds a logger but writes nothing).
#include <memory>
#include <string>
#include <utility>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Logging/Logger.hpp"

namespace Vesk::Shared::Common {

class IAudioService {
public:
    virtual ~IAudioService() = default;
    virtual void TriggerEvent(const std::string& id) = 0;
};

struct AudioEventId {
    std::string Id;

    AudioEventId(std::string id) : Id(std::move(id)) {}          // NOLINT: implicit on purpose
    AudioEventId(const char* id) : Id(id == nullptr ? "" : id) {}  // NOLINT: implicit on purpose
    operator const std::string&() const noexcept { return Id; }    // NOLINT: implicit on purpose
};

class NoopAudioService final : public IAudioService {
public:
    void TriggerEvent(const std::string& /*id*/) override {}
};

class DebugAudioServiceDecorator final : public IAudioService {
public:
    // A default (empty) logger is refused ("logger").
    explicit DebugAudioServiceDecorator(Logger<> logger);
    DebugAudioServiceDecorator(std::shared_ptr<IAudioService> audioService, Logger<> logger);

    // Passes the id to the decorated service, when there is one.
    void TriggerEvent(const std::string& id) override;

private:
    std::shared_ptr<IAudioService> audioService_;
    Logger<> logger_;
};

std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService, Logger<> logger);
// The logger from the context's log writer, tagged DebugAudioServiceDecorator.
std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService,
                                                          IContext& context);
// The same on the global context.
std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService);

// Triggers the event on the global context's IAudioService, a given service, or a
// context's.
void Trigger(const AudioEventId& eventId);
void Trigger(const AudioEventId& eventId, IAudioService& audioService);
void Trigger(const AudioEventId& eventId, IContext& context);

}  // namespace Vesk::Shared::Common
