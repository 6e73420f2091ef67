#pragma once
// A small screen to check the UI end to end: a title, a button that counts its
// clicks, a slider of whole numbers 0..10 with its value shown, and a text field whose
// finished edit is echoed in the status line. Built on a screen-space canvas scaled
// from 1280 x 720.
#include <Engine/GameObject.hpp>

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
        GameObject* root = nullptr;
        UI::Canvas* canvas = nullptr;
        UI::Button* button = nullptr;
        UI::Slider* slider = nullptr;
        UI::InputField* inputField = nullptr;
        UI::Text* status = nullptr;
        UI::Text* sliderValue = nullptr;
        int clicks = 0;
    };

    // Builds the screen in the active scene. The returned widgets live as long as the
    // objects; `clicks` counts button clicks (the struct must outlive the screen).
    static Widgets& Build();
};

}  // namespace Engine
