// libruvo-popup-webview stand-in. A view loads a bundled page (a file path or file:// URL)
// and keeps what a player sees of it: the title, the paragraphs as text, and the buttons.
// The game's window asks for the front visible view through the host entries and draws it
// with the engine's UI; a press becomes a CUSTOM message from the page, named after the
// button, delivered to the view's listeners on the library's worker thread. Views are kept
// process-wide, since the window that draws them does not know the modules.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AccountStandin/Json.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/StoreFile.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_popup_webview.h"

namespace {

// 1u << 20 is 1,048,576 bytes, the bound ReadPage hands to ReadBounded for a page file.
constexpr std::size_t MaxPageBytes = 1u << 20;

using AccountStandin::Json;

enum : int32_t { PageLoaded = 0, PageLoadError = 1, Custom = 5 };

// The two callbacks and the pointer given back to them, stored as the caller passed them. Either
// callback may be null; SendFromView checks onMessage before calling it.
struct Listener {
    Marshaling_C_API_OnMessageReceivedFromViewCallback onMessage = nullptr;
    Marshaling_C_API_OnResponseReceivedFromUserCallback onResponse = nullptr;
    void* userData = nullptr;
};

struct Button {
    std::string name;
    std::string label;
};

struct Page {
    std::string title;
    std::string text;
    std::vector<Button> buttons;
};

// The raw struct and the strings its pointers refer to must stay together: copying only raw leaves
// it dependent on the texts kept here.
struct PageContext {
    Marshaling_C_API_PopupWebviewVeskInfo raw{};
    std::vector<std::string> texts;  // what the raw pointers point at
};

// One popup view. Its address is its identity: it is the key in the registry's map, the impl in
// the handle and the context passed to callbacks, so a View must not move in memory.
struct View {
    const void* owner = nullptr;  // the module instance that made it
    Marshaling_C_API_PopupWebviewInstance* handle = nullptr;
    bool visible = false;
    // Empty until LoadPage or SetHtml fills it, and again after UnloadPage. A visible view without
    // a page is passed over when the front view is chosen.
    std::optional<Page> page;
    std::set<uint64_t> listeners;  // ids in the registry's listener list
    std::optional<PageContext> context;
    uint64_t order = 0;  // later shown views are in front
};

// State shared by all modules of the process. The mutex guards the map, the views in it, the
// counters and frontText; take it before Find and hold it for as long as the found view is used.
struct Registry {
    std::mutex mutex;
    std::map<void*, std::unique_ptr<View>> views;
    // Every view's listeners. Removed outside `mutex`: a removal waits for a running call,
    // which may call the library.
    StandinCore::SubscriberList<Listener> listeners;
    // Starts at 1 because SubscribeMessageListener returns 0 when the view is unknown.
    uint64_t nextListener = 1;
    uint64_t showCount = 0;
    // Owns the JSON text whose pointer ruvo_popup_webview_host_front_page returns, so the text
    // outlives that call.
    std::string frontText;
    // Kept only as an address to report. The record may have been freed since, so it must not be
    // read through.
    const void* lastDeleted = nullptr;
};

Registry& Views() {
    static Registry registry;
    return registry;
}

// Declared after the registry so it is destroyed (and joined) first at unload.
StandinCore::Worker& LibraryWorker() {
    static StandinCore::Worker worker;
    return worker;
}

struct PopupWebviewImpl {
    std::string version;
    StandinCore::Dependencies dependencies{};  // as instantiated
};

std::string Decode(std::string text) {
    // &amp; has to come last. The text "&amp;lt;" then ends as the literal "&lt;"; with &amp;
    // first it would be decoded twice and end as "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        // The search resumes one character after the replacement, so a new "&" is not taken as the
        // start of another entity: "&amp;amp;" becomes "&amp;" and stays so.
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
            text.replace(at, std::strlen(entity), plain);
        }
    }
    return text;
}

