#pragma once
// One JSON file per type, at the path the resolver gives (the persister adds no folder,
// prefix or extension). Files are UTF-8 text without a byte-order mark.
//
// - Get: no file is none (T's default through Get<T>), and creates nothing. A file that
//   cannot be read as the type is moved aside ("<file>.corrupt-<time>", kept, never
//   deleted), a warning names it, and the value reads as none.
// - Update: creates the missing folders, then replaces the file atomically (temporary
//   file, flush, rename), so a failed write leaves the previous file whole. A value whose
//   JSON passes MaxFileBytes, the most Get reads, is refused with ArgumentException and
//   the previous file stays.
// - Delete: removes the file when there is one.
// Types without a JSON conversion are refused with NotSupportedException; a file that
// exists but cannot be opened (a folder, no permission) is a Runtime::Exception naming it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Vesk/Shared/Common/DataStructures/Cache.hpp"
#include "Vesk/Shared/Common/Json/IJsonSerializer.hpp"
#include "Vesk/Shared/Common/PersistedData/IDataPersister.hpp"

namespace Vesk::Shared::Common::PersistedData {

class JsonFileDataPersister final : public IDataPersister {
public:
    using FilePathResolver = std::function<std::string(const std::type_info&)>;
    // Far above any persisted value: the most a file may hold, for the writer and the reader.
    static constexpr std::uint64_t MaxFileBytes = 4u << 20;
    using IDataPersister::CanPersist;
    using IDataPersister::Delete;
    using IDataPersister::Get;
    using IDataPersister::Update;

    JsonFileDataPersister(std::shared_ptr<const Json::IJsonSerializer> jsonSerializer, FilePathResolver filePathResolver);

    bool CanPersist(const std::type_info& /*type*/) const override { return true; }
    std::any Get(const std::type_info& type) override;
    void Update(const std::type_info& type, const std::any& newValue) override;
    void Delete(const std::type_info& type) override;

    std::any GetOf(const PersistedType& type) override;
    void UpdateOf(const PersistedType& type, const std::any& newValue) override;

private:
    const PersistedType& Described(const std::type_info& type) const;

    std::shared_ptr<const Json::IJsonSerializer> jsonSerializer_;
    FilePathResolver filePathResolver_;
    Cache<std::string, std::string> directoryPathCache_;
};

}  // namespace Vesk::Shared::Common::PersistedData
