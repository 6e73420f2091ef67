/*
 * Describes, as plain data, how fields are to be drawn and checked in an inspector. Classes based
 * on MirelAttribute pass it a priority band and a draw order, and keep their remaining arguments
 * as members for other code to read. Two macros produce the classes that differ only in name,
 * band, order or one string; those with more settings are written out. Names of methods and
 * sources are stored as strings and are not looked up here. The rules in ProjectValidator have
 * separate bases and pass no band.
 */
#pragma once
// The inspector attributes of the tooling library, each with the priority band and draw
// order it gives MirelAttribute. Values an editor may change are plain members; the
// rest are const and set by the constructor.
#include <array>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Mirel/Attributes/MirelAttribute.hpp"

namespace Mirel {

// Opaque white by default. Equality compares the four floats exactly, so colours that differ only
// by rounding are unequal.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const Rgba&) const = default;
};

// ---- Actions ---------------------------------------------------------------------------

class ActionAttribute : public MirelAttribute {
public:
    std::string Name;
    // Separate from the draw order given to MirelAttribute, which is 0 for both actions below.
    std::int32_t Order = 0;

protected:
    using MirelAttribute::MirelAttribute;
};

// The two constructors fill different members: one sets Name and Order, the other Method and
// Label. Readers have to allow for the other pair still holding its defaults.
class ButtonAttribute final : public ActionAttribute {
public:
    // The numbers are written out, so moving an entry does not change its value.
    enum class ButtonLocation : std::int32_t { Above = 0, Below = 1, Left = 2, Right = 3 };

    // ButtonAttribute("Save") gives Name "Save" and Order -1, not the 0 that Order starts with.
    explicit ButtonAttribute(std::string name, const std::int32_t buttonOrder = -1) : ActionAttribute(Priority::Test, 0) {
        Name = std::move(name);
        Order = buttonOrder;
    }
    // The unused third argument selects this form: ("Save", "Save all", nullptr) sets Method and
    // Label. Without the nullptr, two strings match neither constructor. Order stays 0 here.
    ButtonAttribute(std::string method, std::string label, std::nullptr_t /*byMethod*/)
        : ActionAttribute(Priority::Test, 0), Method(std::move(method)), Label(std::move(label)) {}

    std::string Method;
    std::string Label;
    std::string Tooltip;
    ButtonLocation Location = ButtonLocation::Above;
};

// Takes no arguments, so Name and Order are set on the object after construction.
class ContextualMenuActionAttribute final : public ActionAttribute {
public:
    ContextualMenuActionAttribute() : ActionAttribute(Priority::Test, 0) {}
};

// ---- Messages --------------------------------------------------------------------------

class DynamicMessageAttribute : public MirelAttribute {
public:
    // Being const, Type and Source also rule out assigning one attribute object to another;
    // copying by construction still works.
    const MessageType Type;
    const std::string Source;

protected:
    DynamicMessageAttribute(const MessageType type, std::string source)
        : MirelAttribute(Priority::Container, 0), Type(type), Source(std::move(source)) {}
};

// Unrelated to DynamicMessageAttribute except through MirelAttribute, so a search by type for one
// does not find the other.
class MessageAttribute : public MirelAttribute {
public:
    const MessageType Type;
    const std::string Message;

protected:
    MessageAttribute(const MessageType type, std::string message)
        : MirelAttribute(Priority::Container, 0), Type(type), Message(std::move(message)) {}
};

