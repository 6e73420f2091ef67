#pragma once
// A RenderFrame as instanced draws: each pass becomes one draw per mesh and material
// look, with the per-object data (transform, normal matrix, colour, emission) in one
// instance list for the whole frame, so a backend uploads it once and draws each batch
// from its range.
//
// Two materials draw alike when every property but colour and emission matches
// (Material::DrawsLike); those two travel with the instance. The shadow pass batches by
// mesh alone: depth needs no material. Order is the one DrawOrder gives: opaque queues
// first, each batch where its first item stood; transparent items back to front, where
// only neighbours that draw alike share a batch, so blending order is kept.
//
// A camera whose viewport a later base camera clears to its colour draws nothing that
// stays on screen (the game stacks full-screen base cameras): it gets no batches, and
// backends skip it. The shadow pass still fits the first base camera.
//
// Build reuses its lists' storage: a steady frame allocates nothing. Main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/RenderFrame.hpp"

namespace Engine {

// One object's record in the instance list: 32 floats, as the backends' shaders read it.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::mat3 normalMatrix{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
};
static_assert(sizeof(InstanceData) == 32 * sizeof(float), "instance records are packed floats");

struct DrawBatch {
    const Mesh* mesh = nullptr;
    // The first item's material: the look every instance of the batch shares.
    const Material* material = nullptr;
    bool receiveShadows = true;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

class RenderBatches {
public:
    // Batches for the frame: the shadow casters of the first base camera (when
    // `withShadows`), then every camera's items.
    void Build(const RenderFrame& frame, bool withShadows);

    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<DrawBatch>& shadowBatches() const { return shadow_; }
    // The batches of frame.cameras[camera], in draw order.
    std::pair<const DrawBatch*, const DrawBatch*> cameraBatches(std::size_t camera) const;
    // False when a later camera's colour clear covers this one's viewport.
    bool cameraShown(std::size_t camera) const { return shown_[camera] != 0; }
    // Every draw the passes make (shadow and cameras; particles not included).
    std::size_t drawCount() const { return shadow_.size() + camera_.size(); }

    // True when the item takes part in the shadow pass.
    static bool CastsShadow(const DrawItem& item);

private:
    void BuildShadow(const CameraView& view);
    void BuildCamera(const CameraView& view);
    // Lays out the instances of batches[firstBatch..] one batch after the other, from
    // the (item, batch) pairs in order_.
    void WriteInstances(const CameraView& view, std::vector<DrawBatch>& batches, std::size_t firstBatch,
                        bool shadowPass);

    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> shadow_;
    std::vector<DrawBatch> camera_;
    std::vector<std::size_t> cameraEnd_;  // one past each camera's last batch in camera_
    std::vector<char> shown_;
    // Scratch: (item, batch) pairs of the pass being built, and the sort keys.
    std::vector<std::pair<std::size_t, std::uint32_t>> order_;
    std::vector<std::pair<int, std::size_t>> opaque_;
    std::vector<std::pair<float, std::size_t>> transparent_;
    std::vector<std::uint32_t> fill_;
};

}  // namespace Engine
