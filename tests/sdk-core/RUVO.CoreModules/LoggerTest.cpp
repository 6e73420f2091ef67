// The logger binding over its stand-in, and the module base it shows.
#include <gtest/gtest.h>
#include "ruvo_logger.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>

#include "Vesk/RUVO/Commons/Data/Result.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "Vesk/RUVO/Logger/API/Experimental/EngineLogger.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"

namespace {

using Vesk::RUVO::Logger::API::Logger;
using Vesk::RUVO::Logger::Data::LoggerLevel;

class LoggerTest : public ::testing::Test {
protected:
    TestSupport::StandinLibrary control_{"libruvo-logger"};
};

TEST_F(LoggerTest, InstantiateReturningZeroIsTheExactError) {
    // The failure has to be armed before the constructor runs, since that is where the library is
    // asked for an instance.
    control_.Get<void (*)()>("ruvo_logger_standin_fail_next_instantiate")();
    try {
        Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
        FAIL() << "expected the instantiate error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Logger Module.");
    }
}

TEST_F(LoggerTest, OperationsCallTheTableWithTheStateFirst) {
    Logger logger(LoggerLevel::RUVO_LOGGER_WARNING);
    EXPECT_TRUE(logger.IsNativeInstanceAvailable());
    EXPECT_EQ(logger.GetLogLevel(), LoggerLevel::RUVO_LOGGER_WARNING);
    logger.Log(std::string("a.cpp"), 12, LoggerLevel::RUVO_LOGGER_ERROR, std::string("Mod"), std::string("hi"));
    logger.Logf(std::nullopt, 3, LoggerLevel::RUVO_LOGGER_INFO, std::string("Mod"), std::string("there"));
    const auto* block = reinterpret_cast<const LoggerModule*>(logger.NativeInstancePtr());
    // Both lines arrive although the second is below the WARNING level, so the binding passes
    // lines on without filtering them itself.
    EXPECT_EQ(control_.Get<decltype(&ruvo_logger_standin_line_count)>("ruvo_logger_standin_line_count")(block), 2);
    char line[64];
    control_.Get<decltype(&ruvo_logger_standin_last_line)>("ruvo_logger_standin_last_line")(block, line, 64);
    // The parts are module, level, file with line number, and text. The absent file reached the
    // library as a null pointer, which it prints as (null), and INFO arrives as 2.
    EXPECT_STREQ(line, "Mod|2|(null):3|there");
    logger.Dispose();
}

TEST_F(LoggerTest, DisposeTwiceFreesOnceAndLaterCallsThrow) {
    const auto frees = control_.Get<int32_t (*)()>("ruvo_logger_standin_free_count");
    Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
    // The library keeps a running total over all its modules, so the test compares against the
    // value before disposal.
    const std::int32_t before = frees();
    logger.Dispose();
    logger.Dispose();
    EXPECT_EQ(frees(), before + 1);
    // Dispose clears the pointer, so the second call has nothing left to free and later operations
    // can throw instead of reaching freed memory.
    EXPECT_EQ(logger.NativeInstancePtr(), 0);
    EXPECT_FALSE(logger.IsNativeInstanceAvailable());
    EXPECT_THROW(logger.GetLogLevel(), Runtime::ObjectDisposedException);
    EXPECT_THROW(logger.Log(std::nullopt, 0, LoggerLevel::RUVO_LOGGER_INFO, std::nullopt, std::nullopt),
                 Runtime::ObjectDisposedException);
}

TEST(NativeLibrary, AMissingLibraryIsAClearConstructionError) {
    const char* previous = std::getenv("VESK_RUVO_LIBRARY_DIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("VESK_RUVO_LIBRARY_DIR", "/nonexistent-ruvo-dir", 1);
    try {
        Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
        // Unlike FAIL, this does not return from the test, so the variable is still restored
        // below.
        ADD_FAILURE() << "expected DllNotFoundException";
    } catch (const Vesk::RUVO::ModuleApiBase::Native::DllNotFoundException& error) {
        // The message names the full path that was tried: the directory, the library name and the
        // .so ending.
        EXPECT_NE(std::string(error.what()).find("/nonexistent-ruvo-dir/libruvo-logger.so"), std::string::npos);
    }
    if (previous != nullptr) {
        setenv("VESK_RUVO_LIBRARY_DIR", saved.c_str(), 1);
    } else {
        // A variable that was not set is removed again, because an empty value is not the same as
        // an absent one.
        unsetenv("VESK_RUVO_LIBRARY_DIR");
    }
}

// As on a device, a loaded library is never unmapped: a thread-local block or a thread of
// the library left behind would point into freed code (the leak checker walks them at exit).
TEST(NativeLibrary, ALibraryStaysMappedAfterTheLastModuleHoldingItGoes) {
    using Vesk::RUVO::ModuleApiBase::Native::NativeLibrary;
    // Resolved the way the binding does it, so that the check below asks about the same file.
    const std::string path = NativeLibrary::ResolvePath("libruvo-logger");
    {
        Logger logger(LoggerLevel::RUVO_LOGGER_INFO);
        logger.Dispose();
    }
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the check
    // cannot load it by itself.
    void* const stillMapped = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(stillMapped, nullptr) << path;
    if (stillMapped != nullptr) {
        // The successful dlopen took a reference of its own, which is given back here.
        dlclose(stillMapped);
    }
}

TEST(Result, ValuesZeroToElevenInTableOrder) {
    using Vesk::RUVO::Commons::Data::Result;
    EXPECT_EQ(static_cast<int>(Result::RUVO_RESULT_ERROR), 0);
    EXPECT_EQ(static_cast<int>(Result::RUVO_RESULT_OK), 1);
    EXPECT_EQ(static_cast<int>(Result::RUVO_RESULT_INVALID_DEPENDENCY), 5);
    EXPECT_EQ(static_cast<int>(Result::RUVO_RESULT_CANCELED), 11);
    // Ties the binding's value to the one in the C header, so the two lists cannot drift apart at
    // this end.
    EXPECT_EQ(static_cast<int>(Result::RUVO_RESULT_CANCELED), static_cast<int>(RUVO_RESULT_CANCELED));
}

}  // namespace

namespace {

TEST(EngineLogger, WritesLinesAtOrAboveItsLevelToTheEngineLog) {
    TestSupport::SafeLogCapture log;
    Vesk::RUVO::Logger::API::Experimental::EngineLogger logger(LoggerLevel::RUVO_LOGGER_WARNING);
    EXPECT_NE(logger.NativeInstancePtr(), 0);
    EXPECT_EQ(logger.GetLogLevel(), LoggerLevel::RUVO_LOGGER_WARNING);
    // INFO is below the WARNING level, so this line must leave no trace in the captured log.
    logger.Log(std::nullopt, 1, LoggerLevel::RUVO_LOGGER_INFO, std::string("Http"), std::string("quiet"));
    logger.Logf(std::nullopt, 2, LoggerLevel::RUVO_LOGGER_ERROR, std::string("Http"), std::string("loud"));
    // The engine line carries module, level name and text; the line number 2 is left out.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Http][RUVO_LOGGER_ERROR] loud"});
    logger.Dispose();
    EXPECT_FALSE(logger.IsNativeInstanceAvailable());
}

}  // namespace
