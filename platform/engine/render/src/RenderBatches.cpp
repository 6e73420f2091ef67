/*
 * Groups the items of a frame into instanced batches: runs of items that one draw can cover, plus
 * one flat array of per-instance records. Build starts from empty lists, adds a depth-only shadow
 * pass for the first base camera if asked, then one run of batches for each camera that is not
 * painted over later. Both passes work in two steps: they count instances per batch while noting
 * each item's batch in order_, then WriteInstances turns the counts into offsets and fills the
 * records. All cameras share camera_ and instances_, so cameraEnd_ marks where each camera's
 * batches stop.
 */
#include "Engine/RenderBatches.hpp"

#include <algorithm>

#include "Engine/RenderState.hpp"

namespace Engine {

namespace {

// Later steps dereference both pointers, so items are filtered by this test before a sort key or a
// batch is made from them.
bool Drawable(const DrawItem& item) { return item.mesh != nullptr && item.material != nullptr; }

// A batch keeps the material of its first item. Another material may join when DrawsLike accepts
// it, since colour and emission travel in the instance record rather than in the batch.
bool SameBatch(const DrawBatch& batch, const DrawItem& item) {
    return batch.mesh == item.mesh && batch.receiveShadows == item.receiveShadows &&
           (batch.material == item.material || batch.material->DrawsLike(*item.material));
}

DrawBatch BatchFor(const DrawItem& item) { return DrawBatch{item.mesh, item.material, item.receiveShadows, 0, 0}; }

// Rectangles are x, y, width, height, and touching edges count as covered. Outer (0, 0, 1, 1)
// covers inner (0.5, 0, 0.5, 1), because 0 + 1 >= 0.5 + 0.5.
bool Covers(const glm::vec4& outer, const glm::vec4& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.z >= inner.x + inner.z &&
           outer.y + outer.w >= inner.y + inner.w;
}

// True when a later base camera clears this camera's whole viewport to its colour.
bool OverdrawnLater(const RenderFrame& frame, const std::size_t camera) {
    const glm::vec4& viewport = frame.cameras[camera].viewport;
    for (std::size_t later = camera + 1; later < frame.cameras.size(); ++later) {
        const CameraView& view = frame.cameras[later];
        if (!view.isOverlay && view.clear == CameraClear::Color && Covers(view.viewport, viewport)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Drawable stands first so that a null material ends the test before it is dereferenced. The item
// and its material must both allow casting.
bool RenderBatches::CastsShadow(const DrawItem& item) {
    return Drawable(item) && item.castShadows && item.material->castShadows &&
           item.material->shader != ShaderKind::Outline && !item.material->isTransparent();
}

void RenderBatches::Build(const RenderFrame& frame, const bool withShadows) {
    instances_.clear();
    shadow_.clear();
    camera_.clear();
    cameraEnd_.clear();
    shown_.clear();
    if (withShadows) {
        // The shadow pass takes its items from the first base camera alone. With overlays only, or
        // no cameras, shadow_ stays empty.
        const auto base = std::find_if(frame.cameras.begin(), frame.cameras.end(),
                                       [](const CameraView& view) { return !view.isOverlay; });
        if (base != frame.cameras.end()) {
            BuildShadow(*base);
        }
    }
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
        const bool shown = !OverdrawnLater(frame, i);
        if (shown) {
            BuildCamera(frame.cameras[i]);
        }
        // A hidden camera still gets an entry in both lists, so they stay indexed by camera. Batch
        // counts of 3, hidden, 2 give ends 3, 3, 5, and the hidden camera's range is empty.
        shown_.push_back(shown ? 1 : 0);
        cameraEnd_.push_back(camera_.size());
    }
}

// Returns a half-open range. The index must be below the camera count of the last Build, and the
// pointers hold until the next Build changes camera_.
std::pair<const DrawBatch*, const DrawBatch*> RenderBatches::cameraBatches(const std::size_t camera) const {
    const std::size_t begin = camera == 0 ? 0 : cameraEnd_[camera - 1];
    return {camera_.data() + begin, camera_.data() + cameraEnd_[camera]};
}

void RenderBatches::BuildShadow(const CameraView& view) {
    order_.clear();
    for (std::size_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        if (!CastsShadow(item)) {
            continue;
        }
        // Depth does not depend on the look, so the mesh alone decides the batch and items with
        // different materials share it.
        const auto found = std::find_if(shadow_.begin(), shadow_.end(),
                                        [&item](const DrawBatch& batch) { return batch.mesh == item.mesh; });
        // The index is taken before push_back, which may invalidate the iterator. When nothing was
        // found it equals the old size, which is the place of the batch about to be added.
        const auto batch = static_cast<std::uint32_t>(found - shadow_.begin());
        if (found == shadow_.end()) {
            shadow_.push_back(BatchFor(item));
        }
        ++shadow_[batch].instanceCount;
        order_.emplace_back(i, batch);
    }
    WriteInstances(view, shadow_, 0, true);
}

void RenderBatches::BuildCamera(const CameraView& view) {
    // Sort keys: the queue, then (transparent) the distance far to near, then submission.
    transparent_.clear();
    opaque_.clear();
    for (std::size_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        if (!Drawable(item)) {
            continue;
        }
        if (item.material->isTransparent()) {
            transparent_.emplace_back(SortDistance(item, view.position), i);
        } else {
            opaque_.emplace_back(item.material->renderQueue, i);
        }
    }
    // Keys are unique (the index breaks ties), so plain sorts keep submission order.
    std::sort(opaque_.begin(), opaque_.end());
    // A lower queue goes first whatever the distance. Within a queue the larger squared distance
    // goes first, and the item index settles ties.
    std::sort(transparent_.begin(), transparent_.end(), [&view](const auto& a, const auto& b) {
        const int qa = view.items[a.second].material->renderQueue;
        const int qb = view.items[b.second].material->renderQueue;
        if (qa != qb) {
            return qa < qb;
        }
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    order_.clear();
    // Batches before this index belong to earlier cameras and must not take items of this one.
    const std::size_t first = camera_.size();
    // Opaque: one batch per look within each queue, placed where its first item stood.
    std::size_t queueStart = first;
    int queue = 0;
    for (const auto& [itemQueue, index] : opaque_) {
        const DrawItem& item = view.items[index];
        // The first item opens a queue whatever its number, so the starting value of queue does
        // not matter. Moving queueStart to the end keeps items from joining a batch of a lower
        // queue: looks A, B, A in one queue give A with 2 and B with 1, while a later queue's A
        // starts a new batch.
        if (camera_.size() == first || itemQueue != queue) {
            queueStart = camera_.size();
            queue = itemQueue;
        }
        const auto found = std::find_if(camera_.begin() + static_cast<std::ptrdiff_t>(queueStart), camera_.end(),
                                        [&item](const DrawBatch& batch) { return SameBatch(batch, item); });
        const auto batch = static_cast<std::uint32_t>(found - camera_.begin());
        if (found == camera_.end()) {
            camera_.push_back(BatchFor(item));
        }
        ++camera_[batch].instanceCount;
        order_.emplace_back(index, batch);
    }
    // Transparent: back to front; only neighbours share a batch.
    const std::size_t transparentStart = camera_.size();
    for (const auto& entry : transparent_) {
        const DrawItem& item = view.items[entry.second];
        // The size test keeps the first transparent item out of the last opaque batch. Joining
        // only the newest batch preserves blending order: A, A, B, A becomes three batches of 2, 1
        // and 1.
        if (camera_.size() == transparentStart || !SameBatch(camera_.back(), item)) {
            camera_.push_back(BatchFor(item));
        }
        ++camera_.back().instanceCount;
        order_.emplace_back(entry.second, static_cast<std::uint32_t>(camera_.size() - 1));
    }
    WriteInstances(view, camera_, first, false);
}

// Expects order_ to hold one entry for each instance counted in the batches from firstBatch on.
// Records are appended behind those of earlier passes.
void RenderBatches::WriteInstances(const CameraView& view, std::vector<DrawBatch>& batches, const std::size_t firstBatch,
                                   const bool shadowPass) {
    auto next = static_cast<std::uint32_t>(instances_.size());
    fill_.assign(batches.size() - firstBatch, 0);
    for (std::size_t b = firstBatch; b < batches.size(); ++b) {
        // Offsets are running sums. With 5 records present and counts 2 and 1, the batches start
        // at 5 and 7 and the array grows to 8.
        batches[b].firstInstance = next;
        next += batches[b].instanceCount;
    }
    instances_.resize(next);
    for (const auto& [index, batch] : order_) {
        const DrawItem& item = view.items[index];
        // fill_ counts the records already placed in each batch and is indexed from firstBatch, so
        // items keep their order_ sequence inside a batch.
        InstanceData& record = instances_[batches[batch].firstInstance + fill_[batch - firstBatch]++];
        record.model = item.model;
        if (shadowPass) {
            continue;  // depth reads the transform alone
        }
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale:
        // scaling x by 2 scales the normal's x by 0.5.
        record.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        record.color = item.material->color;
        record.emission = item.material->emission;
    }
}

}  // namespace Engine
