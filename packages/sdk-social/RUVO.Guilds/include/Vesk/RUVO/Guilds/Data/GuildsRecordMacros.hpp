/*
 * Turns a field table into a C++ record class with value equality, hashing, and a writer and
 * reader for its C twin. Writing makes two passes over one allocator: CalculateMemory reserves
 * sections, Alloc creates the buffer, then CopyMemory writes the twin with its pointers filled and
 * after it the data they point to. Sections are looked up by the address of the record or vector,
 * so neither may be replaced between the passes. Reading walks back from a twin through
 * GetInstanceFromNative, nested records and list elements included. Absent lists and nested
 * records throw when compared, hashed or written.
 */
#pragma once
// The guild records are generated from one field table each (GuildsRecords.hpp). A table
// row is X(KIND, Type, Name, cName): KIND picks the rules below, Type is the C++ element
// or value type, Name the property and cName the C twin's field (and the value
// constructor's parameter). Kinds: VALUE (integers), BOOL, TEXT, ENUM, NESTED (a record
// held inline in the twin), LIST (records, pointer plus count) and IDS (signed 64-bit ids).
// A header declares each record with GUILDS_RECORD and needs only its twin's name; one
// source file of the package, which sees the complete twin, expands GUILDS_RECORD_DEFINITIONS
// for each.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordLists.hpp"

