// libruvo-guilds stand-in. Guilds, invites and applications live in "guilds.json" under the
// SDK's non-synced folder, saved after every change. The calls act for one user (1 at
// first). A user belongs to at most one guild per context; owners and officers moderate.
// Every asynchronous call returns its request id (the handle unsubscribe_callback takes)
// and answers on the worker; getters answer at once with a copy freed by its discard entry.
// A change that cannot be saved (nor its new id reserved) is undone and answered with Error;
// the store logs the file and the reason. A store unreadable at start runs in memory.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <tuple>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AccountStandin/Json.hpp"
#include "AccountStandin/Store.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_guilds.h"

namespace {

using AccountStandin::Json;

// These numbers go out through the failure callback as plain int32_t, so changing one changes what
// callers of the C API receive. Ok doubles as the internal marker for "no refusal": Join and
// CheckName return it to let the caller go on, and Respond takes the failure path just for codes
// other than Ok.
enum : int32_t {
    Ok = 0,
    AlreadyApplied = 1,
    AlreadyMember = 2,
    AlreadyMemberOfAGuild = 3,
    ApplicationRequired = 4,
    Banned = 6,
    GuildIsFull = 8,
    GuildNameAlreadyUsed = 10,
    InvalidGuildName = 13,
    NoInvite = 19,
    GuildNotFound = 21,
    NotAuthorised = 22,
    NotMember = 23,
    Error = 29,
};
// Stored as numbers in the saved file and copied as they are into the member twins, so renumbering
// them would give members of existing saves another role. Owner and Officer are the two that
// Moderates accepts.
enum : int32_t { StatusMember = 0, StatusOwner = 1, StatusOfficer = 2 };
// Used twice: as the initial value of a new Guild, and by Load for a saved entry that has no
// "maxMembers" field.
constexpr int32_t DefaultMaxMembers = 50;
// CheckName compares these limits with std::string::size(), so they count bytes, not characters: a
// name with letters that take several UTF-8 bytes reaches 30 sooner than its visible length
// suggests. Both ends are included.
constexpr int32_t NameMin = 3;
constexpr int32_t NameMax = 30;
constexpr int32_t DescriptionMax = 200;

// One user's place in a guild. Code here looks members up by user and adds one after checking that
// the user is not in the list yet, so a guild is meant to hold one entry per user.
struct Member {
    int64_t user = 0;
    int32_t status = StatusMember;
};

// The full state of a guild as it is kept in memory and written by Save. A field added here has to
// be added to Load and Save as well, or it falls back to its default on the next start. Copies of
// this struct serve as snapshots, so it must stay a plain value that owns its data.
struct Guild {
    int64_t id = 0;
    std::string context, realm, name, description;
    bool applicationRequired = false;
    bool autoCreated = false;
    int32_t maxMembers = DefaultMaxMembers;
    int32_t minLevel = 0;
    int64_t expiration = 0;
    int32_t autoJoinLimit = 0;
    // Order matters: new members are appended, so the front is the one who has been in longest,
    // and LeaveGuild hands ownership to the front entry when an owner leaves.
    std::vector<Member> members;
    // User ids that Join turns away, with or without an invite. A banned user is taken out of
    // `members` at the same time, and Unban removes just the id here without restoring the
    // membership.
    std::vector<int64_t> banned;
};

// A pending invitation. The context is copied from the guild when the invite is made, so
// InvitesFor can filter by context without looking the guild up. Answering an invite matches on
// guildId and `to`, not on the invite's own id.
struct Invite {
    int64_t id = 0, guildId = 0;
    std::string context;
    int64_t from = 0, to = 0;
};

// A pending request to join. Like Invite it carries its guild's context for filtering, and it is
// matched by guildId and `from`. SendApplication refuses a second one from the same user to the
// same guild, and `created` holds the NowMs value of that moment.
struct Application {
    int64_t id = 0, guildId = 0;
    std::string context;
    int64_t from = 0, created = 0;
};

// Milliseconds since the Unix epoch, taken from the wall clock so that the value still means
// something after a restart. The system clock can be set back, so two results need not be in the
// order in which they were taken.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Building a std::string straight from a null pointer is undefined behaviour, so C strings that
// arrive through the API pass through here before they are stored or compared.
std::string Str(const char* text) { return text != nullptr ? text : ""; }

// Keeps the texts and arrays a twin points into alive as long as the twin is used.
class Twins {
public:
    // The string is put on the heap before its pointer is taken. A short std::string keeps its
    // characters inside the object itself, so storing strings directly in a growing vector would
    // move them and leave earlier pointers dangling; growing keep_ moves just the shared_ptrs.
    const char* Text(const std::string& text) {
        auto kept = std::make_shared<std::string>(text);
        const char* pointer = kept->c_str();
        keep_.push_back(std::move(kept));
        return pointer;
    }
    // Takes the vector over and returns its element pointer, which stays valid as long as this
    // Twins does. For an empty vector data() may be null or not, so readers have to go by the
    // count stored beside the pointer. The vector must be complete before the call, since nothing
    // can be added to it afterwards.
    template <typename T>
    T* Array(std::vector<T> items) {
        auto kept = std::make_shared<std::vector<T>>(std::move(items));
        T* pointer = kept->data();
        keep_.push_back(std::move(kept));
        return pointer;
    }

    // Builds the C view of a guild. Texts and arrays are copied into this Twins, so the twin does
    // not depend on the arguments afterwards, but it must not outlive the Twins object. The caller
    // may pass the invites and applications of all guilds, as those of other guilds are filtered
    // out here.
    Marshaling_C_API_GuildsGuild Of(const Guild& guild, const std::vector<Invite>& invites,
                                    const std::vector<Application>& applications) {
        Marshaling_C_API_GuildsGuild twin{};
        twin.guildId = guild.id;
        twin.context = Text(guild.context);
        twin.realm = Text(guild.realm);
        twin.name = Text(guild.name);
        twin.description = Text(guild.description);
        twin.isApplicationRequired = guild.applicationRequired ? 1 : 0;
        twin.isAutoCreated = guild.autoCreated ? 1 : 0;
        twin.maxNumMembers = guild.maxMembers;
        twin.minMemberLevel = guild.minLevel;
        twin.expirationTimestampMs = guild.expiration;
        twin.autoJoinLimit = guild.autoJoinLimit;
        std::vector<Marshaling_C_API_GuildsGuildMember> members;
        for (const Member& member : guild.members) {
            members.push_back(Marshaling_C_API_GuildsGuildMember{member.user, member.status, nullptr, 0});
        }
        // The count has to be read before the vector is moved into Array, because a moved-from
        // vector is empty and the twin would report 0 members. The invite and application lists
        // below follow the same order.
        twin.membersCount = static_cast<int32_t>(members.size());
        twin.members = Array(std::move(members));
        std::vector<Marshaling_C_API_GuildsInvite> inviteTwins;
        for (const Invite& invite : invites) {
            if (invite.guildId == guild.id) {
                inviteTwins.push_back(Of(invite));
            }
        }
        twin.inviteList.invitesCount = static_cast<int32_t>(inviteTwins.size());
        twin.inviteList.invites = Array(std::move(inviteTwins));
        std::vector<Marshaling_C_API_GuildsApplication> applicationTwins;
        for (const Application& application : applications) {
            if (application.guildId == guild.id) {
                applicationTwins.push_back(Of(application));
            }
        }
        twin.applicationList.applicationsCount = static_cast<int32_t>(applicationTwins.size());
        twin.applicationList.applications = Array(std::move(applicationTwins));
        return twin;
    }
    Marshaling_C_API_GuildsInvite Of(const Invite& invite) {
        return Marshaling_C_API_GuildsInvite{invite.id, invite.guildId, Text(invite.context), invite.from, invite.to};
    }
    Marshaling_C_API_GuildsApplication Of(const Application& application) {
        return Marshaling_C_API_GuildsApplication{application.id, application.guildId, Text(application.context),
                                                  application.from, application.created};
    }

private:
    // shared_ptr<void> lets strings and vectors of different element types share one list: each
    // pointer remembers how to destroy what it was created with.
    std::vector<std::shared_ptr<void>> keep_;
};

// A getter's answer: the twin first, so its address is the holder's.
template <typename Twin>
struct Held {
    Twin twin{};
    // Owns what the twin's pointers refer to. Since both sit in one holder, erasing that holder
    // from `held` releases the twin together with its texts and arrays.
    Twins twins;
};

// What the caller supplied with a request. The success callback is stored as void* because its
// signature differs between calls; the Answer made for the request has to cast it back to the very
// type that was given to PendingOf.
struct Pending {
    void* success = nullptr;
    Marshaling_C_API_GuildsFailureCallback failure = nullptr;
    void* userData = nullptr;
};

// What a request answers once it runs: a failure code, or a payload built from a snapshot.
struct Answer {
    // When this is not Ok, `succeed` is not called and may be empty, which is how Fail builds it.
    // When it is Ok, `succeed` must be set, since calling an empty std::function throws.
    int32_t failure = Ok;
    std::function<void(const Pending&)> succeed;
};

// The whole state of one module instance. API calls hold `mutex` from start to finish, while the
// worker holds it just around its bookkeeping and never during a callback. Changes follow one
// pattern: check, change the lists in memory, call Save, then answer from a snapshot of the
// result.
struct GuildsImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    std::mutex mutex;
    AccountStandin::Store store;
    std::vector<Guild> guilds;
    std::vector<Invite> invites;
    std::vector<Application> applications;
    // Entries of "guilds", "invites" and "applications" the reader could not take, written
    // back as read.
    std::map<std::string, Json::Array> kept;
    // What the file holds, put back when a change cannot be saved.
    std::vector<Guild> savedGuilds;
    std::vector<Invite> savedInvites;
    std::vector<Application> savedApplications;
    bool reservationFailed = false;  // an id handed out since the last save could repeat
    int64_t nextId = 1;
    // The user on whose behalf the calls act. It is read under the mutex when a call is made, so
    // changing it does not affect answers that are already queued, as those carry their own
    // snapshots.
    int64_t user = 1;
    // Requests not yet answered, by id. Taking the entry out is what settles a race: the worker
    // and UnsubscribeCallback both do so under the mutex, and whichever comes first decides
    // whether the callback runs.
    std::map<int64_t, Pending> pending;
    int64_t nextRequest = 1;
    // The request whose callback the worker is running (0 when none), so that an unsubscribe
    // from another thread returns only once that callback has finished.
    int64_t delivering = 0;
    // Tells UnsubscribeCallback whether it is being called from inside the running callback. It
    // keeps its last value after a delivery, so it means something just while `delivering` is not
    // 0.
    std::thread::id deliveringThread;
    std::condition_variable delivered;
    // Getter results that have been handed out and not yet discarded, keyed by the address the
    // caller received. What is still in here when the instance is destroyed is freed with it.
    std::unordered_map<const void*, std::shared_ptr<void>> held;
    StandinCore::Worker worker;  // last: joined before the state goes

