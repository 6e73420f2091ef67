#pragma once
// How a type describes the members the JSON facade writes and reads (the stand-in for
// reflection over public fields and data-member names):
//
//   struct Session {
//       int frame = 0;
//       std::vector<std::string> states;
//       std::optional<std::string> note;   // left out while empty
//       static constexpr auto JsonMembers() {
//           return std::make_tuple(Vesk::Json::Field("frame", &Session::frame),
//                                  Vesk::Json::Field("states", &Session::states),
//                                  Vesk::Json::Field("note", &Session::note));
//       }
//   };
//
// The name given is the member's JSON name; members are written in the order listed
// (list inherited members first). A member that is not listed is ignored.
#include <string_view>
#include <tuple>

namespace Vesk::Json {

template <typename Class, typename Value>
struct JsonField {
    std::string_view name;
    Value Class::*member;
};

template <typename Class, typename Value>
constexpr JsonField<Class, Value> Field(std::string_view name, Value Class::*member) {
    return {name, member};
}

template <typename T>
concept DescribedObject = requires { T::JsonMembers(); };

}  // namespace Vesk::Json
