#pragma once

namespace Vesk::Shared::Common {

// An object that releases what it holds when Dispose is called. Dispose may be called
// more than once; implementations say what a second call does.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Vesk::Shared::Common
