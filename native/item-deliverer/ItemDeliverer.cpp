// libruvo-item-deliverer stand-in. Deliveries and their notifications live in
// "item_deliverer.json" under the SDK's synced folder.
//
// A delivery runs the receiver protocol through the game's listeners, on the thread that
// called deliver (no lock is held while the game is called, so it may answer at once):
//   1. deliver checks the items (every id and amount above 0, at least one item: else
//      INVALID_ITEMS), keeps the delivery as a notification and returns "delivery-N";
//   2. with a configuration provider set, it asks whether the client receives the item ids;
//      the answer keeps the client's items on the client side and moves the others to the
//      server side (an answer naming an id that was not asked is a transition error);
//   3. with a receiver set, it asks the game to change the balances of the client's items;
//      the answer accepts or rejects the client delivery;
//   4. every status change is told to the notification observers as [{id, notify count}].
// A delivery whose question finds no listener waits for sync_client_deliveries. There is no
// server: a server sync tells the observers it failed, and server items stay pending.
//
// Every step is saved before anyone hears of it. A step whose save fails is not taken: the
// delivery stays as it is on disk, a warning names the file, and the observers hear that
// the sync failed (the answers return nothing), so the game may answer again. The delivery
// id is the delivery's reference: it is the same on every ask, across restarts, and never
// reused (the store reserves the numbers), so a receiver that hands it to the inventory as
// the transaction reference credits a delivery once however often it is asked. An entry the
// reader cannot take is kept as it is, with a warning, and written back unchanged.
//
// The store stays within its reader's cap: a finished delivery (answered by the client, no
// server items pending) is kept until it is deleted, but of those only the newest
// KeptFinished; older ones go with the next save. A step that would still pass the cap is
// not saved, as above, and a deliver that cannot be saved answers PERSISTENT_STORAGE_FAILED.
//
// What the library hands out (deliver's id text, notification lists) is kept until the
// matching free call, which receives a copy: it releases what matches the copy, else the
// oldest; the instance's free releases the rest.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Export.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_item_deliverer.h"

namespace {

using AccountStandin::Json;
using Text = std::optional<std::string>;

Text TextOf(const char* const text) { return text != nullptr ? Text(text) : std::nullopt; }
Json JsonOf(const Text& text) { return text ? Json(*text) : Json(nullptr); }
Text TextIn(const Json& object, const std::string& key) {
    const Json* const member = object.Find(key);
    return member != nullptr && member->IsString() ? Text(member->AsText()) : std::nullopt;
}
const char* PointerOf(const Text& text) { return text ? text->c_str() : nullptr; }

struct Item {
    int64_t itemId = 0;
    int64_t amount = 0;
    Text payload;
    int64_t itemLevel = 0;
    int64_t durationSeconds = 0;

    static Item From(const Marshaling_C_API_ItemDelivererItem& c) {
        return {c.itemId, c.amount, TextOf(c.payload), c.itemLevel, c.durationSeconds};
    }
    Marshaling_C_API_ItemDelivererItem ToC() const {
        return {itemId, amount, PointerOf(payload), itemLevel, durationSeconds};
    }
    Json ToJson() const {
        return Json(Json::Object{{"itemId", Json(itemId)},
                                 {"amount", Json(amount)},
                                 {"payload", JsonOf(payload)},
                                 {"itemLevel", Json(itemLevel)},
                                 {"durationSeconds", Json(durationSeconds)}});
    }
    static Item FromJson(const Json& j) {
        return {j.Int("itemId"), j.Int("amount"), TextIn(j, "payload"), j.Int("itemLevel"), j.Int("durationSeconds")};
    }
};

struct DisplayValue {
    Text key;
    Text value;
};

// The fifteen tracking fields, texts kept in the C order.
struct Metadata {
    int64_t numbers[6] = {};  // transactionType, transactionSubType, gameFeatureId, gameRoundId, progress, sender
    Text texts[9];            // details, transactionRef, gameFeatureDetails, placement, gameFunnelId,
                              // progression, productId, productVersionId, buildString

