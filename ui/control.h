#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/look.h"

namespace fw::ui {

// What a control is; decides which of its properties mean something, how the language walk
// treats it (caption, text or skipped) and which look the skin gives it.
enum class ControlKind {
    Button,        // command button: caption, click
    OptionButton,  // radio button: caption, checked; grouped with the option buttons of its container
    CheckBox,      // caption, checked
    Frame,         // group box: caption; holds other controls
    Label,         // plain label: caption
    SkinLabel,     // label drawn by the skin: caption
    LinkLabel,     // label that opens its caption as a web address
    TextBox,       // text
    ListBox,       // items with per-item selection (multiSelect) and a list index
    ComboEdit,     // drop-down combo whose text can be typed: items, list index, text
    ComboList,     // drop-down list: items, list index; text is the selected item
    ImageCombo,    // drop-down list whose items carry an image (itemImages, 1-based into images)
    ListView,      // items whose text the user can edit in place
    Slider,        // value in [minimum, maximum], smallStep, largeStep
    UpDown,        // spinner stepping a buddy text box: value range, buddy
    StatusBar,     // panels
    ProgressBar,   // value 0..100
    Timer,         // enabled + interval; tick
    Menu,          // a popup menu: caption; its items are controls whose container is the menu
    MenuItem,      // caption, click
    VideoView,     // preview area for one frame
    ToolBar,       // the skin's toolbar: its buttons are Button controls whose container it is
    Invisible,     // a work list that is never shown (items only)
};

// Which property changed; the Qt shell listens for these to keep widgets in step with the model.
// The item changes of lists come one index at a time, so that a shell can follow a long list
// entry by entry instead of copying all of it on every change.
enum class Property {
    Caption,  // caption or text
    Enabled,
    Visible,
    ReadOnly,
    Items,         // the whole item list (its images included): copy all of it
    ItemInserted,  // a new item at the index
    ItemRemoved,   // the item at the index is gone; those after it moved up
    ItemText,      // the text of the item at the index
    ItemsCleared,  // every item is gone
    ItemState,     // the state or tip of the item at the index
    Selection,     // the selection flag of the item at the index; index -1: of any item
    ListIndex,
    Checked,
    Value,  // value, minimum, maximum
    Panels,
    Interval,
    ToolTip,
    HorizontalExtent,
    Repaint,  // the model asks for an immediate repaint
    ZOrder,   // the control was brought to the front
    Look,     // the skin gave the control another look
};

// True for the changes that concern the items of a list rather than the control as a whole.
constexpr bool isItemChange(Property property) {
    switch (property) {
        case Property::ItemInserted:
        case Property::ItemRemoved:
        case Property::ItemText:
        case Property::ItemsCleared:
        case Property::ItemState:
        case Property::Selection:
            return true;
        default:
            return false;
    }
}

// What became of a list item in the last batch run, shown beside the item with its tip.
enum class ItemState {
    None,  // not worked on (yet)
    Converted,
    Skipped,
    Failed,
};

// One control of a window, as a model: name, kind, language tag and the state its kind needs.
// Setters notify observers only when the value changes. A change made by the program raises the
// same event as the user's change would, because the windows' handlers rely on it: setting a text
// raises change, choosing an option button or ticking a check box raises click, changing a list
// index raises click.
class Control {
public:
    using Handler = std::function<void()>;
    using MouseHandler = std::function<void(int button, int x, int y)>;
    // Told the property that changed and, for item changes, the item's index (-1 otherwise).
    using Observer = std::function<void(Control&, Property, int index)>;

    Control(std::string name, ControlKind kind, std::string caption = {}, std::string tag = {},
            Control* container = nullptr, int index = -1);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }  // index within a control array, -1 when alone
    ControlKind kind() const { return kind_; }
    Control* container() const { return container_; }  // the frame or menu holding it, or none

    // The language key; empty means the control is never translated.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // Caption of captioned kinds, text of text boxes and edit combos. For ComboList and
    // ImageCombo text() is the selected item ("" when none).
    std::string text() const;
    void setText(const std::string& text);

    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(const std::string& tip);

    // The skin's look for the control; none keeps the desktop's plain look.
    const std::shared_ptr<const Look>& look() const { return look_; }
    void setLook(std::shared_ptr<const Look> look);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // Option buttons and check boxes.
    bool checked() const { return checked_; }
    void setChecked(bool checked);

