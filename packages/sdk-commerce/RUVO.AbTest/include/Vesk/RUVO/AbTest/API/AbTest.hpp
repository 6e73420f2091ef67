/*
 * Declares the class that carries out the IAbTest operations by calling a native function table.
 * The descriptor tells the NativeModule base which library, symbols and dependencies belong to it.
 * Operations with callbacks register them on a handler under one of three ids and pass that
 * handler on as user data. The static functions receive the user data back from the library and
 * deliver under the matching id.
 */
#pragma once
// The module over libruvo-ab-test. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), in the library's order.
#include <cstdint>
#include <string>
#include <string_view>

#include "Vesk/RUVO/AbTest/API/IAbTest.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// These are needed here only as an alias and behind a pointer, so forward declarations are enough
// and the C header stays in the source file. They sit outside the namespace because the C types
// are global.
struct AbTestModule;
struct Marshaling_C_API_JsonRpcError;

namespace Vesk::RUVO::AbTest::API {

struct AbTestDescriptor {
    using Block = ::AbTestModule;
    static constexpr std::string_view ModuleName = "AbTest";
    static constexpr const char* LibraryName = "libruvo-ab-test";
    static constexpr const char* InstantiateSymbol = "ruvo_ab_test_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_ab_test_free";
    // Same sequence as the seven module parameters of the constructor. The server URL is text and
    // not a module, so it has no entry.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,     ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::Time,       ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem, ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::JsonRpc};
};

class AbTest : public ModuleApiBase::Bindings::NativeModule<AbTestDescriptor>, public IAbTest {
public:
    using Descriptor = AbTestDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Fetching puts ids 0 and 1 on the same handler, so these values must stay distinct. Each is
    // used twice, at registration and at delivery, and both must agree.
    static constexpr std::int32_t RuvoAbTestApiFetchAssignmentsSuccessCallbackId = 0;
    static constexpr std::int32_t RuvoAbTestApiFetchAssignmentsFailureCallbackId = 1;
    static constexpr std::int32_t RuvoAbTestApiSubscribeDataSyncCallbackId = 2;

    // No instance throws "Unable to instantiate AbTest Module.".
    AbTest(Dependency logger, Dependency cuidProvider, Dependency time, Dependency rootDirProvider, Dependency fileSystem,
           Dependency tracking, Dependency jsonRpc, const Text& torvelServerUrl,
           DispatcherPtr callbackThreadDispatcher = nullptr);

    // A missing name goes to the library as a null pointer, an empty one as a pointer to an empty
    // string.
    void RegisterExperiment(const Text& experimentName) override;
    // The handler is an output: a new one replaces whatever the caller's pointer held, so use a
    // separate variable for each request still in progress.
    std::int64_t FetchAssignments(Data::AbTestFetchSuccessCallback successCallback,
                                  Data::AbTestFetchFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool CancelFetchCallbacks(std::int64_t callbackId) override;
    std::int64_t SubscribeDataSync(Data::AbTestDataSyncCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnsubscribeDataSync(std::int64_t callbackId) override;
    Data::AbTestExperimentData GetExperimentData(const Text& experimentName) override;
    Data::AbTestExperimentData GetExperimentDataAndSetExposed(const Text& experimentName) override;

    // The library takes plain function pointers, which cannot carry an object. These are therefore
    // static and find their callback through userData.
    static void RuvoAbTestApiFetchAssignmentsSuccessCallback(void* userData) noexcept;
    static void RuvoAbTestApiFetchAssignmentsFailureCallback(const Marshaling_C_API_JsonRpcError* error,
                                                             void* userData) noexcept;
    static void RuvoAbTestApiSubscribeDataSyncCallback(const char* const* experimentNames,
                                                       std::uint64_t experimentNamesCount, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::AbTest::API