    // The pointer leads into the `guilds` vector. Adding or erasing a guild can invalidate it, and
    // so can a failed Save, which assigns the whole vector anew; callers therefore use it again
    // just when Save has returned true.
    Guild* Find(const int64_t id) {
        const auto found = std::find_if(guilds.begin(), guilds.end(), [&](const Guild& g) { return g.id == id; });
        return found == guilds.end() ? nullptr : &*found;
    }
    // Null when the user is not in the guild. The pointer leads into the guild's member vector, so
    // it must not be used once a member has been added or erased.
    Member* MemberOf(Guild& guild, const int64_t who) {
        const auto found =
            std::find_if(guild.members.begin(), guild.members.end(), [&](const Member& m) { return m.user == who; });
        return found == guild.members.end() ? nullptr : &*found;
    }
    // Membership is limited per context, so a user in a guild of one context is still free to join
    // one in another. The realm plays no part in this test.
    Guild* GuildOf(const int64_t who, const std::string& context) {
        for (Guild& guild : guilds) {
            if (guild.context == context && MemberOf(guild, who) != nullptr) {
                return &guild;
            }
        }
        return nullptr;
    }
    // A user who is not in the guild fails this test just as a plain member does, which is why
    // moderation calls answer NotAuthorised and not NotMember for outsiders.
    bool Moderates(Guild& guild) {
        const Member* member = MemberOf(guild, user);
        return member != nullptr && (member->status == StatusOwner || member->status == StatusOfficer);
    }
    // Called when a user's standing with a guild is settled by joining, by a ban or by an answered
    // application. Applications are matched by sender and invites by recipient, so invites this
    // user has sent to others stay. It changes memory alone; the caller has to Save.
    void DropRequestsOf(const int64_t guildId, const int64_t who) {
        std::erase_if(applications, [&](const Application& a) { return a.guildId == guildId && a.from == who; });
        std::erase_if(invites, [&](const Invite& i) { return i.guildId == guildId && i.to == who; });
    }

    // The next guild, invite or application id, reserved before it is handed out.
    int64_t TakeId() {
        // Reserve is the left operand so that it runs even after an earlier failure; with the
        // operands swapped, || would skip it. A failure sticks until the next Save, which then
        // refuses the change that used the id.
        reservationFailed = !store.Reserve("nextId", nextId) || reservationFailed;
        return nextId++;
    }
    // The entries of the list `key` the reader takes; the others are kept, with a warning.
    std::vector<Json> Entries(const std::string& key, const std::vector<const char*>& int32Fields);

    void Load();
    // Saves the change; false (the change undone) when it or its reservation was not written.
    bool Save();
};

// Sorts the saved entries into those Load can represent and those it can't. An entry needs to be
// an object with an "id" above 0, and each named field must be absent or an integer that fits
// int32_t. What fails is not dropped: it goes to `kept`, so that the next Save does not erase it
// from the file.
std::vector<Json> GuildsImpl::Entries(const std::string& key, const std::vector<const char*>& int32Fields) {
    std::vector<Json> taken;
    const Json* const list = store.Data().Find(key);
    for (const Json& item : list != nullptr ? list->Items() : Json().Items()) {
        bool takes = item.IsObject() && item.Int("id", 0) > 0;
        for (const char* const field : int32Fields) {
            // The range is tested on the 64-bit value because Load narrows these fields
            // afterwards. A "maxMembers" of 3000000000, for example, is above INT32_MAX
            // (2147483647), so the entry is set aside and not loaded with a wrapped number. An
            // absent field passes and gets its default in Load.
            const std::int64_t value = item.Int(field, 0);
            takes = takes && (item.Find(field) == nullptr || item.Find(field)->IsInt()) && value >= INT32_MIN &&
                    value <= INT32_MAX;
        }
        if (takes) {
            taken.push_back(item);
        } else {
            StandinCore::Warn(store.Path().string() + ": " + key + " entry " + item.Dump() + " cannot be taken; kept as it is");
            kept[key].push_back(item);
        }
    }
    return taken;
}

// Fills the lists from the store's data. It appends to them and to `kept` without clearing either,
// so it is meant to run once on a fresh object. It takes no lock, because instantiate calls it
// before the instance has been handed to anyone.
void GuildsImpl::Load() {
    nextId = store.NextId("nextId");
    for (const Json& item : Entries("guilds", {"maxMembers", "minLevel", "autoJoinLimit"})) {
        Guild guild;
        guild.id = item.Int("id", 0);
        guild.context = item.Text("context", "");
        guild.realm = item.Text("realm", "");
        guild.name = item.Text("name", "");
        guild.description = item.Text("description", "");
        guild.applicationRequired = item.Bool("applicationRequired", false);
        guild.autoCreated = item.Bool("autoCreated", false);
        // The cast can't lose anything, since Entries has already set aside entries whose value is
        // outside the int32_t range. A field added with such a cast should be named in the Entries
        // call above too.
        guild.maxMembers = static_cast<int32_t>(item.Int("maxMembers", DefaultMaxMembers));
        guild.minLevel = static_cast<int32_t>(item.Int("minLevel", 0));
        guild.expiration = item.Int("expiration", 0);
        guild.autoJoinLimit = static_cast<int32_t>(item.Int("autoJoinLimit", 0));
        if (const Json* members = item.Find("members")) {
            for (const Json& member : members->Items()) {
                guild.members.push_back(Member{member.Int("user", 0), static_cast<int32_t>(member.Int("status", 0))});
            }
        }
        if (const Json* banned = item.Find("banned")) {
            for (const Json& who : banned->Items()) {
                // An entry that is not an integer is read as 0, so the list keeps its length and
                // the rest of the guild is still usable.
                guild.banned.push_back(who.IsInt() ? who.AsInt() : 0);
            }
        }
        guilds.push_back(std::move(guild));
    }
    for (const Json& item : Entries("invites", {})) {
        invites.push_back(Invite{item.Int("id", 0), item.Int("guildId", 0), item.Text("context", ""), item.Int("from", 0),
                                 item.Int("to", 0)});
    }
    for (const Json& item : Entries("applications", {})) {
        applications.push_back(Application{item.Int("id", 0), item.Int("guildId", 0), item.Text("context", ""),
                                           item.Int("from", 0), item.Int("created", 0)});
    }
    // The rollback copies start out equal to what was just read, so that the very first change can
    // be undone too if it can't be saved.
    savedGuilds = guilds;
    savedInvites = invites;
    savedApplications = applications;
}

