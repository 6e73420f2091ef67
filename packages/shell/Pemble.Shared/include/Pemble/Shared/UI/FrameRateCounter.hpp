#pragma once
// FrameRateCounter: writes the mean frame rate of the last `granularity` frames into a
// label, with one decimal. Hidden from its first start until something activates it.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/Text.hpp>

#include <vector>

namespace Pemble::Shared {

class FrameRateCounter : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> frameCounter;
    int granularity = 5;

    void Start() override;
    void Update() override;

private:
    void ShowRate() const;

    std::vector<float> times;
    int counter = 0;
};

}  // namespace Pemble::Shared
