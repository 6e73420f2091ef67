// libruvo-deeplinks stand-in. A link (format in ruvo_deeplinks.h) is parsed into steps and
// execution data; runs wait for enable_deeplinks_processing, then go one at a time. Each step
// tells the listeners it is executing and calls the handler of its name with two ids; the
// answer (handler_invocation_result, during the call or later) completes the step and, on
// success, starts the next one. A step without a handler, or an answer other than success,
// ends the run with an error. The getters search the execution data they are given and
// answer pointers into it.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_deeplinks.h"

namespace {

// The type stored with each configuration. Parse picks it from the key's prefix and
// FindConfiguration compares it, so a value can only be read by the getter of its own type.
enum : int32_t { TypeString = 0, TypeInteger = 1, TypeDouble = 2, TypeBool = 3 };
// Any answer other than StepSuccess ends the run. StepError is what Continue itself reports for a
// step that has no handler.
enum : int32_t { StepSuccess = 0, StepError = 3 };
// ResolutionValidationError ends a run whose step has no handler, ResolutionError one whose
// handler answered something other than success.
enum : int32_t { ResolutionSuccess = 0, ResolutionValidationError = 1, ResolutionError = 3 };

// Continue copies this out of the map before the call, so the call needs neither the mutex nor the
// map entry.
struct Handler {
    std::string name;
    Marshaling_C_API_DeeplinksHandler fn;
    void* userData;
};

struct Listener {
    Marshaling_C_API_DeeplinksDeeplinkResolutionStartedCallback started;
    Marshaling_C_API_DeeplinksStepExecutingCallback executing;
    Marshaling_C_API_DeeplinksStepCompletedCallback completed;
    Marshaling_C_API_DeeplinksDeeplinkResolutionFinishedCallback finished;
    void* userData;
};

// One link's steps and execution data; the C arrays point into the owned strings.
struct Run {
    std::string link;
    std::vector<std::string> steps;
    // A deque, because adding at its end leaves the existing strings where they are. In a vector,
    // growth would move short strings and leave the pointers given out by Keep dangling.
    std::deque<std::string> texts;
    std::vector<Marshaling_C_API_DeeplinksExecutionDataConfigurationParam> configurations;
    std::vector<Marshaling_C_API_DeeplinksExecutionDataContextParam> contexts;
    std::vector<Marshaling_C_API_DeeplinksExecutionDataContextParam> serverContexts;
    // The view handed to handlers. Its pointers lead into this Run, so they and whatever the
    // getters return from them are valid only until Finish destroys the run.
    Marshaling_C_API_DeeplinksExecutionData data{};
    // Index of the step to run next. It moves on only after that step's completion has been told,
    // so until then it names the step in progress.
    std::size_t next = 0;
    // Invocation id of the step whose answer is outstanding, or 0 for none. While it is not 0,
    // Continue leaves the whole queue alone, which keeps runs one at a time.
    int64_t waitingFor = 0;
    // True while the handler call is on the stack. An answer arriving then is only recorded, and
    // the loop in Continue acts on it once the handler returns.
    bool inHandler = false;
    // Set by the first accepted answer, so a second one for the same invocation is ignored.
    // Cleared when the next handler is about to be called.
    bool answered = false;
    int32_t outcome = StepSuccess;
    int32_t errorCode = 0;

    const char* Keep(const std::string& text) { return texts.emplace_back(text).c_str(); }
};

struct DeeplinksImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Guards the handlers, the queue, the enabled flag, both counters and the answer fields of the
    // front run. It is released before handlers and listeners are called, since they may call back
    // into functions that lock it.
    std::mutex mutex;
    std::map<int64_t, Handler> handlers;
    // Called outside `mutex`; an unsubscribe returns once no call to that listener runs.
    StandinCore::SubscriberList<Listener> listeners;
    // The front is the run in progress. Runs are held by pointer, so a Run keeps its address when
    // the queue changes and the raw pointers taken in Continue stay usable until Finish pops it.
    std::deque<std::unique_ptr<Run>> runs;
    bool enabled = false;
    // Shared by handlers and listeners, so no two registrations of one instance get the same
    // handle.
    int64_t nextHandle = 1;
    // Starts at 1 because 0 in waitingFor means that no answer is awaited.
    int64_t nextInvocation = 1;
};

