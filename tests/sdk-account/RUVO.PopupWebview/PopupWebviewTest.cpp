#include <gtest/gtest.h>
#include "ruvo_popup_webview.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/PopupWebview/API/PopupWebview.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Vesk::RUVO::PopupWebview;
using Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator;

class PopupWebviewTest : public ::testing::Test {
protected:
    // Tests that write no page leave page_ empty, and removing an empty path just reports that
    // nothing was removed.
    void TearDown() override {
        module.Dispose();
        Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
        std::filesystem::remove(page_);
    }
    std::string WritePage(const std::string& html) {
        page_ = std::filesystem::path(::testing::TempDir()) / ("page-" + std::to_string(getpid()) + ".html");
        std::ofstream(page_) << html;
        return "file://" + page_.string();
    }

    // Declared before the module so that it is destroyed after it.
    TestSupport::StandinLibrary library{"libruvo-popup-webview"};
    API::PopupWebview module{nullptr, nullptr, nullptr, nullptr, nullptr, std::string("1.0")};
    std::filesystem::path page_;
};

TEST_F(PopupWebviewTest, DeletingANullInstancePassesZeroAndLeavesItNull) {
    std::optional<Data::PopupWebviewInstance> none;
    module.DeleteInstance(none);
    EXPECT_EQ(library.Get<const void* (*)()>("ruvo_popup_webview_standin_last_deleted")(), nullptr);
    EXPECT_FALSE(none.has_value());
}

TEST_F(PopupWebviewTest, DeletingReplacesTheCallersInstanceWithWhatTheLibraryLeftInTheBuffer) {
    std::optional<Data::PopupWebviewInstance> view = module.CreateInstance();
    ASSERT_TRUE(view.has_value());
    // A pointer that is not zero before the deletion makes the zero found afterwards a real
    // change.
    ASSERT_NE(view->Impl, 0);
    module.DeleteInstance(view);
    // The optional keeps a value whose pointer is zero; it does not become empty. Callers that
    // test only has_value() would still take a deleted instance for a live one.
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->Impl, 0) << "the library clears the record it was given";
    EXPECT_NE(library.Get<const void* (*)()>("ruvo_popup_webview_standin_last_deleted")(), nullptr);
}

// Fixes the byte layout shared with the C side, so a field that is moved, resized or reordered
// shows up here.
TEST_F(PopupWebviewTest, APageContextWithEveryTextNullIsTheHundredAndTwentyByteImage) {
    Data::PopupWebviewVeskInfo info;
    info.AppId = 0x01020304;
    info.CoreUserId = 0x0A0B0C0D0E0F1011;
    info.HideCloseButton = true;
    info.ShouldPlayAudio = false;
    info.ClientPlatformId = 7;
    MultiLevelStructAllocator allocator;
    const auto native = info.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    std::array<std::uint8_t, 120> bytes{};
    // The whole struct is compared, gaps between fields included, so the padding has to be zero as
    // well.
    std::memcpy(bytes.data(), &native, bytes.size());
    std::array<std::uint8_t, 120> expected{};
    // The lowest byte comes first in memory: 0x01020304 is stored as 04 03 02 01.
    expected[0] = 0x04; expected[1] = 0x03; expected[2] = 0x02; expected[3] = 0x01;
    const std::uint8_t user[8] = {0x11, 0x10, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A};
    // The 8-byte user id is aligned to 8, which leaves bytes 4 to 7 after the 4-byte application
    // id as a gap.
    std::memcpy(&expected[8], user, 8);
    expected[104] = 1;
    expected[105] = 0;
    // The two flags take one byte each at 104 and 105, and the 4-byte platform id starts at the
    // next multiple of four, 108.
    expected[108] = 7;
    EXPECT_EQ(bytes, expected);
    // The size of the struct alone: texts that are null take no extra room in the buffer.
    EXPECT_EQ(allocator.BufferSize(), 120);
    EXPECT_EQ(Data::PopupWebviewVeskInfo::MarshalingReader::GetInstance(native), info);
}

