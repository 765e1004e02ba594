/*
 * Implements the control model. Each setter stores its value, returns early when nothing changed
 * and calls notify, so subscribed observers such as the shell follow; some setters then raise
 * click or change as the user's own action would. List items live in four index-parallel vectors
 * (text, selection, image, mark) that insert, remove and clear keep the same length, and
 * listIndex_ is shifted to stay on its item. Option-button groups and stacked frames are handled
 * through the groupChosen and groupFront callbacks the owner sets.
 */
#include "ui/control.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace fw::ui {

Control::Control(std::string name, ControlKind kind, std::string caption, std::string tag,
                 Control* container, int index)
    : name_(std::move(name)),
      kind_(kind),
      text_(std::move(caption)),
      tag_(std::move(tag)),
      container_(container),
      index_(index) {}

// With no list index (-1) a drop-down list's text is the empty string.
std::string Control::text() const {
    if (kind_ == ControlKind::ComboList || kind_ == ControlKind::ImageCombo) {
        return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : std::string();
    }
    return text_;
}

void Control::setText(const std::string& text) {
    if (kind_ == ControlKind::ComboList || kind_ == ControlKind::ImageCombo) {
        // A drop-down list shows only its items: setting its text picks the matching item.
        auto it = std::find(items_.begin(), items_.end(), text);
        // A text that matches no item changes nothing. With duplicate items the first match is
        // chosen, and setListIndex then raises click.
        if (it != items_.end()) setListIndex(static_cast<int>(it - items_.begin()));
        return;
    }
    if (text == text_) return;
    text_ = text;
    notify(Property::Caption);
    // Only text boxes and edit combos raise change; captioned kinds only notify Caption.
    if (kind_ == ControlKind::TextBox || kind_ == ControlKind::ComboEdit) change();
}

void Control::setLook(std::shared_ptr<const Look> look) {
    // Compares pointers, not contents: a new Look with equal values still notifies.
    if (look == look_) return;
    look_ = std::move(look);
    notify(Property::Look);
}

void Control::setToolTip(const std::string& tip) {
    if (tip == toolTip_) return;
    toolTip_ = tip;
    notify(Property::ToolTip);
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    notify(Property::Enabled);
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    notify(Property::Visible);
}

void Control::setReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    notify(Property::ReadOnly);
}

// Order: Checked is notified first, then the group clears its other buttons, then click.
// Unchecking an option button notifies but raises no click; a check box raises click in both
// directions.
void Control::setChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    notify(Property::Checked);
    if (kind_ == ControlKind::OptionButton) {
        if (!checked) return;
        // Option buttons of one container form a group: choosing one clears the others.
        // Siblings are reached through the observers' owner, the form (see Form::add).
        if (groupChosen) groupChosen(*this);
        click();
    } else if (kind_ == ControlKind::CheckBox) {
        click();
    }
}

void Control::addItem(const std::string& text, int image) {
    insertItem(itemCount(), text, image);
}

void Control::insertItem(int position, const std::string& text, int image) {
    if (position < 0 || position > itemCount()) throw std::out_of_range("insertItem");
    items_.insert(items_.begin() + position, text);
    selection_.insert(selection_.begin() + position, false);
    itemImages_.insert(itemImages_.begin() + position, image);
    itemMarks_.insert(itemMarks_.begin() + position, ItemMark{});
    // Keeps the list index on its item: inserting at 2 while the index is 2 moves it to 3. An
    // index of -1 stays -1. Neither ListIndex nor click is raised for this shift.
    if (listIndex_ >= position) ++listIndex_;
    notify(Property::ItemInserted, position);
}

void Control::removeItem(int index) {
    checkIndex(index, "removeItem");
    items_.erase(items_.begin() + index);
    selection_.erase(selection_.begin() + index);
    itemImages_.erase(itemImages_.begin() + index);
    itemMarks_.erase(itemMarks_.begin() + index);
    // Removing the chosen item leaves no list index, without a ListIndex notice or click. Removing
    // an item before it shifts it down: index 4, remove 1, index 3.
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    notify(Property::ItemRemoved, index);
}

void Control::setItemText(int index, const std::string& text) {
    checkIndex(index, "setItemText");
    if (items_[static_cast<size_t>(index)] == text) return;
    items_[static_cast<size_t>(index)] = text;
    notify(Property::ItemText, index);
}

bool Control::editItem(int index, const std::string& text) {
    checkIndex(index, "editItem");
    // A refusing handler leaves the item untouched. With no handler, every text is accepted.
    if (onItemEdited && !onItemEdited(index, text)) return false;
    // The handler may have changed the list (a nested event); the index must still be there.
    if (index >= itemCount()) return false;
    setItemText(index, text);
    return true;
}

void Control::clear() {
    // Clearing an already empty list with no list index sends no notice.
    if (items_.empty() && listIndex_ == -1) return;
    items_.clear();
    selection_.clear();
    itemImages_.clear();
    itemMarks_.clear();
    listIndex_ = -1;
    notify(Property::ItemsCleared);
}

