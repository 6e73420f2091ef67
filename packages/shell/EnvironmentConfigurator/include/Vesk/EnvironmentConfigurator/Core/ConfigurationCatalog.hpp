#pragma once
// ConfigurationCatalog: configuration assets as JSON files.
//
// Each configuration class is registered under a type name; a JSON list then holds the
// assets of a build, each an object naming its type beside its fields:
//
//   ConfigurationCatalog::Register<SampleConfiguration>("SampleConfiguration");
//
//   { "configs": [
//       { "type": "SampleConfiguration", "Environment": "Development", "aConfigurationItem": "x" } ] }
//
// Malformed input throws FormatException and an unregistered type KeyNotFoundException,
// each naming the entry.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

namespace Vesk::EnvironmentConfigurator::Core {

class ConfigurationCatalog {
public:
    using Factory = std::function<std::shared_ptr<BaseGameConfig>()>;
    using ConfigList = std::vector<std::shared_ptr<BaseGameConfig>>;

    // Registers (or replaces) the factory of a type name; the asset's fields are then
    // read with its ReadJson.
    static void Register(const std::string& typeName, Factory factory);
    template <typename T>
    static void Register(const std::string& typeName) {
        Register(typeName, []() -> std::shared_ptr<BaseGameConfig> { return std::make_shared<T>(); });
    }
    static bool Contains(std::string_view typeName);
    static void Unregister(std::string_view typeName);

    // One asset from its JSON object.
    static std::shared_ptr<BaseGameConfig> Read(const nlohmann::json& entry);
    // The assets of a JSON list, in list order.
    static ConfigList FromJson(std::string_view text);
    // The same, read from a file; an unreadable file throws InvalidOperationException.
    static ConfigList LoadFile(const std::filesystem::path& path);

    // Forgets every registration.
    static void ResetForTests();
};

}  // namespace Vesk::EnvironmentConfigurator::Core
