#include "Android/CurrentActivity.hpp"

#include <map>

namespace Android {

namespace {

// The stand-in activity object: its address is the handle native libraries receive.
struct StandInActivity {
    std::map<std::string, std::string> extras;
    int sdkInt = 0;
};

StandInActivity& Activity() {
    // Made on first use and kept in place until exit, so its address, and with it the handle, does
    // not change.
    static StandInActivity activity;
    return activity;
}

}  // namespace

std::intptr_t CurrentActivity::Handle() noexcept { return reinterpret_cast<std::intptr_t>(&Activity()); }

std::optional<std::string> CurrentActivity::GetStringExtra(const std::string& name) {
    const auto found = Activity().extras.find(name);
    if (found == Activity().extras.end()) {
        return std::nullopt;
    }
    return found->second;
}

int CurrentActivity::SdkInt() noexcept { return Activity().sdkInt; }

void CurrentActivity::SetStringExtra(const std::string& name, std::optional<std::string> value) {
    // Passing no value removes the extra, so GetStringExtra then answers none.
    if (value) {
        Activity().extras[name] = std::move(*value);
    } else {
        Activity().extras.erase(name);
    }
}

void CurrentActivity::SetSdkInt(const int sdkInt) noexcept { Activity().sdkInt = sdkInt; }

void CurrentActivity::Reset() {
    Activity().extras.clear();
    Activity().sdkInt = 0;
}

}  // namespace Android