    static Metadata From(const Marshaling_C_API_ItemDelivererMetadata& c) {
        Metadata m;
        const int64_t numbers[6] = {c.transactionType, c.transactionSubType, c.gameFeatureId,
                                    c.gameRoundId,     c.gameFeatureProgress, c.senderCoreUserId};
        const char* const texts[9] = {c.details,      c.transactionRef, c.gameFeatureDetails,
                                      c.placement,    c.gameFunnelId,   c.progression,
                                      c.productId,    c.productVersionId, c.buildString};
        std::copy(std::begin(numbers), std::end(numbers), m.numbers);
        for (int i = 0; i < 9; ++i) {
            m.texts[i] = TextOf(texts[i]);
        }
        return m;
    }
    Marshaling_C_API_ItemDelivererMetadata ToC() const {
        Marshaling_C_API_ItemDelivererMetadata c{};
        c.transactionType = numbers[0];
        c.transactionSubType = numbers[1];
        c.gameFeatureId = numbers[2];
        c.gameRoundId = numbers[3];
        c.gameFeatureProgress = numbers[4];
        c.senderCoreUserId = numbers[5];
        c.details = PointerOf(texts[0]);
        c.transactionRef = PointerOf(texts[1]);
        c.gameFeatureDetails = PointerOf(texts[2]);
        c.placement = PointerOf(texts[3]);
        c.gameFunnelId = PointerOf(texts[4]);
        c.progression = PointerOf(texts[5]);
        c.productId = PointerOf(texts[6]);
        c.productVersionId = PointerOf(texts[7]);
        c.buildString = PointerOf(texts[8]);
        return c;
    }
    Json ToJson() const {
        Json::Array n(std::begin(numbers), std::end(numbers));
        Json::Array t;
        for (const Text& text : texts) {
            t.push_back(JsonOf(text));
        }
        return Json(Json::Object{{"numbers", Json(std::move(n))}, {"texts", Json(std::move(t))}});
    }
    static Metadata FromJson(const Json& j) {
        Metadata m;
        const Json* const n = j.Find("numbers");
        const Json* const t = j.Find("texts");
        for (std::size_t i = 0; n != nullptr && i < 6 && i < n->Items().size(); ++i) {
            m.numbers[i] = n->Items()[i].IsInt() ? n->Items()[i].AsInt() : 0;
        }
        for (std::size_t i = 0; t != nullptr && i < 9 && i < t->Items().size(); ++i) {
            m.texts[i] = t->Items()[i].IsString() ? Text(t->Items()[i].AsText()) : std::nullopt;
        }
        return m;
    }
};

// Where a delivery stands in the receiver protocol.
enum class Step : int64_t { AskReceiver = 0, AskBalances = 1, Done = 2 };

// Finished deliveries kept beyond those deleted: the newest this many.
constexpr std::size_t KeptFinished = 256;

struct Delivery {
    Text delivererId;
    int64_t transactionType = 0;
    int64_t externalId = 0;
    int32_t clientStatus = RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY;
    int32_t serverStatus = RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_EMPTY;
    std::vector<Item> clientDelivery;
    std::vector<Item> serverDelivery;
    Metadata metadata;
    std::vector<DisplayValue> displayValues;
    Step step = Step::AskReceiver;
    int32_t notifyCount = 0;

    // Nothing more will happen to it: the client answered and no server item is pending.
    bool Finished() const {
        return step == Step::Done && clientStatus != RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY &&
               serverStatus != RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING;
    }

    Json ToJson() const {
        Json::Array client;
        Json::Array server;
        Json::Array values;
        for (const Item& item : clientDelivery) {
            client.push_back(item.ToJson());
        }
        for (const Item& item : serverDelivery) {
            server.push_back(item.ToJson());
        }
        for (const DisplayValue& value : displayValues) {
            values.push_back(Json(Json::Object{{"key", JsonOf(value.key)}, {"value", JsonOf(value.value)}}));
        }
        return Json(Json::Object{{"delivererId", JsonOf(delivererId)},
                                 {"transactionType", Json(transactionType)},
                                 {"externalId", Json(externalId)},
                                 {"clientStatus", Json(clientStatus)},
                                 {"serverStatus", Json(serverStatus)},
                                 {"clientDelivery", Json(std::move(client))},
                                 {"serverDelivery", Json(std::move(server))},
                                 {"metadata", metadata.ToJson()},
                                 {"displayValues", Json(std::move(values))},
                                 {"step", Json(static_cast<int64_t>(step))},
                                 {"notifyCount", Json(static_cast<int64_t>(notifyCount))}});
    }
    static Delivery FromJson(const Json& j) {
        Delivery d;
        d.delivererId = TextIn(j, "delivererId");
        d.transactionType = j.Int("transactionType");
        d.externalId = j.Int("externalId");
        d.clientStatus = static_cast<int32_t>(j.Int("clientStatus"));
        d.serverStatus = static_cast<int32_t>(j.Int("serverStatus"));
        if (const Json* const items = j.Find("clientDelivery")) {
            for (const Json& item : items->Items()) {
                d.clientDelivery.push_back(Item::FromJson(item));
            }
        }
        if (const Json* const items = j.Find("serverDelivery")) {
            for (const Json& item : items->Items()) {
                d.serverDelivery.push_back(Item::FromJson(item));
            }
        }
        if (const Json* const metadata = j.Find("metadata")) {
            d.metadata = Metadata::FromJson(*metadata);
        }
        if (const Json* const values = j.Find("displayValues")) {
            for (const Json& value : values->Items()) {
                d.displayValues.push_back({TextIn(value, "key"), TextIn(value, "value")});
            }
        }
        d.step = static_cast<Step>(std::clamp<int64_t>(j.Int("step"), 0, 2));
        d.notifyCount = static_cast<int32_t>(std::clamp<int64_t>(j.Int("notifyCount"), 0, INT32_MAX));
        return d;
    }
};

// One notification list handed out by get_notifications: every pointer in it points here.
struct ListArena {
    std::deque<std::string> texts;  // a deque never moves its strings
    std::vector<std::vector<Marshaling_C_API_ItemDelivererItem>> items;
    std::vector<std::vector<Marshaling_C_API_ItemDelivererDisplayValue>> values;
    std::vector<Marshaling_C_API_ItemDelivererNotification> notifications;
    std::vector<Text> ids;  // what a handed-back copy is matched by