// Of the three dynamic forms, only this one derives from DynamicMessageAttribute and keeps its
// text in Source. The warning and error forms have to be looked up as MessageAttribute.
class DynamicInfoMessageAttribute final : public DynamicMessageAttribute {
public:
    explicit DynamicInfoMessageAttribute(std::string source) : DynamicMessageAttribute(MessageType::Info, std::move(source)) {}
};
// The source is kept as the message, as the warning and error forms always did.
class DynamicWarningMessageAttribute final : public MessageAttribute {
public:
    explicit DynamicWarningMessageAttribute(std::string source) : MessageAttribute(MessageType::Warning, std::move(source)) {}
};
class DynamicErrorMessageAttribute final : public MessageAttribute {
public:
    explicit DynamicErrorMessageAttribute(std::string source) : MessageAttribute(MessageType::Error, std::move(source)) {}
};
class InfoMessageAttribute final : public MessageAttribute {
public:
    explicit InfoMessageAttribute(std::string message, const bool collapsible = false)
        : MessageAttribute(MessageType::Info, std::move(message)), Collapsible(collapsible) {}
    // Not const, so it can be changed after construction, while the type and text stay fixed.
    bool Collapsible;
};
class WarningMessageAttribute final : public MessageAttribute {
public:
    explicit WarningMessageAttribute(std::string message) : MessageAttribute(MessageType::Warning, std::move(message)) {}
};
class ErrorMessageAttribute final : public MessageAttribute {
public:
    explicit ErrorMessageAttribute(std::string message) : MessageAttribute(MessageType::Error, std::move(message)) {}
};

// ---- Attributes of one band and draw order without arguments ------------------------------

#define MIREL_PLAIN_ATTRIBUTE(Name, Band, DrawOrder)                      \
    class Name final : public MirelAttribute {                           \
    public:                                                              \
        Name() : MirelAttribute(Priority::Band, DrawOrder) {}            \
    }

// The second macro argument is pasted after Priority::, so it must be the name of a band. Draw
// order 9 differs from ReadOnlyAttribute's 10 in the same band; the label and title attributes
// there use 0.
MIREL_PLAIN_ATTRIBUTE(DisableMirelListViewAttribute, PreContainer, 9);
MIREL_PLAIN_ATTRIBUTE(EnumButtonsAttribute, Control, 0);
// Shares band and draw order with the other Control entries in this list, so those two values
// alone do not rank them.
MIREL_PLAIN_ATTRIBUTE(ExtendedEnumAttribute, Control, 0);
MIREL_PLAIN_ATTRIBUTE(HorizontalGroupAttribute, Container, 0);
MIREL_PLAIN_ATTRIBUTE(InLineEditorAttribute, Control, 0);
MIREL_PLAIN_ATTRIBUTE(ReadOnlyAttribute, PreContainer, 10);
MIREL_PLAIN_ATTRIBUTE(SearchableAttribute, Control, 0);

#undef MIREL_PLAIN_ATTRIBUTE

// ---- Attributes of one source or name --------------------------------------------------

#define MIREL_TEXT_ATTRIBUTE(Name, Member, Band)                                           \
    class Name final : public MirelAttribute {                                            \
    public:                                                                               \
        explicit Name(std::string value) : MirelAttribute(Priority::Band, 0), Member(std::move(value)) {} \
        const std::string Member;                                                         \
    }

// The second macro argument becomes the name of the public const member: this class has Label, the
// next three have Source. The text is always required.
MIREL_TEXT_ATTRIBUTE(CustomLabelAttribute, Label, PreContainer);
MIREL_TEXT_ATTRIBUTE(DynamicLabelAttribute, Source, PreContainer);
// EnableIfAttribute("isOpen") stores "isOpen" in Source; the condition itself is not evaluated
// here.
MIREL_TEXT_ATTRIBUTE(EnableIfAttribute, Source, Test);
MIREL_TEXT_ATTRIBUTE(ShowIfAttribute, Source, Test);

#undef MIREL_TEXT_ATTRIBUTE

class ColorPaletteAttribute final : public MirelAttribute {
public:
    // The default argument makes this the default constructor too, leaving an empty palette name.
    explicit ColorPaletteAttribute(std::string paletteName = "")
        : MirelAttribute(Priority::Field, 0), PaletteName(std::move(paletteName)) {}
    const std::string PaletteName;
};

class OnValueChangedAttribute final : public MirelAttribute {
public:
    explicit OnValueChangedAttribute(std::string methodName)
        : MirelAttribute(Priority::Validation, 0), MethodName(std::move(methodName)) {}
    // Can be changed later, unlike the two const names in CallbackAttribute.
    std::string MethodName;
};

