/*
 * Checks that the program's version text is its major, minor and patch numbers joined by dots.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/version.h"

TEST(Version, TextIsTheThreeNumbersOfTheBuild) {
    EXPECT_EQ(fw::kProgramVersion, std::to_string(fw::kVersionMajor) + "." +
                                       std::to_string(fw::kVersionMinor) + "." +
                                       std::to_string(fw::kVersionPatch));
}