// Works in three passes: drop the tags, collapse the spaces, decode the entities. For example
// "<b>Hi</b>", a line break and "  you " first become "Hi   you " and then "Hi you".
std::string StripTags(const std::string& html) {
    std::string out;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            // Line breaks and tabs count as spaces, so the pass below folds them into the same
            // runs.
            out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
        }
    }
    // Runs of spaces collapse, as a browser shows them.
    std::string collapsed;
    for (const char c : out) {
        // The test for an empty result drops leading spaces; trailing ones are trimmed after the
        // loop.
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) {
            continue;
        }
        collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') {
        collapsed.pop_back();
    }
    // Decoding comes after the other passes so that an escaped "&lt;b&gt;" survives as the visible
    // text "<b>", and spaces written as &nbsp; are not collapsed.
    return Decode(collapsed);
}

// Every element `tag` in order: its attribute text and inner HTML.
std::vector<std::pair<std::string, std::string>> Elements(const std::string& html, const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string open = "<" + tag;
    const std::string close = "</" + tag + ">";
    std::size_t at = 0;
    while ((at = html.find(open, at)) != std::string::npos) {
        const std::size_t after = at + open.size();
        // Rejects longer tag names with the same beginning: a search for "p" finds "<pre>", sees
        // "r" after the match and moves on.
        if (after < html.size() && html[after] != '>' && html[after] != ' ') {
            at = after;
            continue;
        }
        const std::size_t tagEnd = html.find('>', after);
        const std::size_t end = tagEnd == std::string::npos ? std::string::npos : html.find(close, tagEnd);
        // An opening tag that is never finished or never closed ends the scan; the elements found
        // before it are still returned.
        if (end == std::string::npos) {
            break;
        }
        // The attribute text runs from the tag name up to ">", so <button name="ok">Yes</button>
        // gives ' name="ok"' and "Yes".
        out.emplace_back(html.substr(after, tagEnd - after), html.substr(tagEnd + 1, end - tagEnd - 1));
        at = end + close.size();
    }
    return out;
}

// Reads only values in double quotes. A missing attribute and one without its closing quote both
// give an empty string, and entities in the value are not decoded.
std::string Attribute(const std::string& attributes, const std::string& name) {
    const std::string key = name + "=\"";
    const std::size_t at = attributes.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t end = attributes.find('"', at + key.size());
    return end == std::string::npos ? "" : attributes.substr(at + key.size(), end - at - key.size());
}

// Builds a Page from a file, or returns nothing if the file could not be read. It touches no
// shared state, so callers can run it without the registry's lock.
std::optional<Page> ReadPage(std::string url) {
    if (url.rfind("file://", 0) == 0) {
        url = url.substr(7);
    }
    const StandinCore::ReadResult read = StandinCore::ReadBounded(url, MaxPageBytes);
    if (read.status != StandinCore::ReadStatus::Read) {
        // A missing file is reported to the caller only by the empty result; other read failures
        // also log their reason.
        if (read.status != StandinCore::ReadStatus::Missing) {
            StandinCore::Warn(url + ": page not read (" + read.reason + ")");
        }
        return std::nullopt;
    }
    const std::string& html = read.text;
    Page page;
    const auto titles = Elements(html, "title");
    page.title = titles.empty() ? "" : StripTags(titles.front().second);
    for (const auto& [attributes, inner] : Elements(html, "p")) {
        (void)attributes;
        // Paragraphs are parted by a blank line, with none before the first text: <p>A</p><p>B</p>
        // gives "A", two line breaks and "B".
        page.text += (page.text.empty() ? "" : "\n\n") + StripTags(inner);
    }
    for (const auto& [attributes, inner] : Elements(html, "button")) {
        // The name identifies the button in a press and the label is what gets drawn. A button
        // without a name attribute has an empty name.
        page.buttons.push_back(Button{Attribute(attributes, "name"), StripTags(inner)});
    }
    return page;
}

// Looks the pointer up by value without reading through it, so an impl that is not in the map,
// null included, gives null. The caller must hold the registry's mutex, or another thread could
// erase the view while it is in use.
View* Find(Registry& registry, const PWI& instance) {
    const auto found = registry.views.find(instance.impl);
    return found == registry.views.end() ? nullptr : found->second.get();
}

