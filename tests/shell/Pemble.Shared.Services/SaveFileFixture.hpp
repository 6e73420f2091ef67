/*
 * Gives each test its own save folder, a clock that moves only by hand and a record of log
 * messages, and offers helpers to read, plant and look for save files. SetUp changes process-wide
 * state such as the clock and the data path, and TearDown puts it back. A derived class that
 * overrides SetUp has to call this one first, since persister and bus are created here.
 */
#pragma once
// A clean engine, a real persister over a temporary game folder, the event bus, a manual
// UTC clock and the captured log, for the services that keep the player's state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Runtime/Clock.hpp"

namespace StateTest {

class SaveFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        // Keeps the message alone, without its log type, so Logged cannot tell a warning from an
        // error.
        Engine::Debug::logMessageReceived.Add([this](const std::string& condition, const std::string&, Engine::LogType) {
            logLines.push_back(condition);
        });
        // The process id keeps test programs running side by side apart, and the test name
        // separates the tests within one.
        root = std::filesystem::temp_directory_path() /
               ("state_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run under the same process id may have left, which would
        // otherwise be loaded as a save.
        std::filesystem::remove_all(root);
        Engine::Application::SetPersistentDataPathForTests(root.string());
        clock = std::make_shared<Runtime::ManualClock>(Runtime::DateTime(2026, 12, 27, 12, 0, 0, Runtime::DateTimeKind::Utc));
        // Data path and clock are both in place before NewPersister builds the objects that may
        // depend on them.
        Runtime::SetClock(clock);
        NewPersister();
    }

    // Members, including those of derived classes, are destroyed only after this has run, so
    // services still exist while the folder is deleted.
    void TearDown() override {
        Runtime::SetClock(nullptr);
        Engine::Reset();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        Engine::Debug::SetConsoleOutput(true);
        std::filesystem::remove_all(root);
    }

    // A restart: a new persister and bus over the same folder.
    void NewPersister() {
        persister = std::make_shared<Pemble::Shared::LocalPersister>(
            std::make_shared<Pemble::Shared::ApplicationPathsProvider>("tiles"));
        // Subscriptions made on the previous bus do not carry over; a test that needs them has to
        // subscribe again.
        bus = std::make_shared<Pemble::Shared::EventService>();
    }

    // The "tiles" folder has to match the name given to ApplicationPathsProvider in NewPersister.
    std::filesystem::path SavePath(const std::string& fileName) const { return root / "pemble" / "tiles" / fileName; }

    std::string ReadSave(const std::string& fileName) const {
        std::ifstream in(SavePath(fileName), std::ios::binary);
        // A missing file also gives an empty string, so tests check with exists when the
        // difference matters.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void WriteSave(const std::string& fileName, const std::string& text) const {
        std::filesystem::create_directories(SavePath(fileName).parent_path());
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a service reads it.
        std::ofstream(SavePath(fileName), std::ios::binary) << text;
    }

    // The files kept aside for this save file.
    std::vector<std::filesystem::path> KeptAside(const std::string& fileName) const {
        std::vector<std::filesystem::path> kept;
        // Iterating over a folder that does not exist would throw, and before the first save there
        // may be none.
        if (!std::filesystem::exists(SavePath(fileName).parent_path())) {
            return kept;
        }
        for (const auto& entry : std::filesystem::directory_iterator(SavePath(fileName).parent_path())) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (entry.path().filename().string().rfind(fileName + ".corrupt-", 0) == 0) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }

    bool Logged(const std::string& fragment) const {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path root;
    std::shared_ptr<Runtime::ManualClock> clock;
    std::shared_ptr<Pemble::Shared::LocalPersister> persister;
    std::shared_ptr<Pemble::Shared::EventService> bus;
    // Created with the fixture, before SetUp installs the manual clock, and kept when NewPersister
    // swaps persister and bus.
    std::shared_ptr<Pemble::Shared::TimeService> timeService = std::make_shared<Pemble::Shared::TimeService>();
    std::vector<std::string> logLines;
};

}  // namespace StateTest
