/*
 * Gives UI elements their shared geometry queries and holds the process-wide text measurer.
 * Callers get the installed measurer through Current, or a rough built-in estimate while none is
 * installed. ScreenQuad and Raycast both work from the object's RectTransform; without one they
 * yield a default quad and no hit.
 */
#include "Engine/UI/Graphic.hpp"

#include <Engine/GameObject.hpp>

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {

// The default measurer: an average glyph is about half an em wide.
class EstimatingMeasurer final : public TextMeasurer {
public:
    Vector2 Measure(const std::string_view text, const float fontSize) const override {
        int codePoints = 0;
        for (const char c : text) {
            // Count only the lead bytes of UTF-8 sequences.
            codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return Vector2(static_cast<float>(codePoints) * fontSize * 0.5f, fontSize);
    }
};

// Not owned: whoever installs a measurer must keep it alive until another, or nullptr, replaces
// it.
const TextMeasurer* installedMeasurer = nullptr;

}  // namespace

const TextMeasurer& TextMeasurer::Estimate() {
    static const EstimatingMeasurer estimate;
    return estimate;
}

const TextMeasurer& TextMeasurer::Current() { return installedMeasurer != nullptr ? *installedMeasurer : Estimate(); }

void TextMeasurer::Install(const TextMeasurer* measurer) { installedMeasurer = measurer; }

// Unchecked cast, so the object must really carry a RectTransform; ScreenQuad and Raycast test for
// it instead.
RectTransform& Graphic::rectTransform() const { return static_cast<RectTransform&>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

Quad Graphic::ScreenQuad() const {
    Quad quad;
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    if (rect == nullptr) {
        return quad;
    }
    const auto corners = rect->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = Vector2(corners[i]);
    }
    return quad;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    return rect != nullptr && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint);
}

}  // namespace Engine::UI
