#pragma once
// Localised texts: a provider answers a key with a LocalizedString; the default
// LocalizedString (no key, no value) means "not found", which makes a fallback chain
// ask its next provider.
//
//   auto texts = FallbackTo(std::make_shared<LocalizationProvider>(dictionary),
//                           std::make_shared<ReturnKeyLocalizationProvider>());
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"

namespace Vesk::Shared::Common {

struct LocalizedString {
    std::optional<std::string> Key;
    std::optional<std::string> Value;

    bool IsDefault() const noexcept { return !Key && !Value; }
    LocalizedString WithValue(std::optional<std::string> newValue) const { return {Key, std::move(newValue)}; }
    operator const std::optional<std::string>&() const noexcept { return Value; }  // NOLINT: implicit on purpose

    friend bool operator==(const LocalizedString&, const LocalizedString&) = default;
};

class ILocalizationProvider {
public:
    virtual ~ILocalizationProvider() = default;
    virtual LocalizedString Localize(const std::string& key) const = 0;
};

// The same key with Value used as a composite format ("{0} of {1}") over the
// replacements' texts. A missing Value or a placeholder without a replacement throws.
LocalizedString WithReplacedPlaceholders(const LocalizedString& text, const std::vector<std::string>& replacements);
template <typename... A>
    requires(sizeof...(A) >= 1 && sizeof...(A) <= 3)
LocalizedString WithReplacedPlaceholders(const LocalizedString& text, const A&... replacements) {
    return WithReplacedPlaceholders(text, std::vector<std::string>{Runtime::ToText(replacements)...});
}

// The context's (or the global context's) ILocalizationProvider answer.
LocalizedString Localize(IContext& context, const std::string& key);
LocalizedString Localize(const std::string& key);

}  // namespace Vesk::Shared::Common

namespace Vesk::Shared::Common::Localizations {

class ILanguageDictionary {
public:
    virtual ~ILanguageDictionary() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
};

class LanguageDictionary final : public ILanguageDictionary {
public:
    LanguageDictionary() : entries_(std::make_shared<std::map<std::string, std::string>>()) {}
    // Uses the map itself, not a copy; a null map is refused ("entries").
    explicit LanguageDictionary(std::shared_ptr<std::map<std::string, std::string>> entries);

    // A key already present throws.
    void Add(const std::string& key, const std::string& value);
    std::optional<std::string> Get(const std::string& key) const override;

private:
    std::shared_ptr<std::map<std::string, std::string>> entries_;
};

// The key as both key and value.
class ReturnKeyLocalizationProvider final : public ILocalizationProvider {
public:
    LocalizedString Localize(const std::string& key) const override { return {key, key}; }
};

// (key, text) when the dictionary has the key (an empty text counts); the default
// LocalizedString otherwise.
class LocalizationProvider final : public ILocalizationProvider {
public:
    explicit LocalizationProvider(std::shared_ptr<const ILanguageDictionary> language);
    LocalizedString Localize(const std::string& key) const override;

private:
    std::shared_ptr<const ILanguageDictionary> language_;
};

// The main provider's answer unless it is the default, else the fallback's.
class FallBackLocalizationProvider final : public ILocalizationProvider {
public:
    FallBackLocalizationProvider(std::shared_ptr<const ILocalizationProvider> main,
                                 std::shared_ptr<const ILocalizationProvider> fallback);
    LocalizedString Localize(const std::string& key) const override;

private:
    std::shared_ptr<const ILocalizationProvider> main_;
    std::shared_ptr<const ILocalizationProvider> fallback_;
};

// Chained calls build a longer chain.
std::shared_ptr<FallBackLocalizationProvider> FallbackTo(std::shared_ptr<const ILocalizationProvider> main,
                                                         std::shared_ptr<const ILocalizationProvider> fallback);

}  // namespace Vesk::Shared::Common::Localizations
