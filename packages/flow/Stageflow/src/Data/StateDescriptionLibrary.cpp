/*
 * Loads a flow folder of .json files into a map from file stem to shared description, and answers
 * lookups on it. A short-lived loader walks the sorted names and hands each to Get, which calls
 * the reader; the reader calls back into Get for direct references, so the two recurse through
 * each other. One description object serves each name, however many files refer to it. A file that
 * fails to read is logged and its error kept, while the other files still load.
 */
#include "Vesk/Stageflow/Data/StateDescriptionLibrary.hpp"

#include <Engine/Debug.hpp>
#include <Engine/Resources.hpp>
#include <Runtime/Exceptions.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <set>
#include <system_error>

#include "Vesk/Stageflow/Data/StateDescriptionReader.hpp"

namespace Vesk::Stageflow {

namespace {

// Reads descriptions on demand, so a file is read after every file it refers to.
class FolderLoad {
public:
    FolderLoad(std::filesystem::path folder, std::map<std::string, std::shared_ptr<StateDescription>, std::less<>>& out,
               std::vector<std::string>& errors)
        : folder_(std::move(folder)), out_(out), errors_(errors) {}

    // The description of that name; nullptr when it has no file or could not be read.
    std::shared_ptr<StateDescription> Get(const std::string& name) {
        // A name loaded earlier, perhaps as a reference from another file, gives the same object
        // again. With a.json referring to b.json, b is stored while a is still being read, and
        // LoadAll's later Get("b") ends here.
        if (const auto done = out_.find(name); done != out_.end()) {
            return done->second;
        }
        if (failed_.count(name) != 0) {
            throw Runtime::FormatException(fmt::format("{}.json could not be read", name));
        }
        // reading_ is the chain of files now open. If a refers to b and b to a, the chain is [a,
        // b] when a is asked for again, and the exception travels back through both reads.
        if (std::find(reading_.begin(), reading_.end(), name) != reading_.end()) {
            // Shared ownership cannot hold a loop, and a tree built from one would never end.
            throw Runtime::FormatException(
                fmt::format("refers back to \"{}\", which contains it (a description may not contain itself)", name));
        }
        const std::filesystem::path path = folder_ / (name + ".json");
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            return nullptr;
        }
        reading_.push_back(name);
        try {
            std::shared_ptr<StateDescription> description =
                StateDescriptionReader::ReadFile(path, [this](const std::string& other) { return Get(other); });
            reading_.pop_back();
            // Stored only once the read has succeeded, so out_ holds no half-read description.
            out_[name] = description;
            return description;
        } catch (...) {
            // The name must leave the chain on failure too, or a later file that refers to it
            // would be told of a loop.
            reading_.pop_back();
            throw;
        }
    }

    void LoadAll() {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
            if (entry.path().extension() == ".json") {
                names.push_back(entry.path().stem().string());
            }
        }
        // When the folder cannot be opened the iterator equals the end, so the loop above does
        // nothing and the error is seen here.
        if (error) {
            Report(fmt::format("Stageflow: the flow folder {} cannot be listed: {}", folder_.string(), error.message()));
            return;
        }
        // Directory order is unspecified; sorting keeps loads and error reports in the same order
        // from run to run.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            try {
                Get(name);
            } catch (const Runtime::FormatException& failure) {
                // Names enter failed_ only here. A file that first failed as a reference is read
                // again on its own turn, and so gets a report of its own beside that of the file
                // that refers to it.
                if (failed_.insert(name).second) {
                    Report(fmt::format("Stageflow: {}", failure.what()));
                }
            }
        }
    }

private:
    void Report(std::string error) {
        Engine::Debug::LogError(error);
        errors_.push_back(std::move(error));
    }

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<StateDescription>, std::less<>>& out_;
    std::vector<std::string>& errors_;
    std::vector<std::string> reading_;
    std::set<std::string> failed_;
};

}  // namespace

StateDescriptionLibrary StateDescriptionLibrary::LoadFolder(const std::filesystem::path& folder) {
    StateDescriptionLibrary library;
    FolderLoad(folder, library.descriptions_, library.errors_).LoadAll();
    return library;
}

std::shared_ptr<StateDescription> StateDescriptionLibrary::Find(const std::string_view name) const {
    // std::less<> lets the map compare the string_view with its keys directly, without building a
    // std::string.
    const auto found = descriptions_.find(name);
    return found == descriptions_.end() ? nullptr : found->second;
}

void StateDescriptionLibrary::RegisterAddresses() const {
    for (const auto& [name, description] : descriptions_) {
        if (!description->AssetId.empty()) {
            Engine::Assets::Register<StateDescription>(description->AssetId, description);
        }
    }
}

}  // namespace Vesk::Stageflow
