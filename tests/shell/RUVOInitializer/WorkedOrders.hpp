/*
 * Holds two sequences of module names in which position carries the meaning, so adding, dropping
 * or moving a name changes the expected order. Both have internal linkage, so a source file that
 * includes them gets its own copies, built during static initialization.
 */
#pragma once
// The creation orders that the SDK's wiring gives with every switch off: lazy creation on
// (21 queued types, 29 modules made) and off (45 queued and made).
#include <string>
#include <vector>

namespace {

// With 29 modules made from 21 queued types, at least 8 of these names were made without being
// queued themselves.
const std::vector<std::string> LazyOrder = {
    "Logger", "Time", "TaskQueue", "AndroidActivityProvider", "AndroidInfo", "AndroidLifecycle", "RootDirProvider",
    "FileSystem", "Timer", "AppVersionNotifier", "DeviceInfo", "SessionKeyProvider", "UrlProvider", "Http",
    "VeskHttpHeaders", "DirectMessage", "Downloader", "CuidProvider", "TrackingIdProvider", "JsonRpc",
    "SignInClientProvider", "SignInSourceProvider", "Tracking", "Breadcrumb", "Cloudstorage", "Identity",
    "IdentityEmailPassword", "VeskDeviceIdTracker", "Livetask"};

// Contains the 29 lazy names plus 16 more, but not in the same relative order: CuidProvider is 2nd
// here and 18th in LazyOrder.
const std::vector<std::string> EagerOrder = {
    "Logger", "CuidProvider", "Time", "RootDirProvider", "TaskQueue", "AndroidActivityProvider", "FileSystem",
    "SignInSourceProvider", "Timer", "DeviceInfo", "TrackingIdProvider", "Http", "VeskHttpHeaders",
    "SessionKeyProvider", "UrlProvider", "JsonRpc", "Tracking", "AbTest", "ActionCode", "AndroidInfo",
    "AndroidLifecycle", "AppVersionNotifier", "Breadcrumb", "Catalog", "Cloudstorage", "CrashReporter",
    "DirectMessage", "Downloader", "Guilds", "PopupWebview", "HelpCenter", "SignInClientProvider", "Identity",
    "IdentityEmailPassword", "PrivacyAndSecurity", "UrlLauncher", "NamedEvents", "IdentityViewsController",
    "VeskConstantsEventBus", "VeskDeviceIdTracker", "Livetask", "Monitor", "PrivacyAgeCompliance",
    "PrivacyAgeComplianceViews", "RightToBeForgotten"};

}  // namespace