namespace Vesk::RUVO::Guilds::Data {

using Text = std::optional<std::string>;
// Both the list and any element in it can be null. A null list throws wherever it is used; a null
// element throws in hashing but is left out of the written count.
template <typename R>
using RecordListPtr = std::shared_ptr<std::vector<std::shared_ptr<R>>>;
using IdListPtr = std::shared_ptr<std::vector<std::int64_t>>;

// Closes a generated value constructor's parameter list.
struct ValueEnd {};

namespace Detail {

namespace M = ModuleApiBase::Marshaling;

// Kept out of the templates so that every absent value raises the same exception with the same
// text.
[[noreturn]] inline void ThrowNull() { throw ::Runtime::NullReferenceException(M::kNullReferenceText); }

// Turns a shared pointer that must be set into a plain reference. The reference takes no share in
// ownership, so the pointer has to outlive its use; the callers here pass a record's own field or
// list element.
template <typename T>
const T& Present(const std::shared_ptr<T>& value) {
    if (!value) {
        ThrowNull();
    }
    return *value;
}

// Typed equality of two lists of records: both must be present; element by element.
template <typename R>
bool ListEqual(const RecordListPtr<R>& mine, const RecordListPtr<R>& other) {
    // Both lists are resolved before anything is compared, so a null list on either side throws
    // and is never treated as equal to an empty one.
    const auto& a = Present(mine);
    const auto& b = Present(other);
    // Besides settling the result early, equal sizes are what keep b[i] within range in the loop
    // below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A null element on this side throws, while one on the other side reaches Equals as a null
        // pointer and counts as unequal.
        if (!Present(a[i]).Equals(b[i].get())) {
            return false;
        }
    }
    return true;
}

// Compares the vectors, not the pointers, and order counts: 1, 2 is unequal to 2, 1.
inline bool IdsEqual(const IdListPtr& mine, const IdListPtr& other) { return Present(mine) == Present(other); }

// An absent own record throws; an absent other gives false, because Equals takes a null pointer as
// unequal.
template <typename R>
bool NestedEqual(const std::shared_ptr<R>& mine, const std::shared_ptr<R>& other) {
    return Present(mine).Equals(other.get());
}

// Feeds each element's own hash in list order, matching the ordered comparison in ListEqual. An
// empty list adds nothing, a null element throws.
template <typename R>
void HashList(M::RecordHash& hash, const RecordListPtr<R>& list) {
    for (const auto& element : Present(list)) {
        hash.Add(Present(element).GetHashCode());
    }
}

// Ids go in one by one in list order, so that lists IdsEqual finds equal add the same sequence to
// the hash.
inline void HashIds(M::RecordHash& hash, const IdListPtr& list) {
    for (const std::int64_t id : Present(list)) {
        hash.Add(M::RecordHash::Of(id));
    }
}

// Reserves room for a list of records in the sizing pass. It hands over the shared vector itself
// and not a copy, because SectionOf later asks for the section by that vector's address.
template <typename R>
void CalculateList(M::MultiLevelStructAllocator& allocator, const RecordListPtr<R>& list) {
    M::CalculateRecordList<typename R::Native>(allocator, Present(list));
}

// The counterpart for plain ids, which are copied as they are and have no twin type.
inline void CalculateIds(M::MultiLevelStructAllocator& allocator, const IdListPtr& list) {
    M::CalculateInt64List(allocator, Present(list));
}

// The count a written list carries; more than a signed 32-bit count holds is refused.
template <typename List>
std::int32_t WrittenCount(const List& list, const char* cName) {
    // Counted in 64 bits, so that a list too long for the twin's 32-bit field shows its real
    // length to the check at the end instead of wrapping first.
    std::int64_t count = 0;
    for (const auto& element : list) {
        // The element is bound as a const reference, so decay is needed to reach the bare type.
        // Ids have no null state, and testing one like a pointer would drop the id 0.
        if constexpr (std::is_same_v<std::decay_t<decltype(element)>, std::int64_t>) {
            ++count;
        } else if (element) {
            // Null records are passed over: a list of A, null, B gives a count of 2, not 3.
            ++count;
        }
    }
    return M::CheckedListCount(count, cName);
}

// Finds where a list's section lies in the buffer. The key is the address of the vector object,
// not of its elements, so it must be the very vector the sizing pass was given, and the buffer
// must already be allocated.
template <typename C, typename List>
C* SectionOf(M::MultiLevelStructAllocator& allocator, const List& list) {
    return static_cast<C*>(M::ToPointer(allocator.GetAddress(&list)));
}

// Text gets its pointer from the allocator here, at the moment the twin is filled, and has no part
// in the sizing pass. The pointer belongs to the allocator, so the twin must not be used after the
// allocator is disposed.
inline const char* TextPtr(M::MultiLevelStructAllocator& allocator, const Text& text) {
    return static_cast<const char*>(M::ToPointer(allocator.StringToPtr(text)));
}

// Builds the optional text from a C string pointer, so the record holds its own string and not the
// native pointer.
inline Text TextAt(const char* pointer) { return M::IntPtrExtensions::AsString(M::ToAddress(pointer)); }

// R is named by the caller and the twin type C is deduced from the pointer. Each twin goes through
// R's own reader, so records that hold lists of records are read to their full depth.
template <typename R, typename C>
RecordListPtr<R> ReadList(const C* pointer, const std::int32_t count, const char* cName) {
    auto list = M::ReadRecordList<C>(M::ToAddress(pointer), count, cName, [](const C& native) {
        return std::make_shared<R>(R::MarshalingReader::GetInstanceFromNative(native));
    });
    // The vector is moved into shared ownership, which spares a second copy of the element
    // pointers. The result is a non-null list, whatever the count.
    return std::make_shared<std::vector<std::shared_ptr<R>>>(std::move(list));
}

// Copies the ids out, so the list stays valid after the native memory is gone.
inline IdListPtr ReadIds(const std::int64_t* pointer, const std::int32_t count, const char* cName) {
    // The count comes from the native struct, so it is checked before it is used as the length of
    // the read; cName tells the check which field it concerns.
    const std::int32_t checked = M::CheckedListCount(count, cName);
    return std::make_shared<std::vector<std::int64_t>>(M::MemoryTransfer::ReadArray<std::int64_t>(M::ToAddress(pointer), checked));
}

}  // namespace Detail

}  // namespace Vesk::RUVO::Guilds::Data

// ---- per-kind expansions -------------------------------------------------------------