class CallbackAttribute final : public MirelAttribute {
public:
    // A single argument names the add method. To name only the remove method, pass an empty string
    // first.
    explicit CallbackAttribute(std::string addMethodName = "", std::string removeMethodName = "")
        : MirelAttribute(Priority::Validation, 0),
          AddMethodName(std::move(addMethodName)),
          RemoveMethodName(std::move(removeMethodName)) {}
    const std::string AddMethodName;
    const std::string RemoveMethodName;
};

class PagingAttribute final : public MirelAttribute {
public:
    PagingAttribute() : MirelAttribute(Priority::Test, 0) {}
    // The constructor takes no settings, so these defaults hold until a member is assigned. The
    // page size is not checked, so a reader that divides by it must handle 0.
    std::int32_t ItemsPerPage = 10;
    bool HideCollapsed = false;
    bool HideIfOnePage = true;
};

class CustomElementsAttribute final : public MirelAttribute {
public:
    // Only the add method is required. Arguments are positional, so allowing derived types means
    // giving all five: ("Add", "", "", false, true). The two flags are easy to swap, with
    // deleteAsset first.
    explicit CustomElementsAttribute(std::string addMethod, std::string beforeRemoveMethod = "", std::string path = "",
                                     const bool deleteAsset = false, const bool allowDerived = false)
        : MirelAttribute(Priority::Field, 0),
          AddMethod(std::move(addMethod)),
          BeforeRemoveMethod(std::move(beforeRemoveMethod)),
          Path(std::move(path)),
          DeleteAsset(deleteAsset),
          AllowDerived(allowDerived) {}
    const std::string AddMethod;
    const std::string BeforeRemoveMethod;
    const std::string Path;
    const bool DeleteAsset;
    const bool AllowDerived;
};

class EnumFlagsAttribute final : public MirelAttribute {
public:
    // Taking a reference rules out a null type, and a type_info lasts until the program ends, so
    // keeping its address needs no ownership.
    explicit EnumFlagsAttribute(const std::type_info& t) : MirelAttribute(Priority::Field, 0), propType(&t) {}
    // Compare the objects, not the addresses: one type may have more than one type_info object.
    const std::type_info* propType;
};

class FilePathAttribute final : public MirelAttribute {
public:
    FilePathAttribute() : MirelAttribute(Priority::Field, 0) {}
    bool AbsolutePath = false;
    // An optional tells a folder that was not set from one set to an empty string.
    std::optional<std::string> ParentFolder;
    std::optional<std::string> Extensions;
};

// Has the same first two settings as FilePathAttribute but no shared base for them, so a change to
// one has to be repeated in the other.
class FolderPathAttribute final : public MirelAttribute {
public:
    FolderPathAttribute() : MirelAttribute(Priority::Field, 0) {}
    bool AbsolutePath = false;
    std::optional<std::string> ParentFolder;
};

class GUIColorAttribute final : public MirelAttribute {
public:
    // Draw order 2 sets it apart from the Field attributes that use 0.
    explicit GUIColorAttribute(const Rgba color) : MirelAttribute(Priority::Field, 2), Color(color) {}
    // Three components always give alpha 1; use the Rgba form for a translucent colour.
    GUIColorAttribute(const float r, const float g, const float b) : GUIColorAttribute(Rgba{r, g, b, 1.0f}) {}
    const Rgba Color;
};

