#pragma once
// The roots of the audio data assets: every asset has a library name, and every container
// may sit under a parent container.
#include "Engine/Object.hpp"

#include <memory>
#include <string>

namespace Vaula::Common {

// A data asset of the audio library; VaulaName is the name the library knows it by.
class VaulaDataAsset : public Engine::Object {
public:
    virtual const std::string& VaulaName() const = 0;

protected:
    explicit VaulaDataAsset(std::string assetName = {}) : Engine::Object(std::move(assetName)) {}
};

class BaseContainer : public VaulaDataAsset {
public:
    // The container above this one, or nullptr. Parents are not owned: the asset
    // library (or the test) that built the tree owns every container.
    std::shared_ptr<BaseContainer> Parent() const { return parent.lock(); }
    void SetParent(const std::shared_ptr<BaseContainer>& container) { parent = container; }

    // A name field nothing sets; every concrete container answers its own name instead.
    const std::string& VaulaName() const override { return name; }

protected:
    explicit BaseContainer(std::string assetName = {}) : VaulaDataAsset(std::move(assetName)) {}

    std::weak_ptr<BaseContainer> parent;
    std::string name;
};

}  // namespace Vaula::Common
