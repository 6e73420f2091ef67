/*
 * Builds a logger block by hand so that the base class can call it just as it calls one from the
 * library. The constructor points the block's state at level_ and its table at the local
 * functions, then hands it to AdoptBlock. Later calls go from Logger's methods through that table.
 */
#include "Vesk/RUVO/Logger/API/Experimental/EngineLogger.hpp"

#include <Engine/Debug.hpp>

#include "ruvo_logger.h"

namespace Vesk::RUVO::Logger::API::Experimental {

namespace {

// The block's impl carries the level; internalRuvoData stays null.
Data::LoggerLevel LevelOf(const LoggerState& state) {
    return *static_cast<const Data::LoggerLevel*>(state.impl);
}

void Write(const LoggerState state, const char*, std::int32_t, const ::LoggerLevel level,
           const char* moduleName, const char* message) {
    const auto lineLevel = static_cast<Data::LoggerLevel>(level);
    // With the level at WARNING (3), an INFO line (2) is dropped and an ERROR line (4) is written.
    if (static_cast<std::int32_t>(lineLevel) < static_cast<std::int32_t>(LevelOf(state))) {
        return;
    }
    Engine::Debug::LogFormat("[{0}][{1}] {2}", moduleName != nullptr ? moduleName : "",
                             Data::LoggerLevelName(lineLevel), message != nullptr ? message : "");
}

::LoggerLevel Level(const LoggerState state) {
    return static_cast<::LoggerLevel>(LevelOf(state));
}

}  // namespace

EngineLogger::EngineLogger(const Data::LoggerLevel level)
    : Logger(NoNativeInstance{}), level_(level), block_(std::make_unique<LoggerModule>()) {
    // Borrowed, not copied: the block is usable only while this object exists.
    block_->state.impl = &level_;
    block_->state.internalRuvoData = nullptr;
    block_->api = LoggerApi{&Write, &Write, &Level};
    AdoptBlock(*block_, reinterpret_cast<std::intptr_t>(block_.get()));
}

EngineLogger::~EngineLogger() = default;

void EngineLogger::ReleaseUnmanagedResources() {
    // The block came from make_unique, so it is released here and not through the base's free_.
    block_.reset();
}

}  // namespace Vesk::RUVO::Logger::API::Experimental
