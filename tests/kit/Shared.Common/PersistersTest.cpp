/*
 * Tests the storage of values by type, in memory and in JSON files, with the decorators for
 * caching and defaults and the Persisted handle on top, and ends with the settings providers.
 * Values can be reached by a typed call or by an untyped one that takes a type_info and a
 * std::any, and several tests check that both see the same state. File tests get a new folder from
 * the fixture and build several persisters over the same paths, so that they share data through
 * the disk alone. In-memory tests reach past a decorator to its inner persister to see what was
 * really stored.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Runtime/SaveFile.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "Vesk/Shared/Common/PersistedData/DataPersisterDecorators.hpp"
#include "Vesk/Shared/Common/PersistedData/InMemoryDataPersister.hpp"
#include "Vesk/Shared/Common/PersistedData/JsonFileDataPersister.hpp"
#include "Vesk/Shared/Common/PersistedData/Persisted.hpp"

namespace fs = std::filesystem;
using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::PersistedData;

namespace {

struct Profile {
    std::string name;
    int level = 0;
    bool operator==(const Profile&) const = default;
};
// A brace list of name and value pairs becomes a JSON object. Both functions are found by the
// namespace of Profile, so they must stay next to it.
void to_json(nlohmann::ordered_json& json, const Profile& p) { json = {{"name", p.name}, {"level", p.level}}; }
void from_json(const nlohmann::ordered_json& json, Profile& p) {
    // at() throws when a key is missing, so a file with another shape fails to read instead of
    // giving a half-filled profile.
    json.at("name").get_to(p.name);
    json.at("level").get_to(p.level);
}

// The smallest serializer the file persister can work with: compact text from dump(), with parse
// errors passed on to the caller.
class PlainSerializer final : public Json::IJsonSerializer {
public:
    using IJsonSerializer::Deserialize;
    using IJsonSerializer::Serialize;
    std::string Serialize(const nlohmann::ordered_json& value) const override { return value.dump(); }
    nlohmann::ordered_json Deserialize(std::string_view json) const override {
        return nlohmann::ordered_json::parse(json);
    }
};

TEST(InMemoryDataPersister, ValueTypesReadAsZeroBeforeAWriteAndAfterADelete) {
    InMemoryDataPersister persister;
    EXPECT_EQ(persister.Get<int>(), 0);
    persister.Update<int>(5);
    EXPECT_EQ(persister.Get<int>(), 5);
    persister.Delete<int>();
    EXPECT_EQ(persister.Get<int>(), 0);
    // For a type with no stored value, the untyped read gives an empty any, while the typed read
    // turns that into null.
    EXPECT_FALSE(persister.Get(typeid(std::shared_ptr<Profile>)).has_value());
    EXPECT_EQ(persister.Get<std::shared_ptr<Profile>>(), nullptr);
}

TEST(InMemoryDataPersister, AValueOfAnotherTypeIsAnInvalidCast) {
    InMemoryDataPersister persister;
    // The untyped update takes a value that does not fit its type key without complaint; the
    // mismatch shows up at the typed read.
    persister.Update(typeid(int), std::any(std::string("text")));
    EXPECT_THROW(persister.Get<int>(), Runtime::InvalidCastException);
}

class JsonFileDataPersisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("persisters-" + std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left. The folder itself is
        // not created, because some tests check that it stays absent.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::type_info& type) const {
        // The two inner folders do not exist at first, so an update has to create more than one
        // level. Types other than int share profile.json.
        return (folder_ / "a" / "b" / (type == typeid(int) ? "int.json" : "profile.json")).string();
    }
    std::shared_ptr<JsonFileDataPersister> Make() const {
        // The callback holds the fixture's this pointer, so a persister must not outlive its test.
        // Each call gives a new persister with no memory of earlier ones.
        return std::make_shared<JsonFileDataPersister>(std::make_shared<PlainSerializer>(),
                                                       [this](const std::type_info& type) { return PathOf(type); });
    }

    fs::path folder_;
};

TEST_F(JsonFileDataPersisterTest, NoFileReadsAsTheDefaultAndCreatesNothing) {
    const auto persister = Make();
    EXPECT_EQ(persister->Get<int>(), 0);
    EXPECT_FALSE(persister->Get(typeid(int)).has_value());
    // Deleting what was not stored is no error.
    persister->Delete<int>();
    // Neither the reads nor the delete may leave folders behind.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(JsonFileDataPersisterTest, AnUpdateCreatesEveryMissingFolderAndReadsBack) {
    const auto persister = Make();
    persister->Update<Profile>({"ana", 4});
    // Confirms that the update went to the path given by the callback; the read alone would not
    // show where the value lives.
    EXPECT_TRUE(fs::is_regular_file(PathOf(typeid(Profile))));
    EXPECT_EQ(persister->Get<Profile>(), (Profile{"ana", 4}));
    persister->Delete<Profile>();
    EXPECT_FALSE(fs::exists(PathOf(typeid(Profile))));
}

// The temporary path is a folder, so the write fails: the previous file stays whole.
TEST_F(JsonFileDataPersisterTest, AFailedWriteLeavesThePreviousFileWhole) {
    const auto persister = Make();
    // Besides giving the old value, this first update creates the parent folders that
    // create_directory on the next line needs.
    persister->Update<int>(3);
    fs::create_directory(PathOf(typeid(int)) + ".tmp");
    EXPECT_THROW(persister->Update<int>(4), Runtime::Exception);
    EXPECT_EQ(persister->Get<int>(), 3);
}

// The writer shares its reader's cap: a value that fills the cap exactly is written and
// read back; one byte more is refused with an error, and the previous file stays.
TEST_F(JsonFileDataPersisterTest, AValuePastTheReadCapIsRefusedAndThePreviousFileStays) {
    const auto persister = Make();
    // With an empty name the file holds only what surrounds a name, so its size is the overhead.
    // Measuring the file also counts anything the persister itself might add.
    persister->Update<Profile>({"", 4});
    const std::uint64_t overhead = fs::file_size(PathOf(typeid(Profile)));
    // The letter a takes one byte and needs no escape, and the levels 4, 5 and 6 are one digit
    // long, so the file size is the overhead plus the length of the name.
    const std::size_t fits = JsonFileDataPersister::MaxFileBytes - overhead;
    persister->Update<Profile>({std::string(fits, 'a'), 5});
    EXPECT_EQ(fs::file_size(PathOf(typeid(Profile))), JsonFileDataPersister::MaxFileBytes);
    EXPECT_EQ(persister->Get<Profile>().level, 5);
    EXPECT_THROW(persister->Update<Profile>({std::string(fits + 1, 'a'), 6}), Runtime::ArgumentException);
    // Level 5 and not 6 shows that the refused value did not replace the file.
    EXPECT_EQ(persister->Get<Profile>().level, 5);
}

TEST_F(JsonFileDataPersisterTest, AnUnreadableFileIsKeptAsideAndReadsAsNone) {
    const auto persister = Make();
    // No update has run, so the folders for the hand-made broken file must be created here.
    fs::create_directories(folder_ / "a" / "b");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // persister reads the file.
    std::ofstream(PathOf(typeid(int))) << "{ half";
    EXPECT_EQ(persister->Get<int>(), 0);
    // The broken file has been moved out of the way, so a later read finds no file instead of
    // failing on it again.
    EXPECT_FALSE(fs::exists(PathOf(typeid(int))));
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(folder_ / "a" / "b")) {
        // Only the start of the name is checked, as the part after the dash is not fixed.
        keptAside += entry.path().filename().string().starts_with("int.json.corrupt-") ? 1 : 0;
    }
    EXPECT_EQ(keptAside, 1);
}

TEST_F(JsonFileDataPersisterTest, ACachedNoneHidesAFileWrittenBehindItsBackUntilInvalidated) {
    const auto cached = WithCaching(Make());
    EXPECT_EQ(cached->Get<int>(), 0);
    // A second persister writes to the same path, and the cache has no way to notice.
    Make()->Update<int>(9);
    // That there was no value has been cached too, so the 9 on disk stays hidden.
    EXPECT_EQ(cached->Get<int>(), 0);
    cached->InvalidateCachedValue<int>();
    // Forgetting the cached value makes the next read go to the file and fill the cache again,
    // this time with 9.
    EXPECT_EQ(cached->Get<int>(), 9);
    Make()->Update<int>(10);
    cached->InvalidateAllCachedValues();
    EXPECT_EQ(cached->Get<int>(), 10);
}

// Both spellings of update and delete: the type's own (Update<T>, Delete<T>) and the
// untyped one taking a type_info.
TEST_F(JsonFileDataPersisterTest, ADeleteThroughTheCacheForgetsTheValueOnEveryPath) {
    // Each pass ends with the value deleted, so the second one starts with no file although both
    // share the folder.
    for (const bool untyped : {false, true}) {
        SCOPED_TRACE(untyped ? "untyped" : "typed");
        const auto cached = WithCaching(Make());
        if (untyped) {
            cached->Update(typeid(int), std::any(5));
        } else {
            cached->Update<int>(5);
        }
        // The value must be in the cache before the delete, or the checks below would say nothing
        // about forgetting it.
        ASSERT_EQ(cached->Get<int>(), 5);
        if (untyped) {
            cached->Delete(typeid(int));
        } else {
            cached->Delete<int>();
        }
        EXPECT_EQ(cached->Get<int>(), 0);
        EXPECT_FALSE(cached->Get(typeid(int)).has_value());
        // A new persister has no cache, so this shows that the delete reached the file as well.
        EXPECT_FALSE(Make()->Get(typeid(int)).has_value());
    }
}

// The untyped path knows a type by its registered description, as the typed path makes it.
TEST_F(JsonFileDataPersisterTest, AnUntypedUpdateThroughTheCacheReachesAFreshPersister) {
    (void)PersistedType::Of<int>();
    WithCaching(Make())->Update(typeid(int), std::any(6));
    // The new persister can only have read the 6 from disk, so the untyped update wrote through
    // the cache.
    EXPECT_EQ(Make()->Get<int>(), 6);
}

TEST(DataPersisterWithCachedValue, WritesThroughAndServesLaterReadsFromTheCache) {
    auto inner = std::make_shared<InMemoryDataPersister>();
    const auto cached = WithCaching(inner);
    cached->Update<int>(2);
    EXPECT_EQ(inner->Get<int>(), 2);
    // Changes the value behind the cache. A read that still gives 2 must have come from the cache.
    inner->Update<int>(8);
    EXPECT_EQ(cached->Get<int>(), 2);
}

TEST(DataPersisterWithDefaultValues, AStoredZeroReadsAsTheDefaultGenericallyButAsZeroByType) {
    auto inner = std::make_shared<InMemoryDataPersister>();
    int made = 0;
    // The factory counts its calls through a reference to made, which shows when a default is
    // created and how often.
    const auto persister = WithDefault<int>(inner, [&made] {
        ++made;
        return 7;
    });
    EXPECT_EQ(persister->Get<int>(), 7);
    persister->Update<int>(0);
    // For a typed read a stored 0 looks the same as no value, so the factory runs again and gives
    // 7.
    EXPECT_EQ(persister->Get<int>(), 7);
    // The untyped read can tell a stored zero from nothing and hands it out as it is.
    EXPECT_EQ(std::any_cast<int>(persister->Get(typeid(int))), 0);
    // One call for the read before the update and one for the read after it: a made default is not
    // kept for the next read.
    EXPECT_EQ(made, 2);
    // The made default is returned, not stored.
    EXPECT_EQ(inner->Get<int>(), 0);
}

TEST(DataPersisterWithDefaultValues, WithoutAFactoryANewInstanceIsMade) {
    const auto persister = WithDefaultsPreInstantiated(std::make_shared<InMemoryDataPersister>());
    // For a shared_ptr the missing value is null, and the decorator replaces it with a pointer to
    // a newly made Profile.
    const auto profile = persister->Get<std::shared_ptr<Profile>>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(*profile, Profile{});
}

TEST(DataPersisterWithDefaultValues, ASecondFactoryForOneTypeIsADuplicateKey) {
    const auto persister = WithDefault<int>(std::make_shared<InMemoryDataPersister>(), [] { return 1; });
    // The first factory was added by WithDefault above. A second one for the same type is refused
    // and does not replace it, unlike a second registration with the mediator.
    EXPECT_THROW(persister->AddDefault<int>([] { return 2; }), Runtime::DuplicateKeyException);
}

TEST(DataPersisterWithDefaultValues, WithDefaultWrapsAPlainPersisterEachTimeButReusesADecorator) {
    const std::shared_ptr<IDataPersister> plain = std::make_shared<InMemoryDataPersister>();
    const auto first = WithDefault<int>(plain, [] { return 1; });
    const auto second = WithDefault<long>(plain, [] { return 2L; });
    // plain is no decorator, so each call wraps it anew, and a default added to one wrapper is
    // unknown to the other.
    EXPECT_NE(first, second);
    const auto third = WithDefault<long>(first, [] { return 3L; });
    // first already is such a decorator, so the new factory is added to it and the same pointer
    // comes back. Whoever holds first therefore sees the new default too.
    EXPECT_EQ(first, third);
}

TEST(Persisted, ModifiesValueAndReferenceTypes) {
    const auto persister = std::make_shared<InMemoryDataPersister>();
    Persisted<int> coins(persister);
    coins.Update(4);
    // For a value type the callback returns the new value, which is then stored: 4 + 5 gives 9.
    Modify(coins, [](int value) { return value + 5; });
    EXPECT_EQ(coins.Get(), 9);

    Persisted<std::shared_ptr<Profile>> profile(persister);
    profile.Update(std::make_shared<Profile>(Profile{"li", 1}));
    // For a pointer type the callback changes the object in place and returns nothing. The type
    // argument is Profile, not the pointer to it.
    Modify<Profile>(profile, [](const std::shared_ptr<Profile>& p) { p->level = 2; });
    EXPECT_EQ(profile.Get()->level, 2);
}

TEST(Persisted, UnboxingRefusesAnotherTypeAndNoneForAValueType) {
    Persisted<int> coins(std::make_shared<InMemoryDataPersister>());
    EXPECT_THROW(coins.UnboxAndUpdate(std::any(std::string("x"))), Runtime::InvalidCastException);
    // An int has no way to be none, so an empty any is refused, with another exception than a
    // wrong type gets.
    EXPECT_THROW(coins.UnboxAndUpdate(std::any()), Runtime::NullReferenceException);
    coins.UnboxAndUpdate(std::any(3));
    EXPECT_EQ(std::any_cast<int>(coins.GetBoxed()), 3);

    Persisted<std::shared_ptr<Profile>> profile(std::make_shared<InMemoryDataPersister>());
    // A pointer can be none, so here the empty any is accepted and reads back as null.
    profile.UnboxAndUpdate(std::any());
    EXPECT_EQ(profile.Get(), nullptr);
}

}  // namespace

#include "Vesk/Shared/Common/SettingsProvider/EmptySettingsProvider.hpp"
#include "Vesk/Shared/Common/SettingsProvider/SchemaSettingsProvider.hpp"

namespace {

using namespace Vesk::Shared::Common::SettingsProviderNs;

struct IVolumes {
    virtual ~IVolumes() = default;
};
struct AudioSettings final : IVolumes {
    float music = 0.5f;
};
struct NetSettings final : IVolumes {};
struct TimingSettings {};

TEST(SchemaSettingsProvider, HandsOutNestedSettingsByTheirTypeAndInterfaces) {
    const auto audio = std::make_shared<AudioSettings>();
    SettingsSchema schema("GameSchema");
    // The first type argument is the setting's own type, and those after it are further types it
    // can be asked for by.
    schema.AddField<AudioSettings, IVolumes>("Audio", audio).AddProperty<TimingSettings>("Timing",
                                                                                        std::make_shared<TimingSettings>());
    SchemaSettingsProvider provider(schema);
    EXPECT_EQ(provider.GetSettings<std::shared_ptr<AudioSettings>>(), audio);
    // Comparing addresses shows that the interface leads to the same object and not to a copy.
    EXPECT_EQ(provider.GetSettings<std::shared_ptr<IVolumes>>().get(), audio.get());
    EXPECT_NE(provider.GetSettings<std::shared_ptr<TimingSettings>>(), nullptr);
}

TEST(SchemaSettingsProvider, TwoNestedSettingsSharingAnInterfaceAreADuplicateKey) {
    SettingsSchema schema("GameSchema");
    // The schema accepts both entries. The clash over IVolumes comes to light only when a provider
    // builds its lookup from them.
    schema.AddField<AudioSettings, IVolumes>("Audio", std::make_shared<AudioSettings>())
        .AddField<NetSettings, IVolumes>("Net", std::make_shared<NetSettings>());
    // The braces matter: with parentheses this statement would declare a variable named schema
    // instead of building a provider from it.
    EXPECT_THROW(SchemaSettingsProvider{schema}, Runtime::DuplicateKeyException);
}

TEST(SchemaSettingsProvider, ANullNestedSettingIsNamedWithItsSchema) {
    SettingsSchema schema("GameSchema");
    // A null can be added without an error; the provider's constructor is what refuses it.
    schema.AddProperty<AudioSettings>("Audio", nullptr);
    try {
        SchemaSettingsProvider provider(schema);
        FAIL() << "no error";
    } catch (const Runtime::NullReferenceException& error) {
        // The message joins the schema name and the field name with a dot, so both must reach the
        // error.
        EXPECT_STREQ(error.what(), "Nested settings is null for GameSchema.Audio.");
    }
}

TEST(SchemaSettingsProvider, AnUnknownTypeJoinsTypeAndItsNameWithoutASpace) {
    SettingsSchema schema("GameSchema");
    SchemaSettingsProvider provider(schema);
    try {
        // The schema has no entries, so any type would do. The error comes with the request and
        // not from building the provider.
        provider.GetSettings<int>();
        FAIL() << "no error";
    } catch (const Runtime::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "T");
        // Only the start is compared, as the exception's text may go on after it.
        EXPECT_THAT(error.what(), ::testing::StartsWith("Cannot find fields of typeint in GameSchema"));
    }
}

TEST(EmptySettingsProvider, GivesNoneForEveryTypeThatCanBeNone) {
    EmptySettingsProvider provider;
    EXPECT_EQ(provider.GetSettings<std::shared_ptr<AudioSettings>>(), nullptr);
    EXPECT_EQ(provider.GetSettings<std::optional<int>>(), std::nullopt);
    // An int cannot express none, so the request throws instead of returning 0.
    EXPECT_THROW(provider.GetSettings<int>(), Runtime::InvalidCastException);
}

}  // namespace
