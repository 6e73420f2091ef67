/*
 * Checks how a Mediator finds the handler for a request. Registration stores a factory under a
 * request type; Execute looks the factory up by the type of the request object, has it make a
 * handler and returns the handler's async result. The cases cover a new handler per execution,
 * replacing a registration, and the three ways to fail: no factory, a handler with another
 * response type, and a null request.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <string>

#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/Common/Mediator/Mediator.hpp"
#include "Vesk/Shared/Common/Mediator/RequestHandler.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::MediatorNs;

namespace Levels {

struct LoadLevel : IRequest<std::string> {
    explicit LoadLevel(const int number) : number(number) {}
    int number;
};
// Adds nothing to its base; it exists to have a different runtime type from LoadLevel.
struct LoadBonusLevel final : LoadLevel {
    using LoadLevel::LoadLevel;
};
// With no type argument, the request has no response value, only a state.
struct Save : IRequest<> {};

class LevelLoader final : public RequestHandler<LoadLevel, std::string> {
public:
    std::shared_ptr<IAsync<std::string>> Process(std::shared_ptr<const LoadLevel> request) override {
        // The async is already finished when returned, so the tests can read its result without
        // stepping anything.
        return Async<>::Finished("level " + std::to_string(request->number));
    }
};

class Saver final : public RequestHandler<Save> {
public:
    std::shared_ptr<IAsync<>> Process(std::shared_ptr<const Save>) override { return Async<>::Finished(); }
};

// Registered without a response for a request that has one.
class SilentLoader final : public RequestHandler<LoadLevel> {
public:
    std::shared_ptr<IAsync<>> Process(std::shared_ptr<const LoadLevel>) override { return Async<>::Finished(); }
};

}  // namespace Levels

// Gives the type a fixed readable name, which the error message for a missing factory prints.
RUNTIME_TYPE_NAME(Levels::LoadBonusLevel, "Levels.LoadBonusLevel");

TEST(MediatorTest, EachExecutionAsksTheFactoryForAHandler) {
    Mediator mediator;
    int created = 0;
    // The factory captures created by reference, so the counter must outlive the mediator's use of
    // it. Both are locals of this test.
    mediator.RegisterRequestHandler<Levels::LoadLevel, std::string>([&]() {
        ++created;
        return std::make_shared<Levels::LevelLoader>();
    });
    EXPECT_EQ(mediator.Execute(std::make_shared<const Levels::LoadLevel>(3))->Result(), "level 3");
    // The result is ignored: this second call only has to raise the counter, which would stay at 1
    // if handlers were kept.
    mediator.Execute(std::make_shared<Levels::LoadLevel>(4));
    EXPECT_EQ(created, 2);
}

TEST(MediatorTest, ASecondRegistrationReplacesTheFirst) {
    Mediator mediator;
    // The return type has to be spelled out, because a body that only throws would be deduced as
    // void. If this factory were still in use, its exception would fail the test.
    mediator.RegisterRequestHandler<Levels::Save>([]() -> std::shared_ptr<IRequestHandler<Levels::Save>> {
        throw Runtime::InvalidOperationException("first factory");
    });
    mediator.RegisterRequestHandler<Levels::Save>([]() { return std::make_shared<Levels::Saver>(); });
    EXPECT_EQ(mediator.Execute(std::make_shared<Levels::Save>())->State(), AsyncState::Succeeded);
}

TEST(MediatorTest, ARequestOfADerivedTypeFindsNoFactory) {
    Mediator mediator;
    mediator.RegisterRequestHandler<Levels::LoadLevel, std::string>([]() { return std::make_shared<Levels::LevelLoader>(); });
    // The pointer's type is LoadLevel, which is registered, but the object is a LoadBonusLevel.
    // Lookup goes by the object, without trying base types.
    const std::shared_ptr<Levels::LoadLevel> bonus = std::make_shared<Levels::LoadBonusLevel>(1);
    try {
        mediator.Execute(bonus);
        FAIL() << "expected InvalidOperationException";
    } catch (const Runtime::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Factory not found for type: Levels.LoadBonusLevel");
    }
}

TEST(MediatorTest, AHandlerOfTheWrongKindIsAnInvalidCast) {
    Mediator mediator;
    mediator.RegisterRequestHandler<Levels::LoadLevel, void>([]() { return std::make_shared<Levels::SilentLoader>(); });
    // Registration accepts the handler, as its response type matches the void given there. The
    // mismatch shows here, where LoadLevel asks for a string result.
    EXPECT_THROW(mediator.Execute(std::make_shared<Levels::LoadLevel>(1)), Runtime::InvalidCastException);
}

TEST(MediatorTest, ANullRequestFailsTheGuard) {
    Mediator mediator;
    try {
        // The pointer is typed so that Execute can deduce the request type; the null is caught
        // before any lookup, so no factory needs to be registered.
        mediator.Execute(std::shared_ptr<Levels::Save>());
        FAIL() << "expected ArgumentNullException";
    } catch (const Runtime::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "request");
    }
}
