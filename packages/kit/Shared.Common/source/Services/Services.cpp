/*
 * Holds the small services of the kit: audio and tracking wrappers, text localisation, and time.
 * The wrappers forward to an optional inner service, and their helper functions fill in a missing
 * logger from a context and a missing context from GlobalContext. Localisation goes from a
 * dictionary through a provider to a LocalizedString, with a second provider asked when the first
 * has no answer. ManualTimeProvider moves its clocks only when told to.
 */
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>
#include <Runtime/Guid.hpp>

#include <utility>
#include <vector>

#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Logging/LoggerExtensions.hpp"
#include "Vesk/Shared/Common/Services/AudioService.hpp"
#include "Vesk/Shared/Common/Services/Localization.hpp"
#include "Vesk/Shared/Common/Services/TimeProvider.hpp"
#include "Vesk/Shared/Common/Services/TrackingService.hpp"

namespace Vesk::Shared::Common {

// ---- Audio -------------------------------------------------------------------------------

DebugAudioServiceDecorator::DebugAudioServiceDecorator(Logger<> logger)
    : DebugAudioServiceDecorator(nullptr, std::move(logger)) {}

// The audio service may be null, which the logger-only constructor relies on; the logger has to
// get past the guard.
DebugAudioServiceDecorator::DebugAudioServiceDecorator(std::shared_ptr<IAudioService> audioService, Logger<> logger)
    : audioService_(std::move(audioService)), logger_(Guard::Against.Default(std::move(logger), "logger")) {}

void DebugAudioServiceDecorator::TriggerEvent(const std::string& id) {
    // Without an inner service the event ends here, so callers can trigger events with no audio
    // present.
    if (audioService_) {
        audioService_->TriggerEvent(id);
    }
}

std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService, Logger<> logger) {
    return std::make_shared<DebugAudioServiceDecorator>(std::move(audioService), std::move(logger));
}

// Takes the logger for the decorator's own type from the context, then hands over to the overload
// above. The overload without a context starts one step earlier, with the global one.
std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService,
                                                          IContext& context) {
    return WithDebugLogs(std::move(audioService), GetLogger<DebugAudioServiceDecorator>(context));
}

std::shared_ptr<DebugAudioServiceDecorator> WithDebugLogs(std::shared_ptr<IAudioService> audioService) {
    return WithDebugLogs(std::move(audioService), GlobalContext::Get());
}

// Of the three forms, this one depends on the global context, the next takes the service directly,
// and the last looks it up in a given context. Only the identifier's text reaches the service.
void Trigger(const AudioEventId& eventId) { GlobalContext::GetService<IAudioService>()->TriggerEvent(eventId.Id); }
void Trigger(const AudioEventId& eventId, IAudioService& audioService) { audioService.TriggerEvent(eventId.Id); }
void Trigger(const AudioEventId& eventId, IContext& context) {
    context.GetService<IAudioService>()->TriggerEvent(eventId.Id);
}

// ---- Localisation ------------------------------------------------------------------------

LocalizedString WithReplacedPlaceholders(const LocalizedString& text, const std::vector<std::string>& replacements) {
    // Checked first because the value is dereferenced below, and reading an empty optional is
    // undefined. A text that was not found therefore throws here.
    if (!text.Value) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "format");
    }
    std::vector<Runtime::FormatArg> args;
    args.reserve(replacements.size());
    for (const std::string& replacement : replacements) {
        // Arguments keep the order of the replacements: the first one is argument 0, the second
        // argument 1.
        args.push_back(Runtime::FormatArg::Text(replacement));
    }
    return text.WithValue(Runtime::FormatList(*text.Value, args));
}

LocalizedString Localize(IContext& context, const std::string& key) {
    return context.GetService<ILocalizationProvider>()->Localize(key);
}

LocalizedString Localize(const std::string& key) { return Localize(GlobalContext::Get(), key); }

// ---- Time --------------------------------------------------------------------------------

std::int64_t GetUnixTimeInMilliseconds(const ITimeProvider& timeProvider) {
    // Integer division drops the part of a millisecond toward zero: 1.5 ms after the epoch gives
    // 1, and 1.5 ms before it gives -1, not -2.
    return (timeProvider.UtcNow().Ticks() - Runtime::DateTime::UnixEpochTicks) / Runtime::TimeSpan::TicksPerMillisecond;
}

}  // namespace Vesk::Shared::Common