    // Text boxes the user cannot type into (fields that only show facts).
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Lists and combos. Per-item selection, image and state stay index-parallel to the items
    // through inserts and removals.
    const std::vector<std::string>& items() const { return items_; }
    int itemCount() const { return static_cast<int>(items_.size()); }
    void addItem(const std::string& text, int image = 0);
    void insertItem(int position, const std::string& text, int image = 0);
    void removeItem(int index);  // throws std::out_of_range for a bad index
    void setItemText(int index, const std::string& text);
    // List views: the user ended editing item `index` in place with `text`. onItemEdited decides
    // (none: accepted); an accepted text becomes the item's text. False when refused: the item
    // keeps its text and the shell keeps the edit open.
    bool editItem(int index, const std::string& text);
    void clear();
    int listIndex() const { return listIndex_; }
    void setListIndex(int index);  // -1 clears; out of range throws std::out_of_range
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on) { multiSelect_ = on; }
    bool selected(int index) const;
    void setSelected(int index, bool selected);
    int selectedCount() const;
    // What the last batch run did with the item, and a tip that says why; new items have none.
    ItemState itemState(int index) const;
    const std::string& itemTip(int index) const;
    void setItemState(int index, ItemState state, const std::string& tip = {});
    const std::vector<int>& itemImages() const { return itemImages_; }
    // Image combos: the picture files of the image list, 1-based by position.
    const std::vector<std::string>& images() const { return images_; }
    void setImages(std::vector<std::string> imageFiles);

    // Sliders, up-downs, progress bars.
    int value() const { return value_; }
    void setValue(int value);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setRange(int minimum, int maximum);
    int smallStep() const { return smallStep_; }
    int largeStep() const { return largeStep_; }
    void setSteps(int small, int large);
    Control* buddy() const { return buddy_; }  // up-downs step this text box
    void setBuddy(Control* box) { buddy_ = box; }
    // Up-downs: the user pressed an arrow (+1 up, -1 down). Steps by smallStep from the whole
    // number the buddy shows (the value when it shows none), within the range, and writes the
    // result into the buddy before the value changes, so that the change handler of the up-down
    // already reads the new number in its box.
    void spin(int direction);

    // Status bars: panel texts, 1-based in the handlers' words, 0-based here.
    const std::vector<std::string>& panels() const { return panels_; }
    void setPanelCount(int count);
    void setPanel(int index, const std::string& text);

    // Timers: enabled() says whether it ticks.
    int interval() const { return interval_; }
    void setInterval(int ms);

    // Horizontal scroll extent of a list box, in pixels.
    int horizontalExtent() const { return horizontalExtent_; }
    void setHorizontalExtent(int pixels);

    // Font the list's text is measured in (name, size, bold).
    std::string fontName = "MS Sans Serif";
    int fontSize = 8;
    bool fontBold = false;

    // Frames that lie stacked at one place share a stack group; bringToFront shows one of them.
    std::string stackGroup;

    // Set by the owning form: clear the other option buttons of the group, show one stacked frame.
    std::function<void(Control&)> groupChosen;
    std::function<void(Control&)> groupFront;

    void repaint();      // asks the shell to repaint now
    void bringToFront();  // stacked frames: this one is shown in front

    // Events. The shell calls click()/change()/tick()/mouseUp() when the user acts; the model
    // setters raise them too, as listed above the class.
    Handler onClick;
    Handler onChange;
    Handler onTick;
    Handler onDoubleClick;
    MouseHandler onMouseUp;
    std::function<bool(int index, const std::string& text)> onItemEdited;
    // Files dropped from the desktop onto the control, as full local paths in the order given.
    std::function<void(const std::vector<std::string>&)> onDropFiles;
    void click();
    void change();
    void tick();
    void mouseUp(int button, int x, int y);
    void dropFiles(const std::vector<std::string>& paths);

    // Observers are told of every property change; the shell subscribes one per widget.
    int subscribe(Observer observer);
    void unsubscribe(int id);

private:
    void notify(Property property, int index = -1);
    void checkIndex(int index, const char* what) const;

    std::string name_;
    ControlKind kind_;
    std::string text_;
    std::string tag_;
    Control* container_;
    int index_;
    std::string toolTip_;
    std::shared_ptr<const Look> look_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool readOnly_ = false;
    std::vector<std::string> items_;
    std::vector<bool> selection_;
    std::vector<int> itemImages_;
    struct ItemMark {
        ItemState state = ItemState::None;
        std::string tip;
    };
    std::vector<ItemMark> itemMarks_;
    std::vector<std::string> images_;
    int listIndex_ = -1;
    bool multiSelect_ = false;
    int value_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int smallStep_ = 1;
    int largeStep_ = 1;
    Control* buddy_ = nullptr;
    std::vector<std::string> panels_;
    int interval_ = 0;
    int horizontalExtent_ = 0;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
};

}  // namespace fw::ui
