#pragma once

// The binding of each control kind: which widget shows it and how user actions reach the model.

#include <QTimer>
#include <memory>
#include <vector>

#include "qt/control_binding.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace fw::qt {

// Command buttons, option buttons and check boxes.
class ButtonBinding : public ControlBinding {
    Q_OBJECT
  public:
    ButtonBinding(ui::Control& control, QAbstractButton* button);

  protected:
    void refresh(ui::Property property) override;

  private:
    void userClicked();
    QAbstractButton* button_;
};

// Frames.
class FrameBinding : public ControlBinding {
    Q_OBJECT
  public:
    using ControlBinding::ControlBinding;

  protected:
    void refresh(ui::Property property) override;
};

// Plain, skin and link labels.
class LabelBinding : public ControlBinding {
    Q_OBJECT
  public:
    LabelBinding(ui::Control& control, QLabel* label);

  protected:
    void refresh(ui::Property property) override;

  private:
    QLabel* label_;
};

class TextBoxBinding : public ControlBinding {
    Q_OBJECT
  public:
    TextBoxBinding(ui::Control& control, QLineEdit* edit);

  protected:
    void refresh(ui::Property property) override;

  private:
    QLineEdit* edit_;
};

// List boxes and list views (whose item texts the user may edit in place).
class ListBinding : public ControlBinding {
    Q_OBJECT
  public:
    ListBinding(ui::Control& control, QListWidget* list);

    // The user ended editing `row` in place with `text`: the model decides. False when it
    // refused; the row keeps its text.
    bool commitEdit(int row, const QString& text);

  protected:
    void refresh(ui::Property property) override;
    void refreshItem(ui::Property property, int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<QListWidgetItem> makeItem(int index) const;
    void fillItems();
    void showSelection(int index);
    void showState(int index);
    void showCurrentRow();
    void userSelected();
    void userEdited(int row);
    void restoreText(int row);
    QListWidget* list_;
};

// Edit combos, drop-down lists and image combos.
class ComboBinding : public ControlBinding {
    Q_OBJECT
  public:
    ComboBinding(ui::Control& control, QComboBox* combo);

  protected:
    void refresh(ui::Property property) override;

  private:
    void fillItems();
    QComboBox* combo_;
};

class SliderBinding : public ControlBinding {
    Q_OBJECT
  public:
    SliderBinding(ui::Control& control, QSlider* slider);

  protected:
    void refresh(ui::Property property) override;

  private:
    QSlider* slider_;
};

// An up-down: two arrow buttons beside the text box they step.
class UpDownBinding : public ControlBinding {
    Q_OBJECT
  public:
    UpDownBinding(ui::Control& control, QWidget* widget, QToolButton* up, QToolButton* down);
};

class ProgressBinding : public ControlBinding {
    Q_OBJECT
  public:
    ProgressBinding(ui::Control& control, QProgressBar* bar);

  protected:
    void refresh(ui::Property property) override;

  private:
    QProgressBar* bar_;
};

// A status bar with one text panel per model panel: the last one stretches, the others stay
// narrow.
class StatusBarBinding : public ControlBinding {
    Q_OBJECT
  public:
    StatusBarBinding(ui::Control& control, QStatusBar* bar);

  protected:
    void refresh(ui::Property property) override;

  private:
    void makePanels(size_t count);
    QStatusBar* bar_;
    std::vector<QLabel*> panels_;
};

// A timer has no widget of its own; the QTimer lives as a child of the window.
class TimerBinding : public ControlBinding {
    Q_OBJECT
  public:
    TimerBinding(ui::Control& control, QWidget* window);

    QTimer& timer() { return timer_; }

  protected:
    void refresh(ui::Property property) override;

  private:
    void fire();
    QTimer timer_;
    bool ticking_ = false;
};

// Popup menus and their items; an item is a QAction of its menu.
class MenuBinding : public ControlBinding {
    Q_OBJECT
  public:
    MenuBinding(ui::Control& control, QMenu* menu);

  protected:
    void refresh(ui::Property property) override;

  private:
    QMenu* menu_;
};

class ActionBinding : public QObject {
    Q_OBJECT
  public:
    ActionBinding(ui::Control& control, QAction* action);
    ~ActionBinding() override;

  private:
    void refresh();
    ui::Control& control_;
    QAction* action_;
    int subscription_ = 0;
};

}  // namespace fw::qt
