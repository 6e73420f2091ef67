/*
 * Turns JSON text into a StateDescription, or throws a FormatException that names the file, the
 * field path and the problem. ReadFile bounds the read and passes the content to ReadText, which
 * parses it and lets a temporary Reader walk the tree member by member. A member of the wrong type
 * stops the read, so no partly filled description is returned. Direct references go out through
 * the caller's resolver, which may itself read more files. Loadables are built by functions looked
 * up by kind in one table shared by the whole process.
 */
#include "Vesk/Stageflow/Data/StateDescriptionReader.hpp"

#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <fmt/format.h>

#include <map>
#include <set>
#include <system_error>

#include "Vesk/Stageflow/Data/StateLoadableClass.hpp"
#include "Vesk/Stageflow/Data/StateLoadableScene.hpp"
#include "Vesk/Stageflow/Data/StateLoadableTemplate.hpp"

namespace Vesk::Stageflow {

namespace {

using nlohmann::json;

// Reading one file: its name for errors and the resolver of direct references.
class Reader {
public:
    // Keeps a view and a reference, not copies, so the file name and the resolver must outlive the
    // Reader. ReadText meets this by using it as a temporary within one expression.
    Reader(const std::string_view file, const StateDescriptionReader::ReferenceResolver& resolve)
        : file_(file), resolve_(resolve) {}

    std::shared_ptr<StateDescription> Description(const json& root);

private:
    [[noreturn]] void Fail(const std::string& field, const std::string_view problem) const {
        StateDescriptionReader::Fail(file_, field, problem);
    }

    // The member, or nullptr when it is absent or null.
    static const json* Find(const json& object, const std::initializer_list<const char*> names) {
        // Names are tried in order, and a null sends the search on to the next one: with
        // serializedKey null and Key "x", the lookup of both gives "x".
        for (const char* name : names) {
            const auto found = object.find(name);
            if (found != object.end() && !found->is_null()) {
                return &*found;
            }
        }
        return nullptr;
    }

    // Builds the dotted path used in errors. Members of the root pass an empty field, which gives
    // "InputPorts" rather than ".InputPorts".
    static std::string Path(const std::string& field, const char* member) {
        return field.empty() ? std::string(member) : field + "." + member;
    }

    // Needed before members are looked up: find on a JSON value that is not an object just finds
    // nothing, so a stray number in an array would otherwise read as an entry full of defaults.
    void RequireObject(const json& value, const std::string& field) const {
        if (!value.is_object()) {
            Fail(field, "must be an object");
        }
    }

    std::string Text(const json& object, const std::string& field, const std::initializer_list<const char*> names,
                     std::string fallback = {}) const {
        const json* const value = Find(object, names);
        if (value == nullptr) {
            return fallback;
        }
        if (!value->is_string()) {
            // The error names the first spelling, even when the value was found under a later one.
            Fail(Path(field, *names.begin()), "must be a text");
        }
        return value->get<std::string>();
    }

    // Keeps absent apart from empty: no member gives nullopt, while "" gives an empty text. Text
    // alone would return an empty string for both.
    std::optional<std::string> OptionalText(const json& object, const std::string& field,
                                            const std::initializer_list<const char*> names) const {
        if (Find(object, names) == nullptr) {
            return std::nullopt;
        }
        return Text(object, field, names);
    }

    bool Bool(const json& object, const std::string& field, const char* name) const {
        const json* const value = Find(object, {name});
        if (value == nullptr) {
            return false;
        }
        if (!value->is_boolean()) {
            Fail(Path(field, name), "must be true or false");
        }
        return value->get<bool>();
    }

    std::int32_t Int(const json& object, const std::string& field, const char* name) const {
        const json* const value = Find(object, {name});
        if (value == nullptr) {
            return 0;
        }
        const std::optional<std::int32_t> number = Runtime::JsonNumberAs<std::int32_t>(*value);
        // A value that does not convert is an error, so it cannot be confused with the 0 that an
        // absent member gives.
        if (!number) {
            Fail(Path(field, name), "must be a whole number between -2147483648 and 2147483647");
        }
        return *number;
    }

