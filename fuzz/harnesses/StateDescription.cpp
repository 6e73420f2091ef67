// The flow description reader: any text gives a description or a FormatException naming
// the file and the field; a description read is built into a tree and driven for a few
// frames without a crash, a hang or a leak (a tree that never settles ends with the
// transition-limit error).
#include <Engine/Debug.hpp>
#include <Vesk/Stageflow/Core/State.hpp>
#include <Vesk/Stageflow/Core/StateMachineContext.hpp>
#include <Vesk/Stageflow/Core/StateTreeBuilder.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionReader.hpp>
#include <Runtime/Exceptions.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetConsoleOutput(false);
        return true;
    }();
    (void)quiet;
    using namespace Vesk::Stageflow;
    // A direct reference names a fresh empty description, so references resolve.
    std::map<std::string, std::shared_ptr<StateDescription>> others;
    const StateDescriptionReader::ReferenceResolver resolve = [&others](const std::string& name) {
        std::shared_ptr<StateDescription>& other = others[name];
        if (!other) {
            other = std::make_shared<StateDescription>(name);
        }
        return other;
    };
    std::shared_ptr<StateDescription> description;
    try {
        description = StateDescriptionReader::ReadText(std::string(reinterpret_cast<const char*>(data), size),
                                                       "fuzz.json", resolve);
    } catch (const Runtime::FormatException&) {
        return 0;
    }
    StateMachineContext context(nullptr, {});
    std::unique_ptr<State> top = StateTreeBuilder::Build(description, context);
    if (!top) {
        return 0;
    }
    try {
        top->IssueStateDirective(State::Directive::SignalIn, 0, {});
        for (int frame = 0; frame < 3; ++frame) {
            top->UpdateTransitions();
            top->Update();
        }
    } catch (const TransitionLimitException&) {
    }
    return 0;
}
