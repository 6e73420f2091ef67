#pragma once
// The argument completion of one command, built when the command is found so that
// declaration errors surface at registration:
//   - a CMDAutoComplete on the method: one completion method for the whole argument list
//     (the command must take a string array; the method takes one and returns texts);
//   - otherwise one completion per parameter, from its CMDAutoCompleteOptions, its
//     CMDAutoComplete source (method, property or field of texts), or its type
//     (enumeration names by value, "true"/"false").
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vesk::VeskConsole {

class CMDCommand;
struct MethodInfo;

class AutoCompleteHandler {
public:
    using Options = std::vector<std::string>;
    using Function = std::function<std::optional<Options>(const std::vector<std::string>& args)>;

    static constexpr const char* boolOptions[] = {"true", "false"};

    explicit AutoCompleteHandler(const CMDCommand& command);

    // The options for the word being typed; args are the words after the command name.
    std::optional<Options> GetOptions(const std::vector<std::string>& args) const;

    // CMDHelper::CastParameters with an empty command line; null on any error.
    static std::optional<std::vector<std::any>> CastParameters(const MethodInfo& method,
                                                               const std::vector<std::string>& args);

private:
    Function CreateAutoCompleteFunction(const CMDCommand& command) const;

    Function autoCompleteFunction_;
};

}  // namespace Vesk::VeskConsole
