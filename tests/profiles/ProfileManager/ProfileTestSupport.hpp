#pragma once
// Component classes, a device of settable facts and a log journal for the profile tests.
#include <memory>
#include <string>
#include <vector>

#include <Engine/Debug.hpp>
#include <Vesk/Performance/ProfileComponent.hpp>
#include <Vesk/Performance/ProfileCondition/DeviceSpecsProvider.hpp>
#include <Vesk/Performance/ProfileParameters.hpp>

namespace ProfileTests {

using namespace Vesk::Performance;

// The component most tests use. Its defaults, Count 3 and Scale 1, are what the tests expect
// whenever no profile has an effect.
class TestComponent : public ProfileComponent {
public:
    static constexpr std::string_view Name = "Tests.TestComponent";
    std::string_view ClassName() const override { return Name; }

    std::unique_ptr<IntParameter> Count = std::make_unique<IntParameter>(3);
    std::unique_ptr<FloatParameter> Scale = std::make_unique<FloatParameter>(1.0f);

protected:
    // The visitor borrows the pointers; ownership stays with the members. Count must come before
    // Scale, as the hash test repeats this order.
    void VisitParameters(const ParameterVisitor& visit) override {
        visit("Count", Count.get());
        visit("Scale", Scale.get());
    }
};

// A subclass of TestComponent: a class of its own for the profile.
class DerivedTestComponent : public TestComponent {
public:
    // Hides the name of the base class, and ClassName has to be overridden along with it to return
    // this one. Parameters and their visiting are inherited.
    static constexpr std::string_view Name = "Tests.DerivedTestComponent";
    std::string_view ClassName() const override { return Name; }
};

// A plain object held by a component; its parameters take the place of the member.
struct NestedSettings {
    std::unique_ptr<BoolParameter> Flag = std::make_unique<BoolParameter>(false);
    std::unique_ptr<IntParameter> Level = std::make_unique<IntParameter>(7);
    // Not an override, as this struct is no component: the owner has to call it and pass its own
    // visitor on. The names arrive without a prefix for the nested member.
    void VisitParameters(const ParameterVisitor& visit) {
        visit("Flag", Flag.get());
        visit("Level", Level.get());
    }
};

// Null parameter in the middle, a nested object, and a list that is not walked.
class GappyComponent : public ProfileComponent {
public:
    static constexpr std::string_view Name = "Tests.GappyComponent";
    std::string_view ClassName() const override { return Name; }

    std::unique_ptr<IntParameter> First = std::make_unique<IntParameter>(1);
    // Left null on purpose, to trigger the warning about a null parameter.
    std::unique_ptr<IntParameter> Missing;
    NestedSettings Nested;
    // Not passed to the visitor below, so its entries would not count as parameters of the
    // component.
    std::vector<std::unique_ptr<IntParameter>> Listed;
    std::unique_ptr<FloatParameter> Last = std::make_unique<FloatParameter>(2.0f);

protected:
    void VisitParameters(const ParameterVisitor& visit) override {
        visit("First", First.get());
        visit("Missing", Missing.get());
        // The position of this call puts Flag and Level at indices 2 and 3, between Missing and
        // Last.
        Nested.VisitParameters(visit);
        visit("Last", Last.get());
    }
};

// Visits nothing, which leaves its hash at the starting value of 17.
class EmptyComponent : public ProfileComponent {
public:
    static constexpr std::string_view Name = "Tests.EmptyComponent";
    std::string_view ClassName() const override { return Name; }

protected:
    void VisitParameters(const ParameterVisitor&) override {}
};

// Device facts set by the test; counts the reads of every fact.
class FakeDevice final : public IDeviceSpecsProvider {
public:
    std::int32_t deviceType = 3;
    std::string deviceModel = "Phone X";
    std::int32_t graphicsDeviceType = 2;
    std::string graphicsDeviceName = "gpu";
    std::int32_t graphicsMemorySize = 1024;
    std::int32_t systemMemorySize = 4096;
    float screenDpi = 300.0f;
    ::Tier tier = ::Tier::None;
    std::int32_t runtimePlatform = 1;
    // Mutable because the getters that count are const, as the interface demands.
    mutable int reads = 0;

    // The comma operator counts the read first and then returns the field; the other getters
    // follow the same pattern, so reads is a total over all facts.
    std::int32_t DeviceType() const override { return ++reads, deviceType; }
    std::string DeviceModel() const override { return ++reads, deviceModel; }
    std::int32_t GraphicsDeviceType() const override { return ++reads, graphicsDeviceType; }
    std::string GraphicsDeviceName() const override { return ++reads, graphicsDeviceName; }
    std::int32_t GraphicsMemorySize() const override { return ++reads, graphicsMemorySize; }
    std::int32_t SystemMemorySize() const override { return ++reads, systemMemorySize; }
    float ScreenDpi() const override { return ++reads, screenDpi; }
    ::Tier DeviceTier() const override { return ++reads, tier; }
    std::int32_t RuntimePlatform() const override { return ++reads, runtimePlatform; }
};

// Warnings and errors logged while it lives.
class LogJournal {
public:
    // Subscribes for exactly the lifetime of the object, so a journal has to be created before the
    // code whose messages it should catch.
    LogJournal() { Engine::Debug::logMessageReceivedThreaded += handler_; }
    ~LogJournal() { Engine::Debug::logMessageReceivedThreaded -= handler_; }
    // A copy would not subscribe, yet its destructor would still unsubscribe a handler, so copying
    // is ruled out.
    LogJournal(const LogJournal&) = delete;
    LogJournal& operator=(const LogJournal&) = delete;

    const std::vector<std::string>& Lines() const { return *lines_; }

private:
    // Must be declared before handler_, whose initializer captures it; members are initialized in
    // declaration order. The shared ownership keeps the list alive for as long as a copy of the
    // handler exists.
    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
    Engine::Debug::MessageHandler handler_{
        [lines = lines_](const std::string& text, const std::string&, const Engine::LogType type) {
            // Plain log messages are dropped, so a test can count the warnings and errors exactly.
            if (type != Engine::LogType::Log) {
                lines->push_back(text);
            }
        }};
};

}  // namespace ProfileTests
