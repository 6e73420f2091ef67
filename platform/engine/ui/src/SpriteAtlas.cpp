/*
 * Packs square pictures into one texture and paints them on a worker thread, while their sprites
 * can be used at once. Paint fixes the whole layout before the thread starts, and slots_ does not
 * change size afterwards, so both threads can index it. The worker fills slots in index order and
 * publishes its progress through done_; HandOver then copies the finished ones into the texture.
 * handedOver_ and the texture writes have no lock, so Wait, Painted and HandOver belong on the
 * main thread, where the queued hand-over also runs.
 */
#include "Engine/UI/SpriteAtlas.hpp"

#include <algorithm>
#include <utility>

#include <Runtime/Exceptions.hpp>
#include <Runtime/MainThreadQueue.hpp>

#include "thread_signal_stack.h"

namespace Engine::UI {

namespace {

// Transparent pixels between pictures, so bilinear filtering at a picture's edge reads
// nothing of its neighbour.
constexpr int Gap = 2;

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Paint(std::vector<Picture> pictures, const int width) {
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas());
    // Rows left to right, bottom to top; a row is as tall as its tallest picture.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (Picture& picture : pictures) {
        if (picture.size <= 0 || picture.size > width) {
            throw Runtime::ArgumentOutOfRangeException("A picture must be between 1 pixel and the atlas's width.",
                                                       "pictures");
        }
        // With width 64, pictures of 30 land at x 0 and 32; a third would end at 94, so it opens a
        // new row at y = 30 + 2 = 32.
        if (x > 0 && x + picture.size > width) {
            x = 0;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        atlas->slots_.push_back(Slot{x, y, picture.size, std::move(picture.paint), nullptr});
        x += picture.size + Gap;
        rowHeight = std::max(rowHeight, picture.size);
    }
    // The minimum of 1 gives an empty list a texture with a valid height.
    auto texture = std::make_shared<Texture2D>(width, std::max(1, y + rowHeight));
    texture->Fill(glm::vec4(0.0f));
    const Vector2 textureSize(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    for (std::size_t i = 0; i < atlas->slots_.size(); ++i) {
        const Slot& slot = atlas->slots_[i];
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(pictures[i].name);
        // The sprites share the one texture and differ in their rectangles. Until a picture is
        // handed over, its sprite shows the transparent fill.
        sprite->image = texture;
        sprite->rect = Rect(static_cast<float>(slot.x), static_cast<float>(slot.y), static_cast<float>(slot.size),
                            static_cast<float>(slot.size));
        sprite->textureSize = textureSize;
        atlas->sprites_.push_back(std::move(sprite));
    }
    atlas->texture_ = std::move(texture);
    // The raw pointer stays valid because the destructor joins this thread. The queued task can
    // outlive the atlas, so it holds a weak pointer instead.
    atlas->worker_ = std::thread([raw = atlas.get(), weak = std::weak_ptr<SpriteAtlas>(atlas)] {
        const ThreadSignalStack::Scope signalStack;
        raw->Run();
        if (raw->stop_.load()) {
            return;
        }
        // Hands the pictures over on the main thread, unless the atlas is gone by then.
        Runtime::MainThreadQueue::Instance().Post([weak] {
            if (const std::shared_ptr<SpriteAtlas> atlas = weak.lock()) {
                atlas->HandOver();
            }
        });
    });
    return atlas;
}

SpriteAtlas::~SpriteAtlas() {
    // Run tests the flag between pictures, so the join waits for at most the one being painted.
    stop_.store(true);
    if (worker_.joinable()) {
        worker_.join();
    }
}

void SpriteAtlas::Run() {
    try {
        for (Slot& slot : slots_) {
            if (stop_.load()) {
                break;
            }
            Texture2DPtr picture = slot.paint();
            if (!picture || picture->width() != slot.size || picture->height() != slot.size) {
                throw Runtime::InvalidOperationException("A painter returned a picture of another size.");
            }
            slot.painted = std::move(picture);
            {
                // The picture is stored before the count goes up, so a reader who sees the count
                // also sees the picture. The lock closes the gap between a waiter's check and its
                // sleep, in which a notification would be lost.
                const std::lock_guard lock(mutex_);
                done_.fetch_add(1, std::memory_order_release);
            }
            changed_.notify_all();
        }
    } catch (...) {
        // An exception leaving a thread function would end the program, so it is kept for Wait to
        // rethrow on the caller's thread.
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

std::shared_ptr<const Sprite> SpriteAtlas::SpriteAt(const std::size_t index) const {
    if (index >= sprites_.size()) {
        throw Runtime::ArgumentOutOfRangeException("No picture has this index.", "index");
    }
    return sprites_[index];
}

// Means copied into the texture, not merely finished by the worker.
bool SpriteAtlas::Painted(const std::size_t index) const { return index < handedOver_; }

void SpriteAtlas::Wait(const std::size_t index) {
    if (index >= slots_.size()) {
        throw Runtime::ArgumentOutOfRangeException("No picture has this index.", "index");
    }
    if (index < handedOver_) {
        return;
    }
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_.load(std::memory_order_acquire) > index || finished_; });
        // A failure concerns only pictures that were not reached: if the fourth painter throws,
        // waiting for any of the first three still succeeds.
        if (done_.load(std::memory_order_acquire) <= index && failure_) {
            std::rethrow_exception(failure_);
        }
    }
    HandOver();
}

void SpriteAtlas::WaitAll() {
    // Pictures are finished in index order, so waiting for the last covers them all. The test also
    // keeps size() - 1 from wrapping around on an empty atlas.
    if (!slots_.empty()) {
        Wait(slots_.size() - 1);
    }
}

void SpriteAtlas::HandOver() {
    const std::size_t done = done_.load(std::memory_order_acquire);
    if (done <= handedOver_) {
        return;
    }
    // The worker is done with the slots below this count. With 2 handed over and 5 done, slots 2,
    // 3 and 4 are copied and their pictures and painters released.
    for (std::size_t i = handedOver_; i < done; ++i) {
        Slot& slot = slots_[i];
        texture_->Blit(*slot.painted, slot.x, slot.y);
        slot.painted.reset();
        slot.paint = nullptr;
    }
    handedOver_ = done;
}

}  // namespace Engine::UI