#define GUILDS_DECL_VALUE(T, N, c) T N{};
// Plain fields carry an initialiser because the parameterless constructor is defaulted; without it
// they would hold indeterminate values.
#define GUILDS_DECL_BOOL(T, N, c) bool N = false;
// Starts absent, which is a different state from an empty string.
#define GUILDS_DECL_TEXT(T, N, c) ::Vesk::RUVO::Guilds::Data::Text N;
#define GUILDS_DECL_ENUM(T, N, c) T N{};
// Inline in the twin but a shared pointer here, so the C++ side can hold none. The twin has no way
// to express that, and writing such a record throws.
#define GUILDS_DECL_NESTED(T, N, c) std::shared_ptr<T> N;
// The bare pointer starts null. The value constructor replaces it with an empty list, the
// defaulted constructor does not, so a record made that way needs its lists set before it is
// compared with another, hashed or written.
#define GUILDS_DECL_LIST(T, N, c) ::Vesk::RUVO::Guilds::Data::RecordListPtr<T> N;
#define GUILDS_DECL_IDS(T, N, c) ::Vesk::RUVO::Guilds::Data::IdListPtr N;
// Pastes the row's kind onto the prefix: a row of kind TEXT selects GUILDS_DECL_TEXT. Each family
// below works this way and so needs a macro for every kind, even an empty one; a new kind must be
// added to all of them.
#define GUILDS_DECL(K, T, N, c) GUILDS_DECL_##K(T, N, c)

// Value constructor: every field but the lists is a parameter; lists start empty.
#define GUILDS_PARAM_VALUE(T, N, c) T c,
// Every parameter brings its own trailing comma, and the ValueEnd parameter after the table takes
// up the last one.
#define GUILDS_PARAM_BOOL(T, N, c) bool c,
#define GUILDS_PARAM_TEXT(T, N, c) ::Vesk::RUVO::Guilds::Data::Text c,
#define GUILDS_PARAM_ENUM(T, N, c) T c,
// Passed by value, so that the constructor can move the pointer into the field.
#define GUILDS_PARAM_NESTED(T, N, c) std::shared_ptr<T> c,
// Lists take no parameter. A table made only of lists would leave a constructor callable with no
// arguments beside the defaulted one, and creating the record would be ambiguous;
// GUILDS_LIST_RECORD exists for that shape.
#define GUILDS_PARAM_LIST(T, N, c)
#define GUILDS_PARAM_IDS(T, N, c)
#define GUILDS_PARAM(K, T, N, c) GUILDS_PARAM_##K(T, N, c)

// Assigns in the constructor's body, where N must reach the field. Name and cName therefore have
// to differ in a row, for a parameter of the same name would hide the field and be assigned to
// itself.
#define GUILDS_INIT_VALUE(T, N, c) N = c;
#define GUILDS_INIT_BOOL(T, N, c) N = c;
// The parameter is the constructor's own copy, so its string can be moved out.
#define GUILDS_INIT_TEXT(T, N, c) N = std::move(c);
#define GUILDS_INIT_ENUM(T, N, c) N = c;
#define GUILDS_INIT_NESTED(T, N, c) N = std::move(c);
// Creates a fresh list for each record, so two records never share one through construction, and
// the null checks in equality, hashing and writing pass from the start.
#define GUILDS_INIT_LIST(T, N, c) N = std::make_shared<std::vector<std::shared_ptr<T>>>();
#define GUILDS_INIT_IDS(T, N, c) N = std::make_shared<std::vector<std::int64_t>>();
// Runs once per row in table order, after the fields' own initialisers.
#define GUILDS_INIT(K, T, N, c) GUILDS_INIT_##K(T, N, c)

// Lists only: what the parameterless constructor of a list record makes.
#define GUILDS_EMPTY_VALUE(T, N, c)
// Kinds other than lists need nothing here, since the initialisers in their declarations already
// hold.
#define GUILDS_EMPTY_BOOL(T, N, c)
#define GUILDS_EMPTY_TEXT(T, N, c)
#define GUILDS_EMPTY_ENUM(T, N, c)
#define GUILDS_EMPTY_NESTED(T, N, c)
// Goes through the value constructor's rule, so an empty list is made the same way in both
// constructors.
#define GUILDS_EMPTY_LIST(T, N, c) GUILDS_INIT_LIST(T, N, c)
#define GUILDS_EMPTY_IDS(T, N, c) GUILDS_INIT_IDS(T, N, c)
// A list record has this as its only constructor, so its list is non-null until someone assigns a
// null to it.
#define GUILDS_EMPTY(K, T, N, c) GUILDS_EMPTY_##K(T, N, c)

