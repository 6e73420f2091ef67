#pragma once
// Runs the game executable for a test: its own save folder, a script, the event log read
// back as JSON objects.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace EndToEnd {

struct RunResult {
    int exitCode = -1;
    std::string output;                  // stdout and stderr
    std::vector<nlohmann::json> events;  // the --log-events lines
};

// A folder of its own for one test in this process: the saves, the script, the log.
class Workspace {
public:
    explicit Workspace(const std::string& name);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    const std::filesystem::path& Folder() const noexcept { return folder_; }
    // The game's save folder inside the data folder.
    std::filesystem::path SaveFolder() const { return folder_ / "data" / "pemble" / "tiles"; }

    // Runs "tiles <mode> --script <script> --log-events <log>" with the data folder here.
    RunResult Play(const std::string& script, const std::string& mode = "--headless") const;

    // A save file read as JSON; null when it is absent.
    nlohmann::json ReadSave(const std::string& fileName) const;
    void WriteSave(const std::string& fileName, const nlohmann::json& value) const;

private:
    std::filesystem::path folder_;
    mutable int runs_ = 0;
};

// The events of one source and type ("bus", "GameEndEvent"), in order.
std::vector<nlohmann::json> Events(const RunResult& run, const std::string& source, const std::string& type = "");

// An ISO 8601 UTC time the given number of seconds from now, as the lives save writes it.
std::string UtcFromNow(long long seconds);

}  // namespace EndToEnd