    const char* Keep(const Text& text) { return text ? texts.emplace_back(*text).c_str() : nullptr; }
    Marshaling_C_API_ItemDelivererItemPackage Package(const std::vector<Item>& source) {
        auto& c = items.emplace_back();
        for (const Item& item : source) {
            Marshaling_C_API_ItemDelivererItem ci = item.ToC();
            ci.payload = Keep(item.payload);
            c.push_back(ci);
        }
        return {c.empty() ? nullptr : c.data(), static_cast<int32_t>(c.size())};
    }
};

template <typename Callback>
struct Listener {
    Callback callback = nullptr;
    void* userData = nullptr;
};

using ReceiverListener = Listener<Marshaling_C_API_ItemDelivererReceiverChangeBalancePtr>;
using ProviderListener = Listener<Marshaling_C_API_ItemDelivererConfigIsClientReceiverPackagePtr>;

struct Observer {
    Marshaling_C_API_ItemDelivererNotificationNotifyPtr notify = nullptr;
    Marshaling_C_API_ItemDelivererNotificationSyncFailedPtr syncFailed = nullptr;
    void* userData = nullptr;
};

struct ItemDelivererImpl {
    std::mutex mutex;
    AccountStandin::Store store;
    std::vector<Delivery> deliveries;
    Json::Array keptDeliveries;  // entries the reader could not take, written back as read
    int64_t nextDelivery = 1;
    // Called outside `mutex`; removing one returns once no call to it runs.
    StandinCore::SubscriberList<Observer> observers;
    int64_t nextObserver = 1;
    // One each, under the handle 0; a call to one runs outside `mutex`, and replacing one
    // waits for a running call to it, as removing an observer does.
    StandinCore::SubscriberList<ReceiverListener> receiver;
    StandinCore::SubscriberList<ProviderListener> configProvider;
    std::list<std::string> resultTexts;  // deliver's ids until free_deliver_result
    std::list<std::unique_ptr<ListArena>> lists;
    std::optional<Marshaling_C_API_ItemDelivererNotificationList> nextList;  // test control
    std::string lastCall;
    void* dependencies[10] = {};

