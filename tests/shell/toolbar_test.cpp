/*
 * Tests DispatchSkinButton, which maps a toolbar button name to one of the ToolbarCommands
 * callbacks and returns whether one ran. Names are compared exactly, and a disabled button runs
 * nothing. The Remove command also asks hasSources first and runs only when there is something to
 * remove.
 */
#include "shell/toolbar.h"

#include <gtest/gtest.h>

namespace fw::shell {
namespace {

TEST(Toolbar, EachNameRunsItsCommandAndNothingRunsWhileTheButtonsAreOff) {
    std::string ran;
    bool sources = true;
    ToolbarCommands commands;
    commands.add = [&] { ran += "add "; };
    commands.remove = [&] { ran += "remove "; };
    commands.hasSources = [&] { return sources; };
    commands.convert = [&] { ran += "convert "; };
    commands.decompile = [&] { ran += "decompile "; };
    commands.help = [&] { ran += "help "; };
    commands.about = [&] { ran += "about "; };
    const struct {
        const char* name;
        bool enabled;
        bool sources;
        const char* runs;
    } rows[] = {
        {"Add", true, true, "add "},         {"Remove", true, true, "remove "},
        {"Remove", true, false, ""},  // an empty list: nothing to remove
        {"Convert", true, true, "convert "}, {"Decompiler", true, true, "decompile "},
        {"Help", true, true, "help "},       {"About", true, true, "about "},
        {"about", true, true, ""},  // compared exactly
        {"Decompile", true, true, ""},       {"", true, true, ""},
        {"Title", true, true, ""},           {"Add", false, true, ""},
        {"Convert", false, true, ""},        {"About", false, true, ""},
    };
    for (const auto& row : rows) {
        ran.clear();
        sources = row.sources;
        // The row's sources value is set before each call, so the hasSources callback answers per
        // row.
        const bool handled = DispatchSkinButton(row.name, row.enabled, commands);
        EXPECT_EQ(ran, row.runs) << row.name << " enabled " << row.enabled;
        // The return value must be true exactly when a callback ran, so unknown names, a disabled
        // button and Remove with no sources all return false.
        EXPECT_EQ(handled, !ran.empty()) << row.name;
    }
}

TEST(Toolbar, ACommandNotConnectedYetDoesNothing) {
    // With default-constructed commands no callback is set, so even a known, enabled name runs
    // nothing and returns false.
    EXPECT_FALSE(DispatchSkinButton("Convert", true, {}));
    EXPECT_FALSE(DispatchSkinButton("Remove", true, {}));
}

}  // namespace
}  // namespace fw::shell
