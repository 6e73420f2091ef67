#pragma once
// A module block as the SDK's libraries hand it out: { state { impl, internalRuvoData }, api }.
// The block is the instance pointer; impl points at the stand-in's own object, which the
// table entries recover from the state they are given first.
#include <new>

namespace StandinCore {

template <typename Module, typename Self, typename Api>
Module* MakeBlock(Self* impl, const Api& api) {
    auto* block = new (std::nothrow) Module{};
    if (block == nullptr) {
        return nullptr;
    }
    block->state.impl = impl;
    block->state.internalRuvoData = nullptr;
    block->api = api;
    return block;
}

template <typename Self, typename State>
Self& SelfOf(const State& state) {
    return *static_cast<Self*>(state.impl);
}

// Frees the block and the object behind it.
template <typename Self, typename Module>
void FreeBlock(Module* block) {
    if (block == nullptr) {
        return;
    }
    delete static_cast<Self*>(block->state.impl);
    delete block;
}

}  // namespace StandinCore
