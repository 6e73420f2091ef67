// libruvo-action-code stand-in. Codes live in memory for the instance's life. A player may
// create 5 codes; each can be used 3 times by other players within 7 days. Create without a
// type answers INVALID_ACTION, past the limit MAX_USER_CREATION_LIMIT_REACHED; submitting an
// unknown code answers INVALID_ACTION_CODE, one's own code NOT_ALLOWED, a used-up or expired
// one MAX_TIMES_REACHED. Every call returns a request id and answers on the worker.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_action_code.h"

namespace {

// These values go out as the first argument of the failure callback. Answer uses 0 for "no
// failure", so a new code must not be 0.
enum : int32_t {
    NotAllowed = 1,
    InvalidActionCode = 2,
    InvalidAction = 3,
    MaxTimesReached = 4,
    MaxUserCreationLimitReached = 5,
};
constexpr int32_t CreationLimit = 5;
constexpr int32_t Usages = 3;
// Comes to 604,800,000 ms. The LL makes the whole product 64-bit; in 32-bit arithmetic a lifetime
// of 25 days would already overflow.
constexpr int64_t LifetimeMs = 7LL * 24 * 60 * 60 * 1000;

// Nothing here erases a code: one that is used up or expired stays in the map, still appears in
// its creator's list and still counts toward CreationLimit.
struct Code {
    std::string id;
    int64_t creator = 0;
    std::string entity;
    std::string type;
    int64_t created = 0;
    int64_t expires = 0;
    int32_t usagesLeft = 0;
};

// The callbacks of one unanswered request. Only one of success and successList is filled, and it
// must match the list flag of the Answer, because Respond calls the chosen pointer without a null
// test.
struct Pending {
    void (*success)(const Marshaling_C_API_ActionCodeInfo*, void*) = nullptr;
    void (*successList)(const Marshaling_C_API_ActionCodeInfoList*, void*) = nullptr;
    Marshaling_C_API_ActionCodeFailureCallback failure = nullptr;
    void* userData = nullptr;
};

struct ActionCodeImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Guards codes, pending, player and both counters, which API calls and the worker's jobs reach
    // from different threads.
    std::mutex mutex;
    std::map<std::string, Code> codes;
    std::map<int64_t, Pending> pending;
    int64_t player = 1;
    int64_t nextRequest = 1;
    int64_t nextCode = 1;
    StandinCore::Worker worker;  // last: joined before the state goes
};

ActionCodeImpl& Self(const ActionCodeState& state) { return StandinCore::SelfOf<ActionCodeImpl>(state); }

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Copies no text: the pointers borrow from the given Code, which must stay alive and unchanged
// while the view is in use.
Marshaling_C_API_ActionCodeInfo View(const Code& code) {
    return Marshaling_C_API_ActionCodeInfo{code.id.c_str(), code.creator, code.entity.c_str(), code.type.c_str(),
                                           code.created, code.expires, code.usagesLeft};
}

// Takes the request and answers it on the worker: the code (a copy), the player's codes, or a failure.
struct Answer {
    // 0 means success; any other value wins over list and codes.
    int32_t failure = 0;
    bool list = false;
    // Copies, so the answer shows the code as it was at the call, whatever later calls change. A
    // successful single answer needs one entry here; a list may be empty.
    std::vector<Code> codes;
};

// Looks the request up again when the job runs instead of carrying its callbacks along. Callers
// release the mutex first. The job holds self by reference, so the instance must outlive it.
void Respond(ActionCodeImpl& self, const int64_t request, Answer answer) {
    self.worker.Post([&self, request, answer = std::move(answer)] {
        Pending pending;
        {
            const std::lock_guard lock(self.mutex);
            const auto found = self.pending.find(request);
            if (found == self.pending.end()) {
                return;
            }
            // Copied and erased under the lock, so a request is answered at most once. The
            // callbacks below run after the lock is released; a callback that calls back into this
            // API would otherwise deadlock on the non-recursive mutex.
            pending = found->second;
            self.pending.erase(found);
        }
        if (answer.failure != 0) {
            pending.failure(answer.failure, pending.userData);
        } else if (answer.list) {
            std::vector<Marshaling_C_API_ActionCodeInfo> infos;
            for (const Code& code : answer.codes) {
                infos.push_back(View(code));
            }
            // The list and the texts it points to live only until the callback returns, so a
            // receiver must copy what it keeps.
            const Marshaling_C_API_ActionCodeInfoList list{infos.data(), static_cast<int32_t>(infos.size())};
            pending.successList(&list, pending.userData);
        } else {
            const Marshaling_C_API_ActionCodeInfo info = View(answer.codes.front());
            pending.success(&info, pending.userData);
        }
    });
}

// The caller must hold the mutex. Ids start at 1 and only rise, so a request id is not reused
// within an instance.
int64_t Track(ActionCodeImpl& self, const Pending& pending) {
    const int64_t id = self.nextRequest++;
    self.pending.emplace(id, pending);
    return id;
}

