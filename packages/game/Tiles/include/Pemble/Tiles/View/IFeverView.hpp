#pragma once
// What the game system asks of the fever booster's view while fever mode runs: collect
// a tapped piece, and end its effect when fever mode ends. The booster views implement it.
namespace Pemble::Tiles {

class PieceView;

class IFeverView {
public:
    virtual ~IFeverView() = default;
    virtual void FeverCollect(PieceView& piece) = 0;
    virtual void MarkForRemove() = 0;
};

}  // namespace Pemble::Tiles