// The longer constructors hand over to shorter ones and then assign their extra values. A
// delegating constructor cannot also initialise members, so the members set in the bodies must not
// be const.
class GroupAttribute final : public MirelAttribute {
public:
    explicit GroupAttribute(std::string name, const bool disableFoldout = false)
        : MirelAttribute(Priority::Container, 0), Name(std::move(name)), DisableFoldout(disableFoldout) {}
    GroupAttribute(std::string name, const FlexDirection align, const bool disableFoldout = false)
        : GroupAttribute(std::move(name), disableFoldout) {
        Align = align;
    }
    GroupAttribute(std::string name, const float r, const float g, const float b, const bool disableFoldout = false)
        : GroupAttribute(std::move(name), disableFoldout) {
        // The caller supplies no alpha: (1, 0, 0) is stored as (1, 0, 0, 0.2). BackgroundColor can
        // be assigned afterwards for another value.
        BackgroundColor = Rgba{r, g, b, 0.2f};
        ColorSet = true;
    }
    // Runs the colour form first, which runs the name form, and sets Align last.
    GroupAttribute(std::string name, const float r, const float g, const float b, const FlexDirection align,
                   const bool disableFoldout = false)
        : GroupAttribute(std::move(name), r, g, b, disableFoldout) {
        Align = align;
    }
    std::string Name;
    bool DisableFoldout;
    Rgba BackgroundColor{};
    // Tells a chosen colour from the opaque white that BackgroundColor holds by default. Code that
    // assigns the colour directly has to set this as well.
    bool ColorSet = false;
    std::optional<FlexDirection> Align;
};

class OptionsAttribute final : public MirelAttribute {
public:
    OptionsAttribute() : MirelAttribute(Priority::Test, 0) {}
    std::string ElementName = "Element #ID#";
    // Unset by default, which is distinct from an empty source name; ElementName always holds a
    // text.
    std::optional<std::string> ElementNameSource;
    bool EditableNames = false;
    bool AllowDuplicateKeys = false;
};

class TemplateSelectorAttribute final : public MirelAttribute {
public:
    TemplateSelectorAttribute() : MirelAttribute(Priority::Control, 0) {}
    // Passing only a type gives the same directory, tag and hierarchy values as the default
    // constructor.
    TemplateSelectorAttribute(const std::type_info* searchType, std::string directory = "", std::string tag = "",
                              const bool useHierarchy = false)
        : MirelAttribute(Priority::Control, 0),
          searchObjectType(searchType),
          directoryToSearch(std::move(directory)),
          tagToSearch(std::move(tag)),
          keepInHierarchy(useHierarchy) {}
    // May be null, and is after default construction, so check it before use. It is not owned.
    const std::type_info* searchObjectType = nullptr;
    std::string directoryToSearch;
    std::string tagToSearch;
    bool keepInHierarchy = false;
};

class PreviewFieldAttribute final : public MirelAttribute {
public:
    // Draw order 11 is the highest in the Field band among the attributes here, after 2 for
    // GUIColorAttribute and 0 for the others.
    PreviewFieldAttribute() : MirelAttribute(Priority::Field, 11) {}
    float Width = 50;
    float Height = 50;
    FieldLocation Location = FieldLocation::Right;
    FieldAlign Align = FieldAlign::Start;
    bool ShowLabel = true;
    bool AllowDrag = true;
};

class ProgressBarAttribute final : public MirelAttribute {
public:
    ProgressBarAttribute() : MirelAttribute(Priority::Control, 0) {}
    // Sets both bounds together and does not check that min is below max. Colour and height keep
    // their defaults.
    ProgressBarAttribute(const float min, const float max) : ProgressBarAttribute() {
        Min = min;
        Max = max;
    }
    // A colour can be passed only along with a height, so a caller who wants the default height
    // gives 20.
    ProgressBarAttribute(const float min, const float max, const float r, const float g, const float b, const float height)
        : ProgressBarAttribute(min, max) {
        R = r;
        G = g;
        B = b;
        Height = height;
    }
    float Min = 0;
    float Max = 100;
    // The components stay -1 until set. That lies outside 0 to 1, so an unset colour can be told
    // from black, which is 0, 0, 0.
    float R = -1;
    float G = -1;
    float B = -1;
    float Height = 20;
};

// Segments -1 and no names unless given; names split at every comma, kept untrimmed and
// with empty parts.
class SegmentedValueAttribute final : public MirelAttribute {
public:
    // Leaves the count at -1, the name list empty and both flags false.
    SegmentedValueAttribute() : MirelAttribute(Priority::Control, 0) {}
    explicit SegmentedValueAttribute(std::int32_t segments, const std::string& segmentNames = "");
    std::int32_t Segments = -1;
    bool SegmentsSet = false;
    std::vector<std::string> SegmentNames;
    bool SegmentNamesSet = false;
};

