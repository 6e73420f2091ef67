// Textures from PNG data and the procedural piece icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "Engine/ProceduralIcon.hpp"
#include "Engine/Texture2D.hpp"
#include "Runtime/Exceptions.hpp"

namespace {

using Engine::PieceShape;
using Engine::Texture2D;
using Engine::Texture2DPtr;

// Encodes four-channel pixels, top row first, into PNG bytes in memory. The tests can so build
// their input without image files in the repository.
std::vector<std::uint8_t> EncodePng(const int width, const int height, const std::vector<std::uint8_t>& rgbaTopFirst) {
    std::vector<std::uint8_t> out;
    // The encoder hands its output to the callback during this call, with the address of out as
    // context. The callback appends, so the result is right even if the data arrives in several
    // pieces.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* const bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, width, height, 4, rgbaTopFirst.data(), width * 4);
    return out;
}

// A folder of its own per test, removed afterwards.
class TextureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // processes from sharing a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vesk-texture-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder;
};

// Red top-left, green top-right, blue bottom-left, half-transparent white bottom-right.
const std::vector<std::uint8_t> FourPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

TEST_F(TextureFileTest, PngLoadsWithItsBottomRowFirst) {
    // The file stores red and green in its first row, while the texture counts y from the bottom.
    // Loading must flip the rows: red ends up at y = 1 and blue at y = 0.
    const Texture2DPtr texture = Texture2D::LoadPng(Write("four.png", EncodePng(2, 2, FourPixels)));
    ASSERT_EQ(texture->width(), 2);
    ASSERT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 1), glm::vec4(1, 0, 0, 1)) << "the file's top row is the texture's top";
    EXPECT_EQ(texture->GetPixel(1, 1), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 0), glm::vec4(0, 0, 1, 1));
    // An alpha of 128 out of 255 is about 0.502 and has no exact float value, hence the tolerance.
    // The other channels are exactly 0 or 1.
    EXPECT_NEAR(texture->GetPixel(1, 0).a, 128.0f / 255.0f, 1e-6f);
}

TEST_F(TextureFileTest, UnreadableFilesNameTheFileAndTheReason) {
    const std::string missing = (folder / "missing.png").string();
    try {
        Texture2D::LoadPng(missing);
        // Reached only if nothing was thrown. It records the failure and returns from the test.
        FAIL() << "a missing file must throw";
    } catch (const Runtime::Exception& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
    // A folder is not an image, whatever its name.
    const std::filesystem::path folderNamedPng = folder / "folder.png";
    std::filesystem::create_directories(folderNamedPng);
    EXPECT_THROW(Texture2D::LoadPng(folderNamedPng.string()), Runtime::Exception);
}

struct BadPngCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> Truncated() {
    std::vector<std::uint8_t> bytes = EncodePng(2, 2, FourPixels);
    // Half of the file still begins with the PNG signature, so the decoder gets past recognising
    // the format and has to notice that data is missing.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A well-formed image one pixel wider than the limit.
std::vector<std::uint8_t> TooWide() {
    // A height of 1 keeps the image small, so only its width of 8193 can be the reason for the
    // refusal.
    return EncodePng(8193, 1, std::vector<std::uint8_t>(8193 * 4, 0));
}

class BadPngTest : public ::testing::TestWithParam<BadPngCase> {};

TEST_P(BadPngTest, IsAFormatErrorNamingTheSource) {
    try {
        // The name is only a label for the message, and the bytes come from memory. An exception
        // of another type is not caught below and fails the test.
        Texture2D::DecodePng(GetParam().bytes, "icons/goal.png");
        FAIL() << GetParam().name << " must not decode";
    } catch (const Runtime::FormatException& error) {
        EXPECT_NE(std::string(error.what()).find("icons/goal.png"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPngTest,
                         ::testing::Values(BadPngCase{"empty", {}}, BadPngCase{"text", {'h', 'e', 'l', 'l', 'o'}},
                                           BadPngCase{"truncated", Truncated()}, BadPngCase{"too wide", TooWide()}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Test names may not contain spaces, so "too wide" becomes
                             // "too_wide".
                             for (char& ch : name) {
                                 ch = ch == ' ' ? '_' : ch;
                             }
                             return name;
                         });

// --- Procedural icons ---

float Coverage(const Texture2D& icon) {
    // Averages the alpha over all pixels, so a half-transparent edge pixel counts as half covered.
    float sum = 0.0f;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            sum += icon.GetPixel(x, y).a;
        }
    }
    return sum / static_cast<float>(icon.width() * icon.height());
}

TEST(TextureBlitTest, CopiesTheWholePictureToItsPlaceAsOneChange) {
    Texture2D target(6, 5);
    target.Fill(glm::vec4(0.0f));
    Texture2D picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Every pixel gets its own colour, so a swapped axis or a shifted row would show up in
            // the comparison.
            picture.SetPixel(x, y, glm::vec4(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 4.0f, 1.0f, 1.0f));
        }
    }
    // Read after the fill, so that only the blit counts. Six pixels are copied, but the version
    // may rise by just one.
    const std::uint64_t before = target.version();
    target.Blit(picture, 2, 3);
    EXPECT_EQ(target.version(), before + 1);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The picture covers x from 2 to 4 and y from 3 to 4. No upper check on y is needed
            // because the target ends at 5. Pixels outside must keep the fill colour.
            const bool inside = x >= 2 && x < 5 && y >= 3;
            EXPECT_EQ(target.GetPixel(x, y), inside ? picture.GetPixel(x - 2, y - 3) : glm::vec4(0.0f)) << x << "," << y;
        }
    }
}

