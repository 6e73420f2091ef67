// The item-deliverer stand-in's store ("item_deliverer.json"): load, save, load gives the
// same text.
#include "../../native/item-deliverer/ItemDeliverer.cpp"
#include "harnesses/StoreRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    FuzzStore::LoadSaveLoad<ItemDelivererImpl>(data, size, {"deliveries"});
    return 0;
}
