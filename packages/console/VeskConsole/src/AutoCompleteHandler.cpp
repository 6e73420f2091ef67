/*
 * Turns a command's declaration into one function that answers suggestions for the words typed so
 * far. The constructor picks the source once: a record on the method itself, or else one source
 * per parameter, chosen by the number of words. GetOptions then just calls the stored function, so
 * a bad declaration throws while the handler is being built, not while the user types. An empty
 * list means nothing to suggest; nullopt means the source returned no value. The stored functions
 * keep pointers into the type descriptors, which must outlive the handler.
 */
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/AutoCompleteHandler.hpp"

#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/StringOptions.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/ReflectionUtils.hpp"

namespace Vesk::VeskConsole {

namespace {

using Options = AutoCompleteHandler::Options;
using Words = std::vector<std::string>;
using Texts = std::vector<std::string>;

// Finds the first record of type R in list order, by dynamic_cast, so a derived record matches
// too. The list still owns the record; null means there is none.
template <typename R>
const R* RecordOn(const AttributeList& records) {
    for (const auto& record : records) {
        if (const auto* typed = dynamic_cast<const R*>(record.get())) {
            return typed;
        }
    }
    return nullptr;
}

// An empty result stays nullopt instead of becoming an empty list. One that holds another type
// makes any_cast throw, so the callers check or request a Texts return type beforehand.
std::optional<Options> AsOptions(const std::any& result, const bool sort) {
    if (!result.has_value()) {
        return std::nullopt;
    }
    return StringOptions::Convert(std::any_cast<const Texts&>(result), sort);
}

bool TakesTextArray(const MethodInfo& method) {
    return method.parameters.size() == 1 && method.parameters[0].type == typeid(Texts);
}

// The source for a record on the whole method: it receives the full word list whatever its length,
// which is why both the command and the source must take one string array. GetMethodInfo is
// dereferenced unchecked because CreateAutoCompleteFunction has already ruled out null.
AutoCompleteHandler::Function ForMethod(const CMDCommand& command, const std::string& name) {
    const MethodInfo& method = *command.GetMethodInfo();
    if (!TakesTextArray(method)) {
        throw Runtime::Exception("Can only use CMDAutoComplete on a method that takes a string[]");
    }
    const TypeDescriptor& type = *command.ContainerClass();
    const MethodInfo* const source = ReflectionUtils::FindMethod(type, name);
    if (source == nullptr) {
        throw Runtime::Exception("No method " + name + " exists in " + ValueTypes::ShortName(type.Type()));
    }
    if (source->returnType != typeid(Texts)) {
        throw Runtime::Exception("Auto complete method " + name + " should return a IEnumerable<string>");
    }
    if (!TakesTextArray(*source)) {
        throw Runtime::Exception("Auto complete method " + name + " should have string[] as its only argument");
    }
    // The owner is copied into the function, and source points into the type descriptor rather
    // than at a local, so both are still usable after this call returns.
    const ObjectRef owner = command.ObjectInstance();
    return [source, owner](const Words& words) -> std::optional<Options> {
        const std::vector<std::any> args{std::any(words)};
        return AsOptions(source->Invoke(owner, args), false);
    };
}

// HasValidSignature: exactly n parameters, the first n-1 typed as the command's, the last text.
bool HasValidSignature(const std::vector<ParameterInfo>& parameters, const MethodInfo& command, std::size_t n) {
    // The second test keeps the loop inside the command's list: it reads command parameters 0 to
    // n-2, so at least n-1 of them must exist.
    if (parameters.size() != n || command.parameters.size() + 1 < n) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (parameters[i].type != command.parameters[i].type) {
            return false;
        }
    }
    return parameters[n - 1].type == typeid(std::string);
}

// Accepts three shapes of source: no parameters, one string array (gets the words as typed), or
// the command's earlier parameters followed by the text being completed. For position 2 of a
// command (int, float, X) the last shape is (int, float, string).
AutoCompleteHandler::Function ForParameterMethod(const CMDCommand& command, const MethodInfo& source,
                                                 std::size_t position) {
    const ObjectRef owner = command.ObjectInstance();
    if (source.parameters.empty()) {
        return [&source, owner](const Words&) { return AsOptions(source.Invoke(owner, {}), true); };
    }
    if (TakesTextArray(source)) {
        return [&source, owner](const Words& words) {
            const std::vector<std::any> args{std::any(words)};
            return AsOptions(source.Invoke(owner, args), true);
        };
    }
    if (HasValidSignature(source.parameters, *command.GetMethodInfo(), position + 1)) {
        return [&source, owner](const Words& words) -> std::optional<Options> {
            // The earlier words are converted to their real types and the last stays text. If one
            // does not convert, such as "abc" for an int, there is nothing to suggest yet, so the
            // answer is an empty list and not an error.
            const auto args = AutoCompleteHandler::CastParameters(source, words);
            if (!args) {
                return Options{};
            }
            return AsOptions(source.Invoke(owner, *args), true);
        };
    }
    throw Runtime::Exception("Auto complete method " + source.name + " does not have a valid signature.");
}

AutoCompleteHandler::Function ForParameter(const CMDCommand& command, const ParameterInfo& parameter,
                                           std::size_t position) {
    // Both kinds of record count together, so one of each is refused just like two of the same
    // kind.
    int records = 0;
    for (const auto& record : parameter.attributes) {
        if (dynamic_cast<const CMDAutoComplete*>(record.get()) != nullptr ||
            dynamic_cast<const CMDAutoCompleteOptions*>(record.get()) != nullptr) {
            ++records;
        }
    }
    if (records >= 2) {
        throw Runtime::Exception("Found multiple CMDAutoComplete/CMDAutoCompleteOptions attributes on parameter " +
                                 parameter.name);
    }
    // Fixed options are converted once, here; the sources named by a record below are asked again
    // on each request.
    if (const auto* fixed = RecordOn<CMDAutoCompleteOptions>(parameter.attributes)) {
        const Options options = StringOptions::Convert(fixed->Options, true);
        return [options](const Words&) { return options; };
    }
    if (const auto* named = RecordOn<CMDAutoComplete>(parameter.attributes)) {
        const TypeDescriptor& type = *command.ContainerClass();
        const std::string& name = named->MethodName;
        // The name is tried as a method, then a property, then a field, and the first match wins.
        // A method is looked up again as a MethodInfo because ForParameterMethod has to examine
        // its parameters.
        if (const auto method = ReflectionUtils::GetMethod(name, type, command.ObjectInstance(), typeid(Texts))) {
            return ForParameterMethod(command, *ReflectionUtils::FindMethod(type, name), position);
        }
        std::optional<ReflectionUtils::Function> source =
            ReflectionUtils::GetProperty(name, type, command.ObjectInstance(), typeid(Texts));
        if (!source) {
            source = ReflectionUtils::GetField(name, type, command.ObjectInstance(), typeid(Texts));
        }
        if (!source) {
            throw Runtime::Exception("No method/parameter/field " + name + " for " + parameter.name + " exists");
        }
        return [function = *source](const Words&) { return AsOptions(function({}), true); };
    }
    if (const EnumTypeInfo* info = ValueTypes::FindEnum(parameter.type)) {
        Options names;
        for (const auto& member : info->members) {
            names.push_back(member.first);
        }
        return [names](const Words&) { return names; };
    }
    if (parameter.type == typeid(bool)) {
        return [](const Words&) { return Options{"true", "false"}; };
    }
    return [](const Words&) { return Options{}; };
}

}  // namespace

