#pragma once
#include <string>

namespace Pemble::Shared {

// Marker of every saved data type.
struct ISaveData {};

// A store that saves one kind of data to its own file.
template <typename T>
class ISaveAble {
public:
    virtual ~ISaveAble() = default;
    virtual T GetSaveData() const = 0;
    // Base name of the file; ".json" is appended when missing.
    virtual std::string GetSaveDataFilename() const = 0;
};

}  // namespace Pemble::Shared