// Turns the complete state into JSON and writes it. On success the current lists become the new
// rollback copies; on failure the lists are put back to the previous copies. In the second case
// references and pointers into the guilds, invites and applications are no longer valid, so
// callers answer with Error and do not touch them again.
bool GuildsImpl::Save() {
    Json::Array guildItems;
    for (const Guild& guild : guilds) {
        Json::Array members;
        for (const Member& member : guild.members) {
            members.emplace_back(Json::Object{{"user", Json(member.user)}, {"status", Json(member.status)}});
        }
        Json::Array banned;
        for (const int64_t who : guild.banned) {
            banned.emplace_back(who);
        }
        guildItems.emplace_back(Json::Object{
            {"id", Json(guild.id)}, {"context", Json(guild.context)}, {"realm", Json(guild.realm)},
            {"name", Json(guild.name)}, {"description", Json(guild.description)},
            {"applicationRequired", Json(guild.applicationRequired)}, {"autoCreated", Json(guild.autoCreated)},
            {"maxMembers", Json(guild.maxMembers)}, {"minLevel", Json(guild.minLevel)},
            {"expiration", Json(guild.expiration)}, {"autoJoinLimit", Json(guild.autoJoinLimit)},
            {"members", Json(std::move(members))}, {"banned", Json(std::move(banned))}});
    }
    Json::Array inviteItems;
    for (const Invite& invite : invites) {
        inviteItems.emplace_back(Json::Object{{"id", Json(invite.id)}, {"guildId", Json(invite.guildId)},
                                              {"context", Json(invite.context)}, {"from", Json(invite.from)},
                                              {"to", Json(invite.to)}});
    }
    Json::Array applicationItems;
    for (const Application& application : applications) {
        applicationItems.emplace_back(Json::Object{{"id", Json(application.id)}, {"guildId", Json(application.guildId)},
                                                   {"context", Json(application.context)},
                                                   {"from", Json(application.from)}, {"created", Json(application.created)}});
    }
    // Entries the reader could not take are appended behind the live ones, so a load followed by a
    // save may reorder the file but does not lose them. Using [] on a key without such entries
    // just creates an empty list.
    guildItems.insert(guildItems.end(), kept["guilds"].begin(), kept["guilds"].end());
    inviteItems.insert(inviteItems.end(), kept["invites"].begin(), kept["invites"].end());
    applicationItems.insert(applicationItems.end(), kept["applications"].begin(), kept["applications"].end());
    store.Data() = Json(Json::Object{{"nextId", Json(nextId)},
                                   {"guilds", Json(std::move(guildItems))},
                                   {"invites", Json(std::move(inviteItems))},
                                   {"applications", Json(std::move(applicationItems))}});
    // Reads the flag and clears it in one step. The failure thus counts against this change alone,
    // and a later change whose reservation succeeds can be saved again.
    const bool reserved = !std::exchange(reservationFailed, false);
    // With a failed reservation the && stops before store.Save(), so nothing is written for a
    // change whose id could be given out twice. A store that was unreadable at start counts as
    // success either way: changes then live in memory, and undoing them would make the module
    // useless for that run.
    if ((reserved && store.Save()) || store.Unreadable()) {
        savedGuilds = guilds;
        savedInvites = invites;
        savedApplications = applications;
        return true;
    }
    // nextId is not put back with the lists. An id used by an undone change is skipped, so the
    // next guild, invite or application gets a fresh one.
    guilds = savedGuilds;
    invites = savedInvites;
    applications = savedApplications;
    return false;
}

GuildsImpl& Self(const GuildsState& state) { return StandinCore::SelfOf<GuildsImpl>(state); }

// Registers the request and answers it on the worker, unless it was unsubscribed first.
int64_t Respond(GuildsImpl& self, const Pending& pending, Answer answer) {
    // The caller must hold the mutex: it protects the counter and `pending`, and it keeps the
    // worker from looking for the request before it is registered. Ids start at 1, which leaves 0
    // free to mean "nothing is being delivered".
    const int64_t request = self.nextRequest++;
    self.pending.emplace(request, pending);
    // The answer is moved into the task, so the task does not look at the guild lists again. It
    // does refer to `self`, so the instance has to outlive the queued tasks; ruvo_guilds_free
    // drains the worker first for that reason.
    self.worker.Post([&self, request, answer = std::move(answer)] {
        Pending taken;
        {
            const std::lock_guard lock(self.mutex);
            const auto found = self.pending.find(request);
            // The entry is missing when the request was unsubscribed while it waited in the queue.
            // Neither callback is called then.
            if (found == self.pending.end()) {
                return;
            }
            taken = found->second;
            self.pending.erase(found);
            // Set in the same locked section that removes the entry. An unsubscribe from another
            // thread therefore finds the request either still pending or marked as being
            // delivered, with no gap between in which it would return too early.
            self.delivering = request;
            self.deliveringThread = std::this_thread::get_id();
        }
        // The callback runs without the mutex. It may call back into this API, and since
        // std::mutex can't be locked twice by one thread, holding it here would block such a call
        // forever.
        if (answer.failure != Ok) {
            taken.failure(answer.failure, taken.userData);
        } else {
            answer.succeed(taken);
        }
        {
            // Cleared under the mutex so that a waiting UnsubscribeCallback can't check its
            // condition, miss this change and then go to sleep after the notification has passed.
            const std::lock_guard lock(self.mutex);
            self.delivering = 0;
        }
        self.delivered.notify_all();
    });
    return request;
}

Answer Fail(const int32_t code) { return Answer{code, nullptr}; }

// A success answer: on the worker, `makeTwin` builds the twin from `snapshot` (taken under
// the lock when the request was made) and the request's callback, of type Callback, gets it.
template <typename Callback, typename Snapshot, typename MakeTwin>
Answer TwinAnswer(Snapshot snapshot, MakeTwin makeTwin) {
    // The snapshot is owned by the lambda, so the payload shows the state at the time of the
    // request even if guilds change before the worker gets to it. std::function needs a copyable
    // target, so the snapshot type has to be copyable.
    return Answer{Ok, [snapshot = std::move(snapshot), makeTwin](const Pending& p) {
                      Twins twins;
                      const auto twin = makeTwin(twins, snapshot);
                      // The twin and the Twins that owns its texts are locals of this lambda. The
                      // pointer is therefore valid just during the callback; a receiver that needs
                      // the data later has to copy it. The Callback type must be the one given to
                      // PendingOf, as the compiler can't check the cast.
                      reinterpret_cast<Callback>(p.success)(&twin, p.userData);
                  }};
}

// A guild answer built from a snapshot taken under the lock.
Answer GuildAnswer(const GuildsImpl& self, const Guild& guild) {
    using Snapshot = std::tuple<Guild, std::vector<Invite>, std::vector<Application>>;
    // All invites and applications are copied, not just this guild's, because Twins::Of does the
    // filtering. The shared_ptr keeps this affordable: copying the answer then copies a pointer
    // and not the three parts. The caller must hold the mutex while the copies are made.
    return TwinAnswer<Marshaling_C_API_GuildsGuildSuccessCallback>(
        std::make_shared<Snapshot>(guild, self.invites, self.applications),
        [](Twins& twins, const std::shared_ptr<Snapshot>& snapshot) {
            return twins.Of(std::get<0>(*snapshot), std::get<1>(*snapshot), std::get<2>(*snapshot));
        });
}