    // The array member (empty when absent), with its length capped.
    const json& Array(const json& object, const std::string& field, const char* name) const {
        // Static because a reference is returned, so the empty array has to live on after the
        // call. An array that was found is referenced inside the parsed tree and is valid as long
        // as that tree.
        static const json empty = json::array();
        const json* const value = Find(object, {name});
        if (value == nullptr) {
            return empty;
        }
        if (!value->is_array()) {
            Fail(Path(field, name), "must be an array");
        }
        // Checked before the callers loop over the entries; a length of exactly kMaxEntries still
        // passes.
        if (value->size() > StateDescriptionReader::kMaxEntries) {
            Fail(Path(field, name), fmt::format("has more than {} entries", StateDescriptionReader::kMaxEntries));
        }
        return *value;
    }

    // Calls nest to build a full path: At("", "InnerStates", 2) gives "InnerStates[2]", and At of
    // that with "OutgoingLinks" and 0 gives "InnerStates[2].OutgoingLinks[0]".
    static std::string At(const std::string& field, const char* name, const std::size_t index) {
        return fmt::format("{}[{}]", Path(field, name), index);
    }

    std::vector<PortDescription> Ports(const json& object, const char* name) const {
        std::vector<PortDescription> ports;
        // One set per call, so an input port and an output port may share an Id. An absent Id
        // reads as 0, so only one port in a list can leave it out: with two empty objects in
        // InputPorts, the second fails at "InputPorts[1].Id".
        std::set<std::int32_t> ids;
        const json& array = Array(object, "", name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string field = At("", name, i);
            RequireObject(array[i], field);
            PortDescription port(Int(array[i], field, "Id"), Text(array[i], field, {"Name"}));
            // Links name ports by Id; two ports with one Id would make a link ambiguous.
            if (!ids.insert(port.id).second) {
                Fail(field + ".Id", fmt::format("repeats the port Id {}", port.id));
            }
            ports.push_back(std::move(port));
        }
        return ports;
    }

    LinkType ReadLinkType(const json& object, const std::string& field) const {
        const json* const value = Find(object, {"LinkType"});
        if (value == nullptr) {
            return LinkType::Transition;
        }
        if (value->is_string()) {
            LinkType type{};
            // The parsed value is also compared with the two allowed ones, so a text that parses
            // to another value still ends in the failure below.
            if (Runtime::TryParseEnum(value->get<std::string>(), type) &&
                (type == LinkType::Transition || type == LinkType::Signal)) {
                return type;
            }
        } else if (const std::optional<std::int32_t> number = Runtime::JsonNumberAs<std::int32_t>(*value);
                   number && (*number == 0 || *number == 1)) {
            // The range is checked before the cast, since a cast alone would accept a number such
            // as 2 and produce a link type without a name.
            return static_cast<LinkType>(*number);
        }
        Fail(field + ".LinkType", "must be \"Transition\" or \"Signal\" (0 or 1)");
    }

    // Serves the root's InputLinks, with an empty field, as well as the OutgoingLinks of an inner
    // state. A link object without members is accepted and gives an empty target, both points 0
    // and the type Transition.
    std::vector<LinkDescription> Links(const json& object, const std::string& field, const char* name) const {
        std::vector<LinkDescription> links;
        const json& array = Array(object, field, name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string at = At(field, name, i);
            RequireObject(array[i], at);
            LinkDescription link;
            link.targetGuid = Text(array[i], at, {"TargetGuid"});
            link.targetIsParent = Bool(array[i], at, "TargetIsParent");
            link.sourcePoint = Int(array[i], at, "SourcePoint");
            link.targetPoint = Int(array[i], at, "TargetPoint");
            link.linkType = ReadLinkType(array[i], at);
            links.push_back(std::move(link));
        }
        return links;
    }

