#include "Di/ContextRootException.hpp"

namespace Di {

namespace {

std::string Fill(std::string_view messageTemplate, ContainerId id) {
    std::string message(messageTemplate);
    const auto slot = message.find("{0}");
    message.replace(slot, 3, std::to_string(id.value));
    return message;
}

}  // namespace

ContextRootException ContextRootException::ContainerIdentifierNotFound(ContainerId id) {
    return ContextRootException(Fill(CONTAINER_IDENTIFIER_NOT_FOUND, id));
}

ContextRootException ContextRootException::DuplicatedContainerIdentifier(ContainerId id) {
    return ContextRootException(Fill(DUPLICATED_CONTAINER_IDENTIFIER, id));
}

}  // namespace Di
