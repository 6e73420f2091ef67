/*
 * Turns each method into one call through the library's function table and converts the answer
 * back. The usual path is to fetch the native block, wrap the view's handle in a C record, and
 * call while both are still on the stack. Texts go out as pointers into the caller's strings, and
 * larger records as buffers owned by an allocator local to the call. Operations with callbacks
 * first store the functions and get a user data pointer; the library hands that pointer back to a
 * static entry, which copies the arguments into a tuple for delivery.
 */
#include "Vesk/RUVO/PopupWebview/API/PopupWebview.hpp"

#include <tuple>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_popup_webview.h"

namespace Vesk::RUVO::PopupWebview::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MemoryTransfer;
using Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// The C instance record of one call, laid out in an allocator made for the call.
class InstanceArgument {
public:
    // The steps depend on their order: the section is registered first, Alloc then makes the
    // buffer, and only after that does the section have an address. The handle's own address is
    // the key in both lookups, so the same object must be used for each.
    explicit InstanceArgument(const Data::PopupWebviewInstance& instance) {
        allocator_.CalculateBufferSection<Marshaling_C_API_PopupWebviewInstance>(&instance);
        allocator_.Alloc();
        const Marshaling::NativeAddress address = allocator_.GetAddress(&instance);
        MemoryTransfer::Write(Marshaling_C_API_PopupWebviewInstance{Marshaling::ToPointer(instance.Impl)}, address);
        // The record is read back into a member so that it can be passed by value. It holds just
        // the view's pointer, so a handle with Impl 0x5000 gives a record whose impl is 0x5000.
        native_ = MemoryTransfer::Read<Marshaling_C_API_PopupWebviewInstance>(address);
    }
    // The reference is good only while this object lives, so callers keep the argument in a named
    // local until the library call has returned.
    const Marshaling_C_API_PopupWebviewInstance& Native() const { return native_; }

private:
    MultiLevelStructAllocator allocator_;
    Marshaling_C_API_PopupWebviewInstance native_{};
};

// Keeps absent and empty apart: none becomes a null pointer, while an empty text becomes a pointer
// to a lone terminator. The pointer is borrowed from the string, so the optional must stay alive
// and unchanged during the call. A reader that stops at the terminator sees a text with an inner
// zero byte cut off there.
const char* Text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

PopupWebview::PopupWebview(Dependency logger, Dependency deviceInfo, Dependency tracking,
                           Dependency androidActivityProvider, Dependency breadcrumb,
                           const std::optional<std::string>& veskAppVersion,
                           DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The template argument supplies only the type of the export; decltype does not evaluate its
    // operand, so this line makes no direct reference to the symbol. The version text is borrowed
    // from the caller for this call.
    Instantiate<decltype(&::ruvo_popup_webview_instantiate_android)>(
        NativeInstanceOf(logger), NativeInstanceOf(deviceInfo), NativeInstanceOf(tracking),
        NativeInstanceOf(androidActivityProvider), NativeInstanceOf(breadcrumb), Text(veskAppVersion));
}

std::optional<Data::PopupWebviewInstance> PopupWebview::CreateInstance() {
    const auto native = Native();
    // The library answers with a pointer to a record, which is copied into a local value before
    // its field is read.
    const auto created = Marshaling::IntPtrExtensions::AsStruct<Marshaling_C_API_PopupWebviewInstance>(
        Marshaling::ToAddress(native.api.create_instance(native.state)));
    if (!created) {
        return std::nullopt;
    }
    // Only the pointer inside the record is kept, and DeleteInstance later builds a new record
    // around it. A record whose impl is null still gives a present handle, with Impl 0, so a
    // present result and a nonzero handle are separate checks.
    return Data::PopupWebviewInstance{Marshaling::ToAddress(created->impl)};
}