template <typename Callback>
Pending PendingOf(Callback success, Marshaling_C_API_GuildsFailureCallback failure, void* userData) {
    // The cast drops the callback's signature, which Answer::succeed restores. Converting a
    // function pointer to void* is supported on the usual desktop and mobile platforms, though the
    // C++ standard leaves it to the implementation.
    return Pending{reinterpret_cast<void*>(success), failure, userData};
}

// Joins `guild` for the current user, or says why not.
int32_t Join(GuildsImpl& self, Guild& guild, const bool invited) {
    // This test has to come before the next one. GuildOf would find this same guild for a member,
    // and the caller would get AlreadyMemberOfAGuild where AlreadyMember is the precise answer.
    if (self.MemberOf(guild, self.user) != nullptr) {
        return AlreadyMember;
    }
    if (self.GuildOf(self.user, guild.context) != nullptr) {
        return AlreadyMemberOfAGuild;
    }
    if (std::find(guild.banned.begin(), guild.banned.end(), self.user) != guild.banned.end()) {
        return Banned;
    }
    // Reaching the limit is enough: with maxMembers 50, the 50th member is let in while the list
    // holds 49, and the next one is refused at 50 >= 50.
    if (static_cast<int32_t>(guild.members.size()) >= guild.maxMembers) {
        return GuildIsFull;
    }
    // An invite stands in for an application and for nothing else; the ban and the size limit
    // above apply to invited users too.
    if (guild.applicationRequired && !invited) {
        return ApplicationRequired;
    }
    // Until this line nothing has been changed, so a refusal needs no undo. From here on the
    // caller must Save; the user's open invites and applications for this guild go in the same
    // change, so the file does not hold a member who is still applying.
    guild.members.push_back(Member{self.user, StatusMember});
    self.DropRequestsOf(guild.id, self.user);
    return Ok;
}

// Checks the length first and then that no other guild has the name. The comparison is exact,
// upper and lower case included, and spans all contexts and realms. Two bytes such as "ab" are
// refused, 3 to 30 pass, 31 are refused. `except` is the guild being renamed, so that it may keep
// its own name; CreateGuild passes 0, an id that Entries does not accept for a loaded guild.
int32_t CheckName(const GuildsImpl& self, const std::string& name, const int64_t except) {
    if (static_cast<int32_t>(name.size()) < NameMin || static_cast<int32_t>(name.size()) > NameMax) {
        return InvalidGuildName;
    }
    for (const Guild& guild : self.guilds) {
        if (guild.id != except && guild.name == name) {
            return GuildNameAlreadyUsed;
        }
    }
    return Ok;
}

// Copies the editable settings and leaves the rest alone: id, context, realm, members, maxMembers
// and autoJoinLimit keep their values. The fields are replaced as a whole, so an update has to
// bring the description and the other settings along even when just the name changes.
void Apply(Guild& guild, const Marshaling_C_API_GuildsCreationParams& params) {
    guild.name = Str(params.name);
    guild.description = Str(params.description);
    guild.applicationRequired = params.isApplicationRequired != 0;
    guild.minLevel = params.minMemberLevel;
    guild.expiration = params.expirationTimestampMs;
}

// Declares `self` and `lock` in the calling function and keeps the mutex until that function
// returns, Respond and the snapshots included. The mutex is not recursive, so a function that uses
// this must not call another one that does. That is why thin wrappers such as GetMyInvites leave
// the locking to the function they forward to.
#define LOCKED(state)                       \
    GuildsImpl& self = Self(state);         \
    const std::lock_guard lock(self.mutex)

// Creates an automatic guild for context and realm and makes the user its owner.
Guild& AutoCreate(GuildsImpl& self, const std::string& context, const std::string& realm) {
    // Built as a local and added at the end, so the list does not contain a half-filled guild. The
    // name comes from the new id: id 7 gives "Guild 7". The returned reference is good until
    // `guilds` changes again, and a failed Save is such a change.
    Guild guild;
    guild.id = self.TakeId();
    guild.context = context;
    guild.realm = realm;
    guild.name = "Guild " + std::to_string(guild.id);
    guild.autoCreated = true;
    guild.members.push_back(Member{self.user, StatusOwner});
    self.guilds.push_back(std::move(guild));
    return self.guilds.back();
}

// Puts the user into the first guild of this context and realm that lets them in, in list order,
// or creates one if none does. The shared body of both auto-join calls; the caller holds the
// mutex.
Answer AutoJoin(GuildsImpl& self, const std::string& context, const std::string& realm) {
    if (Guild* own = self.GuildOf(self.user, context)) {
        (void)own;
        return Fail(AlreadyMemberOfAGuild);
    }
    for (Guild& guild : self.guilds) {
        // Join runs just for guilds whose context and realm match, and it changes nothing when it
        // refuses, so the loop can simply move on. As the user is known to have no guild in this
        // context, a refusal here comes from a ban, a full guild or a required application.
        if (guild.context == context && guild.realm == realm && Join(self, guild, false) == Ok) {
            // Save must run before the snapshot is taken, and `guild` is not used when it fails:
            // the rollback has then replaced the vector this reference points into.
            return self.Save() ? GuildAnswer(self, guild) : Fail(Error);
        }
    }
    Guild& created = AutoCreate(self, context, realm);
    return self.Save() ? GuildAnswer(self, created) : Fail(Error);
}

int64_t AutoJoinGuild(GuildsState state, const char* context, const char* realm, Marshaling_C_API_GuildsGuildSuccessCallback s,
                      Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    return Respond(self, PendingOf(s, f, u), AutoJoin(self, Str(context), Str(realm)));
}

// Does the same as AutoJoinGuild. The two property arguments have no names because they do not
// influence the choice of guild.
int64_t AutoJoinSuggestedGuild(GuildsState state, const char* context, const char* realm, Marshaling_C_API_GuildsProperties,
                               Marshaling_C_API_GuildsProperties, Marshaling_C_API_GuildsGuildSuccessCallback s,
                               Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    return Respond(self, PendingOf(s, f, u), AutoJoin(self, Str(context), Str(realm)));
}

// Joins as an uninvited user, so a guild that requires applications answers ApplicationRequired
// even if an invite is waiting; the invite has to be answered through AcceptInvite.
int64_t JoinGuild(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsGuildSuccessCallback s,
                  Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    const int32_t code = Join(self, *guild, false);
    if (code != Ok) {
        return Respond(self, PendingOf(s, f, u), Fail(code));
    }
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}

int64_t CreateGuild(GuildsState state, const char* context, const char* realm,
                    const Marshaling_C_API_GuildsCoreUserIds* memberCoreUserIds, Marshaling_C_API_GuildsCreationParams params,
                    Marshaling_C_API_GuildsGuildSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    if (self.GuildOf(self.user, Str(context)) != nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(AlreadyMemberOfAGuild));
    }
    // Both refusals come before TakeId, so a rejected request uses up no id and needs no undo.
    const int32_t code = CheckName(self, Str(params.name), 0);
    if (code != Ok) {
        return Respond(self, PendingOf(s, f, u), Fail(code));
    }
    Guild guild;
    guild.id = self.TakeId();
    guild.context = Str(context);
    guild.realm = Str(realm);
    Apply(guild, params);
    guild.members.push_back(Member{self.user, StatusOwner});
    if (memberCoreUserIds != nullptr) {
        for (int32_t i = 0; i < memberCoreUserIds->coreUserIdsCount; ++i) {
            const int64_t who = memberCoreUserIds->coreUserIds[i];
            // Two tests are needed. The new guild is not in self.guilds yet, so GuildOf can't see
            // it, and MemberOf has to catch the creator and repeated ids. With user 1 creating and
            // the list 5, 5, 1, the result is 1 as owner and 5 as member. Users who already have a
            // guild in this context are left out silently.
            if (self.MemberOf(guild, who) == nullptr && self.GuildOf(who, guild.context) == nullptr) {
                guild.members.push_back(Member{who, StatusMember});
            }
        }
    }
    self.guilds.push_back(std::move(guild));
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    // The guild was moved into the list, so the local is no longer usable. back() is the new
    // guild, because it was just appended and a successful Save does not touch the order.
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, self.guilds.back()));
}

