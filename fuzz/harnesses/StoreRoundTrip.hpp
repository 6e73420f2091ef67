#pragma once
// What the store harnesses share: any text the stand-ins' JSON reader takes as an object is
// loaded as the stand-in loads its file and saved as it saves it; loading that saved text
// again and saving must give the same text (nothing lost, nothing changed on the second
// pass), and every entry of the lists the store keeps is still there after the first
// save, taken or kept as read. Each harness includes its stand-in's source, so its store
// model is in reach.
#include <AccountStandin/Json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <initializer_list>
#include <string>

namespace FuzzStore {

// The text `Impl` saves after loading `data` (a store without a file: kept in memory).
template <typename Impl>
std::string Saved(AccountStandin::Json data) {
    Impl impl;
    impl.store.Data() = std::move(data);
    impl.Load();
    impl.Save();
    return impl.store.Data().Dump();
}

template <typename Impl>
void LoadSaveLoad(const std::uint8_t* bytes, const std::size_t size, const std::initializer_list<const char*> lists) {
    AccountStandin::Json data;
    try {
        data = AccountStandin::Json::Parse(std::string(reinterpret_cast<const char*>(bytes), size));
    } catch (const std::runtime_error&) {
        return;  // a damaged file: the store base keeps it aside
    }
    if (!data.IsObject()) {
        return;
    }
    const std::string once = Saved<Impl>(data);
    const AccountStandin::Json saved = AccountStandin::Json::Parse(once);
    for (const char* const list : lists) {
        const AccountStandin::Json* const before = data.Find(list);
        if (before != nullptr && before->IsArray() &&
            (saved.Find(list) == nullptr || saved.Find(list)->Items().size() != before->Items().size())) {
            std::abort();  // an entry was dropped
        }
    }
    if (Saved<Impl>(saved) != once) {
        std::abort();
    }
}

}  // namespace FuzzStore
