#pragma once
// What the player can pick: the touch input selects and deselects it, the tray collects it.
namespace Pemble::Tiles {

class ISelectableView {
public:
    virtual ~ISelectableView() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    virtual void OnCollect() = 0;
};

}  // namespace Pemble::Tiles
