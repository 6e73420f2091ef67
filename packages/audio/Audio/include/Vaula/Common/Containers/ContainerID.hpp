#pragma once
// Small authoring types kept with the data model.
#include "Engine/Object.hpp"
#include "Runtime/Exceptions.hpp"

#include <string>

namespace Vaula::Common {

class ContainerID : public Engine::Object {
public:
    std::string id;
};

class InvalidChildReferenceContainer : public Runtime::Exception {
public:
    explicit InvalidChildReferenceContainer(const std::string& message) : Runtime::Exception(message) {}
};

}  // namespace Vaula::Common
