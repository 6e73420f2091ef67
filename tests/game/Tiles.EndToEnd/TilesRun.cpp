/*
 * Plays the game as a child process and turns what it leaves behind into values a test can check.
 * A test may put saves in the workspace first, then Play runs a script and collects the exit code,
 * console text and logged events, which Events filters. Runs of one workspace share its data
 * folder, so a later run starts from the saves of the earlier one.
 */
#include "TilesRun.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace EndToEnd {

Workspace::Workspace(const std::string& name)
    : folder_(std::filesystem::path(::testing::TempDir()) / ("tiles_e2e_" + std::to_string(::getpid()) + "_" + name)) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

Workspace::~Workspace() {
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the test process.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

RunResult Workspace::Play(const std::string& script, const std::string& mode) const {
    const int number = ++runs_;
    const std::filesystem::path scriptPath = folder_ / ("run" + std::to_string(number) + ".script");
    const std::filesystem::path logPath = folder_ / ("run" + std::to_string(number) + ".jsonl");
    std::ofstream(scriptPath) << script;
    // The mode is unquoted, so the shell splits it and it may carry several arguments.
    const std::string command = "TILES_DATA_DIR='" + (folder_ / "data").string() +
                                "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + TILES_EXECUTABLE + " " + mode +
                                " --script '" + scriptPath.string() + "' --log-events '" + logPath.string() + "' 2>&1";
    RunResult run;
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n = 0;
    // Reads to end of file before pclose, so the child can't stall on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    // Exit code 3 comes back as 3; a status that isn't a normal exit becomes -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        run.events.push_back(nlohmann::json::parse(line));
    }
    return run;
}

nlohmann::json Workspace::ReadSave(const std::string& fileName) const {
    std::ifstream in(SaveFolder() / fileName);
    if (!in) {
        return nullptr;
    }
    return nlohmann::json::parse(in);
}

void Workspace::WriteSave(const std::string& fileName, const nlohmann::json& value) const {
    std::filesystem::create_directories(SaveFolder());
    std::ofstream(SaveFolder() / fileName) << value.dump();
}

std::vector<nlohmann::json> Events(const RunResult& run, const std::string& source, const std::string& type) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& event : run.events) {
        // An empty type matches every event of the source.
        if (event.value("source", "") == source && (type.empty() || event.value("type", "") == type)) {
            found.push_back(event);
        }
    }
    return found;
}

std::string UtcFromNow(const long long seconds) {
    // Negative seconds give a past time: -150 is two and a half minutes ago.
    const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
    std::tm utc{};
    ::gmtime_r(&at, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.0000000Z", &utc);
    return text;
}

}  // namespace EndToEnd