void PopupWebview::DeleteInstance(std::optional<Data::PopupWebviewInstance>& instance) {
    const auto native = Native();
    if (!instance) {
        // The library is still told when there is no view, and the caller's value is left as it
        // was.
        native.api.delete_instance(native.state, nullptr);
        return;
    }
    // A buffer of its own, read back after the call: what the library left in impl reaches the caller.
    MultiLevelStructAllocator allocator;
    // The key is the address of the value inside the optional. The optional must not be reset
    // between here and GetAddress.
    allocator.CalculateBufferSection<Marshaling_C_API_PopupWebviewInstance>(&*instance);
    allocator.Alloc();
    const Marshaling::NativeAddress address = allocator.GetAddress(&*instance);
    MemoryTransfer::Write(Marshaling_C_API_PopupWebviewInstance{Marshaling::ToPointer(instance->Impl)}, address);
    native.api.delete_instance(
        native.state, static_cast<Marshaling_C_API_PopupWebviewInstance*>(Marshaling::ToPointer(address)));
    // Must come after the call, to see the library's change, and before the allocator goes out of
    // scope with the buffer.
    const auto after = MemoryTransfer::Read<Marshaling_C_API_PopupWebviewInstance>(address);
    // The result is a present handle whatever the library wrote. If 0x5000 went in and the library
    // cleared the field, the caller ends up with Impl 0, not with none.
    instance = Data::PopupWebviewInstance{Marshaling::ToAddress(after.impl)};
}

std::uint64_t PopupWebview::SubscribeMessageListener(const Data::PopupWebviewInstance& instance,
                                                     Data::OnMessageReceivedFromViewCallback onMessageReceivedFromView,
                                                     Data::OnResponseReceivedFromUserCallback onResponseReceivedFromUser,
                                                     HandlerPtr& nativeAllocationsHandler,
                                                     DispatcherPtr callbackThreadDispatcher) {
    // Both functions are stored under their ids before the library is called, and one user data
    // pointer covers the pair. The listener id returned by the library passes through as the
    // result.
    return CallWithCallbacks(
        nativeAllocationsHandler, std::move(callbackThreadDispatcher),
        {{RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromViewId,
          Boxed(std::move(onMessageReceivedFromView))},
         {RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUserId,
          Boxed(std::move(onResponseReceivedFromUser))}},
        [&instance](const Block& native, void* const userData) {
            // Built inside the lambda so that the record lives until the subscribe call returns.
            // The lambda holds the handle by reference, so it must run before this method ends.
            const InstanceArgument argument(instance);
            return native.api.subscribe_message_listener(
                native.state, argument.Native(), &RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView,
                &RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser, userData);
        });
}

// Tells only the library to drop the listener. The allocations handler filled in by the
// subscription is not touched here and stays with the caller.
bool PopupWebview::UnsubscribeMessageListener(const Data::PopupWebviewInstance& instance, const std::uint64_t listenerId) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    return native.api.unsubscribe_message_listener(native.state, argument.Native(), listenerId) != 0;
}

void PopupWebview::PostMessage(const Data::PopupWebviewInstance& instance, const Data::PopupWebviewMessageFromUser& message,
                               Data::OnResponseReceivedFromViewCallback onResponseReceivedFromView,
                               HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    CallWithCallback(nativeAllocationsHandler, RuvoPopupWebviewApiPostMessageOnResponseReceivedFromViewId,
                     Boxed(std::move(onResponseReceivedFromView)), std::move(callbackThreadDispatcher),
                     [&](const Block& native, void* const userData) {
                         const InstanceArgument argument(instance);
                         // Owns the blocks that the message's texts are copied into. It must
                         // outlive the post call, because the C message passed by value still
                         // points into those blocks.
                         MultiLevelStructAllocator messageAllocator;
                         const Marshaling_C_API_PopupWebviewMessageFromUser nativeMessage =
                             message.MarshalingWriter().AllocAndMarshalToCApiStruct(messageAllocator);
                         // The texts are released when the lambda ends, so the pointers in the
                         // message hold only for the length of this call.
                         native.api.post_message(native.state, argument.Native(), nativeMessage,
                                                 &RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView,
                                                 userData);
                     });
}

void PopupWebview::Show(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.show(native.state, argument.Native());
}

void PopupWebview::Hide(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.hide(native.state, argument.Native());
}

bool PopupWebview::IsVisible(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    // The library answers with a number, and anything other than 0 counts as true.
    return native.api.is_visible(native.state, argument.Native()) != 0;
}

void PopupWebview::SetVeskInfo(const Data::PopupWebviewInstance& instance,
                               const std::optional<Data::PopupWebviewVeskInfo>& info) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    // Declared at method scope so that the record and its texts survive until the library call
    // returns. In a narrower scope the address below would dangle.
    MultiLevelStructAllocator infoAllocator;
    const Marshaling::NativeAddress address = info ? info->MarshalingWriter().MarshalingAllocMemory(infoAllocator) : 0;
    native.api.set_vesk_info(
        native.state, argument.Native(),
        static_cast<const Marshaling_C_API_PopupWebviewVeskInfo*>(Marshaling::ToPointer(address)));
}