void Control::setListIndex(int index) {
    // -1 is allowed even on an empty list; 0 on an empty list throws.
    if (index < -1 || index >= itemCount()) throw std::out_of_range("setListIndex");
    if (index == listIndex_) return;
    listIndex_ = index;
    // An edit combo copies the item into its text and notifies Caption directly, so no change
    // event is raised as setText would.
    if (kind_ == ControlKind::ComboEdit && index >= 0) {
        text_ = items_[static_cast<size_t>(index)];
        notify(Property::Caption);
    }
    // Multi-select lists keep their selection untouched.
    if (!multiSelect_) {
        // A single-selection list selects exactly its list index.
        std::vector<bool> selection(selection_.size(), false);
        if (index >= 0) selection[static_cast<size_t>(index)] = true;
        if (selection != selection_) {
            selection_ = std::move(selection);
            // Sent with index -1, since any number of flags may have changed.
            notify(Property::Selection);
        }
    }
    notify(Property::ListIndex);
    // click follows every real change of list index, including a change to -1.
    click();
}

bool Control::selected(int index) const {
    checkIndex(index, "selected");
    return selection_[static_cast<size_t>(index)];
}

void Control::setSelected(int index, bool selected) {
    checkIndex(index, "setSelected");
    if (selection_[static_cast<size_t>(index)] == selected) return;
    selection_[static_cast<size_t>(index)] = selected;
    notify(Property::Selection, index);
}

int Control::selectedCount() const {
    return static_cast<int>(std::count(selection_.begin(), selection_.end(), true));
}

ItemState Control::itemState(int index) const {
    checkIndex(index, "itemState");
    return itemMarks_[static_cast<size_t>(index)].state;
}

const std::string& Control::itemTip(int index) const {
    checkIndex(index, "itemTip");
    return itemMarks_[static_cast<size_t>(index)].tip;
}

void Control::setItemState(int index, ItemState state, const std::string& tip) {
    checkIndex(index, "setItemState");
    ItemMark& mark = itemMarks_[static_cast<size_t>(index)];
    // State and tip are compared together: changing only the tip still notifies.
    if (mark.state == state && mark.tip == tip) return;
    mark.state = state;
    mark.tip = tip;
    notify(Property::ItemState, index);
}

void Control::setImages(std::vector<std::string> imageFiles) {
    // Always notifies, even when the files are the same.
    images_ = std::move(imageFiles);
    notify(Property::Items);
}

void Control::setValue(int value) {
    // The value is clamped before it is compared: 150 with range 0..100 becomes 100, and if the
    // value is already 100 nothing happens. Progress bars only notify, without change.
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_) return;
    value_ = value;
    notify(Property::Value);
    if (kind_ == ControlKind::Slider || kind_ == ControlKind::UpDown) change();
}

void Control::spin(int direction) {
    int current = value_;
    if (buddy_ != nullptr) {
        const std::string shown = buddy_->text();
        char* end = nullptr;
        // strtol reads a leading whole number: a buddy showing "42abc" gives 42. When no digit is
        // read, end stays at the start and the current value is used.
        const long number = std::strtol(shown.c_str(), &end, 10);
        if (end != shown.c_str()) {
            // The number is clamped while still a long, so a huge number in the box cannot wrap
            // when cast to int.
            current = static_cast<int>(std::clamp<long>(number, minimum_, maximum_));
        }
    }
    // Range 0..10, small step 3, buddy showing 9, direction +1: 12 is clamped to 10.
    const int next = std::clamp(current + direction * smallStep_, minimum_, maximum_);
    // The buddy's text is set first, which raises the text box's own change, before the up-down's
    // change sees the new value.
    if (buddy_ != nullptr) buddy_->setText(std::to_string(next));
    setValue(next);
}

void Control::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    // A value moved by a new range raises no change event, although Value is always notified.
    value_ = std::clamp(value_, minimum_, maximum_);
    notify(Property::Value);
}

// Steps are stored without any notice.
void Control::setSteps(int small, int large) {
    smallStep_ = small;
    largeStep_ = large;
}

void Control::setPanelCount(int count) {
    // Resizing keeps the existing panel texts, and new panels start empty.
    panels_.resize(static_cast<size_t>(count));
    notify(Property::Panels);
}

void Control::setPanel(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(panels_.size())) throw std::out_of_range("panel");
    if (panels_[static_cast<size_t>(index)] == text) return;
    panels_[static_cast<size_t>(index)] = text;
    notify(Property::Panels);
}

void Control::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    notify(Property::Interval);
}

void Control::setHorizontalExtent(int pixels) {
    if (pixels == horizontalExtent_) return;
    horizontalExtent_ = pixels;
    notify(Property::HorizontalExtent);
}

void Control::repaint() { notify(Property::Repaint); }

void Control::bringToFront() {
    // Stacked frames share one place; the one brought forward last is the visible one.
    if (groupFront) groupFront(*this);
    notify(Property::ZOrder);
}

void Control::click() {
    if (onClick) onClick();
}
void Control::change() {
    if (onChange) onChange();
}
void Control::tick() {
    if (onTick) onTick();
}
void Control::mouseUp(int button, int x, int y) {
    if (onMouseUp) onMouseUp(button, x, y);
}
void Control::dropFiles(const std::vector<std::string>& paths) {
    if (onDropFiles) onDropFiles(paths);
}

// Ids start at 1 and grow with each subscription, so an id is never handed out twice.
int Control::subscribe(Observer observer) {
    observers_.emplace_back(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void Control::unsubscribe(int id) {
    // An unknown id removes nothing.
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Control::checkIndex(int index, const char* what) const {
    if (index < 0 || index >= itemCount()) throw std::out_of_range(what);
}

void Control::notify(Property property, int index) {
    if (observers_.empty()) return;
    // Copy: an observer may subscribe or unsubscribe while being told.
    auto observers = observers_;
    for (auto& [id, observer] : observers) observer(*this, property, index);
}

}  // namespace fw::ui