    std::vector<StateConfigItem> ConfigItems(const json& object, const std::string& field, const char* name) const {
        std::vector<StateConfigItem> items;
        const json& array = Array(object, field, name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string at = At(field, name, i);
            RequireObject(array[i], at);
            StateConfigItem item;
            // The key, value, type and object string each have two spellings; the first one listed
            // wins when both are given.
            item.serializedKey = Text(array[i], at, {"serializedKey", "Key"});
            item.serializedValue = OptionalText(array[i], at, {"serializedValue", "Value"});
            item.serializedType = Text(array[i], at, {"serializedType", "Type"});
            item.serializedObjString = OptionalText(array[i], at, {"serializedObjString", "objString"});
            // Null is let through like an absent member, so a file may carry the key as long as it
            // holds no object.
            if (Find(array[i], {"serializedEngineObject", "EngineObject"}) != nullptr) {
                Fail(Path(at, "serializedEngineObject"), "cannot be given in a file (engine objects are set in code)");
            }
            // Run while the file is still being read, so that a value that does not fit its type
            // is reported with file and index. Each of the three exception types is turned into a
            // Fail with the item's path; another type would leave the reader as it is.
            try {
                item.OnAfterDeserialize();
            } catch (const Runtime::FormatException& error) {
                Fail(Path(at, "serializedObjString"), fmt::format("does not read as {}: {}", item.serializedType,
                                                                  error.what()));
            } catch (const json::exception& error) {
                Fail(Path(at, "serializedObjString"), fmt::format("does not read as {}: {}", item.serializedType,
                                                                  error.what()));
            } catch (const Runtime::ArgumentException& error) {
                Fail(Path(at, "serializedObjString"), fmt::format("does not read as {}: {}", item.serializedType,
                                                                  error.what()));
            }
            items.push_back(std::move(item));
        }
        return items;
    }

    StateDescriptionReference Reference(const json& object, const std::string& field) const {
        const std::string at = Path(field, "ReferencedStateRef");
        const json* const value = Find(object, {"ReferencedStateRef"});
        if (value == nullptr) {
            return {};
        }
        RequireObject(*value, at);
        // The flag decides first. An addressed reference keeps its address as text and leaves the
        // lookup to StateDescriptionReference::Load; a stateDescription given beside it is not
        // read.
        if (Bool(*value, at, "addressed")) {
            return StateDescriptionReference(
                StateDescriptionAssetAddress(Text(*value, at, {"stateDescriptionAddress"})));
        }
        const std::string name = Text(*value, at, {"stateDescription"});
        // No name means an empty reference, which is allowed. A name that leads to no description
        // is an error further down.
        if (name.empty()) {
            return {};
        }
        std::shared_ptr<StateDescription> referenced;
        try {
            // A null result means there is no such description, while an exception means that
            // reading it failed or that it closes a loop. With an empty resolver, a direct
            // reference that has a name fails as unknown.
            referenced = resolve_ ? resolve_(name) : nullptr;
        } catch (const Runtime::FormatException& error) {
            // Wrapping puts this file's position before the inner error, so a failure deep in a
            // chain reads as a trail: "a.json: InnerStates[0].ReferencedStateRef.stateDescription
            // ("b") b.json: text must be an object".
            Fail(Path(at, "stateDescription"), fmt::format("(\"{}\") {}", name, error.what()));
        }
        if (!referenced) {
            Fail(Path(at, "stateDescription"), fmt::format("names no description (\"{}\")", name));
        }
        return StateDescriptionReference(std::move(referenced));
    }

