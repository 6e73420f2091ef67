/*
 * Implements the sample component's logging callback and the table that pairs its fields with
 * inspector attributes.
 */
#include "Proto/SampleAssets.hpp"

#include <Engine/Debug.hpp>

#include <memory>

namespace Proto {

void BehaviourWithMirel::MyCallback(const int index) {
    Engine::Debug::Log("The callback has been called with index: " + std::to_string(index));
}

// Builds a new list on each call. Fields without attributes, such as useCustomFolder and
// innerClass, are left out.
std::vector<Mirel::Utils::FieldInfo> BehaviourWithMirel::Fields() {
    using Mirel::Utils::FieldInfo;
    using Mirel::Utils::FieldType;
    // Members are named by plain text the compiler cannot check, so renaming CustomFolder,
    // OnButtonClicked or MyCallback means changing the string here too. The OptionsEnum values are
    // single bits, so multipleChoice can hold several: Option1 with Option3 is 1 | 4 = 5.
    return {
        FieldInfo{"multipleChoice", FieldType::Of<int>(), {std::make_shared<Mirel::EnumFlagsAttribute>(typeid(OptionsEnum))}},
        FieldInfo{"colorFromAnyPalette", FieldType::Of<Engine::UI::Color>(), {std::make_shared<Mirel::ColorPaletteAttribute>()}},
        FieldInfo{"myFolderPath", FieldType::Of<std::string>(),
                  {std::make_shared<Mirel::ShowIfAttribute>("CustomFolder"), std::make_shared<Mirel::FolderPathAttribute>()}},
        FieldInfo{"value", FieldType::Of<int>(),
                  {std::make_shared<Mirel::ButtonAttribute>("OnButtonClicked", "Set to 45", nullptr),
                   std::make_shared<Mirel::SliderAttribute>(0.0f, 100.0f)}},
        FieldInfo{"names", FieldType::Of<std::vector<std::string>>(), {std::make_shared<Mirel::CallbackAttribute>("MyCallback")}},
    };
}

}  // namespace Proto