TEST_F(PopupWebviewTest, APageContextReachesTheViewAndNoneReachesItAsZero) {
    const auto view = module.CreateInstance();
    ASSERT_TRUE(view.has_value());
    Data::PopupWebviewVeskInfo info;
    info.CoreUserId = 99;
    info.Language = "en";
    module.SetVeskInfo(*view, info);
    const Marshaling_C_API_PopupWebviewInstance handle{reinterpret_cast<void*>(view->Impl)};
    Marshaling_C_API_PopupWebviewVeskInfo seen{};
    const auto contextOf = library.Get<int32_t (*)(const Marshaling_C_API_PopupWebviewInstance*,
                                                   Marshaling_C_API_PopupWebviewVeskInfo*)>("ruvo_popup_webview_standin_vesk_info");
    // The entry answers 1 and fills the record when the view has a context, and 0 when it has
    // none.
    ASSERT_EQ(contextOf(&handle, &seen), 1);
    EXPECT_EQ(seen.coreUserId, 99);
    EXPECT_STREQ(seen.language, "en");
    module.SetVeskInfo(*view, std::nullopt);
    EXPECT_EQ(contextOf(&handle, &seen), 0);
    // Deleting writes to its argument and the view is const, so a copy is passed. The view still
    // holds the old pointer number afterwards and must not be used again.
    std::optional<Data::PopupWebviewInstance> owned = view;
    module.DeleteInstance(owned);
}

TEST_F(PopupWebviewTest, AMessageKeepsItsUserContextFourthAndItsUserDataFifth) {
    Data::PopupWebviewMessageFromUser message;
    message.Type = Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_CUSTOM;
    message.Name = "hello";
    // The two values differ because both fields are pointers: if they were swapped in the struct,
    // the code would still compile and only the values would tell.
    message.UserData = 0x5555;
    message.UserContext.Impl = 0x7777;
    MultiLevelStructAllocator allocator;
    const auto native = message.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    EXPECT_EQ(native.userContext.impl, reinterpret_cast<void*>(0x7777));
    EXPECT_EQ(native.userData, reinterpret_cast<void*>(0x5555));
    EXPECT_EQ(native.payload, nullptr);
    EXPECT_EQ(Data::PopupWebviewMessageFromUser::MarshalingReader::GetInstance(native), message);
}

TEST_F(PopupWebviewTest, HandlesWithOnePointerAreEqualAndHashAlikeAndAResponseAtZeroIsNull) {
    EXPECT_EQ((Data::PopupWebviewInstance{42}), (Data::PopupWebviewInstance{42}));
    EXPECT_EQ((Data::PopupWebviewInstance{42}).GetHashCode(), (Data::PopupWebviewInstance{42}).GetHashCode());
    // Pins the hash of a zero pointer, so a change to the formula is noticed even if equal handles
    // still hash alike.
    EXPECT_EQ((Data::PopupWebviewInstance{0}).GetHashCode(), 794);
    // Address zero has to be caught before anything is read through it.
    EXPECT_FALSE(Data::PopupWebviewResponseFromView::MarshalingReader::GetInstance(0).has_value());
}