int64_t UpdateGuild(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsCreationParams params,
                    Marshaling_C_API_GuildsGuildSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    if (!self.Moderates(*guild)) {
        return Respond(self, PendingOf(s, f, u), Fail(NotAuthorised));
    }
    // Passing guildId as the exception lets a guild change its other settings while it keeps its
    // name; otherwise it would collide with itself and get GuildNameAlreadyUsed.
    const int32_t code = CheckName(self, Str(params.name), guildId);
    if (code != Ok) {
        return Respond(self, PendingOf(s, f, u), Fail(code));
    }
    Apply(*guild, params);
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}

int64_t LeaveGuild(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsSuccessCallback s,
                   Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    const Member* member = self.MemberOf(*guild, self.user);
    if (member == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(NotMember));
    }
    // Read before the erase, because erase_if shifts or destroys the entry `member` points to.
    const bool wasOwner = member->status == StatusOwner;
    std::erase_if(guild->members, [&](const Member& m) { return m.user == self.user; });
    // A guild without members is removed along with its invites and applications, which would
    // otherwise refer to an id that no longer exists. The lambdas compare with the guildId
    // parameter and not with a field of `guild`, since erasing from the vector moves the guilds
    // around.
    if (guild->members.empty()) {
        std::erase_if(self.invites, [&](const Invite& i) { return i.guildId == guildId; });
        std::erase_if(self.applications, [&](const Application& a) { return a.guildId == guildId; });
        std::erase_if(self.guilds, [&](const Guild& g) { return g.id == guildId; });
    } else if (wasOwner) {
        guild->members.front().status = StatusOwner;  // the longest-standing member takes over
    }
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    // The success callback of this call receives no guild, because the guild may just have been
    // removed. Hence the answer is built by hand here and not with TwinAnswer.
    return Respond(self, PendingOf(s, f, u), Answer{Ok, [](const Pending& p) {
                                                       reinterpret_cast<Marshaling_C_API_GuildsSuccessCallback>(p.success)(
                                                           p.userData);
                                                   }});
}

int64_t RequestMyGuild(GuildsState state, const char* context, Marshaling_C_API_GuildsGuildSuccessCallback s,
                       Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    const Guild* guild = self.GuildOf(self.user, Str(context));
    return Respond(self, PendingOf(s, f, u), guild == nullptr ? Fail(NotMember) : GuildAnswer(self, *guild));
}

// The pointers lead into self.guilds, so they are good just while the caller holds the mutex and
// changes no guild. Both callers copy the guilds at once.
std::vector<const Guild*> MyGuilds(GuildsImpl& self) {
    std::vector<const Guild*> mine;
    for (Guild& guild : self.guilds) {
        if (self.MemberOf(guild, self.user) != nullptr) {
            mine.push_back(&guild);
        }
    }
    return mine;
}

Marshaling_C_API_GuildsGuildList GuildListTwin(Twins& twins, const std::vector<Guild>& guilds, const std::vector<Invite>& invites,
                                               const std::vector<Application>& applications) {
    std::vector<Marshaling_C_API_GuildsGuild> items;
    for (const Guild& guild : guilds) {
        items.push_back(twins.Of(guild, invites, applications));
    }
    // Taken before the move for the same reason as in Twins::Of: braces evaluate from left to
    // right, so items.size() written after std::move(items) would read an emptied vector.
    const auto count = static_cast<int32_t>(items.size());
    return Marshaling_C_API_GuildsGuildList{twins.Array(std::move(items)), count};
}

int64_t RequestMyGuilds(GuildsState state, Marshaling_C_API_GuildsGuildListSuccessCallback s,
                        Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    // The guilds are copied because the twins are built later on the worker, when the mutex has
    // been released and pointers into self.guilds could be stale.
    std::vector<Guild> guilds;
    for (const Guild* guild : MyGuilds(self)) {
        guilds.push_back(*guild);
    }
    using Snapshot = std::tuple<std::vector<Guild>, std::vector<Invite>, std::vector<Application>>;
    return Respond(self, PendingOf(s, f, u),
                   TwinAnswer<Marshaling_C_API_GuildsGuildListSuccessCallback>(
                       Snapshot{std::move(guilds), self.invites, self.applications}, [](Twins& twins, const Snapshot& snapshot) {
                           return GuildListTwin(twins, std::get<0>(snapshot), std::get<1>(snapshot), std::get<2>(snapshot));
                       }));
}

// Any member may invite, not just owners and officers. The invite takes its context from the guild
// and its sender from the current user. Whether the invited user can really join is decided later
// by Join, when the invite is accepted.
int64_t SendInvite(GuildsState state, int64_t guildId, int64_t to, Marshaling_C_API_GuildsGuildSuccessCallback s,
                   Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    if (self.MemberOf(*guild, self.user) == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(NotMember));
    }
    if (self.MemberOf(*guild, to) != nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(AlreadyMember));
    }
    self.invites.push_back(Invite{self.TakeId(), guildId, guild->context, self.user, to});
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}

// Shared body of accepting and rejecting. The user must have at least one invite to the guild.
// When several members have invited the same user, one answer settles all of those invites.
int64_t AnswerInvite(GuildsState state, int64_t guildId, const bool accept, Marshaling_C_API_GuildsGuildSuccessCallback s,
                     Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    const bool invited = std::any_of(self.invites.begin(), self.invites.end(),
                                     [&](const Invite& i) { return i.guildId == guildId && i.to == self.user; });
    if (!invited) {
        return Respond(self, PendingOf(s, f, u), Fail(NoInvite));
    }
    if (accept) {
        // Join itself drops the invites through DropRequestsOf, so the accept branch does not
        // erase them. If Join refuses, for instance because the guild is full, nothing has changed
        // and the invite stays open for another try.
        const int32_t code = Join(self, *guild, true);
        if (code != Ok) {
            return Respond(self, PendingOf(s, f, u), Fail(code));
        }
    } else {
        std::erase_if(self.invites, [&](const Invite& i) { return i.guildId == guildId && i.to == self.user; });
    }
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}
int64_t AcceptInvite(GuildsState st, int64_t g, Marshaling_C_API_GuildsGuildSuccessCallback s,
                     Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return AnswerInvite(st, g, true, s, f, u);
}
int64_t RejectInvite(GuildsState st, int64_t g, Marshaling_C_API_GuildsGuildSuccessCallback s,
                     Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return AnswerInvite(st, g, false, s, f, u);
}

Marshaling_C_API_GuildsInviteList InviteListTwin(Twins& twins, const std::vector<Invite>& invites) {
    std::vector<Marshaling_C_API_GuildsInvite> items;
    for (const Invite& invite : invites) {
        items.push_back(twins.Of(invite));
    }
    const auto count = static_cast<int32_t>(items.size());
    return Marshaling_C_API_GuildsInviteList{twins.Array(std::move(items)), count};
}

// Without a context the user's invites from all contexts are returned; with one, just those whose
// stored context is equal to it. The result is a copy, so it can be used after the mutex is
// released.
std::vector<Invite> InvitesFor(const GuildsImpl& self, const std::optional<std::string>& context) {
    std::vector<Invite> mine;
    for (const Invite& invite : self.invites) {
        if (invite.to == self.user && (!context || invite.context == *context)) {
            mine.push_back(invite);
        }
    }
    return mine;
}

// The user's invites in one context, or in all (no context).
int64_t RespondWithInvites(GuildsState state, const std::optional<std::string>& context,
                           Marshaling_C_API_GuildsInviteListSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    // InviteListTwin can be passed directly because its parameters are what TwinAnswer hands over:
    // the Twins object and the snapshot. The getters use the same function, so both routes give
    // the same contents.
    return Respond(self, PendingOf(s, f, u),
                   TwinAnswer<Marshaling_C_API_GuildsInviteListSuccessCallback>(InvitesFor(self, context), &InviteListTwin));
}
int64_t RequestMyInvites(GuildsState state, const char* context, Marshaling_C_API_GuildsInviteListSuccessCallback s,
                         Marshaling_C_API_GuildsFailureCallback f, void* u) {
    // The string becomes an optional that holds a value, so this call filters by context whatever
    // the text is. Leaving the filter out takes std::nullopt, as in RequestAllMyInvites.
    return RespondWithInvites(state, Str(context), s, f, u);
}
int64_t RequestAllMyInvites(GuildsState state, Marshaling_C_API_GuildsInviteListSuccessCallback s,
                            Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return RespondWithInvites(state, std::nullopt, s, f, u);
}