// Sends a message from a view's page to its listeners, on the worker thread.
void SendFromView(void* viewKey, const int32_t type, const std::string& name, const std::string& payload) {
    // The strings are captured by value because the task runs after the caller has returned, when
    // its buffers may be gone. The view is captured as a key, not as something to read through,
    // and is looked up again when the task runs.
    LibraryWorker().Post([viewKey, type, name, payload] {
        Registry& registry = Views();
        std::set<uint64_t> ids;
        {
            const std::lock_guard lock(registry.mutex);
            const auto found = registry.views.find(viewKey);
            if (found == registry.views.end()) {
                return;
            }
            // Copies the ids so the lock can be released before any callback runs; a listener may
            // then subscribe, hide or delete the view without blocking on this mutex.
            ids = found->second->listeners;
        }
        for (const uint64_t id : ids) {
            // Going through the id, rather than a copied Listener, lets the listener list leave
            // out one that was removed after the ids were copied.
            registry.listeners.NotifyOne(static_cast<int64_t>(id), [&](const Listener& listener) {
                if (listener.onMessage != nullptr) {
                    listener.onMessage(Marshaling_C_API_PopupWebviewUserContext{viewKey}, type, name.c_str(),
                                       payload.c_str(), listener.userData);
                }
            });
        }
    });
}

Marshaling_C_API_PopupWebviewInstance* CreateInstance(PopupWebviewState state) {
    Registry& registry = Views();
    auto view = std::make_unique<View>();
    // The module's impl pointer marks whose view this is; ruvo_popup_webview_free compares against
    // it to find the views to remove.
    view->owner = state.impl;
    // The handle comes from calloc, so both places that release it use std::free. If the
    // allocation fails, the view is not yet registered and its unique_ptr destroys it.
    auto* handle = static_cast<Marshaling_C_API_PopupWebviewInstance*>(std::calloc(1, sizeof(PWI)));
    if (handle == nullptr) {
        return nullptr;
    }
    handle->impl = view.get();
    view->handle = handle;
    const std::lock_guard lock(registry.mutex);
    // std::move is only a cast here and the view is moved inside emplace, so view.get() still
    // yields the address whichever argument is evaluated first.
    registry.views.emplace(view.get(), std::move(view));
    return handle;
}

// Removes the listeners of views that went, outside the registry's lock.
void RemoveListeners(Registry& registry, const std::set<uint64_t>& ids) {
    for (const uint64_t id : ids) {
        registry.listeners.Remove(static_cast<int64_t>(id));
    }
}

// The view goes; the caller's record is cleared (impl 0) so it names no view any more.
void DeleteInstance(PopupWebviewState, Marshaling_C_API_PopupWebviewInstance* instance) {
    Registry& registry = Views();
    std::set<uint64_t> listeners;
    {
        const std::lock_guard lock(registry.mutex);
        // Recorded before the null check, so a delete called with null is also what the
        // last-deleted entry reports.
        registry.lastDeleted = instance;
        if (instance == nullptr) {
            return;
        }
        // The record is cleared first: it may be the library's own handle, freed below.
        void* const key = instance->impl;
        instance->impl = nullptr;
        const auto found = registry.views.find(key);
        if (found != registry.views.end()) {
            // Takes the ids out before the view is erased, because the listeners can be removed
            // only after the lock is released.
            listeners.swap(found->second->listeners);
            // Frees the handle CreateInstance made, even when the caller passed a different record
            // holding the same impl. Copies of that handle pointer are invalid from here on.
            std::free(found->second->handle);
            registry.views.erase(found);
        }
    }
    RemoveListeners(registry, listeners);
}

uint64_t SubscribeMessageListener(PopupWebviewState, PWI instance, Marshaling_C_API_OnMessageReceivedFromViewCallback m,
                                  Marshaling_C_API_OnResponseReceivedFromUserCallback r, void* userData) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    View* const view = Find(registry, instance);
    if (view == nullptr) {
        return 0;
    }
    // Ids come from one counter for all views and are not reused after a removal, so an old id
    // cannot name a newer listener.
    const uint64_t id = registry.nextListener++;
    view->listeners.insert(id);
    registry.listeners.Add(static_cast<int64_t>(id), Listener{m, r, userData});
    return id;
}

