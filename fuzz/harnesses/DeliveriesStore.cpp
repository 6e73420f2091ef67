// The item-deliverer stand-in's store ("item_deliverer.json"): load, save, load gives the
// same text, and a save drops no entry but the oldest finished deliveries past the kept
// window.
#include "../../native/item-deliverer/ItemDeliverer.cpp"
#include "harnesses/StoreRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    FuzzStore::LoadSaveLoad<ItemDelivererImpl>(data, size, {});
    AccountStandin::Json parsed;
    try {
        parsed = AccountStandin::Json::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const AccountStandin::Json* const before = parsed.Find("deliveries");
    if (!parsed.IsObject() || before == nullptr || !before->IsArray()) {
        return 0;
    }
    ItemDelivererImpl impl;
    impl.store.Data() = parsed;
    impl.Load();
    const auto finished = static_cast<std::size_t>(
        std::count_if(impl.deliveries.begin(), impl.deliveries.end(), [](const Delivery& d) { return d.Finished(); }));
    const std::size_t dropped = finished > KeptFinished ? finished - KeptFinished : 0;
    impl.Save();
    const AccountStandin::Json* const after = impl.store.Data().Find("deliveries");
    if (after == nullptr || after->Items().size() + dropped != before->Items().size()) {
        std::abort();  // an entry was dropped that the window keeps
    }
    return 0;
}
