// The audio asset reader: any document read as containers, events, an init pack and a
// sound pack loads or fails with a FormatException naming the document.
#include <Engine/AudioClip.hpp>
#include <Engine/AudioMixer.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vaula/Common/VaulaAssetLibrary.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetConsoleOutput(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto mixer = Engine::AudioMixer::Create("Mixer");
    mixer->AddGroup("Music", mixer->masterGroup());
    mixer->AddGroup("Sound", mixer->masterGroup());
    const auto clip = Engine::AudioClip::Create("click", 16, 1, 48000);
    Vaula::Common::VaulaAssetLibrary library(mixer, [&clip](const std::string& name) {
        return name == "click" ? clip : nullptr;
    });
    // The same text as each kind of document: later ones may name what earlier ones made.
    try {
        library.LoadContainers(text, "containers.json");
    } catch (const Runtime::FormatException&) {
    }
    try {
        library.LoadEvents(text, "events.json");
    } catch (const Runtime::FormatException&) {
    }
    try {
        library.LoadInitPack(text, "init_pack");
    } catch (const Runtime::FormatException&) {
    }
    try {
        library.LoadSoundPack(text, "pack");
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
