#pragma once
// What the kit needs of a routine runner: start a routine (an engine enumerator,
// advanced once per frame; a yielded routine runs to its end before the next step) and
// stop it again by the token it handed out. The runner over the engine is the update
// proxy's; tests may bring their own.
#include <Engine/Routine.hpp>

#include <any>
#include <memory>
#include <utility>

namespace Vesk::Shared::Common {

class ICoroutineRunner;

// A started routine. Stop (or Dispose) stops it through its runner; a default handle,
// or one whose runner is gone, stops nothing.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    CoroutineHandle(std::weak_ptr<ICoroutineRunner> runner, std::any context)
        : runner_(std::move(runner)), context_(std::move(context)) {}

    void Stop() const;
    void Dispose() const { Stop(); }

    const std::any& Context() const noexcept { return context_; }

private:
    std::weak_ptr<ICoroutineRunner> runner_;
    std::any context_;
};

// Runners are shared: the handles they give out refer back to them weakly
// (weak_from_this()).
class ICoroutineRunner : public std::enable_shared_from_this<ICoroutineRunner> {
public:
    virtual ~ICoroutineRunner() = default;
    virtual CoroutineHandle StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) = 0;
    // context: the runner's own token, as carried by the handle.
    virtual void StopCoroutine(const std::any& context) = 0;
};

inline void CoroutineHandle::Stop() const {
    if (const std::shared_ptr<ICoroutineRunner> runner = runner_.lock()) {
        runner->StopCoroutine(context_);
    }
}

}  // namespace Vesk::Shared::Common
