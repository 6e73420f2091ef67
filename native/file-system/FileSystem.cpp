// libruvo-file-system stand-in: keeps what it was created with; its table entries do nothing.
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_file_system.h"

namespace {

// Holds the three pointers given at instantiation so that they can be read back by index, behind a
// function table whose every entry is the same empty function.
struct FileSystemImpl {
    std::vector<void*> dependencies;
    std::vector<std::string> texts;
};

// Fills each slot of the table, so a caller finds a callable function there rather than a null
// pointer; it takes nothing and returns nothing.
void NoOperation() {}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(file_system)

RUVO_STANDIN_EXPORT FileSystemModule* ruvo_file_system_instantiate_android(void* const logger, void* const taskQueue, void* const activityProvider) {
    auto& control = StandinCore::LibraryControl();
    // Checked before anything is allocated, so a requested failure leaves nothing to undo.
    if (control.TakeFailure()) {
        control.Report("ruvo_file_system_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new FileSystemImpl();
    // The order of these pushes sets the indices of the dependency entry: 0 logger, 1 taskQueue, 2
    // activityProvider.
    impl->dependencies.push_back(logger);
    impl->dependencies.push_back(taskQueue);
    impl->dependencies.push_back(activityProvider);
    FileSystemModule* block = StandinCore::MakeBlock<FileSystemModule>(impl, FileSystemApi{&NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation, &NoOperation});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_file_system_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_file_system_free(FileSystemModule* const instance) {
    // A null instance is neither counted nor reported as a free.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<FileSystemImpl>(instance);
    control.CountFree();
    control.Report("ruvo_file_system_free");
}

RUVO_STANDIN_EXPORT void* ruvo_file_system_standin_dependency(const FileSystemModule* const instance, const int32_t index) {
    const auto& self = StandinCore::SelfOf<FileSystemImpl>(instance->state);
    // The bound follows the vector's size: with three stored, 2 gives activityProvider, while 3
    // and -1 give null.
    return index >= 0 && static_cast<std::size_t>(index) < self.dependencies.size() ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}
