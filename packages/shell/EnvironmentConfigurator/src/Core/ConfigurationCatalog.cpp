/*
 * Turns JSON text into configuration assets through one process-wide table of factories keyed by
 * type name. LoadFile passes the file's text to FromJson, which hands each entry to Read; Read
 * finds the factory, makes a fresh asset and lets it fill itself from the entry. FromJson adds the
 * entry's index to format and unknown-type errors, and LoadFile adds the path to a
 * FormatException. A type must be registered before a list that names it is read.
 */
#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"

#include <Runtime/Exceptions.hpp>
#include <Vesk/Bootstrapping/JsonList.hpp>

#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vesk::EnvironmentConfigurator::Core {

namespace {

constexpr std::string_view ListName = "Configuration list";

// The local static is built on the first call, so registration works even during static
// initialization of other files. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, ConfigurationCatalog::Factory, std::less<>>& Factories() {
    static std::map<std::string, ConfigurationCatalog::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void ConfigurationCatalog::Register(const std::string& typeName, Factory factory) {
    // An empty std::function would otherwise fail only when an entry of this type is read, far
    // from the faulty registration.
    if (!factory) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "factory");
    }
    Factories()[typeName] = std::move(factory);
}

bool ConfigurationCatalog::Contains(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

void ConfigurationCatalog::Unregister(std::string_view typeName) {
    // Found first because std::map::erase takes a string_view key only from C++23; an unknown name
    // is ignored.
    const auto found = Factories().find(typeName);
    if (found != Factories().end()) {
        Factories().erase(found);
    }
}

std::shared_ptr<BaseGameConfig> ConfigurationCatalog::Read(const nlohmann::json& entry) {
    if (!entry.is_object()) {
        throw ::Runtime::FormatException("Configuration entry is not an object");
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        throw ::Runtime::FormatException("Configuration entry has no \"type\" text");
    }
    // Refers to the string inside entry without copying it; the is_string check above keeps
    // get_ref from throwing.
    const std::string& typeName = type->get_ref<const std::string&>();
    const auto factory = Factories().find(typeName);
    if (factory == Factories().end()) {
        throw ::Runtime::KeyNotFoundException(
            fmt::format("Configuration entry names the unregistered type \"{}\"", typeName));
    }
    std::shared_ptr<BaseGameConfig> config = factory->second();
    if (!config) {
        throw ::Runtime::InvalidOperationException(
            fmt::format("The factory of configuration type \"{}\" made nothing", typeName));
    }
    // Only the JSON library's exceptions are translated here; a FormatException thrown by ReadJson
    // itself, as NumberField does, passes through unchanged.
    try {
        config->ReadJson(entry);
    } catch (const nlohmann::json::exception& error) {
        throw ::Runtime::FormatException(
            fmt::format("Configuration \"{}\" has a bad field: {}", typeName, error.what()));
    }
    return config;
}

ConfigurationCatalog::ConfigList ConfigurationCatalog::FromJson(std::string_view text) {
    const nlohmann::json list = Bootstrapping::ParseJsonList(text, "configs", ListName);
    ConfigList configs;
    configs.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        // Rethrown under the same type with a zero-based index, so a bad third entry reads
        // "Configuration 2: ...". The first failure abandons the whole list.
        try {
            configs.push_back(Read(list[index]));
        } catch (const ::Runtime::FormatException& error) {
            throw ::Runtime::FormatException(fmt::format("Configuration {}: {}", index, error.what()));
        } catch (const ::Runtime::KeyNotFoundException& error) {
            throw ::Runtime::KeyNotFoundException(fmt::format("Configuration {}: {}", index, error.what()));
        }
    }
    return configs;
}

ConfigurationCatalog::ConfigList ConfigurationCatalog::LoadFile(const std::filesystem::path& path) {
    const std::string text = Bootstrapping::ReadJsonListFile(path, ListName);
    // The errors of the content name the file they come from.
    try {
        return FromJson(text);
    } catch (const ::Runtime::FormatException& error) {
        throw ::Runtime::FormatException(path.string() + ": " + error.what());
    }
}

void ConfigurationCatalog::ResetForTests() { Factories().clear(); }

}  // namespace Vesk::EnvironmentConfigurator::Core