// Equality: the lists first, in declared order, then every other field.
#define GUILDS_EQLIST_VALUE(T, N, c)
// Left empty because this family handles lists alone; the plain kinds get their turn in the
// GUILDS_EQ family.
#define GUILDS_EQLIST_BOOL(T, N, c)
#define GUILDS_EQLIST_TEXT(T, N, c)
#define GUILDS_EQLIST_ENUM(T, N, c)
#define GUILDS_EQLIST_NESTED(T, N, c)
// The return leaves the generated Equals itself, so the first differing list ends the comparison.
#define GUILDS_EQLIST_LIST(T, N, c) if (!::Vesk::RUVO::Guilds::Data::Detail::ListEqual<T>(N, other->N)) return false;
// Null on either side throws here too, as it does for lists of records.
#define GUILDS_EQLIST_IDS(T, N, c) if (!::Vesk::RUVO::Guilds::Data::Detail::IdsEqual(N, other->N)) return false;
// Because lists come first, a null first list throws even when a plain field would already have
// shown the records to differ. Moving the plain fields ahead would change that outcome. Comparing
// a record with itself returns before this point, null lists or not.
#define GUILDS_EQLIST(K, T, N, c) GUILDS_EQLIST_##K(T, N, c)

// Works on the field of the same name in the other record, which Equals has already found to be
// non-null.
#define GUILDS_EQ_VALUE(T, N, c) if (N != other->N) return false;
#define GUILDS_EQ_BOOL(T, N, c) if (N != other->N) return false;
// Compares optionals: absent equals absent, and absent differs from an empty string.
#define GUILDS_EQ_TEXT(T, N, c) if (N != other->N) return false;
#define GUILDS_EQ_ENUM(T, N, c) if (N != other->N) return false;
// Goes into the nested record's own Equals, so two separate objects with the same content are
// equal.
#define GUILDS_EQ_NESTED(T, N, c) if (!::Vesk::RUVO::Guilds::Data::Detail::NestedEqual<T>(N, other->N)) return false;
// Already compared by the list family; a second comparison here would only repeat the walk.
#define GUILDS_EQ_LIST(T, N, c)
#define GUILDS_EQ_IDS(T, N, c)
// Reached only when all lists matched.
#define GUILDS_EQ(K, T, N, c) GUILDS_EQ_##K(T, N, c)

// Together the hash macros cover every kind that equality covers, so a field that can make two
// records unequal also feeds the hash.
#define GUILDS_HASH_VALUE(T, N, c) hash.Add(::Vesk::RUVO::ModuleApiBase::Marshaling::RecordHash::Of(N));
#define GUILDS_HASH_BOOL(T, N, c) hash.Add(::Vesk::RUVO::ModuleApiBase::Marshaling::RecordHash::Of(N));
// The optional goes in whole, which leaves it to the hash to deal with absent text.
#define GUILDS_HASH_TEXT(T, N, c) hash.Add(N);
// Hashed as a 32-bit number, the same form in which the enum is written to the twin.
#define GUILDS_HASH_ENUM(T, N, c) hash.Add(static_cast<std::int32_t>(N));
// An absent nested record throws here, so a record must be complete before it can serve as a key
// in a hashed container.
#define GUILDS_HASH_NESTED(T, N, c) hash.Add(::Vesk::RUVO::Guilds::Data::Detail::Present(N).GetHashCode());
// Adds the elements directly into the running hash and no separate value for the list as a whole.
#define GUILDS_HASH_LIST(T, N, c) ::Vesk::RUVO::Guilds::Data::Detail::HashList<T>(hash, N);
#define GUILDS_HASH_IDS(T, N, c) ::Vesk::RUVO::Guilds::Data::Detail::HashIds(hash, N);
// Fields are added in table order, lists where they stand, unlike equality with its lists first.
// Reordering a table's rows can therefore change the hash values but not which records are equal.
#define GUILDS_HASH(K, T, N, c) GUILDS_HASH_##K(T, N, c)

