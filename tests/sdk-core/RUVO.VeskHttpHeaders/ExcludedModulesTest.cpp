/*
 * Checks that constructing either of two excluded modules throws, with the exact text that names
 * the module and its preprocessing directive.
 */
#include <gmock/gmock.h>

#include <Vesk/RUVO/Libzip/API/Libzip.hpp>
#include <Vesk/RUVO/Notification/API/Notification.hpp>

namespace {

TEST(ExcludedModules, LibzipAlwaysThrowsItsExclusionText) {
    try {
        Vesk::RUVO::Libzip::API::Libzip module(nullptr, nullptr);
        // The text is compared only in the catch block, so a constructor that returned normally
        // would pass unnoticed without this line.
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "The Libzip Module has been excluded from the build using the preprocessing directive "
                     "'EXCLUDE_RUVO_LIBZIP' and cannot be instantiated.");
    }
}

TEST(ExcludedModules, NotificationAlwaysThrowsItsExclusionText) {
    try {
        // Twelve null dependencies and a server address are enough here, because the constructor
        // is expected to throw whatever it is given.
        Vesk::RUVO::Notification::API::Notification module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr, nullptr, "https://server");
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(),
                     "The Notification Module has been excluded from the build using the preprocessing directive "
                     "'EXCLUDE_RUVO_NOTIFICATION' and cannot be instantiated.");
    }
}

}  // namespace
