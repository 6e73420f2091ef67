/*
 * Copies strings into malloc blocks that native code can read, singly or as a table of addresses.
 * An absent string or a null array becomes address 0. The caller owns the results;
 * IntPtrExtensions::FreeStringArray releases a table together with its strings.
 */
#include "Vesk/RUVO/ModuleApiBase/Marshaling/ArrayExtensions.hpp"

#include <cstring>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

NativeAddress ArrayExtensions::CopyString(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    // One extra byte holds the terminator: "ab" takes three bytes, and an empty string still gets
    // a block of its own.
    auto* block = static_cast<char*>(std::malloc(text->size() + 1));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(block, text->data(), text->size());
    block[text->size()] = '\0';
    return reinterpret_cast<NativeAddress>(block);
}

NativeAddress ArrayExtensions::MarshalingAllocMemoryForStringArray(
    const std::vector<std::optional<std::string>>* array) {
    if (array == nullptr) {
        return 0;
    }
    std::vector<NativeAddress> addresses;
    // With the room reserved, push_back cannot throw after CopyString has made a block, which
    // would otherwise be lost to the cleanup below.
    addresses.reserve(array->size());
    try {
        for (const std::optional<std::string>& text : *array) {
            addresses.push_back(CopyString(text));
        }
        return MarshalingAllocMemoryForPrimitiveArray<NativeAddress>(&addresses);
    } catch (...) {
        // Nothing made so far is left behind.
        for (const NativeAddress address : addresses) {
            std::free(ToPointer(address));
        }
        throw;
    }
}

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