// Both bounds are numbers or both are source names; a mixed pair matches no constructor. The
// numeric form leaves the sources empty, and the source form leaves both numbers 0, so look at the
// sources before trusting a 0 to 0 range.
class SliderAttribute final : public MirelAttribute {
public:
    SliderAttribute(const float minimum, const float maximum)
        : MirelAttribute(Priority::Control, 0), Minimum(minimum), Maximum(maximum) {}
    SliderAttribute(std::string minimumSource, std::string maximumSource)
        : MirelAttribute(Priority::Control, 0),
          MinimumSource(std::move(minimumSource)),
          MaximumSource(std::move(maximumSource)) {}
    float Minimum = 0;
    float Maximum = 0;
    std::string MinimumSource;
    std::string MaximumSource;
};

class SubSetAttribute final : public MirelAttribute {
public:
    SubSetAttribute() : MirelAttribute(Priority::Field, 0) {}
    // The index and value bounds start at -1, and the enum bounds start empty, so an enum bound of
    // -1 or 0 can still be told from an unset one.
    std::int32_t FromIndex = -1;
    std::int32_t ToIndex = -1;
    std::optional<std::int32_t> FromEnum;
    std::optional<std::int32_t> ToEnum;
    std::int32_t FromValue = -1;
    std::int32_t ToValue = -1;
    // Both ends belong to the range by default: from 2 to 4 covers 2, 3 and 4. Clearing
    // IncludeFrom leaves 3 and 4.
    bool IncludeFrom = true;
    bool IncludeTo = true;
    std::string SelectMethod;
    std::vector<std::string> IgnoreFields;
};

class TabGroupAttribute final : public MirelAttribute {
public:
    // Group and tab names are both required, and neither is checked for being empty.
    TabGroupAttribute(std::string groupName, std::string tabName, std::string tooltip = "")
        : MirelAttribute(Priority::Container, 0),
          Group(std::move(groupName)),
          Tab(std::move(tabName)),
          Tooltip(std::move(tooltip)) {}
    std::string Group;
    std::string Tab;
    // Fixed at construction, while the group and tab names can still be changed.
    const std::string Tooltip;
};

class TableListAttribute final : public MirelAttribute {
public:
    TableListAttribute() : MirelAttribute(Priority::Container, 0) {}
    bool CanAddRows = true;
};

class TableMatrixAttribute final : public MirelAttribute {
public:
    explicit TableMatrixAttribute(std::string drawCellCallback)
        : MirelAttribute(Priority::Container, 0), DrawCellMethodName(std::move(drawCellCallback)) {}
    // Holds only the name of the cell-drawing method, so renaming that method means changing this
    // text too.
    std::string DrawCellMethodName;
};

class TitleAttribute final : public MirelAttribute {
public:
    // Bold comes before the line flag, so ("Stats", "", false) turns off bold and keeps the line.
    // To drop only the line, pass true and then false.
    explicit TitleAttribute(std::string title, std::string subTitle = "", const bool bold = true,
                            const bool horizontalLine = true)
        : MirelAttribute(Priority::PreContainer, 0),
          Title(std::move(title)),
          SubTitle(std::move(subTitle)),
          Bold(bold),
          HorizontalLine(horizontalLine) {}
    const std::string Title;
    const std::string SubTitle;
    const bool Bold;
    const bool HorizontalLine;
};

class ValueDropdownAttribute final : public MirelAttribute {
public:
    explicit ValueDropdownAttribute(std::string source, const bool showLabel = true)
        : MirelAttribute(Priority::Control, 0), Source(std::move(source)), ShowLabel(showLabel) {}
    const std::string Source;
    // Can be changed after construction, while the source cannot.
    bool ShowLabel;
};