// Runs while autoCompleteFunction_ is still being initialized, so CreateAutoCompleteFunction must
// not read it.
AutoCompleteHandler::AutoCompleteHandler(const CMDCommand& command)
    : autoCompleteFunction_(CreateAutoCompleteFunction(command)) {}

std::optional<AutoCompleteHandler::Options> AutoCompleteHandler::GetOptions(const std::vector<std::string>& args) const {
    return autoCompleteFunction_(args);
}

std::optional<std::vector<std::any>> AutoCompleteHandler::CastParameters(const MethodInfo& method,
                                                                         const std::vector<std::string>& args) {
    // The command line is passed as "" because CMDHelper uses it just for its exceptions, and
    // those are dropped here.
    try {
        return CMDHelper::CastParameters("", method, args);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

AutoCompleteHandler::Function AutoCompleteHandler::CreateAutoCompleteFunction(const CMDCommand& command) const {
    const MethodInfo* const method = command.GetMethodInfo();
    if (method == nullptr) {
        return [](const Words&) { return Options{}; };
    }
    // A record on the method wins; records on its parameters are then not looked at.
    if (const auto* whole = RecordOn<CMDAutoComplete>(method->attributes)) {
        return ForMethod(command, whole->MethodName);
    }
    std::vector<Function> perParameter;
    for (std::size_t i = 0; i < method->parameters.size(); ++i) {
        perParameter.push_back(ForParameter(command, method->parameters[i], i));
    }
    return [perParameter](const Words& words) -> std::optional<Options> {
        // The last word is the one being completed: two words select perParameter[1], which still
        // receives both. With no words, or more words than parameters, there is no parameter to
        // ask.
        if (words.empty() || words.size() > perParameter.size()) {
            return Options{};
        }
        return perParameter[words.size() - 1](words);
    };
}

}  // namespace Vesk::VeskConsole
