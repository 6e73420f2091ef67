/*
 * Builds start-up steps from a JSON list by looking up each entry's type name in a process-wide
 * table of factories. Types must therefore be registered before FromJson or LoadFile runs.
 * LoadFile only adds reading and the file's path in format errors; FromJson does the rest through
 * ReadEntry.
 */
#include "Vesk/Bootstrapping/StartupInitializerCatalog.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/Bootstrapping/JsonList.hpp"

#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Vesk::Bootstrapping {

namespace {

constexpr std::string_view ListName = "Start-up step list";

// A function-local static is built on first use, so registration from another file's static
// initializer works in any order. The transparent std::less<> lets find take a string_view without
// building a string.
std::map<std::string, StartupInitializerCatalog::Factory, std::less<>>& Factories() {
    static std::map<std::string, StartupInitializerCatalog::Factory, std::less<>> factories;
    return factories;
}

std::shared_ptr<StartupInitializer> ReadEntry(const nlohmann::json& entry, std::size_t index) {
    if (entry.is_null()) {
        // Keeps the entry's place, so list positions still match the indices in error texts.
        return nullptr;
    }
    if (!entry.is_object()) {
        throw ::Runtime::FormatException(fmt::format("Start-up step {} is not an object", index));
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        throw ::Runtime::FormatException(fmt::format("Start-up step {} has no \"type\" text", index));
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const auto factory = Factories().find(typeName);
    if (factory == Factories().end()) {
        throw ::Runtime::KeyNotFoundException(
            fmt::format("Start-up step {} names the unregistered type \"{}\"", index, typeName));
    }
    // The entry is const, so "type" is erased from a copy; typeName refers to the original and
    // stays valid for the messages below.
    nlohmann::json fields = entry;
    fields.erase("type");
    try {
        return factory->second(fields);
    } catch (const nlohmann::json::exception& error) {
        throw ::Runtime::FormatException(
            fmt::format("Start-up step {} (\"{}\") has a bad field: {}", index, typeName, error.what()));
    }
}

}  // namespace

void StartupInitializerCatalog::Register(const std::string& typeName, Factory factory) {
    // An empty std::function would otherwise fail only when a list first named the type.
    if (!factory) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "factory");
    }
    Factories()[typeName] = std::move(factory);
}

bool StartupInitializerCatalog::Contains(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

void StartupInitializerCatalog::Unregister(std::string_view typeName) {
    const auto found = Factories().find(typeName);
    if (found != Factories().end()) {
        Factories().erase(found);
    }
}

StartupInitializerCatalog::InitializerList StartupInitializerCatalog::FromJson(std::string_view text) {
    const nlohmann::json list = ParseJsonList(text, "initializers", ListName);
    InitializerList initializers;
    initializers.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        // A throwing entry abandons the whole list, so callers never receive part of one.
        initializers.push_back(ReadEntry(list[index], index));
    }
    return initializers;
}

StartupInitializerCatalog::InitializerList StartupInitializerCatalog::LoadFile(const std::filesystem::path& path) {
    const std::string text = ReadJsonListFile(path, ListName);
    // The errors of the content name the file they come from.
    try {
        return FromJson(text);
    } catch (const ::Runtime::FormatException& error) {
        throw ::Runtime::FormatException(path.string() + ": " + error.what());
    }
}

void StartupInitializerCatalog::ResetForTests() { Factories().clear(); }

}  // namespace Vesk::Bootstrapping