// Sizing pass: sections for what lies outside the twin, in declared order.
#define GUILDS_CALC_VALUE(T, N, c)
// Values, booleans and enums lie inside the twin and are covered by its own section.
#define GUILDS_CALC_BOOL(T, N, c)
// Text lies outside the twin but reserves nothing here; TextPtr obtains its pointer when the twin
// is filled.
#define GUILDS_CALC_TEXT(T, N, c)
#define GUILDS_CALC_ENUM(T, N, c)
// The false says not to reserve a base section: the nested twin is part of the outer one, so only
// what it points to needs room. The array layout passes false for another reason, having reserved
// all the twins beforehand to keep them side by side.
#define GUILDS_CALC_NESTED(T, N, c) ::Vesk::RUVO::Guilds::Data::Detail::Present(N).CalculateMemory(allocator, false);
// This is the first place where writing a record with a null list throws, before any buffer has
// been allocated.
#define GUILDS_CALC_LIST(T, N, c) ::Vesk::RUVO::Guilds::Data::Detail::CalculateList<T>(allocator, N);
#define GUILDS_CALC_IDS(T, N, c) ::Vesk::RUVO::Guilds::Data::Detail::CalculateIds(allocator, N);
// CalculateMemory runs this after the optional base section, so the record's twin comes ahead of
// its sections.
#define GUILDS_CALC(K, T, N, c) GUILDS_CALC_##K(T, N, c)

// The twin by value, its pointers filled.
#define GUILDS_MAKE_VALUE(T, N, c) native.c = N;
// Written as exactly 1 or 0, since the twin holds the flag as a number.
#define GUILDS_MAKE_BOOL(T, N, c) native.c = N ? 1 : 0;
// Asks the allocator for the string's pointer, so filling a twin has an effect on the allocator
// and is more than a plain read of the record.
#define GUILDS_MAKE_TEXT(T, N, c) native.c = ::Vesk::RUVO::Guilds::Data::Detail::TextPtr(allocator, N);
// The twin keeps enums as signed 32-bit numbers.
#define GUILDS_MAKE_ENUM(T, N, c) native.c = static_cast<std::int32_t>(N);
// Builds the nested twin by value and stores it whole in the outer one. Its pointers are filled by
// the same call, but the lists they lead to are copied only later, in CopyPointees.
#define GUILDS_MAKE_NESTED(T, N, c) native.c = ::Vesk::RUVO::Guilds::Data::Detail::Present(N).CreateNativeBase(allocator);
// Sets a pointer and a count, so the twin needs a field named after cName with Count at its end:
// members goes with membersCount. The count leaves out null records, and the name is passed as
// text for the count check.
#define GUILDS_MAKE_LIST(T, N, c)                                                                                  \
    native.c = ::Vesk::RUVO::Guilds::Data::Detail::SectionOf<typename T::Native>(allocator, ::Vesk::RUVO::Guilds::Data::Detail::Present(N));                     \
    native.c##Count = ::Vesk::RUVO::Guilds::Data::Detail::WrittenCount(::Vesk::RUVO::Guilds::Data::Detail::Present(N), #c);
// The same pair for ids, where the section holds the 64-bit numbers themselves and the count is
// the full length.
#define GUILDS_MAKE_IDS(T, N, c)                                                                                   \
    native.c = ::Vesk::RUVO::Guilds::Data::Detail::SectionOf<std::int64_t>(allocator, ::Vesk::RUVO::Guilds::Data::Detail::Present(N));                           \
    native.c##Count = ::Vesk::RUVO::Guilds::Data::Detail::WrittenCount(::Vesk::RUVO::Guilds::Data::Detail::Present(N), #c);
// Runs on a zeroed twin, so a field of the C struct that has no row in the table is written as
// zero. Needs an allocated buffer, because the list pointers are addresses within it.
#define GUILDS_MAKE(K, T, N, c) GUILDS_MAKE_##K(T, N, c)

