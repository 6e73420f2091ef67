/*
 * Gives the container registry one exception type for its two failures, an unknown id and an id
 * already taken, with a static function for each that makes the exception from the id.
 */
#pragma once
// The error of the context root's container registry; its texts are fixed.
#include <string>
#include <string_view>

#include "Di/ContainerId.hpp"
#include "Runtime/Exceptions.hpp"

namespace Di {

class ContextRootException : public Runtime::Exception {
public:
    // The {0} stands for the container id in the sentence.
    static constexpr std::string_view CONTAINER_IDENTIFIER_NOT_FOUND =
        "The container identifier: {0} do not exist in the ContextRoot.";
    static constexpr std::string_view DUPLICATED_CONTAINER_IDENTIFIER =
        "The container identifier: {0} already exist in the ContextRoot.";

    explicit ContextRootException(const std::string& message) : Runtime::Exception(message) {}

    static ContextRootException ContainerIdentifierNotFound(ContainerId id);
    static ContextRootException DuplicatedContainerIdentifier(ContainerId id);
};

}  // namespace Di