TEST_F(PopupWebviewTest, ALoadedPageIsShownAndAPressComesBackAsTheViewsCustomMessage) {
    // The page holds an entity in its title and a line break inside a paragraph. The expected
    // result has "&" for the entity, a single space for the break, and an empty line between the
    // two paragraphs.
    const std::string url = WritePage(
        "<html><head><title>Hello &amp; welcome</title></head><body><p>First line.</p><p>Second\n line.</p>"
        "<button name=\"ok\">Okay</button></body></html>");
    const auto view = module.CreateInstance();
    ASSERT_TRUE(view.has_value());
    std::vector<std::pair<Data::PopupWebviewMessageType, std::string>> messages;
    API::HandlerPtr handler;
    const std::uint64_t listener = module.SubscribeMessageListener(
        *view,
        [&](Data::PopupWebviewUserContext context, Data::PopupWebviewMessageType type,
            const std::optional<std::string>& name, const std::optional<std::string>&) {
            // The context handed to the listener carries the pointer of the view that sent the
            // message.
            EXPECT_EQ(context.Impl, view->Impl);
            messages.emplace_back(type, name.value_or(""));
        },
        [](Data::PopupWebviewModuleContext, const std::optional<Data::PopupWebviewResponseFromUser>&) {}, handler);
    EXPECT_GT(listener, 0u);
    EXPECT_TRUE(module.LoadPage(*view, url, true));
    EXPECT_TRUE(module.IsVisible(*view));
    const char* const front = library.Get<const char* (*)()>("ruvo_popup_webview_host_front_page")();
    ASSERT_NE(front, nullptr);
    // Compared as one string, so the order of the keys counts too. The doubled backslashes stand
    // for the escaped line breaks inside the JSON text.
    EXPECT_EQ(std::string(front),
              "{\"buttons\":[{\"label\":\"Okay\",\"name\":\"ok\"}],\"text\":\"First line.\\n\\nSecond line.\","
              "\"title\":\"Hello & welcome\"}");
    // A name that no button has is refused and sends nothing, which the message count below
    // confirms.
    EXPECT_EQ(library.Get<int32_t (*)(const char*)>("ruvo_popup_webview_host_press")("nope"), 0);
    EXPECT_EQ(library.Get<int32_t (*)(const char*)>("ruvo_popup_webview_host_press")("ok"), 1);
    // The stand-in's own control entry runs the library's queue to its end.
    const Marshaling_C_API_PopupWebviewInstance handle{reinterpret_cast<void*>(view->Impl)};
    library.Get<void (*)(const Marshaling_C_API_PopupWebviewInstance*, int32_t, const char*, const char*)>(
        "ruvo_popup_webview_standin_send_from_view")(&handle, 4, "back", "");
    // One message for the loaded page, one for the press on "ok" and one for the "back" just sent,
    // in the order in which they arose.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], std::make_pair(Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_LOADED,
                                          std::string("pageLoaded")));
    EXPECT_EQ(messages[1], std::make_pair(Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_CUSTOM,
                                          std::string("ok")));
    EXPECT_EQ(messages[2].first, Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_BACK_BUTTON);

    module.Hide(*view);
    EXPECT_EQ(library.Get<const char* (*)()>("ruvo_popup_webview_host_front_page")(), nullptr);
    EXPECT_TRUE(module.UnsubscribeMessageListener(*view, listener));
    // The first call removed the listener, so the same id is no longer known.
    EXPECT_FALSE(module.UnsubscribeMessageListener(*view, listener));
    handler->Dispose();
    std::optional<Data::PopupWebviewInstance> owned = view;
    module.DeleteInstance(owned);
}

TEST_F(PopupWebviewTest, AMissingPageFailsToLoadAndTheListenerHearsTheError) {
    const auto view = module.CreateInstance();
    ASSERT_TRUE(view.has_value());
    std::vector<Data::PopupWebviewMessageType> seen;
    API::HandlerPtr handler;
    // Only messages matter here, so the callback for responses is left null.
    module.SubscribeMessageListener(
        *view,
        [&](Data::PopupWebviewUserContext, Data::PopupWebviewMessageType type, const std::optional<std::string>&,
            const std::optional<std::string>&) { seen.push_back(type); },
        nullptr, handler);
    // The failure is reported twice: at once by the return value, and later as a message when the
    // queue runs.
    EXPECT_FALSE(module.LoadPage(*view, std::string("/nonexistent/page.html"), true));
    const Marshaling_C_API_PopupWebviewInstance handle{reinterpret_cast<void*>(view->Impl)};
    library.Get<void (*)(const Marshaling_C_API_PopupWebviewInstance*, int32_t, const char*, const char*)>(
        "ruvo_popup_webview_standin_send_from_view")(&handle, 3, "track", "");  // runs the queue
    // The load error was queued first and so arrives before the track request that was sent only
    // to run the queue.
    EXPECT_EQ(seen, (std::vector<Data::PopupWebviewMessageType>{
                        Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_LOAD_ERROR,
                        Data::PopupWebviewMessageType::RUVO_POPUP_WEBVIEW_MESSAGE_TYPE_PAGE_TRACK_REQUEST}));
    EXPECT_FALSE(module.IsVisible(*view));
    EXPECT_TRUE(module.IsSupported());
    handler->Dispose();
    std::optional<Data::PopupWebviewInstance> owned = view;
    module.DeleteInstance(owned);
}

}  // namespace