// Copy pass after the twin: the record's own lists, then the nested records' pointees.
#define GUILDS_COPYLIST_VALUE(T, N, c)
#define GUILDS_COPYLIST_BOOL(T, N, c)
#define GUILDS_COPYLIST_TEXT(T, N, c)
#define GUILDS_COPYLIST_ENUM(T, N, c)
// Nested records wait for the next family, so that all of this record's own lists are copied
// before any of theirs.
#define GUILDS_COPYLIST_NESTED(T, N, c)
// Dereferenced without a check because CopyMemory calls CreateNativeBase first, and that throws on
// a null list. Calling CopyPointees on its own relies on the same step having been done.
#define GUILDS_COPYLIST_LIST(T, N, c) ::Vesk::RUVO::ModuleApiBase::Marshaling::CopyRecordList<typename T::Native>(allocator, *N);
// Under the same precondition, copies the ids into the section whose address the twin already
// holds.
#define GUILDS_COPYLIST_IDS(T, N, c) ::Vesk::RUVO::ModuleApiBase::Marshaling::CopyInt64List(allocator, *N);
// Fills the sections only; the twin that points at them has been written by then.
#define GUILDS_COPYLIST(K, T, N, c) GUILDS_COPYLIST_##K(T, N, c)

// A plain value went out with the twin, so there is nothing left to copy.
#define GUILDS_COPYNESTED_VALUE(T, N, c)
#define GUILDS_COPYNESTED_BOOL(T, N, c)
#define GUILDS_COPYNESTED_TEXT(T, N, c)
#define GUILDS_COPYNESTED_ENUM(T, N, c)
// The nested twin was written as part of the outer one, so only its pointees remain; CopyMemory
// here would try to write the twin a second time at an address of its own, which was never
// reserved. The pointer is known to be set, as CreateNativeBase has gone through it.
#define GUILDS_COPYNESTED_NESTED(T, N, c) N->CopyPointees(allocator);
#define GUILDS_COPYNESTED_LIST(T, N, c)
#define GUILDS_COPYNESTED_IDS(T, N, c)
// Goes down level by level: a nested record's CopyPointees copies its lists and then turns to the
// records nested in it.
#define GUILDS_COPYNESTED(K, T, N, c) GUILDS_COPYNESTED_##K(T, N, c)

// Reader: fields set in declared order.
#define GUILDS_READ_VALUE(T, N, c) record.N = native.c;
// Accepts every non-zero number as true, though the writer produces only 1.
#define GUILDS_READ_BOOL(T, N, c) record.N = native.c != 0;
#define GUILDS_READ_TEXT(T, N, c) record.N = ::Vesk::RUVO::Guilds::Data::Detail::TextAt(native.c);
// A direct cast, with no check that an enumerator has this number.
#define GUILDS_READ_ENUM(T, N, c) record.N = static_cast<T>(native.c);
// The twin always contains the nested struct, so after reading the field is always set, even if
// every number in it is zero.
#define GUILDS_READ_NESTED(T, N, c) record.N = std::make_shared<T>(T::MarshalingReader::GetInstanceFromNative(native.c));
// Uses the same Count naming as the writer, so the two sides have to be changed together.
#define GUILDS_READ_LIST(T, N, c) record.N = ::Vesk::RUVO::Guilds::Data::Detail::ReadList<T>(native.c, native.c##Count, #c);
// The pointer and count are read into a list the record owns, independent of the native struct.
#define GUILDS_READ_IDS(T, N, c) record.N = ::Vesk::RUVO::Guilds::Data::Detail::ReadIds(native.c, native.c##Count, #c);
// Starts from a record made by its parameterless constructor and sets every field in the table.
// All lists and nested records are then present, so a record that was read can be compared, hashed
// and written again without the null checks throwing on its fields.
#define GUILDS_READ(K, T, N, c) GUILDS_READ_##K(T, N, c)