    std::vector<InnerStateDescription> InnerStates(const json& root) const {
        std::vector<InnerStateDescription> entries;
        std::set<std::string> guids;
        const json& array = Array(root, "", "InnerStates");
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::string at = At("", "InnerStates", i);
            RequireObject(array[i], at);
            InnerStateDescription entry;
            // An entry without an id keeps the one it was constructed with, passed here as the
            // fallback. An id written as "" replaces it and is then refused.
            entry.m_guid = Text(array[i], at, {"m_guid"}, entry.m_guid);
            if (entry.m_guid.empty()) {
                Fail(at + ".m_guid", "must not be empty");
            }
            // Links find their target entry by this id.
            if (!guids.insert(entry.m_guid).second) {
                Fail(at + ".m_guid", fmt::format("repeats the id \"{}\"", entry.m_guid));
            }
            entry.name = Text(array[i], at, {"Name"});
            // May read a whole other file, and the files that one refers to, before it returns.
            // The exception of a failed reference ends the read of this file as well.
            entry.ReferencedStateRef = Reference(array[i], at);
            entry.LoadOnParentEnter = Bool(array[i], at, "LoadOnParentEnter");
            entry.InheritAllParentStateConfig = Bool(array[i], at, "InheritAllParentStateConfig");
            entry.OutgoingLinks = Links(array[i], at, "OutgoingLinks");
            entry.StateConfig = ConfigItems(array[i], at, "StateConfig");
            const json& aliases = Array(array[i], at, "InheritanceAliases");
            for (std::size_t a = 0; a < aliases.size(); ++a) {
                const std::string aliasAt = At(at, "InheritanceAliases", a);
                RequireObject(aliases[a], aliasAt);
                entry.InheritanceAliases.push_back(
                    StringPair{Text(aliases[a], aliasAt, {"Key"}), Text(aliases[a], aliasAt, {"Value"})});
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    std::vector<std::string> Texts(const json& root, const char* name) const {
        std::vector<std::string> texts;
        const json& array = Array(root, "", name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            // Unlike an absent member, a null entry is refused: skipping it would shift the
            // position of each name after it.
            if (!array[i].is_string()) {
                Fail(At("", name, i), "must be a text");
            }
            texts.push_back(array[i].get<std::string>());
        }
        return texts;
    }

    std::shared_ptr<StateLoadableDescription> Loadable(const json& root) const;

    std::string_view file_;
    const StateDescriptionReader::ReferenceResolver& resolve_;
};

// A text member of a loadable; absent or null gives none.
std::optional<std::string> LoadableText(const json& object, const std::string_view file, const std::string& field,
                                        const char* member) {
    // Follows the rules of Reader::Text but needs no Reader, because the functions in the kinds
    // table get only the object, the file and the field. It also keeps absent, as nullopt, apart
    // from an empty text.
    const auto found = object.find(member);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string()) {
        StateDescriptionReader::Fail(file, field + "." + member, "must be a text");
    }
    return found->get<std::string>();
}

bool LoadableBool(const json& object, const std::string_view file, const std::string& field, const char* member) {
    const auto found = object.find(member);
    if (found == object.end() || found->is_null()) {
        return false;
    }
    if (!found->is_boolean()) {
        StateDescriptionReader::Fail(file, field + "." + member, "must be true or false");
    }
    return found->get<bool>();
}

// Built on first use, so RegisterLoadableKind can be called before the first read, even during
// static initialisation. The reference is mutable on purpose: registration changes the same table
// that later reads search.
std::map<std::string, StateDescriptionReader::LoadableReader>& LoadableKinds() {
    static std::map<std::string, StateDescriptionReader::LoadableReader> kinds = [] {
        std::map<std::string, StateDescriptionReader::LoadableReader> builtIn;
        builtIn["Class"] = [](const json& object, const std::string_view file, const std::string& field) {
            // The constructor below takes plain strings, so absent gives an empty text here, where
            // LoadableText would give nullopt.
            const auto text = [&](const char* member) -> std::string {
                const auto found = object.find(member);
                if (found == object.end() || found->is_null()) {
                    return {};
                }
                if (!found->is_string()) {
                    StateDescriptionReader::Fail(file, field + "." + member, "must be a text");
                }
                return found->get<std::string>();
            };
            return std::make_shared<StateLoadableClass>(text("m_className"), text("m_classFullName"),
                                                        text("m_classAssemblyQualifiedName"));
        };
        builtIn["Template"] = [](const json& object, const std::string_view file, const std::string& field) {
            return std::make_shared<StateLoadableTemplate>(LoadableText(object, file, field, "m_templateToInstantiate"));
        };
        builtIn["AddressedTemplate"] = [](const json& object, const std::string_view file, const std::string& field) {
            return std::make_shared<StateLoadableAddressedTemplate>(
                LoadableText(object, file, field, "m_templateAddress"));
        };
        builtIn["Scene"] = [](const json& object, const std::string_view file, const std::string& field) {
            return std::make_shared<StateLoadableScene>(LoadableText(object, file, field, "m_sceneName"),
                                                        LoadableBool(object, file, field, "m_sceneActiveOnEnter"));
        };
        builtIn["AddressedScene"] = [](const json& object, const std::string_view file, const std::string& field) {
            return std::make_shared<StateLoadableAddressedScene>(
                LoadableText(object, file, field, "m_sceneReference"),
                LoadableBool(object, file, field, "m_sceneActiveOnEnter"));
        };
        return builtIn;
    }();
    return kinds;
}

std::shared_ptr<StateLoadableDescription> Reader::Loadable(const json& root) const {
    // A description may do without a loadable; the caller then gets nullptr and no error.
    const json* const value = Find(root, {"Loadable"});
    if (value == nullptr) {
        return nullptr;
    }
    RequireObject(*value, "Loadable");
    const std::string kind = Text(*value, "Loadable", {"kind"});
    const auto& kinds = LoadableKinds();
    // A missing kind is looked up as an empty text. None of the built-in kinds has that name, so
    // it fails in the same way as an unknown one.
    const auto reader = kinds.find(kind);
    if (reader == kinds.end()) {
        Fail("Loadable.kind", fmt::format("names no kind of loadable (\"{}\")", kind));
    }
    // File and field go along so that the function's own errors have the usual form, such as
    // "main.json: Loadable.m_sceneName must be a text".
    return reader->second(*value, file_, "Loadable");
}

std::shared_ptr<StateDescription> Reader::Description(const json& root) {
    // The root has no path of its own, so the error calls it "text", as ReadText does for problems
    // with the whole content.
    RequireObject(root, "text");
    auto description = std::make_shared<StateDescription>();
    // The order of these reads decides which error is reported when a file has several, since the
    // first one throws. Inner states come late, so referenced files are opened only after this
    // file's own ports, links and dynamic data have passed.
    description->Loadable = Loadable(root);
    description->InputNames = Texts(root, "InputNames");
    description->OutputNames = Texts(root, "OutputNames");
    description->OutputsAsEnum = Bool(root, "", "OutputsAsEnum");
    description->EnumName = Text(root, "", {"EnumName"});
    description->inputPorts = Ports(root, "InputPorts");
    description->outputPorts = Ports(root, "OutputPorts");
    description->inputLinks = Links(root, "", "InputLinks");
    description->DynamicData = ConfigItems(root, "", "DynamicData");
    description->innerStates = InnerStates(root);
    description->AssetId = Text(root, "", {"AssetId"});
    return description;
}

std::string StemOf(const std::string_view fileName) {
    std::string name(std::filesystem::path(std::string(fileName)).filename().string());
    // Longer than 5, not equal, so a file called just ".json" keeps its name instead of ending up
    // with none. "main.json" has 9 characters and is cut to the first 4, "main". The comparison is
    // case-sensitive, so "main.JSON" stays whole.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) {
        name.resize(name.size() - 5);
    }
    return name;
}

}  // namespace

void StateDescriptionReader::Fail(const std::string_view file, const std::string_view field,
                                  const std::string_view problem) {
    // Gives lines such as "main.json: InputPorts[1].Id repeats the port Id 0", so a problem text
    // has to read on from the field name.
    throw Runtime::FormatException(fmt::format("{}: {} {}", file, field, problem));
}

void StateDescriptionReader::RegisterLoadableKind(const std::string& kind, LoadableReader reader) {
    // Replaces an entry that already has this name, the built-in kinds included. Descriptions read
    // earlier keep the loadable they were given.
    LoadableKinds()[kind] = std::move(reader);
}

std::shared_ptr<StateDescription> StateDescriptionReader::ReadText(const std::string_view text,
                                                                   const std::string_view fileName,
                                                                   const ReferenceResolver& resolve) {
    // Checked here although ReadFile bounds its read as well, because text can also be handed in
    // directly. A length of exactly kMaxFileBytes passes.
    if (text.size() > kMaxFileBytes) {
        Fail(fileName, "text", fmt::format("is longer than {} bytes", kMaxFileBytes));
    }
    json root;
    // Both failures leave as a FormatException with the file name. FolderLoad and Reference catch
    // only that type, so a json::exception let through would end the load of the whole folder
    // rather than of one file.
    try {
        // The facade's parse with its depth cap and number-range checks.
        root = Json::JsonSerializer::ParseChecked(text);
    } catch (const Runtime::FormatException& error) {
        Fail(fileName, "text", error.what());
    } catch (const json::exception& error) {
        Fail(fileName, "text", fmt::format("is not valid JSON: {}", error.what()));
    }
    std::shared_ptr<StateDescription> description = Reader(fileName, resolve).Description(root);
    // The name comes from the file name, not from the content. OnEnable runs last, on a
    // description that has its name and all members read from the file.
    description->SetName(StemOf(fileName));
    description->OnEnable();
    return description;
}

std::shared_ptr<StateDescription> StateDescriptionReader::ReadFile(const std::filesystem::path& path,
                                                                   const ReferenceResolver& resolve) {
    // Only the last part of the path goes into errors and the name, so both are the same wherever
    // the folder lies.
    const std::string fileName = path.filename().string();
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kMaxFileBytes);
    if (!read.Ok()) {
        Fail(fileName, "file", fmt::format("cannot be read as a regular file ({})", read.error));
    }
    return ReadText(read.content, fileName, resolve);
}

}  // namespace Vesk::Stageflow
