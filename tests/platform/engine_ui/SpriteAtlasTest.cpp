// The sprite atlas: pictures packed into one texture, painted on a worker thread and
// handed to the texture on the main thread.
#include <Engine/UI/SpriteAtlas.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/MainThreadQueue.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

using Engine::Texture2D;
using Engine::Texture2DPtr;
using Engine::UI::SpriteAtlas;

// A picture with a different opaque colour in every pixel, so a misplaced or flipped
// copy shows.
Texture2DPtr Pattern(const int size, const float seed) {
    // Each coordinate is divided by the size, so values stay below 1 and neighbours differ by 1 /
    // size: in an 8-pixel picture, x = 3 gives a red of 0.375. The seed in blue tells pictures
    // apart, and the alpha of 1 separates them from the transparent gaps.
    auto texture = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            texture->SetPixel(x, y, glm::vec4(static_cast<float>(x) / static_cast<float>(size),
                                              static_cast<float>(y) / static_cast<float>(size), seed, 1.0f));
        }
    }
    return texture;
}

// Treats the sprite's rect as pixels of the atlas and compares row by row in the same direction,
// so a vertical flip fails too. ASSERT_EQ ends only this helper at the first wrong pixel, which
// avoids thousands of messages, while the calling test continues.
void ExpectPictureAt(const Texture2D& atlas, const Engine::UI::Sprite& sprite, const Texture2D& picture) {
    const int x0 = static_cast<int>(sprite.rect.x);
    const int y0 = static_cast<int>(sprite.rect.y);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(atlas.GetPixel(x0 + x, y0 + y), picture.GetPixel(x, y)) << sprite.name << " at " << x << "," << y;
        }
    }
}

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so work left over from an earlier test must not
    // run in this one.
    void SetUp() override { Runtime::MainThreadQueue::ResetForTests(); }
};

// Pictures are placed left to right with a gap of 2. The first two take x 0..30 and 32..62; the 40
// no longer fits in 64, so it starts a new row at y = 30 + 2 = 32, and the 8 follows it at x = 40
// + 2 = 42. The height is 32 + 40 = 72.
TEST_F(SpriteAtlasTest, PacksThePicturesApartInOneTextureAndCopiesEachIntoItsPlace) {
    // Rows of a 64-pixel texture: 30 and 30 side by side, 40 on a row of its own, 8 beside it.
    const int sizes[] = {30, 30, 40, 8};
    std::vector<SpriteAtlas::Picture> pictures;
    for (int i = 0; i < 4; ++i) {
        // The painter runs later on another thread, so it captures the size and index by value;
        // references to the loop variable would be stale by then.
        pictures.push_back({"p" + std::to_string(i), sizes[i],
                            [size = sizes[i], i] { return Pattern(size, 0.2f * static_cast<float>(i + 1)); }});
    }
    const auto atlas = SpriteAtlas::Paint(std::move(pictures), 64);
    // Blocks until every picture is painted and copied into the texture. The pixel checks below
    // depend on it.
    atlas->WaitAll();
    const std::shared_ptr<const Texture2D> texture = atlas->texture();
    ASSERT_EQ(atlas->size(), 4u);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 30 + 2 + 40);
    for (std::size_t i = 0; i < atlas->size(); ++i) {
        const auto sprite = atlas->SpriteAt(i);
        EXPECT_TRUE(atlas->Painted(i));
        EXPECT_EQ(sprite->name, "p" + std::to_string(i));
        // All sprites share one image and differ only in their rect.
        EXPECT_EQ(sprite->image, texture);
        EXPECT_EQ(sprite->rect.width, static_cast<float>(sizes[i]));
        EXPECT_EQ(sprite->textureSize.x, 64.0f);
        EXPECT_EQ(sprite->textureSize.y, static_cast<float>(texture->height()));
        ExpectPictureAt(*texture, *sprite, *Pattern(sizes[i], 0.2f * static_cast<float>(i + 1)));
    }
    // The gaps between pictures stay transparent, for filtering at their edges.
    EXPECT_EQ(texture->GetPixel(30, 5).a, 0.0f);
    // These points cover each kind of gap: between neighbours in a row, between the two rows,
    // right of the second picture, and past the small one.
    EXPECT_EQ(texture->GetPixel(31, 5).a, 0.0f);
    EXPECT_EQ(texture->GetPixel(5, 31).a, 0.0f);
    EXPECT_EQ(texture->GetPixel(62, 0).a, 0.0f);
    EXPECT_EQ(texture->GetPixel(55, 40).a, 0.0f);
    EXPECT_EQ(atlas->SpriteAt(3)->rect.x, 42.0f);
    EXPECT_EQ(atlas->SpriteAt(3)->rect.y, 32.0f);
    // Index 4 is one past the last of four pictures.
    EXPECT_THROW(atlas->SpriteAt(4), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(atlas->Wait(4), Runtime::ArgumentOutOfRangeException);
}

