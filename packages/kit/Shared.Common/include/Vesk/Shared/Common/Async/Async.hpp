#pragma once
// Operations the caller finishes by hand:
//
//   auto loading = std::make_shared<Async<int>>();
//   loading->AddStateChanged([](IAsync<>& op) { ... });
//   loading->Finish(42);                       // listeners run here, synchronously
//
//   Async<>::Finished();  Async<>::Finished(3);  Async<>::Failed(context);
//
// A second finish of any kind throws "Cannot finish already finished task" and changes
// nothing.
#include <Runtime/Exceptions.hpp>

#include <any>
#include <memory>
#include <optional>
#include <utility>

#include "Vesk/Shared/Common/Async/AsyncBase.hpp"

namespace Vesk::Shared::Common {

template <typename T = void>
class Async;

template <>
class Async<void> final : public AsyncBase<IAsync<>> {
public:
    void Finish() { SetState(AsyncState::Succeeded, {}); }
    void Fail(std::any context) { SetState(AsyncState::Failed, std::move(context)); }
    // Finishes as the other operation did, which must already be finished.
    void FinishSameAs(const IAsync<>& alreadyFinishedTask) {
        ThrowIfInProgress(alreadyFinishedTask);
        SetState(alreadyFinishedTask.State(), alreadyFinishedTask.Context());
    }

    static std::shared_ptr<Async<>> Finished() {
        auto finished = std::make_shared<Async<>>();
        finished->Finish();
        return finished;
    }
    template <typename T>
    static std::shared_ptr<Async<T>> Finished(T result);
    static std::shared_ptr<Async<>> Failed(std::any context) {
        auto failed = std::make_shared<Async<>>();
        failed->Fail(std::move(context));
        return failed;
    }
};

template <typename T>
class Async final : public AsyncBase<IAsync<T>> {
public:
    const T& Result() const override {
        if (this->State() != AsyncState::Succeeded) {
            throw Runtime::InvalidOperationException("Result is not ready.");
        }
        return *result_;
    }

    // A finished operation keeps its result: the second finish is refused before
    // anything is stored.
    void Finish(T finishResult) {
        this->ThrowIfDone();
        result_ = std::move(finishResult);
        this->SetState(AsyncState::Succeeded, {});
    }
    void Fail(std::any context) { this->SetState(AsyncState::Failed, std::move(context)); }
    // Finishes as the other operation did (with its value when it succeeded); the other
    // must already be finished.
    void FinishSameAs(const IAsync<T>& alreadyFinishedTask) {
        this->ThrowIfInProgress(alreadyFinishedTask);
        this->ThrowIfDone();
        if (alreadyFinishedTask.State() == AsyncState::Succeeded) {
            result_ = alreadyFinishedTask.Result();
        }
        this->SetState(alreadyFinishedTask.State(), alreadyFinishedTask.Context());
    }

    static std::shared_ptr<Async<T>> Finished(T result) {
        auto finished = std::make_shared<Async<T>>();
        finished->Finish(std::move(result));
        return finished;
    }
    static std::shared_ptr<Async<T>> Failed(std::any context) {
        auto failed = std::make_shared<Async<T>>();
        failed->Fail(std::move(context));
        return failed;
    }

private:
    std::optional<T> result_;
};

template <typename T>
std::shared_ptr<Async<T>> Async<void>::Finished(T result) {
    return Async<T>::Finished(std::move(result));
}

}  // namespace Vesk::Shared::Common