    void Load() {
        nextDelivery = store.NextId("nextDelivery");
        if (const Json* const list = store.Data().Find("deliveries")) {
            for (const Json& delivery : list->Items()) {
                if (delivery.IsObject()) {
                    deliveries.push_back(Delivery::FromJson(delivery));
                } else {
                    StandinCore::Warn(store.Path().string() + ": delivery entry " + delivery.Dump() +
                                      " cannot be taken; kept as it is");
                    keptDeliveries.push_back(delivery);
                }
            }
        }
    }
    // Writes the deliveries but the oldest finished ones past KeptFinished, which go from
    // memory too once the file is written. Deliveries are in the order they came.
    bool Save() {
        const auto finished = static_cast<std::size_t>(
            std::count_if(deliveries.begin(), deliveries.end(), [](const Delivery& d) { return d.Finished(); }));
        const std::size_t dropped = finished > KeptFinished ? finished - KeptFinished : 0;
        std::vector<bool> keep(deliveries.size(), true);
        Json::Array list;
        for (std::size_t i = 0, skipped = 0; i < deliveries.size(); ++i) {
            if (skipped < dropped && deliveries[i].Finished()) {
                keep[i] = false;
                ++skipped;
                continue;
            }
            list.push_back(deliveries[i].ToJson());
        }
        list.insert(list.end(), keptDeliveries.begin(), keptDeliveries.end());
        store.Data() = Json(Json::Object{{"nextDelivery", Json(nextDelivery)}, {"deliveries", Json(std::move(list))}});
        if (!store.Save()) {
            return false;
        }
        std::size_t at = 0;
        std::erase_if(deliveries, [&](const Delivery&) { return !keep[at++]; });
        return true;
    }
    // Saves after a step; false (with a warning) when the step could not be saved.
    bool SaveStep(const char* step) {
        if (Save()) {
            return true;
        }
        StandinCore::Warn(store.Path().string() + ": " + step + " not saved; the delivery stays as it was");
        return false;
    }
    Delivery* Find(const Text& id) {
        const auto found = std::find_if(deliveries.begin(), deliveries.end(),
                                        [&id](const Delivery& d) { return id && d.delivererId == id; });
        return found == deliveries.end() ? nullptr : &*found;
    }
};

ItemDelivererImpl& Self(const ItemDelivererState& state) { return *static_cast<ItemDelivererImpl*>(state.impl); }

Json ItemsJson(const Marshaling_C_API_ItemDelivererItem* const items, const int32_t count) {
    Json::Array out;
    for (int32_t i = 0; items != nullptr && i < count; ++i) {
        out.push_back(Item::From(items[i]).ToJson());
    }
    return Json(std::move(out));
}

// What the game asked of the library next, taken under the lock and run outside it.
struct Question {
    Text delivererId;
    std::vector<Item> items;  // the client's items (balances), or those asked about (receiver)
    Step step = Step::Done;
};

struct Notice {
    Text delivererId;
    int32_t notifyCount = 0;
};

std::optional<Question> NextQuestion(ItemDelivererImpl& self, Delivery& delivery) {
    if (delivery.step == Step::AskReceiver && self.configProvider.Count() == 0) {
        delivery.step = Step::AskBalances;  // no provider: every item is the client's
    }
    if (delivery.step == Step::AskBalances && delivery.clientDelivery.empty()) {
        delivery.step = Step::Done;
    }
    if (delivery.step == Step::AskReceiver) {
        return Question{delivery.delivererId, delivery.clientDelivery, Step::AskReceiver};
    }
    if (delivery.step == Step::AskBalances && self.receiver.Count() != 0) {
        return Question{delivery.delivererId, delivery.clientDelivery, Step::AskBalances};
    }
    return std::nullopt;
}

Notice Notify(Delivery& delivery) { return {delivery.delivererId, ++delivery.notifyCount}; }

void Ask(ItemDelivererImpl& self, const Question& question) {
    if (question.step == Step::AskReceiver) {
        std::vector<int64_t> ids;
        for (const Item& item : question.items) {
            ids.push_back(item.itemId);
        }
        const Marshaling_C_API_ItemDelivererItemIdPackage package{ids.empty() ? nullptr : ids.data(),
                                                                  static_cast<int32_t>(ids.size())};
        self.configProvider.Notify([&](const ProviderListener& provider) {
            provider.callback(PointerOf(question.delivererId), package, provider.userData);
        });
    } else if (question.step == Step::AskBalances) {
        std::vector<Marshaling_C_API_ItemDelivererItem> items;
        for (const Item& item : question.items) {
            items.push_back(item.ToC());
        }
        const Marshaling_C_API_ItemDelivererItemPackage package{items.empty() ? nullptr : items.data(),
                                                                static_cast<int32_t>(items.size())};
        self.receiver.Notify([&](const ReceiverListener& receiver) {
            receiver.callback(PointerOf(question.delivererId), package, receiver.userData);
        });
    }
}

void Tell(ItemDelivererImpl& self, const std::vector<Notice>& notices) {
    if (notices.empty()) {
        return;
    }
    std::vector<Marshaling_C_API_ItemDelivererDeliveryInfo> info;
    for (const Notice& notice : notices) {
        info.push_back({PointerOf(notice.delivererId), notice.notifyCount});
    }
    const Marshaling_C_API_ItemDelivererDeliveryInfoList list{info.data(), static_cast<int32_t>(info.size())};
    self.observers.Notify([&](const Observer& observer) {
        if (observer.notify != nullptr) {
            observer.notify(list, observer.userData);
        }
    });
}

bool ValidItems(const Marshaling_C_API_ItemDelivererItemPackage& package) {
    if (package.itemsCount < 1 || package.items == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < package.itemsCount; ++i) {
        if (package.items[i].itemId < 1 || package.items[i].amount < 1) {
            return false;
        }
    }
    return true;
}

Marshaling_C_API_ItemDelivererDeliverResult Deliver(const ItemDelivererState state,
                                                    const Marshaling_C_API_ItemDelivererItemPackage itemPackage,
                                                    const Marshaling_C_API_ItemDelivererMetadata trackingData,
                                                    const Marshaling_C_API_ItemDelivererDisplayValuePackage displayValues) {
    ItemDelivererImpl& self = Self(state);
    Marshaling_C_API_ItemDelivererDeliverResult result{nullptr, RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR};
    std::optional<Question> question;
    std::vector<Notice> notices;
    Text id;
    {
        const std::lock_guard lock(self.mutex);
        if (!ValidItems(itemPackage)) {
            result.error = RUVO_ITEM_DELIVERER_DELIVER_ERROR_INVALID_ITEMS;
            return result;
        }
        // Everything the call passed is copied: it lives only until deliver returns.
        if (!self.store.Reserve("nextDelivery", self.nextDelivery)) {
            result.error = RUVO_ITEM_DELIVERER_DELIVER_ERROR_PERSISTENT_STORAGE_FAILED;
            return result;
        }
        Delivery delivery;
        delivery.externalId = self.nextDelivery;
        delivery.delivererId = "delivery-" + std::to_string(self.nextDelivery);
        delivery.transactionType = trackingData.transactionType;
        for (int32_t i = 0; i < itemPackage.itemsCount; ++i) {
            delivery.clientDelivery.push_back(Item::From(itemPackage.items[i]));
        }
        delivery.metadata = Metadata::From(trackingData);
        for (int32_t i = 0; displayValues.values != nullptr && i < displayValues.valuesCount; ++i) {
            delivery.displayValues.push_back(
                {TextOf(displayValues.values[i].key), TextOf(displayValues.values[i].value)});
        }
        ++self.nextDelivery;
        self.deliveries.push_back(std::move(delivery));
        Delivery& kept = self.deliveries.back();
        question = NextQuestion(self, kept);
        if (kept.step == Step::Done) {
            notices.push_back(Notify(kept));
        }
        id = kept.delivererId;  // a save may drop older deliveries and so move this one
        if (!self.Save()) {
            self.deliveries.pop_back();
            --self.nextDelivery;
            result.error = RUVO_ITEM_DELIVERER_DELIVER_ERROR_PERSISTENT_STORAGE_FAILED;
            return result;
        }
        result.delivererId = self.resultTexts.emplace_back(*id).c_str();
    }
    if (question) {
        Ask(self, *question);
    }
    Tell(self, notices);
    // A receiver answer given during the call that named items not asked about.
    const std::lock_guard lock(self.mutex);
    if (const Delivery* const delivery = self.Find(id);
        delivery != nullptr &&
        delivery->clientStatus == RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_STATUS_TRANSITION_ERROR) {
        result.error = RUVO_ITEM_DELIVERER_DELIVER_ERROR_IS_CLIENT_RECEIVER_INVALID;
    }
    return result;
}

void FreeDeliverResult(const ItemDelivererState state, const Marshaling_C_API_ItemDelivererDeliverResult deliverResult) {
    ItemDelivererImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const Text id = TextOf(deliverResult.delivererId);
    self.lastCall = Json(Json::Object{{"call", Json("free_deliver_result")},
                                      {"delivererId", JsonOf(id)},
                                      {"error", Json(deliverResult.error)}})
                        .Dump();
    // The copy names its text; release that one, or else the oldest.
    auto found = std::find_if(self.resultTexts.begin(), self.resultTexts.end(),
                              [&id](const std::string& text) { return id && text == *id; });
    if (found == self.resultTexts.end()) {
        found = self.resultTexts.begin();
    }
    if (found != self.resultTexts.end()) {
        self.resultTexts.erase(found);
    }
}

void SyncClientDeliveries(const ItemDelivererState state) {
    ItemDelivererImpl& self = Self(state);
    std::vector<Question> questions;
    {
        const std::lock_guard lock(self.mutex);
        for (Delivery& delivery : self.deliveries) {
            if (auto question = NextQuestion(self, delivery)) {
                questions.push_back(std::move(*question));
            }
        }
    }
    for (const Question& question : questions) {
        Ask(self, question);
    }
}

void TellSyncFailed(ItemDelivererImpl& self) {
    self.observers.Notify([](const Observer& observer) {
        if (observer.syncFailed != nullptr) {
            observer.syncFailed(observer.userData);
        }
    });
}

void SyncServerDeliveries(const ItemDelivererState state) { TellSyncFailed(Self(state)); }

// What is still to come of an item: client items not yet answered, server items pending.
int64_t GetPendingBalance(const ItemDelivererState state, const int64_t itemId, const char* const payload) {
    ItemDelivererImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const Text wanted = TextOf(payload);
    int64_t sum = 0;
    const auto add = [&](const std::vector<Item>& items) {
        for (const Item& item : items) {
            if (item.itemId == itemId && (!wanted || item.payload == wanted)) {
                sum += item.amount;
            }
        }
    };
    for (const Delivery& delivery : self.deliveries) {
        if (delivery.clientStatus == RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY) {
            add(delivery.clientDelivery);
        }
        if (delivery.serverStatus == RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING) {
            add(delivery.serverDelivery);
        }
    }
    return sum;
}

Marshaling_C_API_ItemDelivererNotificationList GetNotifications(const ItemDelivererState state) {
    ItemDelivererImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    if (self.nextList) {
        const Marshaling_C_API_ItemDelivererNotificationList given = *self.nextList;
        self.nextList.reset();
        return given;
    }
    auto arena = std::make_unique<ListArena>();
    for (const Delivery& delivery : self.deliveries) {
        Marshaling_C_API_ItemDelivererNotification n{};
        n.transactionType = delivery.transactionType;
        n.externalId = delivery.externalId;
        n.delivererId = arena->Keep(delivery.delivererId);
        n.clientDelivery = arena->Package(delivery.clientDelivery);
        n.serverDelivery = arena->Package(delivery.serverDelivery);
        n.clientStatus = delivery.clientStatus;
        n.serverStatus = delivery.serverStatus;
        n.metadata = delivery.metadata.ToC();
        const char** const texts[9] = {&n.metadata.details,      &n.metadata.transactionRef,
                                       &n.metadata.gameFeatureDetails, &n.metadata.placement,
                                       &n.metadata.gameFunnelId, &n.metadata.progression,
                                       &n.metadata.productId,    &n.metadata.productVersionId,
                                       &n.metadata.buildString};
        for (int i = 0; i < 9; ++i) {
            *texts[i] = arena->Keep(delivery.metadata.texts[i]);
        }
        auto& values = arena->values.emplace_back();
        for (const DisplayValue& value : delivery.displayValues) {
            values.push_back({arena->Keep(value.key), arena->Keep(value.value)});
        }
        n.displayValues = {values.empty() ? nullptr : values.data(), static_cast<int32_t>(values.size())};
        arena->notifications.push_back(n);
        arena->ids.push_back(delivery.delivererId);
    }
    const Marshaling_C_API_ItemDelivererNotificationList list{
        arena->notifications.empty() ? nullptr : arena->notifications.data(),
        static_cast<int32_t>(arena->notifications.size())};
    self.lists.push_back(std::move(arena));
    return list;
}

void FreeNotificationList(const ItemDelivererState state,
                          const Marshaling_C_API_ItemDelivererNotificationList notificationList) {
    ItemDelivererImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    std::vector<Text> ids;
    Json::Array received;
    for (int32_t i = 0; notificationList.notifications != nullptr && i < notificationList.notificationsCount; ++i) {
        const Marshaling_C_API_ItemDelivererNotification& n = notificationList.notifications[i];
        ids.push_back(TextOf(n.delivererId));
        Json::Array values;
        for (int32_t v = 0; n.displayValues.values != nullptr && v < n.displayValues.valuesCount; ++v) {
            values.push_back(Json(Json::Object{{"key", JsonOf(TextOf(n.displayValues.values[v].key))},
                                               {"value", JsonOf(TextOf(n.displayValues.values[v].value))}}));
        }
        received.push_back(Json(Json::Object{{"delivererId", JsonOf(ids.back())},
                                             {"externalId", Json(n.externalId)},
                                             {"clientStatus", Json(n.clientStatus)},
                                             {"serverStatus", Json(n.serverStatus)},
                                             {"clientDelivery", ItemsJson(n.clientDelivery.items, n.clientDelivery.itemsCount)},
                                             {"serverDelivery", ItemsJson(n.serverDelivery.items, n.serverDelivery.itemsCount)},
                                             {"details", JsonOf(TextOf(n.metadata.details))},
                                             {"displayValues", Json(std::move(values))}}));
    }
    self.lastCall = Json(Json::Object{{"call", Json("free_notification_list")},
                                      {"notifications", Json(std::move(received))}})
                        .Dump();
    auto found = std::find_if(self.lists.begin(), self.lists.end(),
                              [&ids](const std::unique_ptr<ListArena>& arena) { return arena->ids == ids; });
    if (found == self.lists.end()) {
        found = self.lists.begin();
    }
    if (found != self.lists.end()) {
        self.lists.erase(found);
    }
}

// Removes the named deliveries; false (nothing removed) when the removal could not be saved.
bool DeleteNamed(ItemDelivererImpl& self, const Marshaling_C_API_ItemDelivererIdTypePackage& ids) {
    const std::vector<Delivery> before = self.deliveries;
    Json::Array named;
    for (int32_t i = 0; ids.ids != nullptr && i < ids.idsCount; ++i) {
        const Text id = TextOf(ids.ids[i].id);
        named.push_back(JsonOf(id));
        std::erase_if(self.deliveries, [&id](const Delivery& d) { return id && d.delivererId == id; });
    }
    self.lastCall = Json(Json::Object{{"call", Json("delete_notifications")}, {"ids", Json(std::move(named))}}).Dump();
    if (!self.SaveStep("delete_notifications")) {
        self.deliveries = before;
        return false;
    }
    return true;
}

void DeleteNotifications(const ItemDelivererState state, const Marshaling_C_API_ItemDelivererIdTypePackage ids) {
    ItemDelivererImpl& self = Self(state);
    {
        const std::lock_guard lock(self.mutex);
        if (DeleteNamed(self, ids)) {
            return;
        }
    }
    TellSyncFailed(self);
}

void AddNotificationObservers(const ItemDelivererState state, const Marshaling_C_API_ItemDelivererNotificationNotifyPtr notifyPtr,
                              const Marshaling_C_API_ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                              void* const userData) {
    ItemDelivererImpl& self = Self(state);
    int64_t handle = 0;
    {
        const std::lock_guard lock(self.mutex);
        handle = self.nextObserver++;
    }
    self.observers.Add(handle, {notifyPtr, notifySyncFailedPtr, userData});
}

// The receiver and the configuration provider are one each: a later registration replaces
// it, once a call to the one it replaces has returned (a null callback only removes it).
template <typename Callback>
void Replace(StandinCore::SubscriberList<Listener<Callback>>& list, const Callback callback,
             void* const userData) {
    list.Remove(0);
    if (callback != nullptr) {
        list.Add(0, Listener<Callback>{callback, userData});
    }
}

void SetReceiverListener(const ItemDelivererState state,
                         const Marshaling_C_API_ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                         void* const userData) {
    Replace(Self(state).receiver, changeBalancePtr, userData);
}

void SetConfigProviderListener(const ItemDelivererState state,
                               const Marshaling_C_API_ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
                               void* const userData) {
    Replace(Self(state).configProvider, isClientReceiverPackagePtr, userData);
}

void ChangeBalanceResponse(const ItemDelivererState state, const char* const delivererId,
                           const Marshaling_C_API_ItemDelivererReceiverResponse response) {
    ItemDelivererImpl& self = Self(state);
    std::vector<Notice> notices;
    bool saved = true;
    {
        const std::lock_guard lock(self.mutex);
        const Text id = TextOf(delivererId);
        Json::Array balances;
        for (int32_t i = 0; response.itemBalance != nullptr && i < response.itemBalanceCount; ++i) {
            balances.push_back(Json(Json::Object{{"itemId", Json(response.itemBalance[i].itemId)},
                                                 {"balance", Json(response.itemBalance[i].balance)}}));
        }
        Json::Array rejected;
        for (int32_t i = 0; response.rejectedItems != nullptr && i < response.rejectedItemsCount; ++i) {
            rejected.push_back(Json(Json::Object{{"item", Item::From(response.rejectedItems[i].item).ToJson()},
                                                 {"rejectionStatus", Json(response.rejectedItems[i].rejectionStatus)}}));
        }
        self.lastCall = Json(Json::Object{{"call", Json("change_balance_response")},
                                          {"delivererId", JsonOf(id)},
                                          {"status", Json(response.status)},
                                          {"itemBalance", Json(std::move(balances))},
                                          {"rejectedItems", Json(std::move(rejected))}})
                            .Dump();
        Delivery* const delivery = self.Find(id);
        if (delivery == nullptr || delivery->step != Step::AskBalances) {
            return;  // nothing asked of that id: the answer changes nothing
        }
        const Delivery before = *delivery;
        delivery->step = Step::Done;
        delivery->clientStatus =
            response.status == RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY ? RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED
            : response.status == RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY
                ? RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_REJECTED
                : RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_STATUS_TRANSITION_ERROR;
        notices.push_back(Notify(*delivery));
        saved = self.SaveStep("change_balance_response");
        if (!saved) {
            *delivery = before;
        }
    }
    if (!saved) {
        TellSyncFailed(self);
        return;
    }
    Tell(self, notices);
}

void IsClientReceiverPackageResponse(const ItemDelivererState state, const char* const delivererId,
                                     const Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse response) {
    ItemDelivererImpl& self = Self(state);
    std::optional<Question> question;
    std::vector<Notice> notices;
    bool saved = true;
    {
        const std::lock_guard lock(self.mutex);
        const Text id = TextOf(delivererId);
        Json::Array items;
        for (int32_t i = 0; response.items != nullptr && i < response.itemsCount; ++i) {
            items.push_back(Json(Json::Object{{"itemId", Json(response.items[i].itemId)},
                                              {"isClient", Json(response.items[i].isClient != 0)}}));
        }
        self.lastCall = Json(Json::Object{{"call", Json("is_client_receiver_package_response")},
                                          {"delivererId", JsonOf(id)},
                                          {"items", Json(std::move(items))}})
                            .Dump();
        Delivery* const delivery = self.Find(id);
        if (delivery == nullptr || delivery->step != Step::AskReceiver) {
            return;
        }
        const Delivery before = *delivery;
        std::vector<Item> client;
        std::vector<Item> server;
        bool valid = true;
        for (int32_t i = 0; response.items != nullptr && i < response.itemsCount; ++i) {
            const int64_t itemId = response.items[i].itemId;
            valid = valid && std::any_of(delivery->clientDelivery.begin(), delivery->clientDelivery.end(),
                                         [itemId](const Item& item) { return item.itemId == itemId; });
        }
        // An id not named in the answer is not the client's.
        for (const Item& item : delivery->clientDelivery) {
            bool isClient = false;
            for (int32_t i = 0; response.items != nullptr && i < response.itemsCount; ++i) {
                isClient = isClient || (response.items[i].itemId == item.itemId && response.items[i].isClient != 0);
            }
            (isClient ? client : server).push_back(item);
        }
        if (!valid) {
            delivery->step = Step::Done;
            delivery->clientStatus = RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_STATUS_TRANSITION_ERROR;
            notices.push_back(Notify(*delivery));
        } else {
            delivery->clientDelivery = std::move(client);
            delivery->serverDelivery = std::move(server);
            delivery->serverStatus = delivery->serverDelivery.empty() ? RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_EMPTY
                                                                      : RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING;
            delivery->step = Step::AskBalances;
            question = NextQuestion(self, *delivery);
            if (delivery->step == Step::Done) {
                notices.push_back(Notify(*delivery));
            }
        }
        saved = self.SaveStep("is_client_receiver_package_response");
        if (!saved) {
            *delivery = before;
        }
    }
    if (!saved) {
        TellSyncFailed(self);
        return;
    }
    if (question) {
        Ask(self, *question);
    }
    Tell(self, notices);
}

}  // namespace

