#pragma once
// The one context the whole process reaches without being handed it. Nothing sets one
// in this build; tests set and clear it (Set(nullptr) disposes and forgets the held one).
//
// Every operation but TryGet fails without a held context:
// NullReferenceException "Global app context is not initialized. Call `GlobalContext.Set()` first.".
#include <memory>
#include <string>

#include "Vesk/Shared/Common/AppContext/ContextExtensions.hpp"
#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Logging/Logger.hpp"

namespace Vesk::Shared::Common {

class GlobalContext {
public:
    // Disposes the held context first, even when it is the one being set.
    static void Set(std::shared_ptr<IContext> context);
    static IContext& Get();
    static std::shared_ptr<IContext> TryGet() { return instance_; }

    template <typename T>
    static std::shared_ptr<T> GetService() {
        return Get().GetService<T>();
    }
    template <typename T>
    static std::shared_ptr<T> TryGetService() {
        return Get().TryGetService<T>();
    }
    template <typename T>
    static T GetSettings() {
        return Common::GetSettings<T>(Get());
    }
    template <typename T>
    static T LoadResource(const std::string& path) {
        return Common::LoadResource<T>(Get(), path);
    }
    template <typename T>
    static std::shared_ptr<IAsync<T>> LoadResourceAsync(const std::string& path) {
        return Common::LoadResourceAsync<T>(Get(), path);
    }

    // Loggers writing through the global context's ILogWriter service: with no tag, a
    // given tag (a blank text gives none), or T's short type name.
    static Logger<> GetLogger(const Logging::Tag& tag = Logging::Tag::Default());
    template <typename T>
    static Logger<> GetLogger() {
        return Logger<T>(GetService<Logging::ILogWriter>());
    }

    static constexpr bool IsReleaseBuild = true;
    static constexpr bool IsDevelopmentBuild = false;
    static constexpr bool IsInEngineEditor = false;

private:
    static inline std::shared_ptr<IContext> instance_;
};

}  // namespace Vesk::Shared::Common