TEST(TextureBlitTest, APictureThatDoesNotFitIsRefused) {
    Texture2D target(6, 5);
    const Texture2D picture(3, 2);
    struct Case {
        int x, y;
        const char* parameter;
    };
    // Each case breaks one axis only, so the reported parameter is unambiguous: 4 + 3 = 7 exceeds
    // the width of 6, and 4 + 2 = 6 exceeds the height of 5.
    for (const Case c : {Case{-1, 0, "x"}, Case{4, 0, "x"}, Case{0, -1, "y"}, Case{0, 4, "y"}}) {
        try {
            target.Blit(picture, c.x, c.y);
            ADD_FAILURE() << c.x << "," << c.y << " was accepted";
        } catch (const Runtime::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), c.parameter) << c.x << "," << c.y;
        }
    }
    // The last position that fits: 3 + 3 = 6 and 3 + 2 = 5 touch the edges exactly.
    EXPECT_NO_THROW(target.Blit(picture, 3, 3));
}

class IconShapeTest : public ::testing::TestWithParam<int> {};

TEST_P(IconShapeTest, FillsPartOfThePictureAndLeavesTheCornersClear) {
    const auto shape = static_cast<PieceShape>(GetParam());
    const Texture2DPtr icon = Engine::ProceduralIcon::Shape(shape, glm::vec4(0.2f, 0.6f, 1.0f, 1.0f), 32);
    ASSERT_EQ(icon->width(), 32);
    const float coverage = Coverage(*icon);
    // The lower limit catches an almost empty icon, the upper one an icon that fills its whole
    // square.
    EXPECT_GT(coverage, 0.15f);
    EXPECT_LT(coverage, 0.9f);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
        EXPECT_EQ(icon->GetPixel(x, y).a, 0.0f) << "corner " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllShapes, IconShapeTest, ::testing::Range(0, Engine::PieceShapeCount));

// Goal pictures must tell the kinds apart by outline alone (colour-blind players).
TEST(ProceduralIconTest, EveryShapeHasItsOwnSilhouette) {
    std::vector<Texture2DPtr> icons;
    for (int shape = 0; shape < Engine::PieceShapeCount; ++shape) {
        icons.push_back(Engine::ProceduralIcon::Shape(static_cast<PieceShape>(shape), glm::vec4(1.0f), 32));
    }
    for (std::size_t a = 0; a < icons.size(); ++a) {
        // Starting at a + 1 compares each pair once and never an icon with itself.
        for (std::size_t b = a + 1; b < icons.size(); ++b) {
            int differing = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Half alpha is the border between inside and outside, and colour plays no
                    // part, so only the outlines are compared.
                    differing += (icons[a]->GetPixel(x, y).a > 0.5f) != (icons[b]->GetPixel(x, y).a > 0.5f) ? 1 : 0;
                }
            }
            // More than 20 of the 1024 pixels must differ, so a few edge pixels are not enough to
            // tell two shapes apart.
            EXPECT_GT(differing, 20) << "shapes " << a << " and " << b;
        }
    }
}

TEST(ProceduralIconTest, AKindsIconHasTheKindsColour) {
    for (const int kind : {0, 7, 16, 21}) {
        const Engine::PieceLook look = Engine::PieceLookFor(kind);
        const Texture2DPtr icon = Engine::ProceduralIcon::ForKind(kind, 48);
        const Texture2DPtr shape = Engine::ProceduralIcon::Shape(look.shape, look.color, 48);
        // Equal pixels show that the icon of a kind takes both its shape and its colour from the
        // look of that kind.
        EXPECT_EQ(icon->pixels(), shape->pixels()) << "kind " << kind;
    }
    EXPECT_THROW(Engine::ProceduralIcon::ForKind(-1), Runtime::ArgumentOutOfRangeException);
    // A size of 4 pixels is below what the icon drawing accepts and must be refused.
    EXPECT_THROW(Engine::ProceduralIcon::Shape(PieceShape::Cube, glm::vec4(1.0f), 4), Runtime::ArgumentOutOfRangeException);
}

}  // namespace
