#pragma once
// Declares a method without parameters as a console button, or a button that runs a
// command line.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Component.hpp"
#include "Engine/UI/Color.hpp"
#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

namespace Vesk::VeskConsole {

class CMDButton : public CMDWidget {
public:
    // The button colour when no tint is set (red, green, blue in hexadecimal).
    static constexpr const char* BUTTON_DEFAULT_COLOR = "47bdec";

    // With a tint text "r/g/b/a": the parsed colour is kept whatever the parse answered,
    // so an absent tint gives white and a malformed one transparent black.
    CMDButton(std::string displayText, const std::optional<std::string>& buttonTint, int order = VESK_CMD_DECLARATION_LINE,
              std::optional<std::string> groupPath = std::nullopt, bool closeConsoleAfterClick = false,
              std::optional<std::string> isVisibleFunc = std::nullopt, std::optional<std::string> context = std::nullopt);

    // Without a tint.
    explicit CMDButton(std::string displayText, int order = VESK_CMD_DECLARATION_LINE,
                       std::optional<std::string> groupPath = std::nullopt, bool closeConsoleAfterClick = false,
                       std::optional<std::string> isVisibleFunc = std::nullopt,
                       std::optional<std::string> context = std::nullopt);

    // Without a caption (the method's name is used) and without a tint.
    explicit CMDButton(int order = VESK_CMD_DECLARATION_LINE, std::optional<std::string> groupPath = std::nullopt,
                       bool closeConsoleAfterClick = false, std::optional<std::string> isVisibleFunc = std::nullopt,
                       std::optional<std::string> context = std::nullopt);

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDButton>(*this);
        copy->ClearButtonBinding();
        return copy;
    }

    // Sets the caption and the optional tint.
    void Init(std::string displayText, const std::optional<Engine::UI::Color>& tint);
    using CMDWidget::Init;

    // Tells OnPressed, echoes the caption to the engine log, runs the bound method on the
    // owner and answers its result (empty for void; a routine is left to the caller).
    virtual std::any Execute();

    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
    // The control's click: the result goes into the slot; the panel hides when asked to.
    void OnButtonClicked(std::any& result);
    bool HTMLNeedsUpdate() override { return false; }
    std::string HTMLMarkup(int id) override;

    // Caption; the method's name when none was declared (filled in at binding).
    std::optional<std::string> text;
    std::optional<Engine::UI::Color> buttonTint;
    // Told "Button pressed [" path "/" caption "]" on each press.
    Runtime::Event<const std::string&> OnPressed;
    bool closeConsoleAfterClick = false;

protected:
    void ClearButtonBinding() {
        ClearBinding();
        OnPressed = {};
        container_ = {};
    }

    // The panel the control was made in, as an engine object (it may go first).
    Engine::Ref<Engine::Component> container_;
};

// A button that runs the command line CommandToRun. Its show order is fixed: 139 with a
// tint, 145 without, wherever it is written.
class CMDButtonAlias : public CMDButton {
public:
    static constexpr int TintedOrder = 139;
    static constexpr int PlainOrder = 145;

    CMDButtonAlias(std::string commandToRun, std::string displayText,
                   std::optional<std::string> groupPath = std::nullopt);

    // The tinted form (a separate name: both forms take texts in the same places).
    static CMDButtonAlias WithTint(std::string commandToRun, std::string displayText,
                                   const std::optional<std::string>& buttonTint,
                                   std::optional<std::string> groupPath = std::nullopt);

    bool IsAlias() const override { return true; }

    // Echoes the caption and runs CommandToRun as a command line (which answers nothing
    // while the console's text commands are off).
    std::any Execute() override;

    std::shared_ptr<ICMDAttribute> Clone() const override {
        auto copy = std::make_shared<CMDButtonAlias>(*this);
        copy->ClearButtonBinding();
        return copy;
    }

    std::string CommandToRun;

private:
    struct TintedTag {};
    CMDButtonAlias(TintedTag, std::string commandToRun, std::string displayText,
                   const std::optional<std::string>& buttonTint, std::optional<std::string> groupPath);
};

}  // namespace Vesk::VeskConsole