int64_t CreateActionCode(ActionCodeState state, const char* const type, const char* const entity,
                         Marshaling_C_API_ActionCodeCreateSuccessCallback onSuccess,
                         Marshaling_C_API_ActionCodeFailureCallback onFailure, void* const userData) {
    ActionCodeImpl& self = Self(state);
    Answer answer;
    int64_t request = 0;
    {
        const std::lock_guard lock(self.mutex);
        request = Track(self, Pending{onSuccess, nullptr, onFailure, userData});
        int32_t own = 0;
        for (const auto& [id, code] : self.codes) {
            own += code.creator == self.player ? 1 : 0;
        }
        // Checked before the limit: a player who already has 5 codes and passes no type gets
        // InvalidAction.
        if (type == nullptr || *type == 0) {
            answer.failure = InvalidAction;
        } else if (own >= CreationLimit) {
            answer.failure = MaxUserCreationLimitReached;
        } else {
            Code code;
            code.id = "AC-" + std::to_string(self.nextCode++);
            code.creator = self.player;
            // A null entity is stored as empty text, since a std::string must not be built from a
            // null pointer.
            code.entity = entity != nullptr ? entity : "";
            code.type = type;
            code.created = NowMs();
            code.expires = code.created + LifetimeMs;
            code.usagesLeft = Usages;
            self.codes[code.id] = code;
            answer.codes.push_back(code);
        }
    }
    Respond(self, request, std::move(answer));
    return request;
}

int64_t SubmitActionCode(ActionCodeState state, const char* const id, Marshaling_C_API_ActionCodeSubmitSuccessCallback onSuccess,
                         Marshaling_C_API_ActionCodeFailureCallback onFailure, void* const userData) {
    ActionCodeImpl& self = Self(state);
    Answer answer;
    int64_t request = 0;
    {
        const std::lock_guard lock(self.mutex);
        request = Track(self, Pending{onSuccess, nullptr, onFailure, userData});
        // A null id takes the same path as an unknown one; the map's find would otherwise build a
        // std::string from null.
        const auto found = id != nullptr ? self.codes.find(id) : self.codes.end();
        if (found == self.codes.end()) {
            answer.failure = InvalidActionCode;
        } else if (found->second.creator == self.player) {
            // Tested before usages and expiry, so creators get NotAllowed even for their own
            // expired codes.
            answer.failure = NotAllowed;
        } else if (found->second.usagesLeft <= 0 || found->second.expires <= NowMs()) {
            answer.failure = MaxTimesReached;
        } else {
            // Lowered before the copy is taken, so the first submit answers usagesLeft 2 and the
            // third 0; a fourth fails. A code is already expired at the exact millisecond of
            // expires.
            --found->second.usagesLeft;
            answer.codes.push_back(found->second);
        }
    }
    Respond(self, request, std::move(answer));
    return request;
}

// Reads only: it uses up nothing and checks neither creator nor expiry, so spent and expired codes
// are still described.
int64_t RequestActionCodeInfo(ActionCodeState state, const char* const id,
                              Marshaling_C_API_ActionCodeRequestInfoSuccessCallback onSuccess,
                              Marshaling_C_API_ActionCodeFailureCallback onFailure, void* const userData) {
    ActionCodeImpl& self = Self(state);
    Answer answer;
    int64_t request = 0;
    {
        const std::lock_guard lock(self.mutex);
        request = Track(self, Pending{onSuccess, nullptr, onFailure, userData});
        const auto found = id != nullptr ? self.codes.find(id) : self.codes.end();
        if (found == self.codes.end()) {
            answer.failure = InvalidActionCode;
        } else {
            answer.codes.push_back(found->second);
        }
    }
    Respond(self, request, std::move(answer));
    return request;
}

// Has no failure case of its own; a player without codes gets a list of size 0. The order is that
// of the id texts, so "AC-10" comes before "AC-2".
int64_t RequestPlayerActionCodeInfos(ActionCodeState state, Marshaling_C_API_ActionCodeRequestInfosSuccessCallback onSuccess,
                                     Marshaling_C_API_ActionCodeFailureCallback onFailure, void* const userData) {
    ActionCodeImpl& self = Self(state);
    Answer answer;
    answer.list = true;
    int64_t request = 0;
    {
        const std::lock_guard lock(self.mutex);
        request = Track(self, Pending{nullptr, onSuccess, onFailure, userData});
        for (const auto& [id, code] : self.codes) {
            if (code.creator == self.player) {
                answer.codes.push_back(code);
            }
        }
    }
    Respond(self, request, std::move(answer));
    return request;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(action_code)

RUVO_STANDIN_EXPORT ActionCodeModule* ruvo_action_code_instantiate(void* const logger,
                                                                   void* const urlProvider,
                                                                   void* const jsonRpc) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_action_code_instantiate failed");
        return nullptr;
    }
    auto* impl = new ActionCodeImpl();
    impl->dependencies = StandinCore::Dependencies{logger, urlProvider, jsonRpc};
    ActionCodeModule* block = StandinCore::MakeBlock<ActionCodeModule>(
        impl, ActionCodeApi{&CreateActionCode, &SubmitActionCode, &RequestActionCodeInfo, &RequestPlayerActionCodeInfos});
    if (block == nullptr) {
        // Without a block nothing else holds impl, so it is deleted here.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_action_code_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_action_code_free(ActionCodeModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // Queued jobs refer to the impl, so the worker is drained before the block is freed.
    Self(instance->state).worker.Drain();
    StandinCore::FreeBlock<ActionCodeImpl>(instance);
    control.CountFree();
    control.Report("ruvo_action_code_free");
}

// Affects later calls only; existing codes keep their creator. A test can create a code as player
// 1, switch to 2 and submit it.
RUVO_STANDIN_EXPORT void ruvo_action_code_standin_set_player(ActionCodeModule* const instance, const int64_t playerId) {
    ActionCodeImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.player = playerId;
}

RUVO_STANDIN_EXPORT void ruvo_action_code_standin_drain(ActionCodeModule* const instance) {
    Self(instance->state).worker.Drain();
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(action_code, ActionCodeModule, ActionCodeImpl)
