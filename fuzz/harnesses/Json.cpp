// The JSON facade: any text read into a described record and into a plain JSON value
// either fails with a documented error or gives a value whose written text reads back.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Child {
    std::int64_t id = 0;
    std::optional<std::string> note;
    static constexpr auto JsonMembers() {
        return std::make_tuple(Vesk::Json::Field("id", &Child::id), Vesk::Json::Field("note", &Child::note));
    }
};

struct Record {
    int count = 0;
    unsigned flags = 0;
    char letter = 'a';
    std::uint8_t small = 0;
    float ratio = 0.0f;
    double value = 0.0;
    bool on = false;
    std::string name;
    std::vector<Child> children;
    std::map<std::string, int> totals;
    std::vector<std::vector<double>> grid;
    static constexpr auto JsonMembers() {
        return std::make_tuple(Vesk::Json::Field("count", &Record::count), Vesk::Json::Field("flags", &Record::flags),
                               Vesk::Json::Field("letter", &Record::letter), Vesk::Json::Field("small", &Record::small),
                               Vesk::Json::Field("ratio", &Record::ratio), Vesk::Json::Field("value", &Record::value),
                               Vesk::Json::Field("on", &Record::on), Vesk::Json::Field("name", &Record::name),
                               Vesk::Json::Field("children", &Record::children),
                               Vesk::Json::Field("totals", &Record::totals), Vesk::Json::Field("grid", &Record::grid));
    }
};

template <typename T>
void ReadWriteReadBack(const std::string_view text) {
    T value;
    try {
        value = Vesk::Json::JsonSerializer::Deserialize<T>(text);
    } catch (const nlohmann::json::exception&) {
        return;  // not JSON, or the wrong kind of value for a member
    } catch (const Runtime::Exception&) {
        return;  // too deep, a number a member cannot hold, an unknown enumeration name
    }
    // What the facade writes, its own reader must read.
    for (const bool indented : {false, true}) {
        const std::string written = Vesk::Json::JsonSerializer::Serialize(value, indented);
        try {
            (void)Vesk::Json::JsonSerializer::Deserialize<T>(written);
        } catch (const std::exception&) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadWriteReadBack<Record>(text);
    ReadWriteReadBack<nlohmann::json>(text);
    return 0;
}
