#pragma once
// Dropdown: a caption showing the chosen option; a click opens a list of the options
// below it (on its root canvas, above everything, with a full-screen blocker behind
// it), and choosing one closes the list and sets value.
#include <memory>
#include <string>
#include <vector>

#include <Engine/Ref.hpp>

#include "Engine/UI/Selectable.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/UIEvent.hpp"

namespace Engine::UI {

class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };

    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const noexcept { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const noexcept { return value_; }
    // Kept within the options; notifies when it changed.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    Text* captionText() const noexcept { return captionText_.Get(); }
    void SetCaptionText(Text* text) { captionText_ = text; RefreshShownValue(); }
    Image* captionImage() const noexcept { return captionImage_.Get(); }
    void SetCaptionImage(Image* image) { captionImage_ = image; RefreshShownValue(); }
    // Height of one item of the opened list, in canvas units.
    float itemHeight = 40.0f;
    float itemFontSize = 22.0f;

    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);

    std::vector<OptionData> options_;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace Engine::UI
