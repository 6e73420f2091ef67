// The inventory stand-in's store ("inventory.json"): load, save, load gives the same text.
#include "../../native/inventory/Inventory.cpp"
#include "harnesses/StoreRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    FuzzStore::LoadSaveLoad<InventoryImpl>(data, size, {"items"});
    return 0;
}