DeeplinksImpl& Self(const DeeplinksState& state) { return StandinCore::SelfOf<DeeplinksImpl>(state); }

// Undoes percent encoding and turns '+' into a space, so "a%20b+c" becomes "a b c". The bound i +
// 2 < size asks for two characters after the '%'; a cut-off "%4" at the end is copied as it
// stands.
std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Splits first and decodes after, so an encoded "%2F", "%26" or "%3D" stays inside its step, key
// or value. Answers null for a link without a scheme or without any step.
std::unique_ptr<Run> Parse(const std::string& link) {
    const std::size_t scheme = link.find("://");
    if (scheme == std::string::npos || scheme == 0) {
        return nullptr;
    }
    auto run = std::make_unique<Run>();
    run->link = link;
    const std::size_t query = link.find('?', scheme + 3);
    const std::string path = link.substr(scheme + 3, query == std::string::npos ? std::string::npos : query - scheme - 3);
    // Everything before the first slash is skipped. In "host/a/b" the slash is at 4, so the first
    // step is "a" and the second "b".
    std::size_t at = path.find('/');  // the host comes first
    while (at != std::string::npos) {
        const std::size_t end = path.find('/', at + 1);
        const std::string step = Decode(path.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        // Double or trailing slashes give empty pieces, which are dropped. No step is therefore
        // ever named "".
        if (!step.empty()) {
            run->steps.push_back(step);
        }
        at = end;
    }
    if (run->steps.empty()) {
        return nullptr;
    }
    if (query != std::string::npos) {
        std::size_t start = query + 1;
        // start may equal the size when the link ends in '?' or '&'. substr then gives an empty
        // pair, which has no '=' and is skipped.
        while (start <= link.size()) {
            const std::size_t end = link.find('&', start);
            const std::string pair = link.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::size_t equals = pair.find('=');
            // A pair without '=' or with nothing before it is ignored, while "key=" is kept with
            // an empty value.
            if (equals != std::string::npos && equals > 0) {
                const std::string key = Decode(pair.substr(0, equals));
                const std::string value = Decode(pair.substr(equals + 1));
                // Adds the pair as a configuration if the key has the prefix and a name after it.
                // "int.n" gives the name "n"; a bare "int." is refused by each prefix and ends up
                // as a string named "int.".
                const auto typed = [&](const char* prefix, const int32_t type) {
                    const std::size_t length = std::strlen(prefix);
                    if (key.compare(0, length, prefix) != 0 || key.size() == length) {
                        return false;
                    }
                    Marshaling_C_API_DeeplinksExecutionDataConfigurationParam param{};
                    param.name = run->Keep(key.substr(length));
                    param.type = type;
                    param.value.s = run->Keep(value);
                    // The conversions do not reject bad text: "12x" becomes 12 and "abc" becomes
                    // 0. The type recorded above decides which getter can reach the result.
                    param.value.i = std::strtoll(value.c_str(), nullptr, 10);
                    param.value.d = std::strtod(value.c_str(), nullptr);
                    param.value.b = value == "true" || value == "1" ? 1 : 0;
                    run->configurations.push_back(param);
                    return true;
                };
                if (key.rfind("ctx.", 0) == 0) {
                    run->contexts.push_back({run->Keep(key.substr(4)), run->Keep(value)});
                } else if (key.rfind("srv.", 0) == 0) {
                    run->serverContexts.push_back({run->Keep(key.substr(4)), run->Keep(value)});
                } else if (!typed("int.", TypeInteger) && !typed("double.", TypeDouble) && !typed("bool.", TypeBool)) {
                    typed("", TypeString);
                }
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    // Taken only after the last push_back, as a growing vector moves its array and would leave
    // earlier pointers dangling.
    run->data = {run->configurations.data(), static_cast<int32_t>(run->configurations.size()),
                 run->contexts.data(),       static_cast<int32_t>(run->contexts.size()),
                 run->serverContexts.data(), static_cast<int32_t>(run->serverContexts.size())};
    return run;
}

// Ends the front run. link usually belongs to that run, so the listeners are told first and the
// run is removed afterwards; the caller must not touch the run once this returns.
void Finish(DeeplinksImpl& self, const std::string& link, const int32_t outcome) {
    self.listeners.Notify([&](const Listener& listener) {
        listener.finished(listener.userData, link.c_str(), outcome);
    });
    // Declared outside the locked block so that the run is destroyed after the mutex is released.
    std::unique_ptr<Run> done;
    {
        const std::lock_guard lock(self.mutex);
        if (!self.runs.empty()) {
            done = std::move(self.runs.front());
            self.runs.pop_front();
        }
    }
}

// Runs the front run's steps until one waits for its answer or the run ends; then the next run.
void Continue(DeeplinksImpl& self) {
    while (true) {
        Run* run = nullptr;
        {
            const std::lock_guard lock(self.mutex);
            // Nothing to do before processing is enabled, with an empty queue, or while the front
            // step awaits its answer. In the last case HandlerInvocationResult calls Continue
            // again.
            if (!self.enabled || self.runs.empty() || self.runs.front()->waitingFor != 0) {
                return;
            }
            run = self.runs.front().get();
        }
        if (run->next == 0 && !run->answered) {
            self.listeners.Notify([&](const Listener& listener) {
                listener.started(listener.userData, run->link.c_str());
            });
        }
        // Reached after the last step succeeded. Parse refuses links without steps, so a fresh run
        // always has one to execute.
        if (run->next >= run->steps.size()) {
            Finish(self, run->link, ResolutionSuccess);
            continue;
        }
        const std::string& step = run->steps[run->next];
        const Marshaling_C_API_DeeplinksExecutionStepInfo info{step.c_str()};
        self.listeners.Notify([&](const Listener& listener) {
            listener.executing(listener.userData, info);
        });
        Handler handler{};
        bool found = false;
        int64_t invocation = 0;
        {
            const std::lock_guard lock(self.mutex);
            // The map is ordered by handle, so among handlers of the same name the one registered
            // first is used.
            for (const auto& [handle, candidate] : self.handlers) {
                if (candidate.name == step) {
                    handler = candidate;
                    found = true;
                    break;
                }
            }
            if (found) {
                invocation = self.nextInvocation++;
                // Set before the call, since the handler may answer before it returns and the
                // answer is accepted only if its id matches.
                run->waitingFor = invocation;
                run->answered = false;
                run->inHandler = true;
            }
        }
        // No invocation was started, so there is no answer to wait for: the step is reported with
        // error code -1 and the loop goes on to the next run.
        if (!found) {
            self.listeners.Notify([&](const Listener& listener) {
                listener.completed(listener.userData, info, Marshaling_C_API_DeeplinksExecutionStepResult{StepError, -1});
            });
            Finish(self, run->link, ResolutionValidationError);
            continue;
        }
        handler.fn(&run->data, invocation, static_cast<int64_t>(run->next), handler.userData);
        {
            // This lock and the one in HandlerInvocationResult decide who carries on. An answer
            // recorded before this point is handled by this loop; one that comes after it finds
            // inHandler false and resumes the run itself. The step is therefore completed once, on
            // one side.
            const std::lock_guard lock(self.mutex);
            run->inHandler = false;
            if (!run->answered) {
                return;  // the answer comes later and continues the run
            }
            run->waitingFor = 0;
        }
        const Marshaling_C_API_DeeplinksExecutionStepResult result{run->outcome, run->errorCode};
        self.listeners.Notify([&](const Listener& listener) {
            listener.completed(listener.userData, info, result);
        });
        ++run->next;
        // After Finish the run pointer is dead; the loop fetches the new front before using it
        // again. On success the same run stays in front and its next step follows.
        if (run->outcome != StepSuccess) {
            Finish(self, run->link, ResolutionError);
        }
        // answered stays true so that "started" is told once per run
    }
}

int64_t RegisterHandler(DeeplinksState state, const char* const name, Marshaling_C_API_DeeplinksHandler fn, void* const userData) {
    DeeplinksImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    const int64_t handle = self.nextHandle++;
    // A null name is stored as "", which matches no step because Parse drops empty ones. Handlers
    // are looked up when a step starts, so one registered later still serves steps not yet
    // reached.
    self.handlers.emplace(handle, Handler{name != nullptr ? name : "", fn, userData});
    return handle;
}

// An unknown handle is ignored. A step already waiting for this handler's answer goes on waiting
// and can still be completed.
void UnregisterHandler(DeeplinksState state, const int64_t handle) {
    DeeplinksImpl& self = Self(state);
    const std::lock_guard lock(self.mutex);
    self.handlers.erase(handle);
}

// Accepts an answer only for the step in progress; the step index and the text are not used. For
// steps a and b, where a answers late with id 1, this reports a, raises next to 1 and calls
// Continue, which starts b with id 2.
void HandlerInvocationResult(DeeplinksState state, const int64_t invocation, int64_t, const int32_t outcome,
                             const int32_t errorCode, const char*) {
    DeeplinksImpl& self = Self(state);
    bool resume = false;
    {
        const std::lock_guard lock(self.mutex);
        // Drops late, repeated and unknown answers. The test for 0 is needed because waitingFor is
        // 0 when no step is waiting, and an id of 0 would otherwise match.
        if (self.runs.empty() || self.runs.front()->waitingFor != invocation || invocation == 0 || self.runs.front()->answered) {
            return;  // not the step being waited for
        }
        Run& run = *self.runs.front();
        run.answered = true;
        run.outcome = outcome;
        run.errorCode = errorCode;
        // During the handler call the loop in Continue is still active below, so the answer is
        // only stored. Resuming here as well would complete the step twice.
        resume = !run.inHandler;
        if (resume) {
            run.waitingFor = 0;
        }
    }
    if (!resume) {
        return;
    }
    Run* run = nullptr;
    {
        const std::lock_guard lock(self.mutex);
        run = self.runs.front().get();
    }
    const Marshaling_C_API_DeeplinksExecutionStepInfo info{run->steps[run->next].c_str()};
    const Marshaling_C_API_DeeplinksExecutionStepResult result{outcome, errorCode};
    self.listeners.Notify([&](const Listener& listener) {
        listener.completed(listener.userData, info, result);
    });
    ++run->next;
    if (outcome != StepSuccess) {
        Finish(self, run->link, ResolutionError);
    }
    // Called after success and failure alike: it goes on with this run's next step or, if Finish
    // removed the run, with the next one in the queue.
    Continue(self);
}

int64_t SubscribeListener(DeeplinksState state, Marshaling_C_API_DeeplinksDeeplinkResolutionStartedCallback started,
                          Marshaling_C_API_DeeplinksStepExecutingCallback executing,
                          Marshaling_C_API_DeeplinksStepCompletedCallback completed,
                          Marshaling_C_API_DeeplinksDeeplinkResolutionFinishedCallback finished, void* const userData) {
    DeeplinksImpl& self = Self(state);
    int64_t handle = 0;
    {
        const std::lock_guard lock(self.mutex);
        handle = self.nextHandle++;
    }
    self.listeners.Add(handle, Listener{started, executing, completed, finished, userData});
    return handle;
}

void UnsubscribeListener(DeeplinksState state, const int64_t handle) {
    Self(state).listeners.Remove(handle);
}

const Marshaling_C_API_DeeplinksExecutionDataConfigurationParam* FindConfiguration(
    const Marshaling_C_API_DeeplinksExecutionData* data, const char* name, const int32_t type) {
    if (data == nullptr || name == nullptr) {
        return nullptr;
    }
    // The first match wins, by name and type together. With "n=a&int.n=5&n=b", GetString finds "a"
    // and GetInt finds 5 under the same name.
    for (int32_t i = 0; i < data->configurationsCount; ++i) {
        const auto& param = data->configurations[i];
        if (param.name != nullptr && std::strcmp(param.name, name) == 0 && param.type == type) {
            return &param;
        }
    }
    return nullptr;
}

const char* FindContext(const Marshaling_C_API_DeeplinksExecutionDataContextParam* params, const int32_t count,
                        const char* name) {
    if (params == nullptr || name == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (params[i].name != nullptr && std::strcmp(params[i].name, name) == 0) {
            return params[i].value;
        }
    }
    return nullptr;
}

// The text belongs to the run, so a caller that needs it after the run has ended must copy it.
const char* GetString(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name) {
    const auto* param = FindConfiguration(data, name, TypeString);
    return param != nullptr ? param->value.s : nullptr;
}

// Answers 1 when the value was written. On 0, for a missing name, another type or a null pointer,
// the output is left untouched; GetDouble and GetBool follow the same rule.
uint8_t GetInt(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name, int64_t* value) {
    const auto* param = FindConfiguration(data, name, TypeInteger);
    if (param == nullptr || value == nullptr) {
        return 0;
    }
    *value = param->value.i;
    return 1;
}

uint8_t GetDouble(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name, double* value) {
    const auto* param = FindConfiguration(data, name, TypeDouble);
    if (param == nullptr || value == nullptr) {
        return 0;
    }
    *value = param->value.d;
    return 1;
}

uint8_t GetBool(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name, uint8_t* value) {
    const auto* param = FindConfiguration(data, name, TypeBool);
    if (param == nullptr || value == nullptr) {
        return 0;
    }
    *value = param->value.b != 0 ? 1 : 0;
    return 1;
}

const char* GetContext(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name) {
    return data != nullptr ? FindContext(data->contexts, data->contextsCount, name) : nullptr;
}

const char* GetServerContext(DeeplinksState, const Marshaling_C_API_DeeplinksExecutionData* data, const char* name) {
    return data != nullptr ? FindContext(data->serverProvidedContexts, data->serverProvidedContextsCount, name) : nullptr;
}

// Nothing here turns processing off again. Links opened earlier are run in their order on the
// calling thread, until one waits for an answer.
void EnableDeeplinksProcessing(DeeplinksState state) {
    DeeplinksImpl& self = Self(state);
    {
        const std::lock_guard lock(self.mutex);
        self.enabled = true;
    }
    Continue(self);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(deeplinks)

RUVO_STANDIN_EXPORT DeeplinksModule* ruvo_deeplinks_instantiate_android(
    void* const logger, void* const taskQueue, void* const tracking, void* const signInSourceProvider,
    void* const jsonRpc, void* const urlProvider, void* const cuidProvider, void* const trackingIdProvider,
    void* const deviceInfo, void* const sessionKeyProvider, void* const appVersionNotifier, void* const http,
    void* const timer, void* const androidLifecycle, const char*) {
    auto& control = StandinCore::LibraryControl();
    // Tested before anything is allocated, so this early return has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_deeplinks_instantiate_android failed");
        return nullptr;
    }
    auto* impl = new DeeplinksImpl();
    impl->dependencies =
        StandinCore::Dependencies{logger,     taskQueue,          tracking,           signInSourceProvider,
                                  jsonRpc,    urlProvider,        cuidProvider,       trackingIdProvider,
                                  deviceInfo, sessionKeyProvider, appVersionNotifier, http,
                                  timer,      androidLifecycle};
    // The functions are matched to the table by position, so their order must follow the members
    // of DeeplinksApi.
    DeeplinksModule* block = StandinCore::MakeBlock<DeeplinksModule>(
        impl, DeeplinksApi{&RegisterHandler, &UnregisterHandler, &HandlerInvocationResult, &SubscribeListener,
                           &UnsubscribeListener, &GetString, &GetInt, &GetDouble, &GetBool, &GetContext, &GetServerContext,
                           &EnableDeeplinksProcessing});
    // Without a block nothing else holds impl, so it is deleted here; otherwise it lives until
    // ruvo_deeplinks_free.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_deeplinks_instantiate_android");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_deeplinks_free(DeeplinksModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<DeeplinksImpl>(instance);
    control.CountFree();
    control.Report("ruvo_deeplinks_free");
}

// Answers 1 when the link could be parsed and was queued, which says nothing about how its steps
// end. That is told to the listeners.
RUVO_STANDIN_EXPORT int32_t ruvo_deeplinks_standin_open_link(DeeplinksModule* const instance, const char* const link) {
    if (instance == nullptr || link == nullptr) {
        return 0;
    }
    std::unique_ptr<Run> run = Parse(link);
    if (!run) {
        return 0;
    }
    DeeplinksImpl& self = Self(instance->state);
    {
        const std::lock_guard lock(self.mutex);
        self.runs.push_back(std::move(run));
    }
    // Returns at once if processing is off or an earlier run waits for its answer. Otherwise the
    // steps run on this thread before the function returns.
    Continue(self);
    return 1;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(deeplinks, DeeplinksModule, DeeplinksImpl)