// Returns once no call to the listener is running or can start (except from inside it).
uint8_t UnsubscribeMessageListener(PopupWebviewState, PWI instance, uint64_t listenerId) {
    Registry& registry = Views();
    {
        const std::lock_guard lock(registry.mutex);
        View* const view = Find(registry, instance);
        // The id must belong to this very view. An id from another view, or one already
        // unsubscribed, erases nothing and returns 0.
        if (view == nullptr || view->listeners.erase(listenerId) != 1) {
            return 0;
        }
    }
    registry.listeners.Remove(static_cast<int64_t>(listenerId));
    return 1;
}

// The page answers every posted message: success with the message's name and payload echoed.
void PostMessage(PopupWebviewState, PWI instance, Marshaling_C_API_PopupWebviewMessageFromUser message,
                 Marshaling_C_API_OnResponseReceivedFromViewCallback onResponse, void* userData) {
    // Copied before posting, since the caller's message need not outlive this call; a null name or
    // payload is answered as an empty string.
    const std::string name = message.name != nullptr ? message.name : "";
    const std::string payload = message.payload != nullptr ? message.payload : "";
    void* const key = instance.impl;
    LibraryWorker().Post([key, name, payload, onResponse, userData] {
        if (onResponse == nullptr) {
            return;
        }
        // The response and its texts live only while the callback runs, so a receiver that needs
        // them later has to copy them.
        const Marshaling_C_API_PopupWebviewResponseFromView response{name.c_str(), 1, payload.c_str()};
        onResponse(Marshaling_C_API_PopupWebviewUserContext{key}, &response, userData);
    });
}

void SetVisible(const PWI& instance, const bool visible) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    if (View* const view = Find(registry, instance)) {
        view->visible = visible;
        if (visible) {
            // Each show takes the next number, so showing a view again brings it forward: show A
            // (1), show B (2), show A (3) leaves A in front. Hiding leaves the number alone.
            view->order = ++registry.showCount;
        }
    }
}

void Show(PopupWebviewState, PWI instance) { SetVisible(instance, true); }
void Hide(PopupWebviewState, PWI instance) { SetVisible(instance, false); }

uint8_t IsVisible(PopupWebviewState, PWI instance) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    const View* const view = Find(registry, instance);
    return view != nullptr && view->visible ? 1 : 0;
}

void SetVeskInfo(PopupWebviewState, PWI instance, const Marshaling_C_API_PopupWebviewVeskInfo* info) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    View* const view = Find(registry, instance);
    if (view == nullptr) {
        return;
    }
    // Passing null clears what was stored before.
    if (info == nullptr) {
        view->context.reset();
        return;
    }
    PageContext context;
    context.raw = *info;
    // Keep copies of the texts; the caller's buffers go after the call.
    const char** fields[] = {&context.raw.installId, &context.raw.funnelId, &context.raw.adId,
                             &context.raw.language,  &context.raw.locale,   &context.raw.country,
                             &context.raw.sessionKey, &context.raw.osDeviceType, &context.raw.osPlatform,
                             &context.raw.osName,    &context.raw.osVersion, &context.raw.clientVersion};
    // Reserving keeps the strings from moving while the vector grows. A short string may hold its
    // characters inside the object itself, so a move would invalidate pointers taken from it.
    context.texts.reserve(std::size(fields));
    for (const char** field : fields) {
        // A null field still gets an empty entry, which keeps texts[i] in step with fields[i]; the
        // loop below leaves the null pointer itself as it was.
        context.texts.emplace_back(*field != nullptr ? *field : "");
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (*fields[i] != nullptr) {
            *fields[i] = context.texts[i].c_str();
        }
    }
    // Moving the vector hands over its buffer without relocating the strings, so the pointers in
    // raw stay valid inside the view.
    view->context = std::move(context);
}

// Knows two selectors, "title" and "body", and stores the plain text of the HTML. Buttons are not
// touched, and another selector changes no text.
void SetHtml(PopupWebviewState, PWI instance, const char* jsSelector, const char* html) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    View* const view = Find(registry, instance);
    if (view == nullptr || jsSelector == nullptr || html == nullptr) {
        return;
    }
    // A view that has loaded nothing gets an empty page here, which is enough to make it a
    // candidate for the front once it is visible.
    if (!view->page) {
        view->page = Page{};
    }
    const std::string selector = jsSelector;
    if (selector == "title") {
        view->page->title = StripTags(html);
    } else if (selector == "body") {
        view->page->text = StripTags(html);
    }
}

