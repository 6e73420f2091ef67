/*
 * Sets three logging switches, each written to the engine's player preferences under its own key
 * and then mirrored in a variable.
 */
#include "Vaula/Components/VaulaVeskConsole.hpp"

#include "Engine/PlayerPrefs.hpp"

namespace Vaula {

namespace {
// Player preferences have no boolean type, so true is kept as 1 and false as 0.
void Store(const char* key, const bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

void VaulaVeskConsole::SetLogMissingEvents(const bool value) {
    Store(logMissingEventPrefName, value);
    logMissingEvents = value;
}

void VaulaVeskConsole::SetLogReceivedAndHandledEvents(const bool value) {
    Store(logReceivedEventsPrefName, value);
    logReceivedAndHandledEvents = value;
}

void VaulaVeskConsole::SetLogVaulaContainerPlayerDebug(const bool value) {
    Store(logVaulaContainerPlayerDebugPrefName, value);
    logVaulaContainerPlayerDebug = value;
}

}  // namespace Vaula
