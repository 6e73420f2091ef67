#pragma once
// The system copy buffer. Headless it is a text in memory; the window room installs a
// backend that reads and writes the desktop clipboard.
#include <functional>
#include <string>

namespace Engine {

class Clipboard {
public:
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(const std::string& text);

    // Empty functions restore the in-memory buffer.
    static void SetBackend(std::function<std::string()> read, std::function<void(const std::string&)> write);
};

}  // namespace Engine