extern "C" {

RUVO_STANDIN_DEFINE_CONTROL(item_deliverer)

RUVO_STANDIN_EXPORT ItemDelivererModule* ruvo_item_deliverer_instantiate(void* logger, void* fileSystem, void* jsonRpc,
                                                                         void* taskQueue, void* cuidProvider, void* tracking,
                                                                         void* rootDirProvider, void* sessionKeyProvider,
                                                                         void* livetask, void* urlProviderModule) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_item_deliverer_instantiate failed");
        return nullptr;
    }
    auto* const block = new (std::nothrow) ItemDelivererModule{};
    if (block == nullptr) {
        return nullptr;
    }
    auto* const impl = new ItemDelivererImpl();
    void* const dependencies[10] = {logger,          fileSystem,         jsonRpc,  taskQueue, cuidProvider, tracking,
                                    rootDirProvider, sessionKeyProvider, livetask, urlProviderModule};
    std::copy(std::begin(dependencies), std::end(dependencies), impl->dependencies);
    impl->store = AccountStandin::Store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::Synced),
                                        "item_deliverer.json");
    impl->Load();
    block->state.impl = impl;
    block->state.internalRuvoData = nullptr;
    block->api = ItemDelivererApi{&Deliver,
                                  &FreeDeliverResult,
                                  &SyncClientDeliveries,
                                  &SyncServerDeliveries,
                                  &GetPendingBalance,
                                  &GetNotifications,
                                  &FreeNotificationList,
                                  &DeleteNotifications,
                                  &AddNotificationObservers,
                                  &SetReceiverListener,
                                  &ChangeBalanceResponse,
                                  &SetConfigProviderListener,
                                  &IsClientReceiverPackageResponse};
    control.Report("ruvo_item_deliverer_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_item_deliverer_free(ItemDelivererModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    delete static_cast<ItemDelivererImpl*>(instance->state.impl);  // with every result still held
    delete instance;
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_item_deliverer_free");
}

