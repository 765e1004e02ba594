/*
 * Turns the text of a skin file into a SkinFile. A Parser reads it line by line, and the current
 * section sends each line to the handler for [Skin], [Colours] or a [Look]/[Button] body,
 * recording each problem with its line number. The look being filled is held in look_ and filed
 * into looks or buttons when the next header or the end closes it. Colour names resolve only for
 * lines after their [Colours] entry. Finish decides whether the skin is usable, and an unusable
 * one keeps its problems but loses every look and button.
 */
#include "shell/skin_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/case_fold.h"
#include "common/path.h"

namespace fw::shell {
namespace {

// Chooses the check that LookValue applies to a property's value.
enum class ValueKind { Colour, Size, Flag, Picture, Text };

// Built once on first use and shared by every parse; a key missing here makes LookValue report an
// unknown property.
const std::map<std::string, std::pair<std::string, ValueKind>>& Properties() {
    // Folded name -> the name looks carry, and what its value is.
    static const std::map<std::string, std::pair<std::string, ValueKind>> properties = {
        {"background", {"Background", ValueKind::Colour}},
        {"text", {"Text", ValueKind::Colour}},
        {"border", {"Border", ValueKind::Colour}},
        {"hover", {"Hover", ValueKind::Colour}},
        {"pressed", {"Pressed", ValueKind::Colour}},
        {"accent", {"Accent", ValueKind::Colour}},
        {"radius", {"Radius", ValueKind::Size}},
        {"padding", {"Padding", ValueKind::Size}},
        {"bold", {"Bold", ValueKind::Flag}},
        {"picture", {"Picture", ValueKind::Picture}},
        {"tip", {"Tip", ValueKind::Text}},
    };
    return properties;
}

// Strips only spaces, tabs and carriage returns, so a file with CRLF line ends loses the '\r' that
// getline leaves behind; other whitespace stays.
std::string Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Accepts exactly "#rgb" or "#rrggbb": "#1a2" and "#11aa22" pass, while "#1a2b" (five characters)
// and "fff" (no '#') fail. The lambda takes unsigned char so isxdigit never sees a negative byte.
bool IsHexColour(const std::string& text) {
    if (text.size() != 4 && text.size() != 7) return false;
    if (text[0] != '#') return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The state of one Parser (section, open look, colours, flags) is never reset, so it serves a
// single Run, as ParseSkin uses it.
class Parser {
  public:
    Parser(std::string folder) : folder_(std::move(folder)) {}

    // Lines are counted from 1 so problems match an editor's numbering; a fatal problem stops the
    // reading, but Finish still runs.
    SkinFile Run(std::string_view text) {
        std::istringstream lines{std::string(text)};
        std::string raw;
        int number = 0;
        while (std::getline(lines, raw)) {
            ++number;
            // A UTF-8 byte order mark at the start of the first line is dropped, so a file saved
            // with one still begins with "[Skin]".
            if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
            Line(number, Trim(raw));
            if (fatal_) break;
        }
        Finish();
        // Only Finish sets usable, so looks gathered before a fatal line or a missing Format are
        // dropped here.
        if (!skin_.usable) {
            skin_.looks.clear();
            skin_.buttons.clear();
        }
        // skin_ is moved out, which is another reason a Parser runs once.
        return std::move(skin_);
    }

  private:
    // Ignored drops the name = value lines of a bad, unknown or repeated section until the next
    // header, without a problem for each.
    enum class Section { None, Skin, Colours, Look, Button, Ignored };

    void Problem(int line, std::string text) { skin_.problems.push_back({line, std::move(text)}); }

    // Trim ran first, so an indented ';' or '#' line is a comment too. A value line before any
    // header is fatal.
    void Line(int number, const std::string& line) {
        if (line.empty() || line[0] == ';' || line[0] == '#') return;
        if (line[0] == '[') {
            Header(number, line);
            return;
        }
        if (section_ == Section::None) {
            Problem(number, "not a skin file: it must start with [Skin]");
            fatal_ = true;
            return;
        }
        // Splits at the first '=', so a value may contain '=': "Tip = a=b" gives the key "Tip" and
        // the value "a=b".
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            Problem(number, "a line must be 'name = value': " + line);
            return;
        }
        const std::string key = Trim(std::string_view(line).substr(0, equals));
        const std::string value = Trim(std::string_view(line).substr(equals + 1));
        if (key.empty()) {
            Problem(number, "a value without a name: " + line);
            return;
        }
        switch (section_) {
            case Section::Skin:
                SkinValue(number, key, value);
                break;
            case Section::Colours:
                ColourValue(number, key, value);
                break;
            case Section::Look:
            case Section::Button:
                LookValue(number, key, value);
                break;
            default:
                break;
        }
    }

    // CloseLook must come first: it picks its map from section_, which still names the section
    // being closed.
    void Header(int number, const std::string& line) {
        CloseLook();
        // The line is non-empty and starts with '[', so back() is defined.
        if (line.back() != ']') {
            Problem(number, "a section name must end with ']': " + line);
            // Before [Skin] the section stays None, so the next value line is still fatal; later a
            // bad header only mutes the lines that follow it.
            section_ = section_ == Section::None ? Section::None : Section::Ignored;
            return;
        }
        // "[Look  Small Form ]" gives kind "look" and name "Small Form": only the first word is
        // folded, and the name keeps its spelling and inner spaces.
        const std::string inner = Trim(std::string_view(line).substr(1, line.size() - 2));
        const auto space = inner.find_first_of(" \t");
        const std::string kind = common::FoldCase(inner.substr(0, space));
        const std::string name = space == std::string::npos ? "" : Trim(inner.substr(space));
        // Only the first header is held to [Skin]; a later [Skin] with no name switches back to
        // the Skin section.
        if (section_ == Section::None && kind != "skin") {
            Problem(number, "not a skin file: it must start with [Skin]");
            fatal_ = true;
            return;
        }
        if (kind == "skin" && name.empty()) {
            section_ = Section::Skin;
        } else if (kind == "colours" || kind == "colors") {
            section_ = Section::Colours;
        } else if ((kind == "look" || kind == "button") && !name.empty()) {
            section_ = kind == "look" ? Section::Look : Section::Button;
            auto& target = section_ == Section::Look ? skin_.looks : skin_.buttons;
            // The open look was filed by CloseLook above, so even a repeat right after the first
            // [Look X] is caught. Looks and buttons are kept apart, so [Look Add] and [Button Add]
            // can both exist.
            if (target.count(name) != 0) {
                Problem(number, "[" + inner + "] is given twice; the first one stands");
                section_ = Section::Ignored;
                return;
            }
            look_ = std::make_shared<ui::Look>();
            look_->name = name;
        } else {
            Problem(number, "unknown section [" + inner + "]");
            section_ = Section::Ignored;
        }
    }

    // Files the open look by the current section, so this must run before section_ changes.
    void CloseLook() {
        if (!look_) return;
        auto& target = section_ == Section::Button ? skin_.buttons : skin_.looks;
        target[look_->name] = std::move(look_);
        look_.reset();
    }

    // Only Name and Format are known. Format is compared as text, so "01" or "2" against format 1
    // is fatal.
    void SkinValue(int number, const std::string& key, const std::string& value) {
        const std::string folded = common::FoldCase(key);
        if (folded == "name") {
            skin_.name = value;
        } else if (folded == "format") {
            if (value != std::to_string(kSkinFormat)) {
                Problem(number, "format " + value + " is not read here (this program reads " +
                                    std::to_string(kSkinFormat) + ")");
                fatal_ = true;
            }
            formatSeen_ = true;
        } else {
            Problem(number, "unknown [Skin] value " + key);
        }
    }

    // "#rgb", "#rrggbb" or a name from [Colours]; "" when it is none of them.
    std::optional<ui::LookValue> Colour(const std::string& text) const {
        // One hex colour serves both the light and the dark desktop.
        if (IsHexColour(text)) return ui::LookValue{text, text};
        // Looked up in folded form, as ColourValue stores the names.
        auto it = colours_.find(common::FoldCase(text));
        if (it != colours_.end()) return it->second;
        return std::nullopt;
    }

    // "colour" or "light colour, dark colour".
    std::optional<ui::LookValue> ColourPair(const std::string& value) const {
        // Splits at the first comma. The left side gives its light half and the right side its
        // dark half, so with Face = #f4f6fa, #23272e, "Face, #000" gives #f4f6fa and #000.
        const auto comma = value.find(',');
        if (comma == std::string::npos) return Colour(value);
        auto light = Colour(Trim(std::string_view(value).substr(0, comma)));
        auto dark = Colour(Trim(std::string_view(value).substr(comma + 1)));
        if (!light || !dark) return std::nullopt;
        return ui::LookValue{light->light, dark->dark};
    }

    void ColourValue(int number, const std::string& key, const std::string& value) {
        auto colour = ColourPair(value);
        if (!colour) {
            Problem(number, "not a colour: " + value);
            return;
        }
        // A later definition of the same name replaces the earlier one, but only for the lines
        // after it.
        colours_[common::FoldCase(key)] = *colour;
    }

    void LookValue(int number, const std::string& key, const std::string& value) {
        if (!look_) return;
        auto it = Properties().find(common::FoldCase(key));
        if (it == Properties().end()) {
            Problem(number, "unknown property " + key);
            return;
        }
        // name is the spelling stored in the look and also the one used in problem texts.
        const auto& [name, kind] = it->second;
        std::optional<ui::LookValue> taken;
        switch (kind) {
            case ValueKind::Colour:
                taken = ColourPair(value);
                if (!taken) Problem(number, "not a colour: " + value);
                break;
            case ValueKind::Size: {
                // At most two digits keeps stoi in range. "64" passes, while "65", "100" and "-1"
                // fail; "07" is kept as written.
                const bool digits = !value.empty() && value.size() <= 2 &&
                                    std::all_of(value.begin(), value.end(), [](unsigned char c) {
                                        return std::isdigit(c) != 0;
                                    });
                if (digits && std::stoi(value) <= 64) {
                    taken = ui::LookValue{value, value};
                } else {
                    Problem(number, name + " must be a number of pixels from 0 to 64: " + value);
                }
                break;
            }
            case ValueKind::Flag: {
                const std::string folded = common::FoldCase(value);
                if (folded == "yes" || folded == "no") {
                    // The folded word is what gets stored.
                    taken = ui::LookValue{folded, folded};
                } else {
                    Problem(number, name + " must be yes or no: " + value);
                }
                break;
            }
            case ValueKind::Picture: {
                // A picture stays beside the skin: no folders, so a skin cannot point elsewhere.
                const bool plain = !value.empty() && value.find('/') == std::string::npos &&
                                   value.find('\\') == std::string::npos && value != "." &&
                                   value != "..";
                const std::string path = folder_ + common::kNativeSeparator + value;
                std::error_code error;
                if (!plain) {
                    Problem(number, "a picture must be a file beside the skin file: " + value);
                } else if (!std::filesystem::is_regular_file(path, error)) {
                    Problem(number, "picture not found: " + value);
                } else {
                    // The look stores the full path, not the name written in the file.
                    taken = ui::LookValue{path, path};
                }
                break;
            }
            case ValueKind::Text:
                taken = ui::LookValue{value, value};
                break;
        }
        // A rejected value keeps any earlier value of the property, and a later valid line
        // replaces it.
        if (taken) look_->properties[name] = *taken;
    }

    void Finish() {
        CloseLook();
        if (fatal_) return;
        if (section_ == Section::None) {
            Problem(0, "not a skin file: it must start with [Skin]");
            return;
        }
        if (!formatSeen_) {
            Problem(0, "[Skin] must say its Format");
            return;
        }
        skin_.usable = true;
        for (const std::string& name : RequiredLooks()) {
            if (skin_.looks.count(name) == 0) Problem(0, "no [Look " + name + "]");
        }
        for (const std::string& name : ToolbarButtons()) {
            if (skin_.buttons.count(name) == 0) Problem(0, "no [Button " + name + "]");
        }
    }

    std::string folder_;
    SkinFile skin_;
    Section section_ = Section::None;
    // The look of the open [Look]/[Button] section, or null between such sections.
    std::shared_ptr<ui::Look> look_;
    // Folded colour names with their light and dark values, as defined so far.
    std::map<std::string, ui::LookValue> colours_;
    bool formatSeen_ = false;
    // Stops the reading, and Finish then leaves the skin unusable.
    bool fatal_ = false;
};

}  // namespace

// Exact-name lookup in looks; button does the same in buttons. Both give null when the name is
// absent.
std::shared_ptr<const ui::Look> SkinFile::look(const std::string& name) const {
    auto it = looks.find(name);
    return it == looks.end() ? nullptr : it->second;
}

std::shared_ptr<const ui::Look> SkinFile::button(const std::string& name) const {
    auto it = buttons.find(name);
    return it == buttons.end() ? nullptr : it->second;
}

SkinFile ParseSkin(std::string_view text, const std::string& folder) {
    return Parser(folder).Run(text);
}

SkinFile ReadSkinFile(const std::string& path) {
    // Binary mode passes every byte, '\r' and the byte order mark included, to the parser, which
    // strips them. An open failure gives an unusable skin with one line-0 problem.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SkinFile skin;
        skin.problems.push_back({0, "cannot read " + path});
        return skin;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Pictures are looked for in the folder that holds the skin file.
    return ParseSkin(text.str(), common::ParentFolder(path, common::kNativeSeparator));
}

// Finish reports each of these names that has no [Look] section.
const std::vector<std::string>& RequiredLooks() {
    static const std::vector<std::string> looks = {
        kMainLook, kDialogLook, "DefaultButt", "Label", "Frame", "Check", "Radio", "StatusBar"};
    return looks;
}

// Finish checks these names against the [Button] sections; DispatchSkinButton compares the same
// spellings.
const std::vector<std::string>& ToolbarButtons() {
    static const std::vector<std::string> buttons = {"Add",        "Remove", "Convert",
                                                     "Decompiler", "Help",   "About"};
    return buttons;
}

}  // namespace fw::shell