TEST_F(SpriteAtlasTest, WaitHandsOverWhatIsPaintedWhileTheRestIsStillBeingPainted) {
    // Shared between the test and the painting thread, hence atomic. It is declared before the
    // atlas, so it is destroyed after it and stays valid for the painter that refers to it.
    std::atomic<bool> release{false};
    std::vector<SpriteAtlas::Picture> pictures;
    pictures.push_back({"first", 8, [] { return Pattern(8, 0.5f); }});
    pictures.push_back({"second", 8, [&release] {
                            // Holds the second picture back until the test allows it. If Wait(0)
                            // waited for all the pictures, the test would hang here, because the
                            // flag is set only after that call returns.
                            while (!release.load()) {
                                std::this_thread::yield();
                            }
                            return Pattern(8, 0.7f);
                        }});
    const auto atlas = SpriteAtlas::Paint(std::move(pictures), 32);
    // Read before the wait, so that a higher version afterwards shows the texture was changed by
    // the hand-over.
    const std::uint64_t before = atlas->texture()->version();
    atlas->Wait(0);
    EXPECT_TRUE(atlas->Painted(0));
    EXPECT_FALSE(atlas->Painted(1));
    EXPECT_GT(atlas->texture()->version(), before);
    ExpectPictureAt(*atlas->texture(), *atlas->SpriteAt(0), *Pattern(8, 0.5f));
    // The second picture already has its place in the layout, but its pixels are still empty.
    EXPECT_EQ(atlas->texture()->GetPixel(static_cast<int>(atlas->SpriteAt(1)->rect.x), 0).a, 0.0f);
    release.store(true);
    atlas->Wait(1);
    ExpectPictureAt(*atlas->texture(), *atlas->SpriteAt(1), *Pattern(8, 0.7f));
}

TEST_F(SpriteAtlasTest, TheMainThreadQueueHandsThePicturesOverOnceAllArePainted) {
    const auto atlas = SpriteAtlas::Paint({{"a", 8, [] { return Pattern(8, 0.1f); }}, {"b", 8, [] { return Pattern(8, 0.9f); }}});
    // No Wait call is made here: draining the queue has to be enough to deliver the pictures. The
    // 20-second limit turns a hand-over that never comes into a failed assertion instead of an
    // endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!atlas->Painted(1) && std::chrono::steady_clock::now() < deadline) {
        Runtime::MainThreadQueue::Instance().Drain();
        std::this_thread::yield();
    }
    ASSERT_TRUE(atlas->Painted(1));
    ExpectPictureAt(*atlas->texture(), *atlas->SpriteAt(0), *Pattern(8, 0.1f));
    ExpectPictureAt(*atlas->texture(), *atlas->SpriteAt(1), *Pattern(8, 0.9f));
}

TEST_F(SpriteAtlasTest, APainterThatFailsStopsThePaintingAndWaitRethrows) {
    const auto atlas = SpriteAtlas::Paint({{"fine", 8, [] { return Pattern(8, 0.3f); }},
                                           {"broken", 8, []() -> Texture2DPtr { throw std::runtime_error("no paint"); }},
                                           {"wrong size", 8, [] { return Pattern(9, 0.3f); }}});
    // The picture painted before the failure is still delivered, so waiting for it must not throw.
    atlas->Wait(0);
    EXPECT_TRUE(atlas->Painted(0));
    // The painter's own exception crosses from the worker to the waiting thread. It is kept after
    // the first rethrow, so WaitAll reports it again.
    EXPECT_THROW(atlas->Wait(1), std::runtime_error);
    EXPECT_THROW(atlas->WaitAll(), std::runtime_error);
    // Painting ends at the broken picture, so the third one is never delivered.
    EXPECT_FALSE(atlas->Painted(2));
}

TEST_F(SpriteAtlasTest, APainterReturningAnotherSizeIsAnError) {
    // The declared size is 8 and the painter returns 9. The layout is fixed from the declared
    // sizes, and the mismatch can show only once the painter has run, so the error comes from Wait
    // and not from Paint.
    const auto atlas = SpriteAtlas::Paint({{"wrong size", 8, [] { return Pattern(9, 0.3f); }}});
    EXPECT_THROW(atlas->Wait(0), Runtime::InvalidOperationException);
}

TEST_F(SpriteAtlasTest, RefusesPicturesThatDoNotFitItsWidth) {
    // Zero and negative sizes are refused, and 65 is one pixel too wide for a 64-pixel texture.
    // Paint itself throws, before there is an atlas to wait on.
    for (const int size : {0, -1, 65}) {
        EXPECT_THROW(SpriteAtlas::Paint({{"p", size, [] { return Pattern(1, 0.0f); }}}, 64),
                     Runtime::ArgumentOutOfRangeException)
            << size;
    }
}

TEST_F(SpriteAtlasTest, ADestroyedAtlasStopsAfterThePictureBeingPainted) {
    std::atomic<int> painted{0};
    std::vector<SpriteAtlas::Picture> pictures;
    for (int i = 0; i < 200; ++i) {
        // The counter is captured by reference and is a local of this test, so the worker must be
        // finished with it before the test returns.
        pictures.push_back({"p", 64, [&painted] {
                                ++painted;
                                return Pattern(64, 0.5f);
                            }});
    }
    // Drops the only visible handle straight after starting. How many pictures get painted depends
    // on timing, so the check asks only that the worker stopped before all 200.
    SpriteAtlas::Paint(std::move(pictures)).reset();
    EXPECT_LT(painted.load(), 200);
    // Nothing is left for the queue to hand over to an atlas that is gone.
    Runtime::MainThreadQueue::Instance().Drain();
}

}  // namespace
