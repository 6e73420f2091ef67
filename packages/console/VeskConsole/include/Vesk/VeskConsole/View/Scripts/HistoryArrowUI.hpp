#pragma once
// An up or down button beside the command line that steps through the command history
// on touch devices; on any other platform it deactivates its own object when created.
#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Vesk::VeskConsole {

class HistoryArrowUI : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> arrowText;

    void Awake() override;
};

}  // namespace Vesk::VeskConsole
