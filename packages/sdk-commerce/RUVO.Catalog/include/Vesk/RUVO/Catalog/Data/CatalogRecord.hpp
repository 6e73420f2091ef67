#pragma once
// The catalog records' writer, reader and array forms: the SDK's shared record template
// under this package's names.
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordWriting.hpp"

namespace Vesk::RUVO::Catalog::Data {

using ModuleApiBase::Marshaling::AllocRecord;
using ModuleApiBase::Marshaling::AllocRecordArray;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Marshaling::NativeAddress;
using ModuleApiBase::Marshaling::ReadRecordArray;
using ModuleApiBase::Marshaling::ReadRecordAt;
using ModuleApiBase::Marshaling::RecordArrayExtension;
using ModuleApiBase::Marshaling::RecordList;
using ModuleApiBase::Marshaling::RecordWriter;
using ModuleApiBase::Marshaling::Required;
using ModuleApiBase::Marshaling::RequiredEquals;
using ModuleApiBase::Marshaling::ThrowNullReference;
namespace Lists = ModuleApiBase::Marshaling::Lists;

template <typename Derived, typename NativeStruct>
using CatalogRecordBase = ModuleApiBase::Marshaling::RecordBase<Derived, NativeStruct>;

}  // namespace Vesk::RUVO::Catalog::Data
