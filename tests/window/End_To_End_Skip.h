#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// What an end-to-end test does when its X server or an X tool is missing. On a developer's
// machine it is skipped, and says so loudly. Under CI (the environment variable CI set and not
// "0" or "false", as .ci/run runs) nothing may be skipped: the test fails and names what is
// missing, so that a machine without Xvfb cannot report a green suite.

// True under CI: a missing piece fails the test.
bool End_To_End_Must_Run();

// The programs among tools that are not on the PATH, as "xdotool, xprop"; empty when all are.
std::string Missing_Programs(std::initializer_list<const char*> tools);

// The messages, with the words that tools/run-tests.sh looks for.
std::string End_To_End_Skip_Text(const std::string& missing);
std::string End_To_End_Failure_Text(const std::string& missing);

// Ends the test when `missing` (a text naming what is missing; empty when nothing is) is not
// empty: a failure under CI, a skip elsewhere. A failure that X11_Session reported already is not
// repeated. Usable in a test body and in SetUp.
#define END_TO_END_NEEDS(missing)                                                                  \
    do {                                                                                           \
        const std::string end_to_end_missing_ = (missing);                                         \
        if (!end_to_end_missing_.empty()) {                                                        \
            if (End_To_End_Must_Run()) {                                                           \
                if (!::testing::Test::HasFatalFailure())                                           \
                    FAIL() << End_To_End_Failure_Text(end_to_end_missing_);                        \
                return;                                                                            \
            }                                                                                      \
            GTEST_SKIP() << End_To_End_Skip_Text(end_to_end_missing_);                             \
        }                                                                                          \
    } while (false)
