#pragma once
// SpriteAtlas: pictures painted in code, packed into one texture, so the UI draws any
// number of them with that one texture (its painter puts primitives of one texture into
// one draw). Paint hands out every picture's sprite at once and paints the pictures on a
// worker thread, in the order given, while the caller goes on; the texture is transparent
// until the painted pixels are handed over. That happens on the main thread only: when
// the worker has finished (posted to the main-thread queue, so a running engine gets them
// within a frame of the end), or in Wait, which blocks until a picture is painted and
// hands over everything painted so far in one texture update.
//
//   auto atlas = SpriteAtlas::Paint({{"Icon/Coin", 128, [] { return DrawCoin(128); }}});
//   atlas->Wait(0);                       // before the coin is first drawn
//   image.SetSprite(atlas->SpriteAt(0));
//
// Painters run on the worker: they must be pure (touch no engine or shared state). A
// painter that throws stops the painting; Wait rethrows its exception. Destroying the
// atlas stops the worker after the picture it is painting.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Engine/Texture2D.hpp>

#include "Engine/UI/Sprite.hpp"

namespace Engine::UI {

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
public:
    struct Picture {
        std::string name;
        int size = 0;  // the picture is size x size pixels
        std::function<Texture2DPtr()> paint;  // returns a size x size texture
    };

    // Lays the pictures out in rows of a texture `width` pixels wide (with a transparent
    // gap between them) and starts painting. Throws ArgumentOutOfRangeException when a
    // picture's size is not positive or wider than the texture.
    static std::shared_ptr<SpriteAtlas> Paint(std::vector<Picture> pictures, int width = 1024);

    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    std::size_t size() const { return sprites_.size(); }
    // The sprite of picture `index`, in the order given to Paint. Throws
    // ArgumentOutOfRangeException for an index past the end.
    std::shared_ptr<const Sprite> SpriteAt(std::size_t index) const;
    std::shared_ptr<const Texture2D> texture() const { return texture_; }

    // Whether picture `index` is in the texture.
    bool Painted(std::size_t index) const;
    // Blocks until picture `index` is painted, then hands every painted picture to the
    // texture. Main thread.
    void Wait(std::size_t index);
    void WaitAll();

private:
    struct Slot {
        int x = 0;
        int y = 0;
        int size = 0;
        std::function<Texture2DPtr()> paint;
        Texture2DPtr painted;  // written by the worker before it counts the picture done
    };

    SpriteAtlas() = default;
    void Run();
    // Copies the pictures the worker finished since the last hand-over into the texture.
    void HandOver();

    std::vector<Slot> slots_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    std::shared_ptr<Texture2D> texture_;
    std::size_t handedOver_ = 0;

    std::atomic<std::size_t> done_{0};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::exception_ptr failure_;  // under mutex_
    bool finished_ = false;       // under mutex_: the worker ended (done, failed or stopped)
    std::thread worker_;
};

}  // namespace Engine::UI
