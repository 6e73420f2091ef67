#pragma once
// StartupInitializerCatalog: start-up step lists as configuration files.
//
// Step classes are registered under a type name with a factory that reads the step's
// fields; a JSON list then names the steps in run order:
//
//   StartupInitializerCatalog::Register("ConfigurationProviderInitializer",
//       [](const nlohmann::json& fields) { ... return std::make_shared<...>(...); });
//
//   { "initializers": [
//       { "type": "ConfigurationProviderInitializer", "configurationProviderPrefab": "ConfigurationProvider" },
//       null,
//       { "type": "RuvoInitializer" } ] }
//
// A null entry stays an empty entry (the runner skips it). Every member of an entry
// other than "type" is handed to the factory. Malformed input throws FormatException
// and an unregistered type KeyNotFoundException, each naming the entry.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Vesk/Bootstrapping/StartupInitializer.hpp"

namespace Vesk::Bootstrapping {

class StartupInitializerCatalog {
public:
    using Factory = std::function<std::shared_ptr<StartupInitializer>(const nlohmann::json& fields)>;
    using InitializerList = std::vector<std::shared_ptr<StartupInitializer>>;

    // Registers (or replaces) the factory of a type name.
    static void Register(const std::string& typeName, Factory factory);
    // Registers a default-constructed step class that has no fields.
    template <typename T>
    static void Register(const std::string& typeName) {
        Register(typeName, [](const nlohmann::json&) -> std::shared_ptr<StartupInitializer> {
            return std::make_shared<T>();
        });
    }
    static bool Contains(std::string_view typeName);
    static void Unregister(std::string_view typeName);

    // The steps of a JSON list, in list order.
    static InitializerList FromJson(std::string_view text);
    // The same, read from a file; an unreadable file throws InvalidOperationException.
    static InitializerList LoadFile(const std::filesystem::path& path);

    // Forgets every registration.
    static void ResetForTests();
};

}  // namespace Vesk::Bootstrapping