void PopupWebview::SetHtml(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                           const std::optional<std::string>& html) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.set_html(native.state, argument.Native(), Text(jsSelector), Text(html));
}

void PopupWebview::SetHtmlAttribute(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                                    const std::optional<std::string>& attributeName,
                                    const std::optional<std::string>& attributeValue) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    // Selector, name and value all have the same type, so their order must be kept by hand to
    // match the C function.
    native.api.set_html_attribute(native.state, argument.Native(), Text(jsSelector), Text(attributeName),
                                  Text(attributeValue));
}

void PopupWebview::SetCss(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& jsSelector,
                          const std::optional<std::string>& cssText) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.set_css(native.state, argument.Native(), Text(jsSelector), Text(cssText));
}

bool PopupWebview::LoadPage(const Data::PopupWebviewInstance& instance, const std::optional<std::string>& url,
                            const bool showWhenLoaded) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    // The flag crosses the boundary as a single byte instead of a C++ bool, and the answer comes
    // back as a number compared with 0.
    return native.api.load_page(native.state, argument.Native(), Text(url),
                                Marshaling::BlittableBoolean(showWhenLoaded).byteValue) != 0;
}

void PopupWebview::UnloadPage(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.unload_page(native.state, argument.Native());
}

bool PopupWebview::IsLoadingPage(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    return native.api.is_loading_page(native.state, argument.Native()) != 0;
}

void PopupWebview::ClearCache(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.clear_cache(native.state, argument.Native());
}

// Needs the module but no view, so it can be asked before CreateInstance.
bool PopupWebview::IsSupported() {
    const auto native = Native();
    return native.api.is_supported(native.state) != 0;
}

void PopupWebview::ClearWebView(const Data::PopupWebviewInstance& instance) {
    const auto native = Native();
    const InstanceArgument argument(instance);
    native.api.clear_web_view(native.state, argument.Native());
}

void PopupWebview::RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView(
    const Marshaling_C_API_PopupWebviewUserContext userContext, const std::int32_t type, const char* const name,
    const char* const payload, void* const userData) noexcept {
    // The id must be the one the subscription stored the callback under, and the tuple must list
    // the values in the order of that callback's parameters.
    Deliver("PopupWebview.RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromView", userData,
            RuvoPopupWebviewApiSubscribeMessageListenerOnMessageReceivedFromViewId, [&] {
                // Name and payload are turned into owned strings here, so a callback dispatched
                // later does not read the library's memory. The type is cast without a range
                // check: 4 arrives as the back button value, while 9 would arrive as a value with
                // no enumerator, so a switch over it needs a default branch.
                return std::tuple{Data::PopupWebviewUserContext{Marshaling::ToAddress(userContext.impl)},
                                  static_cast<Data::PopupWebviewMessageType>(type),
                                  Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(name)),
                                  Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(payload))};
            });
}

void PopupWebview::RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser(
    const Marshaling_C_API_PopupWebviewModuleContext moduleContext,
    const Marshaling_C_API_PopupWebviewResponseFromUser* const response, void* const userData) noexcept {
    Deliver("PopupWebview.RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUser", userData,
            RuvoPopupWebviewApiSubscribeMessageListenerOnResponseReceivedFromUserId, [&] {
                // Passing an address selects the GetInstance overload that accepts 0, so a null
                // response becomes an empty optional instead of being dereferenced.
                return std::tuple{Data::PopupWebviewModuleContext{Marshaling::ToAddress(moduleContext.impl)},
                                  Data::PopupWebviewResponseFromUser::MarshalingReader::GetInstance(
                                      Marshaling::ToAddress(response))};
            });
}

void PopupWebview::RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView(
    const Marshaling_C_API_PopupWebviewUserContext userContext,
    const Marshaling_C_API_PopupWebviewResponseFromView* const response, void* const userData) noexcept {
    Deliver("PopupWebview.RuvoPopupWebviewApiPostMessageOnResponseReceivedFromView", userData,
            RuvoPopupWebviewApiPostMessageOnResponseReceivedFromViewId, [&] {
                // Differs from the listener's response entry in its context kind and response
                // record. The tag types make these distinct C++ types, so mixing up the two
                // conversions would not fit the callback's signature.
                return std::tuple{Data::PopupWebviewUserContext{Marshaling::ToAddress(userContext.impl)},
                                  Data::PopupWebviewResponseFromView::MarshalingReader::GetInstance(
                                      Marshaling::ToAddress(response))};
            });
}

}  // namespace Vesk::RUVO::PopupWebview::API