int64_t SendApplication(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsGuildSuccessCallback s,
                        Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    if (self.MemberOf(*guild, self.user) != nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(AlreadyMember));
    }
    // One open application per user and guild. Once it has been cancelled or answered the user may
    // apply again, as both remove the entry.
    const bool applied = std::any_of(self.applications.begin(), self.applications.end(),
                                     [&](const Application& a) { return a.guildId == guildId && a.from == self.user; });
    if (applied) {
        return Respond(self, PendingOf(s, f, u), Fail(AlreadyApplied));
    }
    self.applications.push_back(Application{self.TakeId(), guildId, guild->context, self.user, NowMs()});
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}

int64_t CancelApplication(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsGuildSuccessCallback s,
                          Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    const auto removed =
        std::erase_if(self.applications, [&](const Application& a) { return a.guildId == guildId && a.from == self.user; });
    // Nothing was erased, so memory still equals the rollback copies and there is nothing to save
    // or undo; the caller is told that there was no application to cancel.
    if (removed == 0) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}

// Moderation common part: the guild exists and the user moderates it.
Guild* Moderated(GuildsImpl& self, const int64_t guildId, int32_t& code) {
    Guild* guild = self.Find(guildId);
    if (guild == nullptr) {
        code = GuildNotFound;
        return nullptr;
    }
    if (!self.Moderates(*guild)) {
        code = NotAuthorised;
        return nullptr;
    }
    code = Ok;
    return guild;
}

// Shared body of accepting and rejecting an application, for owners and officers. It does not use
// Join, because Join acts for the current user while here the applicant `who` is the one to be
// added.
int64_t AnswerApplication(GuildsState state, int64_t guildId, int64_t who, const bool accept,
                          Marshaling_C_API_GuildsGuildSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    int32_t code = Ok;
    Guild* guild = Moderated(self, guildId, code);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(code));
    }
    const bool applied = std::any_of(self.applications.begin(), self.applications.end(),
                                     [&](const Application& a) { return a.guildId == guildId && a.from == who; });
    if (!applied) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    // The refusals in this branch return before anything changes, so the application stays open
    // and can be accepted later, for example once a place is free. GuildOf is asked again because
    // the applicant may have joined another guild of this context since applying.
    if (accept) {
        if (static_cast<int32_t>(guild->members.size()) >= guild->maxMembers) {
            return Respond(self, PendingOf(s, f, u), Fail(GuildIsFull));
        }
        if (self.GuildOf(who, guild->context) != nullptr) {
            return Respond(self, PendingOf(s, f, u), Fail(AlreadyMemberOfAGuild));
        }
        guild->members.push_back(Member{who, StatusMember});
    }
    // Runs for both answers. Besides the application it removes invites to the same user for this
    // guild, so a rejected applicant can't use an older invite to get in after all.
    self.DropRequestsOf(guildId, who);
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}
int64_t AcceptApplication(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                          Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return AnswerApplication(st, g, c, true, s, f, u);
}
int64_t RejectApplication(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                          Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return AnswerApplication(st, g, c, false, s, f, u);
}

int64_t RequestApplications(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsApplicationListSuccessCallback s,
                            Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    if (self.Find(guildId) == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(GuildNotFound));
    }
    std::vector<Application> list;
    for (const Application& a : self.applications) {
        if (a.guildId == guildId) {
            list.push_back(a);
        }
    }
    return Respond(self, PendingOf(s, f, u),
                   TwinAnswer<Marshaling_C_API_GuildsApplicationListSuccessCallback>(
                       std::move(list), [](Twins& twins, const std::vector<Application>& applications) {
                           std::vector<Marshaling_C_API_GuildsApplication> items;
                           for (const Application& a : applications) {
                               items.push_back(twins.Of(a));
                           }
                           const auto count = static_cast<int32_t>(items.size());
                           return Marshaling_C_API_GuildsApplicationList{twins.Array(std::move(items)), count};
                       }));
}

// All that MyApplicationsTwin needs on the worker: each of the user's applications with a copy of
// its guild, plus the full invite and application lists, from which Twins::Of picks those
// belonging to each guild.
struct MyApplicationsSnapshot {
    std::vector<std::pair<Application, Guild>> items;
    std::vector<Invite> invites;
    std::vector<Application> applications;
};

MyApplicationsSnapshot MyApplications(GuildsImpl& self, const std::optional<std::string>& context) {
    MyApplicationsSnapshot snapshot{{}, self.invites, self.applications};
    for (const Application& a : self.applications) {
        if (a.from == self.user && (!context || a.context == *context)) {
            // An application whose guild is not in the list is left out, since the twin pairs each
            // application with a guild and there would be nothing to put there.
            if (const Guild* guild = self.Find(a.guildId)) {
                snapshot.items.emplace_back(a, *guild);
            }
        }
    }
    return snapshot;
}

Marshaling_C_API_GuildsMyApplicationList MyApplicationsTwin(Twins& twins, const MyApplicationsSnapshot& snapshot) {
    std::vector<Marshaling_C_API_GuildsMyApplication> items;
    for (const auto& [application, guild] : snapshot.items) {
        items.push_back(Marshaling_C_API_GuildsMyApplication{twins.Of(application),
                                                             twins.Of(guild, snapshot.invites, snapshot.applications)});
    }
    // The count is read ahead of the move, as the vector is empty once Array has taken it over.
    const auto count = static_cast<int32_t>(items.size());
    return Marshaling_C_API_GuildsMyApplicationList{twins.Array(std::move(items)), count};
}

// The user's applications in one context, or in all (no context).
int64_t RespondWithMyApplications(GuildsState state, const std::optional<std::string>& context,
                                  Marshaling_C_API_GuildsMyApplicationListSuccessCallback s,
                                  Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    return Respond(self, PendingOf(s, f, u),
                   TwinAnswer<Marshaling_C_API_GuildsMyApplicationListSuccessCallback>(MyApplications(self, context),
                                                                                       &MyApplicationsTwin));
}
int64_t RequestMyApplications(GuildsState state, const char* context, Marshaling_C_API_GuildsMyApplicationListSuccessCallback s,
                              Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return RespondWithMyApplications(state, Str(context), s, f, u);
}
int64_t RequestAllMyApplications(GuildsState state, Marshaling_C_API_GuildsMyApplicationListSuccessCallback s,
                                 Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return RespondWithMyApplications(state, std::nullopt, s, f, u);
}

int64_t RequestGuild(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsGuildSuccessCallback s,
                     Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    const Guild* guild = self.Find(guildId);
    return Respond(self, PendingOf(s, f, u), guild == nullptr ? Fail(GuildNotFound) : GuildAnswer(self, *guild));
}

// Ban, unban, kick, status change and ownership transfer share their checks.
enum class Moderation { Ban, Unban, Kick, Status, Transfer };

