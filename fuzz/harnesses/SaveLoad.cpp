// Save files: any content loads as a record, as none, or as CorruptSaveDataException with
// the file kept aside; never a crash or a record holding values the file did not.
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Pemble/Shared/Persistance/LocalPersister.hpp>
#include <Pemble/Shared/Services/SaveData/SaveDataFields.hpp>
#include <Runtime/Log.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each fuzz input becomes the one save file of a small record type and is loaded back through a
// persister. The bytes are written to the path the persister gives for "Progress", and
// ProgressStore names the same file when Load is called. From there from_json decides whether
// parsed JSON is an acceptable record. The persister is built on the first input and reused, so
// its folder is emptied before every write.
struct Progress : Pemble::Shared::ISaveData {
    int lives = 0;
    std::int64_t nextLifeAt = 0;
    std::vector<std::uint32_t> stars;
    std::string name;
};

void to_json(nlohmann::json& json, const Progress& progress) {
    json = {{"lives", progress.lives}, {"nextLifeAt", progress.nextLifeAt}, {"stars", progress.stars},
            {"name", progress.name}};
}

// As the game's records read themselves: every member range-checked.
void from_json(const nlohmann::json& json, Progress& progress) {
    using namespace Pemble::Shared::SaveData;
    RequireObject(json, "Progress");
    progress.lives = ReadInteger<int>(RequireMember(json, "lives"), json, "lives", 0, 99);
    progress.nextLifeAt = ReadInteger<std::int64_t>(RequireMember(json, "nextLifeAt"), json, "nextLifeAt");
    // push_back appends, so the record must arrive with no stars: one already holding two would
    // end with those two followed by the file's.
    for (const nlohmann::json& star : ArrayMemberOrEmpty(json, "stars")) {
        progress.stars.push_back(ReadInteger<std::uint32_t>(star, json, "stars"));
    }
    // A record without a name is accepted and keeps the empty one. A name that is not a string
    // makes get throw nlohmann's own type_error, which gets past the harness unless the persister
    // turns it into CorruptSaveDataException.
    if (const auto name = json.find("name"); name != json.end()) {
        progress.name = name->get<std::string>();
    }
}

struct ProgressStore : Pemble::Shared::ISaveAble<Progress> {
    Progress GetSaveData() const override { return {}; }
    std::string GetSaveDataFilename() const override { return "Progress"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    // Runs once and ahead of the persister below, so the data path is set before a save path is
    // asked for. The process id keeps fuzzers running side by side out of each other's folders.
    static const std::filesystem::path root = [] {
        const auto path = std::filesystem::temp_directory_path() / ("fuzz-save-" + std::to_string(::getpid()));
        Engine::Debug::SetConsoleOutput(false);
        Runtime::SetLogSink([](Runtime::LogLevel, std::string_view) {});  // every corrupt file is logged
        Engine::Application::SetPersistentDataPathForTests(path.string());
        return path;
    }();
    static Pemble::Shared::LocalPersister persister(std::make_shared<Pemble::Shared::ApplicationPathsProvider>("fuzz"));
    const std::string path = persister.GetSaveFilePath("Progress");
    // Files left by an earlier input, such as a corrupt one kept aside, must not pile up or change
    // this result. The folder has to exist by now, since directory_iterator throws on a missing
    // one.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        std::filesystem::remove(entry.path());
    }
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Load opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const ProgressStore store;
    try {
        (void)persister.Load(store);
    } catch (const Pemble::Shared::CorruptSaveDataException&) {
    }
    return 0;
}
