#pragma once
// The optional outside crash-and-error report client ("mirror client"): the client hands it
// attributes, breadcrumbs, messages and exceptions beside its own reports. No client is
// built in; a build that ships one implements these two interfaces and sets the
// configuration's mirrorConfiguration.
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace Vesk::CrashAnalytics {

class IMirrorClient {
public:
    // Decides, for an exception about to be sent, whether the client drops it.
    using SkipFilter = std::function<bool(const std::exception& exception)>;

    virtual ~IMirrorClient() = default;

    virtual void SetAttribute(const std::string& name, const std::string& value) = 0;
    // False when the client keeps no breadcrumbs.
    virtual bool SupportsBreadcrumbs() const = 0;
    // Leaves a breadcrumb at info level.
    virtual void LeaveBreadcrumb(const std::string& message) = 0;
    virtual void SendMessage(const std::string& message) = 0;
    virtual void SendException(const std::exception& exception) = 0;
    virtual void EnableMetrics() = 0;
    virtual void SetSkipFilter(SkipFilter filter) = 0;
    // Sends the reports the client stored in earlier runs.
    virtual void SendPendingReports() = 0;
};

// The settings of a mirror client, and how to make one.
class MirrorConfiguration {
public:
    virtual ~MirrorConfiguration() = default;
    // Whether the client turns its metrics on by itself; the start-up step switches it
    // off and turns metrics on once the client has its attributes.
    bool automaticMetrics = true;
    // Makes the client under an engine object of that name.
    virtual std::shared_ptr<IMirrorClient> CreateClient(const std::string& objectName) = 0;
};

}  // namespace Vesk::CrashAnalytics
