#pragma once
// The project template's example data assets and a component that shows the tooling
// library's inspector attributes (their descriptors are listed in Fields()).
#include <Engine/Behaviour.hpp>
#include <Engine/Math.hpp>
#include <Engine/UI/Color.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "Mirel/Attributes/Attributes.hpp"
#include "Mirel/Utils/RuntimeUtils.hpp"
#include "Mirel/Variants/PropertyMap.hpp"

namespace Proto {

enum class Quality : std::int32_t { Minimum = 0, Low = 1, Average = 2, High = 3, VeryHigh = 4, Maximum = 5 };

struct DisplaySettings {
    bool useFullScreen = false;
    int ResolutionX = 0;
    int ResolutionY = 0;
    Quality qualityProfile = Quality::Minimum;
    bool FullScreenIsOff() const noexcept { return !useFullScreen; }
};

struct GameSettings {
    int NumberOfPlayers = 0;
    int teamSize = 0;
};

struct NetworkSettings {
    std::string serverUrl;
    float maxLatency = 0.0f;
};

struct MyInnerClass {
    int myInt = 0;
    float myFloat = 0.0f;
};

class VariantExample final : public Mirel::Variants::DataAssetVariant {
public:
    int MyIntSlider = 0;
    MyInnerClass myClass;
    std::string myScene;
};

enum class OptionsEnum : std::int32_t { Option1 = 1, Option2 = 2, Option3 = 4, Option4 = 8 };

class BehaviourWithMirel final : public Engine::Behaviour {
public:
    int multipleChoice = 0;  // flags of OptionsEnum
    Engine::UI::Color colorFromAnyPalette = Engine::UI::Color::White();
    bool useCustomFolder = false;
    std::string myFolderPath;
    int value = 0;
    std::vector<std::string> names;
    MyInnerClass innerClass;

    bool CustomFolder() const noexcept { return useCustomFolder; }
    // Logs "The callback has been called with index: <index>".
    void MyCallback(int index);
    // Sets value to 45.
    void OnButtonClicked() { value = 45; }

    // The fields with the attributes an editor would draw them with.
    static std::vector<Mirel::Utils::FieldInfo> Fields();
};

}  // namespace Proto