void SetHtmlAttribute(PopupWebviewState, PWI, const char*, const char*, const char*) {}
void SetCss(PopupWebviewState, PWI, const char*, const char*) {}

uint8_t LoadPage(PopupWebviewState, PWI instance, const char* url, uint8_t showWhenLoaded) {
    // The file is read before the lock is taken, so slow storage does not hold up other calls that
    // need the registry.
    std::optional<Page> page = url != nullptr ? ReadPage(url) : std::nullopt;
    void* const key = instance.impl;
    {
        Registry& registry = Views();
        const std::lock_guard lock(registry.mutex);
        View* const view = Find(registry, instance);
        // An unknown view returns 0 without a message, as there are no listeners to tell.
        if (view == nullptr) {
            return 0;
        }
        if (page) {
            view->page = std::move(page);
            if (showWhenLoaded != 0) {
                view->visible = true;
                // Showing through a load counts like Show, so the view goes in front of those
                // shown earlier.
                view->order = ++registry.showCount;
            }
        }
        page.reset();
    }
    const bool loaded = [&] {
        Registry& registry = Views();
        const std::lock_guard lock(registry.mutex);
        const View* const view = Find(registry, instance);
        return view != nullptr && view->page.has_value();
    }();
    // Posted after the lock is released and delivered on the worker, so listeners may hear of the
    // load after this function has returned.
    SendFromView(key, loaded ? PageLoaded : PageLoadError, loaded ? "pageLoaded" : "pageLoadError",
                 url != nullptr ? url : "");
    return loaded ? 1 : 0;
}

// Drops the page and hides the view but keeps its listeners and context. A later load shows it
// again only if showWhenLoaded is set or Show is called.
void UnloadPage(PopupWebviewState, PWI instance) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    if (View* const view = Find(registry, instance)) {
        view->page.reset();
        view->visible = false;
    }
}

uint8_t IsLoadingPage(PopupWebviewState, PWI) { return 0; }
void ClearCache(PopupWebviewState, PWI) {}
uint8_t IsSupported(PopupWebviewState) { return 1; }

void ClearWebView(PopupWebviewState state, PWI instance) { UnloadPage(state, instance); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(popup_webview)

RUVO_STANDIN_EXPORT PopupWebviewModule* ruvo_popup_webview_instantiate_android(
    void* const logger, void* const deviceInfo, void* const tracking, void* const androidActivityProvider,
    void* const breadcrumb, const char* veskAppVersion) {
    auto& control = StandinCore::LibraryControl();
    // Checked before anything is allocated, so a requested failure has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_popup_webview_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new PopupWebviewImpl{veskAppVersion != nullptr ? veskAppVersion : ""};
    impl->dependencies =
        StandinCore::Dependencies{logger, deviceInfo, tracking, androidActivityProvider, breadcrumb};
    PopupWebviewModule* block = StandinCore::MakeBlock<PopupWebviewModule>(
        impl, PopupWebviewApi{&CreateInstance, &DeleteInstance, &SubscribeMessageListener, &UnsubscribeMessageListener,
                              &PostMessage, &Show, &Hide, &IsVisible, &SetVeskInfo, &SetHtml, &SetHtmlAttribute,
                              &SetCss, &LoadPage, &UnloadPage, &IsLoadingPage, &ClearCache, &IsSupported,
                              &ClearWebView});
    // Without a block nothing else refers to impl, so it is deleted here.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_popup_webview_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_popup_webview_free(PopupWebviewModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    // What is queued runs first; then the module's views go with it.
    LibraryWorker().Drain();
    Registry& registry = Views();
    std::set<uint64_t> listeners;
    {
        const std::lock_guard lock(registry.mutex);
        for (auto it = registry.views.begin(); it != registry.views.end();) {
            // Views of other modules share the map and have to stay; only those made through this
            // instance are removed.
            if (it->second->owner == instance->state.impl) {
                listeners.insert(it->second->listeners.begin(), it->second->listeners.end());
                std::free(it->second->handle);
                // erase returns the next entry, which is why the loop header does not advance the
                // iterator.
                it = registry.views.erase(it);
            } else {
                ++it;
            }
        }
    }
    RemoveListeners(registry, listeners);
    auto& control = StandinCore::LibraryControl();
    // Comes after the loop above, which still needs the instance's impl pointer to recognise its
    // views.
    StandinCore::FreeBlock<PopupWebviewImpl>(instance);
    control.CountFree();
    control.Report("ruvo_popup_webview_free");
}

// Returns the front page as JSON with title, text and buttons, or null if no visible view has a
// page. The pointer refers to the registry's frontText and holds until a later call builds a new
// text, so the caller should copy it.
RUVO_STANDIN_EXPORT const char* ruvo_popup_webview_host_front_page(void) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    const View* front = nullptr;
    for (const auto& entry : registry.views) {
        const View& view = *entry.second;
        // The highest order wins. With A shown as 1 and B as 2, B is chosen; once B is hidden or
        // unloaded, A is.
        if (view.visible && view.page && (front == nullptr || view.order > front->order)) {
            front = &view;
        }
    }
    if (front == nullptr) {
        return nullptr;
    }
    Json::Array buttons;
    for (const Button& button : front->page->buttons) {
        buttons.push_back(Json(Json::Object{{"name", Json(button.name)}, {"label", Json(button.label)}}));
    }
    registry.frontText = Json(Json::Object{{"title", Json(front->page->title)},
                                           {"text", Json(front->page->text)},
                                           {"buttons", Json(std::move(buttons))}})
                             .Dump();
    return registry.frontText.c_str();
}