// The members every record has beside its constructors. Those that read or write the C twin
// are only declared here: GUILDS_RECORD_DEFINITIONS defines them in a source file where the
// twin is complete, so a record's header needs no more than the twin's name.
#define GUILDS_RECORD_BODY(R, FIELDS)                                                                              \
public:                                                                                                            \
    using Native = Marshaling_C_API_##R;                                                                           \
    FIELDS(GUILDS_DECL)                                                                                            \
                                                                                                                   \
    /* Value equality; an absent other is unequal, the same object equal. */                                      \
    bool Equals(const R* other) const {                                                                            \
        if (other == nullptr) return false;                                                                        \
        if (other == this) return true;                                                                            \
        FIELDS(GUILDS_EQLIST)                                                                                      \
        FIELDS(GUILDS_EQ)                                                                                          \
        return true;                                                                                               \
    }                                                                                                              \
    bool Equals(const R& other) const { return Equals(&other); }                                                   \
    friend bool operator==(const R& a, const R& b) { return a.Equals(&b); }                                        \
    std::int32_t GetHashCode() const {                                                                             \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::RecordHash hash;                                                  \
        FIELDS(GUILDS_HASH)                                                                                        \
        return hash.Value();                                                                                       \
    }                                                                                                              \
                                                                                                                   \
    void CalculateMemoryBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const; \
    void CalculateMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator,            \
                         bool calculateBase) const;                                                                \
    Native CreateNativeBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;  \
    void CopyPointees(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;        \
    void CopyMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress bufferAddress,                          \
                    ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const;          \
    void CopyMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {        \
        CopyMemory(allocator.GetAddress(this), allocator);                                                         \
    }                                                                                                              \
    /* Sizing pass, Alloc, copy pass; the buffer's address, where the twin lies. */                               \
    ::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(                                  \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {                     \
        CalculateMemory(allocator, true);                                                                          \
        allocator.Alloc();                                                                                         \
        CopyMemory(allocator);                                                                                     \
        return allocator.Address();                                                                                \
    }                                                                                                              \
    /* The twin by value; its pointers live until the allocator is disposed. */                                   \
    Native AllocAndMarshalToCApiStruct(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const; \
                                                                                                                   \
    /* The record's writer: a view of the record, usable for any number of flattenings. */                        \
    class Marshaling##R##Writer {                                                                                  \
    public:                                                                                                        \
        explicit Marshaling##R##Writer(const R& source) : source_(&source) {}                                      \
        void CalculateMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a, bool b) const { source_->CalculateMemory(a, b); } \
        void CalculateMemoryBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const { source_->CalculateMemoryBase(a); } \
        void CopyMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const { source_->CopyMemory(a); } \
        void CopyMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress at,                                 \
                        ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const { source_->CopyMemory(at, a); } \
        Native CreateNativeBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const;      \
        void CopyPointees(const Native&, ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const { source_->CopyPointees(a); } \
        Native AllocAndMarshalToCApiStruct(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const; \
    private:                                                                                                       \
        const R* source_;                                                                                          \
    };                                                                                                             \
    Marshaling##R##Writer MarshalingWriter() const { return Marshaling##R##Writer(*this); }                        \
                                                                                                                   \
    struct MarshalingReader {                                                                                      \
        static R GetInstanceFromNative(const Native& native);                                                      \
        static R GetInstance(const Native& native) { return GetInstanceFromNative(native); }                       \
        /* Absent for a null address. */                                                                           \
        static std::shared_ptr<R> GetInstance(::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress address);     \
        static std::vector<R> GetArray(::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress address,             \
                                       std::int32_t count);                                                        \
    };

// The members GUILDS_RECORD_BODY only declares, for one record; expanded once, in the
// namespace of the record, in a source file that sees the complete twin.
#define GUILDS_RECORD_DEFINITIONS(R, FIELDS)                                                                       \
    void R::CalculateMemoryBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const { \
        allocator.CalculateBufferSection<Native>(this);                                                            \
    }                                                                                                              \
    void R::CalculateMemory(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator,         \
                            const bool calculateBase) const {                                                      \
        if (calculateBase) CalculateMemoryBase(allocator);                                                         \
        FIELDS(GUILDS_CALC)                                                                                        \
    }                                                                                                              \
    R::Native R::CreateNativeBase(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const { \
        (void)allocator;                                                                                           \
        Native native{};                                                                                           \
        FIELDS(GUILDS_MAKE)                                                                                        \
        return native;                                                                                             \
    }                                                                                                              \
    void R::CopyPointees(::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {    \
        (void)allocator;                                                                                           \
        FIELDS(GUILDS_COPYLIST)                                                                                    \
        FIELDS(GUILDS_COPYNESTED)                                                                                  \
    }                                                                                                              \
    void R::CopyMemory(const ::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress bufferAddress,                 \
                       ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {      \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer::Write(CreateNativeBase(allocator), bufferAddress); \
        CopyPointees(allocator);                                                                                   \
    }                                                                                                              \
    R::Native R::AllocAndMarshalToCApiStruct(                                                                      \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) const {                     \
        return ::Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer::Read<Native>(MarshalingAllocMemory(allocator)); \
    }                                                                                                              \
    R::Native R::Marshaling##R##Writer::CreateNativeBase(                                                          \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const {                             \
        return source_->CreateNativeBase(a);                                                                       \
    }                                                                                                              \
    R::Native R::Marshaling##R##Writer::AllocAndMarshalToCApiStruct(                                               \
        ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& a) const {                             \
        return source_->AllocAndMarshalToCApiStruct(a);                                                            \
    }                                                                                                              \
    R R::MarshalingReader::GetInstanceFromNative(const Native& native) {                                           \
        R record;                                                                                                  \
        FIELDS(GUILDS_READ)                                                                                        \
        return record;                                                                                             \
    }                                                                                                              \
    std::shared_ptr<R> R::MarshalingReader::GetInstance(const ::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress address) { \
        if (address == 0) return nullptr;                                                                          \
        return std::make_shared<R>(GetInstanceFromNative(                                                          \
            ::Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer::Read<Native>(address)));                      \
    }                                                                                                              \
    std::vector<R> R::MarshalingReader::GetArray(const ::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress address, \
                                                 const std::int32_t count) {                                       \
        std::vector<R> records;                                                                                    \
        for (const Native& native :                                                                                \
             ::Vesk::RUVO::ModuleApiBase::Marshaling::MemoryTransfer::ReadArray<Native>(address, count)) {         \
            records.push_back(GetInstanceFromNative(native));                                                      \
        }                                                                                                          \
        return records;                                                                                            \
    }

// A record with a value constructor; the parameterless one leaves every field at zero/absent.
#define GUILDS_RECORD(R, FIELDS)                                                                                   \
    class R {                                                                                                      \
    public:                                                                                                        \
        R() = default;                                                                                             \
        explicit R(FIELDS(GUILDS_PARAM)::Vesk::RUVO::Guilds::Data::ValueEnd = {}) { FIELDS(GUILDS_INIT) }         \
        GUILDS_RECORD_BODY(R, FIELDS)                                                                              \
    };                                                                                                             \
    GUILDS_ARRAY_EXTENSION(R)

// A record whose only field is a list: one constructor, which makes the list empty.
#define GUILDS_LIST_RECORD(R, FIELDS)                                                                              \
    class R {                                                                                                      \
    public:                                                                                                        \
        R() { FIELDS(GUILDS_EMPTY) }                                                                               \
        GUILDS_RECORD_BODY(R, FIELDS)                                                                              \
    };                                                                                                             \
    GUILDS_ARRAY_EXTENSION(R)

// Lays an array of records out as one C array of twins: the twins first, then their sections.
#define GUILDS_ARRAY_EXTENSION(R)                                                                                  \
    struct Marshaling##R##Extension {                                                                              \
        static ::Vesk::RUVO::ModuleApiBase::Marshaling::NativeAddress MarshalingAllocMemory(                       \
            const std::vector<std::shared_ptr<R>>& records,                                                        \
            ::Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator& allocator) {                       \
            for (const auto& record : records) ::Vesk::RUVO::Guilds::Data::Detail::Present(record).CalculateMemoryBase(allocator); \
            for (const auto& record : records) record->CalculateMemory(allocator, false);                          \
            allocator.Alloc();                                                                                     \
            for (const auto& record : records) record->CopyMemory(allocator);                                      \
            return allocator.Address();                                                                            \
        }                                                                                                          \
    };
