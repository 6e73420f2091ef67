#pragma once
// The usual services of a context, reached by name.
#include <memory>
#include <string>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"

namespace Vesk::Shared::Common {

template <typename T>
T GetSettings(IContext& context) {
    return context.GetService<ISettingsProvider>()->GetSettings<T>();
}

template <typename T>
T LoadResource(IContext& context, const std::string& path) {
    return context.GetService<IResourceProvider>()->Load<T>(path);
}

template <typename T>
std::shared_ptr<IAsync<T>> LoadResourceAsync(IContext& context, const std::string& path) {
    return context.GetService<IResourceProvider>()->LoadAsync<T>(path);
}

inline bool IsInitialized(const IContext& context) {
    return context.State() == AppContextNs::ContextState::Initialized;
}

// Any service provider by type: GetService<T> fails with "Cannot find Service of type:
// {0}" when the provider answers nothing; TryGetService<T> answers null then.
template <typename T>
std::shared_ptr<T> GetService(IServiceProvider& provider) {
    std::shared_ptr<void> found = provider.GetService(typeid(T));
    if (!found) {
        throw Runtime::InvalidOperationException(
            Runtime::Format("Cannot find Service of type: {0}", Runtime::TypeName<T>()));
    }
    return std::static_pointer_cast<T>(std::move(found));
}

template <typename T>
std::shared_ptr<T> TryGetService(IServiceProvider& provider) {
    return std::static_pointer_cast<T>(provider.GetService(typeid(T)));
}

}  // namespace Vesk::Shared::Common
