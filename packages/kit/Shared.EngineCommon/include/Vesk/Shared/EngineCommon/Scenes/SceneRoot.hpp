#pragma once
// The component a scene names as its root: the scene manager finds it among the scene's
// root objects after a load and hands it the service context and the start-up data.
#include <Engine/Behaviour.hpp>
#include <Runtime/Exceptions.hpp>

#include <any>
#include <memory>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/PersistedData/PersistedType.hpp"
#include "Vesk/Shared/EngineCommon/Scenes/SceneId.hpp"

namespace Vesk::Shared::EngineCommon::Scenes {

class ISceneRoot {
public:
    virtual ~ISceneRoot() = default;
    virtual SceneId Scene() const = 0;
    virtual void Initialize(std::shared_ptr<Common::IContext> context, const std::any& data) = 0;
};

// A root without start-up data.
class SceneRoot : public Engine::Behaviour, public ISceneRoot {
public:
    const std::shared_ptr<Common::IContext>& Context() const noexcept { return context_; }

    void Initialize(std::shared_ptr<Common::IContext> context, const std::any& /*data*/) final {
        context_ = std::move(context);
        Initialize();
    }

protected:
    virtual void Initialize() = 0;

private:
    std::shared_ptr<Common::IContext> context_;
};

// A root whose start-up data is a TSceneData: data of another type is an
// InvalidCastException, and no data for a value type a NullReferenceException.
template <typename TSceneData>
class SceneRootOf : public Engine::Behaviour, public ISceneRoot {
public:
    const std::shared_ptr<Common::IContext>& Context() const noexcept { return context_; }

    void Initialize(std::shared_ptr<Common::IContext> context, const std::any& data) final {
        context_ = std::move(context);
        if (!data.has_value() && Common::PersistedType::Of<TSceneData>().isValueType) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        Initialize(Common::CastPersisted<TSceneData>(data));
    }

protected:
    virtual void Initialize(const TSceneData& startupData) = 0;

private:
    std::shared_ptr<Common::IContext> context_;
};

}  // namespace Vesk::Shared::EngineCommon::Scenes
