#pragma once
// Puts every process-wide table of the package back to its start: registered types and
// converters, creators, readers and configuration registries (classes and configuration
// properties declared when the program started are kept). For tests.
namespace Vesk::Stageflow {

void ResetStageflowForTests();

}  // namespace Vesk::Stageflow