// Returns 1 when the press was queued, which does not mean a listener has run yet, and 0 if there
// is no front page or it has no button of that name.
RUVO_STANDIN_EXPORT int32_t ruvo_popup_webview_host_press(const char* const buttonName) {
    if (buttonName == nullptr) {
        return 0;
    }
    void* key = nullptr;
    {
        Registry& registry = Views();
        const std::lock_guard lock(registry.mutex);
        const View* front = nullptr;
        for (const auto& entry : registry.views) {
            const View& view = *entry.second;
            // The same choice as in ruvo_popup_webview_host_front_page. The two must agree, or a
            // press would reach a view other than the one drawn.
            if (view.visible && view.page && (front == nullptr || view.order > front->order)) {
                front = &view;
            }
        }
        if (front == nullptr) {
            return 0;
        }
        bool known = false;
        for (const Button& button : front->page->buttons) {
            known = known || button.name == buttonName;
        }
        if (!known) {
            return 0;
        }
        // Fetches the map's key for the front view, which is the non-const pointer SendFromView
        // takes.
        for (const auto& entry : registry.views) {
            if (entry.second.get() == front) {
                key = entry.first;
            }
        }
    }
    // Sent after the lock's scope has ended; the message carries the button's name and an empty
    // payload.
    SendFromView(key, Custom, buttonName, "");
    return 1;
}

RUVO_STANDIN_EXPORT const void* ruvo_popup_webview_standin_last_deleted(void) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    return registry.lastDeleted;
}

// Copies the stored struct out. Its text pointers still refer to strings owned by the view, so
// they hold only until the info is set or cleared again or the view is removed.
RUVO_STANDIN_EXPORT int32_t ruvo_popup_webview_standin_vesk_info(const Marshaling_C_API_PopupWebviewInstance* instance,
                                                                 Marshaling_C_API_PopupWebviewVeskInfo* info) {
    Registry& registry = Views();
    const std::lock_guard lock(registry.mutex);
    const View* const view = instance != nullptr ? Find(registry, *instance) : nullptr;
    if (view == nullptr || !view->context || info == nullptr) {
        return 0;
    }
    *info = view->context->raw;
    return 1;
}

RUVO_STANDIN_EXPORT void ruvo_popup_webview_standin_send_from_view(const Marshaling_C_API_PopupWebviewInstance* instance,
                                                                   const int32_t type, const char* name,
                                                                   const char* payload) {
    if (instance == nullptr) {
        return;
    }
    SendFromView(instance->impl, type, name != nullptr ? name : "", payload != nullptr ? payload : "");
    // Waits for the worker, so the listeners' calls for this message are over when the function
    // returns.
    LibraryWorker().Drain();
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(popup_webview, PopupWebviewModule, PopupWebviewImpl)