// Runs the shared checks, makes one change and saves it. `status` matters just for
// Moderation::Status; the other wrappers pass 0. Refusals inside the switch happen before their
// case has changed anything.
int64_t Moderate(GuildsState state, int64_t guildId, int64_t who, const Moderation what, const int32_t status,
                 Marshaling_C_API_GuildsGuildSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    int32_t code = Ok;
    Guild* guild = Moderated(self, guildId, code);
    if (guild == nullptr) {
        return Respond(self, PendingOf(s, f, u), Fail(code));
    }
    // May be null, and the cases that need a member test for it. Ban and Unban don't, because a
    // user can be banned or unbanned without being in the guild. After an erase from `members`
    // this pointer is stale, so Ban and Kick do not use it afterwards.
    Member* target = self.MemberOf(*guild, who);
    switch (what) {
        case Moderation::Ban:
            // The id is added just once, so banning the same user again leaves the list as it is.
            // Removing the membership and the open requests in the same change keeps an earlier
            // invite from surviving the ban.
            if (std::find(guild->banned.begin(), guild->banned.end(), who) == guild->banned.end()) {
                guild->banned.push_back(who);
            }
            std::erase_if(guild->members, [&](const Member& m) { return m.user == who; });
            self.DropRequestsOf(guildId, who);
            break;
        case Moderation::Unban:
            // Unbanning someone who is not on the list removes nothing and still counts as
            // success.
            std::erase(guild->banned, who);
            break;
        case Moderation::Kick:
            if (target == nullptr) {
                return Respond(self, PendingOf(s, f, u), Fail(NotMember));
            }
            // Unlike a ban this leaves no trace: the user may join again under the usual rules of
            // Join.
            std::erase_if(guild->members, [&](const Member& m) { return m.user == who; });
            break;
        case Moderation::Status:
            if (target == nullptr) {
                return Respond(self, PendingOf(s, f, u), Fail(NotMember));
            }
            target->status = status;
            break;
        case Moderation::Transfer:
            if (target == nullptr) {
                return Respond(self, PendingOf(s, f, u), Fail(NotMember));
            }
            // Owners are demoted before the target is promoted, and the order matters when the
            // target already is the owner. They become an officer here and owner again below; the
            // other way round, the loop would demote them last and leave the guild without an
            // owner.
            for (Member& member : guild->members) {
                if (member.status == StatusOwner) {
                    member.status = StatusOfficer;
                }
            }
            target->status = StatusOwner;
            break;
    }
    if (!self.Save()) {
        return Respond(self, PendingOf(s, f, u), Fail(Error));
    }
    return Respond(self, PendingOf(s, f, u), GuildAnswer(self, *guild));
}
int64_t BanMember(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                  Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return Moderate(st, g, c, Moderation::Ban, 0, s, f, u);
}
int64_t UnbanMember(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                    Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return Moderate(st, g, c, Moderation::Unban, 0, s, f, u);
}
int64_t KickMember(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                   Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return Moderate(st, g, c, Moderation::Kick, 0, s, f, u);
}
int64_t ChangeMemberStatus(GuildsState st, int64_t g, int64_t c, int32_t status, Marshaling_C_API_GuildsGuildSuccessCallback s,
                           Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return Moderate(st, g, c, Moderation::Status, status, s, f, u);
}
int64_t TransferOwnership(GuildsState st, int64_t g, int64_t c, Marshaling_C_API_GuildsGuildSuccessCallback s,
                          Marshaling_C_API_GuildsFailureCallback f, void* u) {
    return Moderate(st, g, c, Moderation::Transfer, 0, s, f, u);
}

// The values are given by position, so they depend on the field order in the header. The name
// range is the pair that CheckName enforces, 3 to 30. No pointer here leads to owned memory, so no
// Twins is needed.
Marshaling_C_API_GuildsCommonGuildSettings SettingsTwin() {
    return Marshaling_C_API_GuildsCommonGuildSettings{{NameMin, NameMax}, {0, DescriptionMax}, nullptr, 0};
}

int64_t RequestCommonGuildSettings(GuildsState state, Marshaling_C_API_GuildsCommonGuildSettingsSuccessCallback s,
                                   Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    return Respond(self, PendingOf(s, f, u),
                   TwinAnswer<Marshaling_C_API_GuildsCommonGuildSettingsSuccessCallback>(
                       0, [](Twins&, int) { return SettingsTwin(); }));
}

// Answers with the guild as it stands, the way RequestGuild does. No state changes, so there is no
// Save.
int64_t ReportAbusiveContent(GuildsState state, int64_t guildId, int32_t, Marshaling_C_API_GuildsGuildSuccessCallback s,
                             Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    const Guild* guild = self.Find(guildId);
    return Respond(self, PendingOf(s, f, u), guild == nullptr ? Fail(GuildNotFound) : GuildAnswer(self, *guild));
}

// Search results carry the number of members and not the lists of members, invites and
// applications, so the matching guilds alone are enough of a snapshot. Shared by searching and
// suggesting.
Answer SearchAnswer(std::vector<Guild> found) {
    return TwinAnswer<Marshaling_C_API_GuildsSearchSuccessCallback>(
        std::move(found), [](Twins& twins, const std::vector<Guild>& guilds) {
            std::vector<Marshaling_C_API_GuildsGuildSearchResult> items;
            for (const Guild& g : guilds) {
                Marshaling_C_API_GuildsGuildSearchResult r{};
                r.guildId = g.id;
                r.context = twins.Text(g.context);
                r.realm = twins.Text(g.realm);
                r.name = twins.Text(g.name);
                r.description = twins.Text(g.description);
                r.isApplicationRequired = g.applicationRequired ? 1 : 0;
                r.maxNumMembers = g.maxMembers;
                r.minMemberLevel = g.minLevel;
                r.numMembers = static_cast<int32_t>(g.members.size());
                r.autoJoinLimit = g.autoJoinLimit;
                items.push_back(r);
            }
            const auto count = static_cast<int32_t>(items.size());
            return Marshaling_C_API_GuildsGuildSearchResultList{twins.Array(std::move(items)), count};
        });
}

// Context and realm must be equal, while `text` may appear anywhere in the name, with case taken
// into account. Guilds the user belongs to are left out unless includeOwn is set. Full guilds and
// guilds that require an application are included.
std::vector<Guild> Matching(GuildsImpl& self, const std::string& context, const std::string& realm, const std::string& text,
                            const bool includeOwn) {
    std::vector<Guild> found;
    for (Guild& guild : self.guilds) {
        const bool own = self.MemberOf(guild, self.user) != nullptr;
        if (guild.context == context && guild.realm == realm && guild.name.find(text) != std::string::npos &&
            (includeOwn || !own)) {
            found.push_back(guild);
        }
    }
    return found;
}

int64_t SearchGuilds(GuildsState state, Marshaling_C_API_GuildsSearchParams params, Marshaling_C_API_GuildsSearchSuccessCallback s,
                     Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    return Respond(self, PendingOf(s, f, u),
                   SearchAnswer(Matching(self, Str(params.context), Str(params.realm), Str(params.searchString),
                                         params.canIncludeOwnGuild != 0)));
}

int64_t SuggestGuilds(GuildsState state, Marshaling_C_API_GuildsSuggestParams params,
                      Marshaling_C_API_GuildsSearchSuccessCallback s, Marshaling_C_API_GuildsFailureCallback f, void* u) {
    LOCKED(state);
    std::vector<Guild> found = Matching(self, Str(params.context), Str(params.realm), "", params.canIncludeOwnGuild != 0);
    // A suggestion is meant to have room, so guilds at or above their limit are dropped here;
    // SearchGuilds does list them. The erase works on the copies and leaves the real list alone.
    std::erase_if(found, [](const Guild& g) { return static_cast<int32_t>(g.members.size()) >= g.maxMembers; });
    return Respond(self, PendingOf(s, f, u), SearchAnswer(std::move(found)));
}

// Drops the request's answer. An answer already being delivered is waited for (unless it is
// that answer's own callback unsubscribing), so no callback of the request runs after this.
void UnsubscribeCallback(GuildsState state, int64_t callbackHandle) {
    GuildsImpl& self = Self(state);
    std::unique_lock lock(self.mutex);
    // Covers a request still waiting in the queue: its task finds no entry and returns without
    // calling back. For an answer being delivered the entry is already gone, and the wait below
    // takes over.
    self.pending.erase(callbackHandle);
    // Waiting releases the mutex, which the worker needs to report that it has finished. If
    // request 7 is being delivered and another thread unsubscribes 7, this sleeps until
    // `delivering` is 0 again. Handles below 1 are let through at once, because 0 would equal the
    // idle value and wait without end. The thread test keeps a callback that unsubscribes itself
    // from waiting for its own return.
    self.delivered.wait(lock, [&] {
        return callbackHandle < 1 || self.delivering != callbackHandle ||
               self.deliveringThread == std::this_thread::get_id();
    });
}

