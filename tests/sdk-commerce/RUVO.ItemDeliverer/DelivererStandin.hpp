/*
 * Lets a test play the native side of the item deliverer. Control takes the raw instance pointer
 * from a module and hands it to library functions found by name, which fire callbacks into the
 * binding or report what it sent. Folders supplies the directories for the root-directory module
 * and deletes them when it goes out of scope, so it should outlive the modules built over it. The
 * free functions build the managed records that a test passes in or compares with.
 */
#pragma once
// What the item-deliverer tests share: the stand-in's control entries, an SDK folder tree of
// the test's own, and builders of the records a delivery takes.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>
#include "ruvo_commons.h"
#include "ruvo_item_deliverer.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

namespace DelivererTest {

namespace Data = Vesk::RUVO::ItemDeliverer::Data;

// The stand-in's test-control entries, looked up in the library the binding loaded.
class Control {
public:
    // The pointer is valid while the module lives. The other methods take it as an argument, so
    // one Control can serve several modules.
    void* Instance(const Vesk::RUVO::ItemDeliverer::API::ItemDeliverer& module) const {
        return reinterpret_cast<void*>(module.NativeInstancePtr());
    }
    std::int32_t OpenResults(void* instance) const {
        return Entry<decltype(&ruvo_item_deliverer_standin_open_results)>("ruvo_item_deliverer_standin_open_results")(Block(instance));
    }
    // What the last free, delete or answer call received.
    nlohmann::json LastCall(void* instance) const {
        // Null or empty text becomes a null JSON value, so a test can tell that nothing was
        // recorded. Text that is not valid JSON makes parse() throw, which fails the test.
        const char* const text =
            Entry<decltype(&ruvo_item_deliverer_standin_last_call)>("ruvo_item_deliverer_standin_last_call")(Block(instance));
        return text != nullptr && *text != '\0' ? nlohmann::json::parse(text) : nlohmann::json();
    }
    void ReturnNextList(void* instance, const Marshaling_C_API_ItemDelivererNotificationList& list) const {
        Entry<decltype(&ruvo_item_deliverer_standin_return_next_list)>(
            "ruvo_item_deliverer_standin_return_next_list")(Block(instance), &list);
    }
    // The list crosses by address, so it and the arrays and strings it points to have to stay
    // alive during the call. The same holds for the other send methods.
    void SendNotify(void* instance, const Marshaling_C_API_ItemDelivererDeliveryInfoList& list) const {
        Entry<decltype(&ruvo_item_deliverer_standin_send_notify)>("ruvo_item_deliverer_standin_send_notify")(
            Block(instance), &list);
    }
    void SendChangeBalance(void* instance, const char* id, const Marshaling_C_API_ItemDelivererItemPackage& package) const {
        Entry<decltype(&ruvo_item_deliverer_standin_send_change_balance)>(
            "ruvo_item_deliverer_standin_send_change_balance")(Block(instance), id, &package);
    }
    void SendIsClientReceiver(void* instance, const char* id,
                              const Marshaling_C_API_ItemDelivererItemIdPackage& package) const {
        Entry<decltype(&ruvo_item_deliverer_standin_send_is_client_receiver)>(
            "ruvo_item_deliverer_standin_send_is_client_receiver")(Block(instance), id, &package);
    }
    // Calls the library's regular removal function and not a test-control entry, so observers are
    // removed without going through the binding.
    void RemoveObservers(void* instance, void* userData) const {
        Entry<decltype(&ruvo_item_deliverer_remove_notification_observers)>(
            "ruvo_item_deliverer_remove_notification_observers")(Block(instance), userData);
    }
    // The array is passed without a length, so the caller has to provide room for all the pointers
    // the entry writes.
    void Dependencies(void* instance, void** ten) const {
        Entry<decltype(&ruvo_item_deliverer_standin_dependencies)>("ruvo_item_deliverer_standin_dependencies")(
            Block(instance), ten);
    }
    // Takes no instance, because it has to be called before the module whose creation should fail.
    void FailNextInstantiate() const {
        Entry<decltype(&ruvo_item_deliverer_standin_fail_next_instantiate)>(
            "ruvo_item_deliverer_standin_fail_next_instantiate")();
    }
    // Not tied to an instance. The user data crosses as a bare pointer, so what it points to has
    // to live as long as the sink can be called.
    void SetReportSink(RuvoStandinReportSink sink, void* userData) const {
        library_.Get<void (*)(RuvoStandinReportSink, void*)>("ruvo_item_deliverer_standin_set_report_sink")(sink,
                                                                                                            userData);
    }

private:
    // The name and the function type are not checked against each other. Callers take the type
    // from the header with decltype and must repeat the same function in the string, or the call
    // goes through a wrong signature.
    template <typename Function>
    Function Entry(const char* name) const {
        return library_.Get<Function>(name);
    }
    static ItemDelivererModule* Block(void* instance) { return static_cast<ItemDelivererModule*>(instance); }

    TestSupport::StandinLibrary library_{"libruvo-item-deliverer"};
};

// The SDK folders under the test's temporary directory, per process and test.
class Folders {
public:
    // Must run inside a test, since current_test_info() is null elsewhere. Whatever an earlier
    // process with the same id left behind is removed first, so the test starts without old files.
    Folders()
        : root_((std::filesystem::path(::testing::TempDir()) /
                 ("item-deliverer-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string()) {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    ~Folders() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // folders under the other.
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // A root-directory module over these folders, made in `slot`.
    void Open(std::optional<Vesk::RUVO::RootDirProvider::API::RootDirProvider>& slot) const {
        // Builds the module in place, destroying one that was there before, so pointers to the old
        // module must no longer be in use. The address of the new one stays valid until the slot
        // is reset.
        slot.emplace(nullptr, root_ + "/cache", root_ + "/synced", root_ + "/nonSynced", root_ + "/assets",
                     root_ + "/shared");
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// (item id, amount) pairs, each item without payload, level or duration.
inline Data::ItemDelivererItemPackage Package(const std::initializer_list<std::pair<std::int64_t, std::int64_t>> items) {
    // A default-made package already has its item list, so entries can be appended at once.
    // Package({{1, 5}, {1, 5}}) gives two separate items, because equal ids are not merged.
    Data::ItemDelivererItemPackage package;
    for (const auto& [id, amount] : items) {
        package.Items->emplace_back(Data::ItemDelivererItem(id, amount, std::nullopt, 0, 0));
    }
    return package;
}

// The transaction type is fixed, so a test can look for the same value on the native side. Absent
// details stay absent and do not become an empty string.
inline Data::ItemDelivererMetadata Tracking(std::optional<std::string> details) {
    Data::ItemDelivererMetadata metadata;
    metadata.TransactionType = 7;
    metadata.Details = std::move(details);
    return metadata;
}

// Holds exactly one pair. Either half may be absent, which lets a test send a null key or value
// across.
inline Data::ItemDelivererDisplayValuePackage Display(std::optional<std::string> key, std::optional<std::string> value) {
    Data::ItemDelivererDisplayValuePackage values;
    values.Values->emplace_back(Data::ItemDelivererDisplayValue(std::move(key), std::move(value)));
    return values;
}

}  // namespace DelivererTest
