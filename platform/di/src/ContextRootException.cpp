/*
 * Builds the container registry's two errors, an unknown id and an id already taken, by formatting
 * the id's value into a fixed message.
 */
#include "Di/ContextRootException.hpp"

#include "Runtime/Format.hpp"

namespace Di {

ContextRootException ContextRootException::ContainerIdentifierNotFound(ContainerId id) {
    return ContextRootException(Runtime::Format(CONTAINER_IDENTIFIER_NOT_FOUND, id.value));
}

ContextRootException ContextRootException::DuplicatedContainerIdentifier(ContainerId id) {
    return ContextRootException(Runtime::Format(DUPLICATED_CONTAINER_IDENTIFIER, id.value));
}

}  // namespace Di
