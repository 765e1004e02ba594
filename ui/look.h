#pragma once

#include <map>
#include <string>

namespace fw::ui {

// One value of a look, as the skin gives it for a light and for a dark desktop (equal where the
// skin gives one value).
struct LookValue {
    std::string light;
    std::string dark;
};

// A named look of the skin ("Small Form", "DefaultButt", a toolbar button, ...): what a window or
// control looks like. Property names are the skin file's ("Background", "Text", "Picture", ...);
// pictures are full paths. The shell turns a look into its toolkit's styling.
struct Look {
    std::string name;
    std::map<std::string, LookValue> properties;

    // The value for the desktop's scheme, or "" when the look does not set it.
    const std::string& value(const std::string& property, bool dark) const {
        static const std::string none;
        auto it = properties.find(property);
        if (it == properties.end()) return none;
        return dark ? it->second.dark : it->second.light;
    }
};

}  // namespace fw::ui
