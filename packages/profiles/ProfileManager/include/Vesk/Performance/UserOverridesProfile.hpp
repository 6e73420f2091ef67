#pragma once
// A run-time profile above every other (priority 2147483647) through which a player's own
// settings could override everything. Its parameters follow the stack's values until they
// are overridden. Nothing in the game uses it in this build; none of these calls applies
// the profiles (the caller applies afterwards).
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "Vesk/Performance/Profile.hpp"
#include "Vesk/Performance/ProfileStack.hpp"

namespace Vesk {

class UserOverridesProfile {
public:
    // Made, filled from the stack and registered on first use (again when destroyed).
    static std::shared_ptr<Performance::Profile> Profile();
    // Takes over the flags of profileToImport's parameters, with their values where set and
    // the stack's values elsewhere; classes it lacks lose every override.
    static void ImportFromProfile(const Performance::Profile& profileToImport);
    static void ClearAllOverrides();

    // Forgets the profile and the gathered fields (tests).
    static void ResetForTests();

private:
    static void FillProfileParametersData();
    static void GatherComponentsFieldInfos();
    static void OnProfileManagerChanged(const Performance::ProfileStack& profilestack);
};

}  // namespace Vesk