namespace ProjectValidator {

enum class ValidatorTargetType : std::int32_t { Behaviour = 0, DataAsset = 1 };

// Base of the field rules and numeric bounds; its drawing order stays 0.
class FieldAttribute : public PropertyAttribute {};

// Derives from Attribute, not from FieldAttribute, so a search for field rules does not return it.
// The target can be read but not changed after construction.
class ValidateAttribute : public Attribute {
public:
    explicit ValidateAttribute(const ValidatorTargetType target = ValidatorTargetType::Behaviour)
        : targetType_(target) {}
    ValidatorTargetType TargetType() const noexcept { return targetType_; }

private:
    ValidatorTargetType targetType_;
};

// Each constructor fills one of the two members: MaximumAttribute(5) sets MaxValue and leaves
// Source empty, and a name does the reverse. The optional lets a limit of 0 be told from no
// number.
class MaximumAttribute final : public FieldAttribute {
public:
    explicit MaximumAttribute(const float max) : MaxValue(max) {}
    explicit MaximumAttribute(std::string source) : Source(std::move(source)) {}
    std::optional<float> MaxValue;
    std::string Source;
};

// Mirrors MaximumAttribute for the lower bound, with the same choice of number or source.
class MinimumAttribute final : public FieldAttribute {
public:
    explicit MinimumAttribute(const float min) : MinValue(min) {}
    explicit MinimumAttribute(std::string source) : Source(std::move(source)) {}
    std::optional<float> MinValue;
    std::string Source;
};

class RequiredAttribute final : public FieldAttribute {
public:
    RequiredAttribute() = default;
    // Sets only the type and leaves Message empty; the string form sets only the message and
    // leaves the type unset.
    explicit RequiredAttribute(const MessageType messageType) : messageType_(messageType) {}
    explicit RequiredAttribute(std::string message) : Message(std::move(message)) {}
    RequiredAttribute(const MessageType messageType, std::string message)
        : Message(std::move(message)), messageType_(messageType) {}
    // Empty when the caller gave no type, so check before reading the value. The reference is
    // valid only as long as the attribute.
    const std::optional<MessageType>& GetMessageType() const noexcept { return messageType_; }
    const std::string Message;

private:
    std::optional<MessageType> messageType_;
};

class ValidateInputAttribute final : public FieldAttribute {
public:
    // Without a type the result is a warning, whereas RequiredAttribute leaves the choice open.
    // The method name and message are always needed.
    ValidateInputAttribute(std::string methodName, std::string message, const MessageType type = MessageType::Warning)
        : MethodName(std::move(methodName)), Message(std::move(message)), Type(type) {}
    std::string MethodName;
    std::string Message;
    MessageType Type;
};

// These three carry no data of their own; the class itself is the rule, recognised by type.
class ChildObjectOnlyAttribute final : public FieldAttribute {};
class SceneObjectsOnlyAttribute final : public FieldAttribute {};
class IsProjectReferenceAttribute final : public FieldAttribute {};

class HasComponentAttribute final : public ValidateAttribute {
public:
    HasComponentAttribute() = default;
    // Leaves both flags false. The list is moved in and then fixed, and the pointers in it are not
    // owned.
    explicit HasComponentAttribute(std::vector<const std::type_info*> types) : TargetTypes(std::move(types)) {}
    // The flags come first, child before parent: (true, false, types) allows a child object but
    // not a parent.
    HasComponentAttribute(const bool canBeOnChildObject, const bool canBeOnParentObject,
                          std::vector<const std::type_info*> types)
        : TargetTypes(std::move(types)), CanBeOnChildObject(canBeOnChildObject), CanBeOnParentObject(canBeOnParentObject) {}
    const std::vector<const std::type_info*> TargetTypes;
    const bool CanBeOnChildObject = false;
    const bool CanBeOnParentObject = false;
};

// Takes no target argument, so its target type is Behaviour, as it is for HasComponentAttribute.
class NoChildrenAttribute final : public ValidateAttribute {};

// Derives directly from Attribute, so a search for FieldAttribute or ValidateAttribute does not
// find it.
class OnMirelValidation final : public Attribute {
public:
    explicit OnMirelValidation(std::string source) : Source(std::move(source)) {}
    std::string Source;
};

}  // namespace ProjectValidator

}  // namespace Mirel
