#pragma once
// The application's machine and the states it runs.
#include "Pemble/Shared/StateMachine/AbstractState.hpp"
#include "Pemble/Shared/StateMachine/AppStates.hpp"
#include "Pemble/Shared/StateMachine/StateMachine.hpp"

namespace Pemble::Shared {

using IAppStateMachine = IStateMachine<AppStateEvents, AppStates>;
using AppStateMachine = StateMachine<AppStateEvents, AppStates>;
using AppState = AbstractState<AppStates, AppStateEvents>;

// Registers the application's transition table, in this order: Splash: Init to Splash;
// Meta: Splash to Meta; Play: Init to Game and Meta to Game; Meta: Game to Meta.
void RegisterAppTransitions(IAppStateMachine& stateMachine);

}  // namespace Pemble::Shared
