// The guilds stand-in's store ("guilds.json"): load, save, load gives the same text.
#include "../../native/guilds/Guilds.cpp"
#include "harnesses/StoreRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    FuzzStore::LoadSaveLoad<GuildsImpl>(data, size, {"guilds", "invites", "applications"});
    return 0;
}
