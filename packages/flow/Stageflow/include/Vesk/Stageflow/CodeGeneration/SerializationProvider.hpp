#pragma once
// Readers of structured configuration values by type name, for values whose JSON text a
// generated reader understands better than the JSON facade. Descriptions ask it first and
// fall back to the facade (StateConfigItem::OnAfterDeserialize).
#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Vesk::Stageflow {

class SerializationProvider {
public:
    using GetObjectFunc = std::function<std::any(std::string_view json)>;

    // Adds the reader under the type name; a name already present throws
    // Runtime::ArgumentException ("An item with the same key has already been added.").
    static void AddGetObjectFunction(const std::string& typeName, GetObjectFunc function);
    // The registered reader's result, or none when no reader has that name.
    static std::any DeserializeObject(std::string_view typeName, std::string_view json);

    static void ResetForTests();

protected:
    static std::map<std::string, GetObjectFunc, std::less<>>& GetObjectFuncs();
};

}  // namespace Vesk::Stageflow