// Getters: a heap copy the matching discard entry frees.
template <typename Twin, typename Build>
Twin* Hold(GuildsImpl& self, Build&& build) {
    auto held = std::make_shared<Held<Twin>>();
    // The twin is built after the holder is on the heap, so its pointers refer to the Twins that
    // will live beside it. The caller must hold the mutex, since `build` may read the lists and
    // `held` is changed below.
    held->twin = build(held->twins);
    Twin* pointer = &held->twin;
    // `pointer` is taken before the holder is moved into the map. The map then has the one
    // reference to it, and the caller's pointer is valid until Discard erases the entry or the
    // instance is destroyed.
    self.held.emplace(pointer, std::move(held));
    return pointer;
}

// Looks the address up and frees the holder found there. A pointer that is not in the map, null
// included, erases nothing, since map erase by key simply finds no entry.
void Discard(GuildsState state, const void* pointer) {
    LOCKED(state);
    self.held.erase(pointer);
}

Marshaling_C_API_GuildsGuild* GetGuildOrNull(GuildsImpl& self, const Guild* guild) {
    if (guild == nullptr) {
        return nullptr;
    }
    // Capturing by reference is fine here because Hold runs the lambda before it returns, still
    // under the caller's mutex. The request functions can't do this and need a snapshot.
    return Hold<Marshaling_C_API_GuildsGuild>(self, [&](Twins& twins) { return twins.Of(*guild, self.invites, self.applications); });
}

Marshaling_C_API_GuildsGuild* GetMyGuild(GuildsState state, const char* context) {
    LOCKED(state);
    return GetGuildOrNull(self, self.GuildOf(self.user, Str(context)));
}
Marshaling_C_API_GuildsGuild* GetGuild(GuildsState state, int64_t guildId) {
    LOCKED(state);
    return GetGuildOrNull(self, self.Find(guildId));
}
void DiscardGuild(GuildsState state, Marshaling_C_API_GuildsGuild* guild) { Discard(state, guild); }

Marshaling_C_API_GuildsGuildList* GetMyGuilds(GuildsState state) {
    LOCKED(state);
    std::vector<Guild> guilds;
    for (const Guild* guild : MyGuilds(self)) {
        guilds.push_back(*guild);
    }
    return Hold<Marshaling_C_API_GuildsGuildList>(
        self, [&](Twins& twins) { return GuildListTwin(twins, guilds, self.invites, self.applications); });
}
void DiscardGuildList(GuildsState state, Marshaling_C_API_GuildsGuildList* list) { Discard(state, list); }

// The user's invites in one context, or in all (no context).
Marshaling_C_API_GuildsInviteList* HoldInvites(GuildsState state, const std::optional<std::string>& context) {
    LOCKED(state);
    const auto invites = InvitesFor(self, context);
    return Hold<Marshaling_C_API_GuildsInviteList>(self, [&](Twins& twins) { return InviteListTwin(twins, invites); });
}
Marshaling_C_API_GuildsInviteList* GetMyInvites(GuildsState state, const char* context) {
    return HoldInvites(state, Str(context));
}
Marshaling_C_API_GuildsInviteList* GetAllMyInvites(GuildsState state) { return HoldInvites(state, std::nullopt); }
void DiscardInviteList(GuildsState state, Marshaling_C_API_GuildsInviteList* list) { Discard(state, list); }

// The user's applications in one context, or in all (no context).
Marshaling_C_API_GuildsMyApplicationList* HoldMyApplications(GuildsState state, const std::optional<std::string>& context) {
    LOCKED(state);
    const auto snapshot = MyApplications(self, context);
    return Hold<Marshaling_C_API_GuildsMyApplicationList>(self, [&](Twins& twins) { return MyApplicationsTwin(twins, snapshot); });
}
Marshaling_C_API_GuildsMyApplicationList* GetMyApplications(GuildsState state, const char* context) {
    return HoldMyApplications(state, Str(context));
}
Marshaling_C_API_GuildsMyApplicationList* GetAllMyApplications(GuildsState state) {
    return HoldMyApplications(state, std::nullopt);
}
void DiscardMyApplicationList(GuildsState state, Marshaling_C_API_GuildsMyApplicationList* list) { Discard(state, list); }

Marshaling_C_API_GuildsCommonGuildSettings* GetCommonGuildSettings(GuildsState state) {
    LOCKED(state);
    return Hold<Marshaling_C_API_GuildsCommonGuildSettings>(self, [](Twins&) { return SettingsTwin(); });
}
void DiscardCommonGuildSettings(GuildsState state, Marshaling_C_API_GuildsCommonGuildSettings* settings) {
    Discard(state, settings);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(guilds)

RUVO_STANDIN_EXPORT GuildsModule* ruvo_guilds_instantiate(void* const logger, void* const urlProvider,
                                                          void* const jsonRpc, void* const cuidProvider,
                                                          void* const fileSystem, void* const rootDirProvider,
                                                          void* const sessionKeyProvider,
                                                          Marshaling_C_API_GuildsConfig) {
    auto& control = StandinCore::LibraryControl();
    // Tested before anything is allocated, so a start that is to fail returns null with nothing to
    // clean up.
    if (control.TakeFailure()) {
        control.Report("ruvo_guilds_instantiate failed");
        return nullptr;
    }
    auto* impl = new GuildsImpl();
    impl->dependencies = StandinCore::Dependencies{
        logger, urlProvider, jsonRpc, cuidProvider, fileSystem, rootDirProvider, sessionKeyProvider};
    // The store has to be in place before Load, which reads the next id and the three lists from
    // it.
    impl->store = AccountStandin::Store(AccountStandin::FolderOf(rootDirProvider, AccountStandin::Folder::NonSynced), "guilds.json");
    impl->Load();
    // Filled by position, so the order must match GuildsApi in the header. The compiler does not
    // notice when two entries of the same signature, such as BanMember and KickMember, change
    // places.
    const GuildsApi api{&AutoJoinGuild,        &AutoJoinSuggestedGuild,   &JoinGuild,
                        &CreateGuild,          &UpdateGuild,              &LeaveGuild,
                        &RequestMyGuild,       &GetMyGuild,               &DiscardGuild,
                        &RequestMyGuilds,      &GetMyGuilds,              &DiscardGuildList,
                        &SendInvite,           &AcceptInvite,             &RejectInvite,
                        &RequestMyInvites,     &GetMyInvites,             &RequestAllMyInvites,
                        &GetAllMyInvites,      &DiscardInviteList,        &SendApplication,
                        &CancelApplication,    &AcceptApplication,        &RejectApplication,
                        &RequestApplications,  &RequestMyApplications,    &GetMyApplications,
                        &RequestAllMyApplications, &GetAllMyApplications, &DiscardMyApplicationList,
                        &RequestGuild,         &GetGuild,                 &BanMember,
                        &UnbanMember,          &KickMember,               &ChangeMemberStatus,
                        &TransferOwnership,    &RequestCommonGuildSettings, &GetCommonGuildSettings,
                        &DiscardCommonGuildSettings, &ReportAbusiveContent, &SearchGuilds,
                        &SuggestGuilds,        &UnsubscribeCallback};
    GuildsModule* block = StandinCore::MakeBlock<GuildsModule>(impl, api);
    if (block == nullptr) {
        // No block was made to take charge of the state, so it is deleted here. On success the
        // block carries it until ruvo_guilds_free.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_guilds_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_guilds_free(GuildsModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // Queued answers refer to the state by reference, so the worker is drained before the block
    // and the state go. The mutex must not be held here, because those answers lock it themselves.
    Self(instance->state).worker.Drain();
    StandinCore::FreeBlock<GuildsImpl>(instance);
    control.CountFree();
    control.Report("ruvo_guilds_free");
}

RUVO_STANDIN_EXPORT void ruvo_guilds_standin_set_user(GuildsModule* const instance, const int64_t coreUserId) {
    GuildsImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // Switches the acting user for later calls. Guilds, invites and applications of all users
    // share one store, so switching lets one process play several users, for example to send an
    // invite as 1 and accept it as 2.
    self.user = coreUserId;
}

// Takes no lock, since the queued answers need the mutex to run.
RUVO_STANDIN_EXPORT void ruvo_guilds_standin_drain(GuildsModule* const instance) { Self(instance->state).worker.Drain(); }

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(guilds, GuildsModule, GuildsImpl)
