// The game's executable.
#include <cstdio>

#include "Runtime/Version.hpp"

int main() {
    std::printf("tiles %.*s\n", static_cast<int>(Runtime::ApplicationVersion().size()),
                Runtime::ApplicationVersion().data());
    return 0;
}