// Test control: the dependencies the instance was made with, in instantiate order (ten).
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_standin_dependencies(const ItemDelivererModule* const instance,
                                                                  void** const out) {
    const ItemDelivererImpl& self = *static_cast<const ItemDelivererImpl*>(instance->state.impl);
    std::copy(std::begin(self.dependencies), std::end(self.dependencies), out);
}

// Test control: deliver's id texts and notification lists not yet handed back.
RUVO_STANDIN_EXPORT int32_t ruvo_item_deliverer_standin_open_results(ItemDelivererModule* const instance) {
    ItemDelivererImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return static_cast<int32_t>(self.resultTexts.size() + self.lists.size());
}

// Test control: what the last free, delete or answer call received, as JSON text (valid
// until the next such call).
RUVO_STANDIN_EXPORT const char* ruvo_item_deliverer_standin_last_call(ItemDelivererModule* const instance) {
    ItemDelivererImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.lastCall.c_str();
}

// Test control: the next get_notifications returns this struct as given (its memory is the caller's).
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_standin_return_next_list(
    ItemDelivererModule* const instance, const Marshaling_C_API_ItemDelivererNotificationList* const list) {
    ItemDelivererImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.nextList = *list;
}

// Test control: calls every notification observer with the list as given.
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_standin_send_notify(
    ItemDelivererModule* const instance, const Marshaling_C_API_ItemDelivererDeliveryInfoList* const list) {
    Self(instance->state).observers.Notify([&](const Observer& observer) { observer.notify(*list, observer.userData); });
}

// Removes the observers added with `userData`; returns once none of their calls runs (or
// at once from inside one of them).
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_remove_notification_observers(ItemDelivererModule* const instance,
                                                                           void* const userData) {
    Self(instance->state).observers.RemoveIf([&](const Observer& observer) { return observer.userData == userData; });
}

// Test control: calls the receiver with the id and package as given.
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_standin_send_change_balance(
    ItemDelivererModule* const instance, const char* const delivererId,
    const Marshaling_C_API_ItemDelivererItemPackage* const package) {
    Self(instance->state).receiver.Notify([&](const ReceiverListener& receiver) {
        receiver.callback(delivererId, *package, receiver.userData);
    });
}

// Test control: calls the configuration provider with the id and package as given.
RUVO_STANDIN_EXPORT void ruvo_item_deliverer_standin_send_is_client_receiver(
    ItemDelivererModule* const instance, const char* const delivererId,
    const Marshaling_C_API_ItemDelivererItemIdPackage* const package) {
    Self(instance->state).configProvider.Notify([&](const ProviderListener& provider) {
        provider.callback(delivererId, *package, provider.userData);
    });
}

}  // extern "C"
