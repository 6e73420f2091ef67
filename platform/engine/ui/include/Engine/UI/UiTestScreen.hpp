#pragma once
// A small screen to check the UI end to end: a title, a button that counts its
// clicks, a slider of whole numbers 0..10 with its value shown, and a text field whose
// finished edit is echoed in the status line. Built on a screen-space canvas scaled
// from 1280 x 720.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

namespace Engine::UI {
class Canvas;
class Button;
class Slider;
class InputField;
class Text;
}  // namespace Engine::UI

namespace Engine {

class UiTestScreen {
public:
    struct Widgets {
        Ref<GameObject> root;
        Ref<UI::Canvas> canvas;
        Ref<UI::Button> button;
        Ref<UI::Slider> slider;
        Ref<UI::InputField> inputField;
        Ref<UI::Text> status;
        Ref<UI::Text> sliderValue;
        int clicks = 0;
    };

    // Builds the screen in the active scene. The returned handles read absent once their
    // objects are destroyed; `clicks` counts button clicks (the struct must outlive the screen).
    static Widgets& Build();
};

}  // namespace Engine