namespace Vesk::Shared::Common::Tracking {

NoopTrackingService::NoopTrackingService() : funnelId_(Runtime::Guid::Empty().ToString()) {}

DebugTrackingService::DebugTrackingService(Logger<> logger) : DebugTrackingService(nullptr, std::move(logger)) {}

DebugTrackingService::DebugTrackingService(std::shared_ptr<ITrackingService> trackingService, Logger<> logger)
    : trackingService_(std::move(trackingService)),
      logger_(Guard::Against.Default(std::move(logger), "logger")),
      funnelId_(Runtime::Guid::Empty().ToString()) {}

void DebugTrackingService::TrackEvent(const std::string& message) {
    // The inner service is optional, as with audio: a message without one goes no further.
    if (trackingService_) {
        trackingService_->TrackEvent(message);
    }
}

std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService, Logger<> logger) {
    return std::make_shared<DebugTrackingService>(std::move(trackingService), std::move(logger));
}

// Works like the audio counterpart: the logger comes from the context, and the overload below
// supplies the global context.
std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService,
                                                    IContext& context) {
    return WithDebugLogs(std::move(trackingService), GetLogger<DebugTrackingService>(context));
}

std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService) {
    return WithDebugLogs(std::move(trackingService), GlobalContext::Get());
}

}  // namespace Vesk::Shared::Common::Tracking

namespace Vesk::Shared::Common::Localizations {

// The map is shared, not copied: entries added here are seen by other holders of the pointer, and
// their changes are seen here. There is no lock.
LanguageDictionary::LanguageDictionary(std::shared_ptr<std::map<std::string, std::string>> entries)
    : entries_(Guard::Against.Null(std::move(entries), "entries")) {}

void LanguageDictionary::Add(const std::string& key, const std::string& value) {
    // emplace does not overwrite, so a repeated key keeps its first text and the caller gets the
    // exception.
    if (!entries_->emplace(key, value).second) {
        throw Runtime::ArgumentException("An item with the same key has already been added. Key: " + key, "key");
    }
}

// Returns a copy, or nullopt for an unknown key, so a key stored with an empty text can be told
// from one that is absent.
std::optional<std::string> LanguageDictionary::Get(const std::string& key) const {
    const auto found = entries_->find(key);
    if (found == entries_->end()) {
        return std::nullopt;
    }
    return found->second;
}

LocalizationProvider::LocalizationProvider(std::shared_ptr<const ILanguageDictionary> language)
    : language_(Guard::Against.Null(std::move(language), "language")) {}

LocalizedString LocalizationProvider::Localize(const std::string& key) const {
    std::optional<std::string> text = language_->Get(key);
    // An unknown key is not an error: the default LocalizedString stands for it, without the key,
    // and FallBackLocalizationProvider tests for that.
    if (!text) {
        return {};
    }
    return {key, std::move(text)};
}

FallBackLocalizationProvider::FallBackLocalizationProvider(std::shared_ptr<const ILocalizationProvider> main,
                                                           std::shared_ptr<const ILocalizationProvider> fallback)
    : main_(Guard::Against.Null(std::move(main), "main")), fallback_(Guard::Against.Null(std::move(fallback), "fallback")) {}

LocalizedString FallBackLocalizationProvider::Localize(const std::string& key) const {
    LocalizedString answer = main_->Localize(key);
    // The fallback is asked only when the main answer is the default, and its own answer is
    // returned even if that is the default too. As this class is itself built from providers,
    // longer chains can be made by nesting.
    return answer.IsDefault() ? fallback_->Localize(key) : answer;
}

std::shared_ptr<FallBackLocalizationProvider> FallbackTo(std::shared_ptr<const ILocalizationProvider> main,
                                                         std::shared_ptr<const ILocalizationProvider> fallback) {
    return std::make_shared<FallBackLocalizationProvider>(std::move(main), std::move(fallback));
}

}  // namespace Vesk::Shared::Common::Localizations

namespace Vesk::Shared::Common::TimeProviders {

// Sets both clocks to the same moment, so no offset between UTC and local time remains, and starts
// the time since startup again from zero.
void ManualTimeProvider::SetTime(const Runtime::DateTime time) noexcept {
    utcNow_ = time;
    now_ = time;
    timeSinceStartup_ = Runtime::TimeSpan::Zero();
}

void ManualTimeProvider::FastForward(const Runtime::TimeSpan span) {
    // All three new values are worked out before any member is changed, so an exception on the way
    // leaves the clocks as they were and in step with each other.
    const Runtime::DateTime utcNow = utcNow_.Add(span);
    const Runtime::DateTime now = now_.Add(span);
    std::int64_t ticks = 0;
    // Signed overflow would be undefined in a plain addition; the builtin reports it instead. With
    // 5 s since startup a span of 3 s gives 8 s, and a span of -2 s gives 3 s, as negative spans
    // are not refused here.
    if (__builtin_add_overflow(timeSinceStartup_.Ticks(), span.Ticks(), &ticks)) {
        throw Runtime::OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    utcNow_ = utcNow;
    now_ = now;
    timeSinceStartup_ = Runtime::TimeSpan::FromTicks(ticks);
}

}  // namespace Vesk::Shared::Common::TimeProviders
