#pragma once
// The logic classes of the sample flow in assets/flows (menu -> level -> result -> menu
// -> quit), shared by its test and app/flow_demo.
//
//   Vesk::Stageflow::Sample::RegisterSampleTypes();   // after any ResetStageflowForTests
#include <cstdint>

#include "Vesk/Stageflow/Logic/StateLogic.hpp"

namespace Vesk::Stageflow::Sample {

enum class Difficulty : std::int32_t { Easy = 0, Hard = 1 };

// Plays the first time, quits on the second visit (the visit count is context data).
class MenuLogic : public StateLogic {
public:
    void StateEnter(std::int32_t inputPortIndex) override;
    void StateUpdate() override;

private:
    int visit_ = 0;
};

// Scores a point a frame and wins at the target score of its configuration.
class LevelLogic : public StateLogic {
public:
    std::int32_t targetScore = 0;
    Difficulty difficulty = Difficulty::Easy;

    void StateEnter(std::int32_t inputPortIndex) override;
    void StateUpdate() override;

private:
    std::int32_t score_ = 0;
};

// Keeps the score it was woken with as "LastScore", then continues.
class ResultLogic : public StateLogic {
public:
    void StateEnter(std::int32_t inputPortIndex) override;
    void StateUpdate() override;
};

// The value type the sample's descriptions name ("Vesk.Stageflow.Sample.Difficulty"); the
// logic classes themselves are registered when the program starts.
void RegisterSampleTypes();

}  // namespace Vesk::Stageflow::Sample
