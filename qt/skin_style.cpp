/*
 * Turns a look's named values into Qt style sheet text, with one builder per control kind plus one
 * for a whole window. Every builder reads through Values, which fixes the look and the dark or
 * light choice and treats an empty value as absent, so most declarations appear only when the look
 * gives them. rule drops any selector left with no declarations. controlStyleSheet and
 * windowStyleSheet only pick the builder, and they return an empty sheet for a null look. lookIcon
 * reads the look's Picture value with dark false and keeps it only if Qt can load it.
 */
#include "qt/skin_style.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>

#include "qt/qt_text.h"

namespace fw::qt {
namespace {

// Holds a reference to the look, so a Values must not outlive it. Each public function makes one
// for a single call.
class Values {
  public:
    Values(const ui::Look& look, bool dark) : look_(look), dark_(dark) {}
    QString get(const char* property) const { return toQt(look_.value(property, dark_)); }
    // An empty value counts as missing. Each call looks the value up again, so has followed by get
    // reads the look twice.
    bool has(const char* property) const { return !get(property).isEmpty(); }

  private:
    const ui::Look& look_;
    bool dark_;
};

// "selector { declarations }" for the declarations that the look gives.
QString rule(const QString& selector, const QStringList& declarations) {
    // An empty list gives "" rather than a selector with empty braces, so rules can be
    // concatenated freely. For example, ("QLabel", {"color: red"}) gives "QLabel { color: red; }"
    // followed by a newline.
    if (declarations.isEmpty()) return {};
    return selector + QStringLiteral(" { ") + declarations.join(QStringLiteral("; ")) +
           QStringLiteral("; }\n");
}

// Passing background false leaves the background to the parent. Check boxes, radio buttons and
// status bar labels use it this way.
QStringList colours(const Values& v, bool background = true) {
    QStringList d;
    if (background && v.has("Background"))
        d << QStringLiteral("background-color: ") + v.get("Background");
    if (v.has("Text")) d << QStringLiteral("color: ") + v.get("Text");
    return d;
}

QString buttonSheet(const Values& v) {
    QStringList d = colours(v);
    // A button always gets a border: the look's colour, else the palette's mid colour, so a look
    // without Border still outlines it.
    const QString border = v.has("Border") ? v.get("Border") : QStringLiteral("palette(mid)");
    d << QStringLiteral("border: 1px solid ") + border;
    if (v.has("Radius")) d << QStringLiteral("border-radius: %1px").arg(v.get("Radius"));
    if (v.has("Padding")) {
        // Horizontal padding is twice the vertical, so Padding 3 gives "padding: 3px 6px".
        d << QStringLiteral("padding: %1px %2px")
                 .arg(v.get("Padding"))
                 .arg(v.get("Padding").toInt() * 2);
    }
    // Only the exact text "yes" turns bold on. Any other value, or none, leaves the weight as it
    // is.
    if (v.get("Bold") == QStringLiteral("yes")) d << QStringLiteral("font-weight: bold");
    // This base rule is never empty, because the border declaration is always present.
    QString sheet = rule(QStringLiteral("QPushButton"), d);
    if (v.has("Hover")) {
        sheet += rule(QStringLiteral("QPushButton:hover"),
                      {QStringLiteral("background-color: ") + v.get("Hover")});
    }
    if (v.has("Pressed")) {
        sheet += rule(QStringLiteral("QPushButton:pressed"),
                      {QStringLiteral("background-color: ") + v.get("Pressed")});
    }
    // The accent outlines both the focused button and the default one, in place of the plain
    // border.
    if (v.has("Accent")) {
        sheet += rule(QStringLiteral("QPushButton:focus, QPushButton:default"),
                      {QStringLiteral("border: 1px solid ") + v.get("Accent")});
    }
    // Disabled text always takes the palette's mid colour, whatever the look gives.
    sheet += rule(QStringLiteral("QPushButton:disabled"), {QStringLiteral("color: palette(mid)")});
    return sheet;
}

QString frameSheet(const Values& v) {
    QStringList box = colours(v);
    if (v.has("Border")) box << QStringLiteral("border: 1px solid ") + v.get("Border");
    if (v.has("Radius")) box << QStringLiteral("border-radius: %1px").arg(v.get("Radius"));
    // Room at the top for the title that sits on the border.
    box << QStringLiteral("margin-top: 1.1em") << QStringLiteral("padding-top: 0.4em");
    // The title is placed in the box's margin at the top left, 8px in, with 4px of padding either
    // side of its text.
    QStringList title{QStringLiteral("subcontrol-origin: margin"),
                      QStringLiteral("subcontrol-position: top left"), QStringLiteral("left: 8px"),
                      QStringLiteral("padding: 0 4px")};
    if (v.has("Text")) title << QStringLiteral("color: ") + v.get("Text");
    if (v.get("Bold") == QStringLiteral("yes")) box << QStringLiteral("font-weight: bold");
    // The controls inside keep their own weight.
    return rule(QStringLiteral("QGroupBox"), box) +
           rule(QStringLiteral("QGroupBox::title"), title) +
           rule(QStringLiteral("QGroupBox > QWidget"), {QStringLiteral("font-weight: normal")});
}

QString checkSheet(const char* widget, const Values& v) {
    // Check boxes and radio buttons take only the text colour. Their background stays the form's.
    QString sheet = rule(QString::fromLatin1(widget), colours(v, false));
    return sheet;
}

QString statusSheet(const Values& v) {
    QStringList d = colours(v);
    // Only the top edge gets a border: a line between the bar and the window above it.
    if (v.has("Border")) d << QStringLiteral("border-top: 1px solid ") + v.get("Border");
    // The panel labels take the text colour too, without a background of their own.
    return rule(QStringLiteral("QStatusBar"), d) +
           rule(QStringLiteral("QStatusBar QLabel"), colours(v, false));
}

}  // namespace

bool desktopIsDark() {
    const QPalette palette = QApplication::palette();
    // Lightness runs from 0 to 255, so a window colour below 128 (the lower half) counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

QString controlStyleSheet(const ui::Look* look, ui::ControlKind kind, bool dark) {
    if (look == nullptr) return {};
    const Values v(*look, dark);
    using K = ui::ControlKind;
    switch (kind) {
        case K::Button:
            return buttonSheet(v);
        case K::Frame:
            return frameSheet(v);
        case K::CheckBox:
            return checkSheet("QCheckBox", v);
        case K::OptionButton:
            return checkSheet("QRadioButton", v);
        case K::StatusBar:
            return statusSheet(v);
        // Every other kind, SkinLabel among them, is styled as a QLabel with the colours and
        // optional bold.
        default: {
            QStringList d = colours(v);
            if (v.get("Bold") == QStringLiteral("yes")) d << QStringLiteral("font-weight: bold");
            return rule(QStringLiteral("QLabel"), d);
        }
    }
}

QString windowStyleSheet(const ui::Look* look, bool dark, const QString& objectName) {
    if (look == nullptr) return {};
    const Values v(*look, dark);
    // "#name" selects only the object with that object name, so the window's background does not
    // spill onto each child. An objectName of frmMain gives "#frmMain".
    QString sheet = rule(QStringLiteral("#%1").arg(objectName), colours(v));
    QStringList bar;
    if (v.has("Background")) bar << QStringLiteral("background-color: ") + v.get("Background");
    if (v.has("Border")) bar << QStringLiteral("border-bottom: 1px solid ") + v.get("Border");
    // Spacing and padding are always set, so the toolbar rule exists even when the look has no
    // colours.
    bar << QStringLiteral("spacing: 4px") << QStringLiteral("padding: 3px");
    sheet += rule(QStringLiteral("QToolBar"), bar);
    // The transparent border keeps a tool button the same size when the hover rule gives it a
    // coloured border.
    QStringList tool{QStringLiteral("border: 1px solid transparent"),
                     QStringLiteral("border-radius: 6px"), QStringLiteral("padding: 3px 6px")};
    if (v.has("Text")) tool << QStringLiteral("color: ") + v.get("Text");
    sheet += rule(QStringLiteral("QToolBar QToolButton"), tool);
    // Accent drives both the tool button's hover outline and the progress bar's fill. Without it,
    // both keep Qt's own drawing.
    if (v.has("Accent")) {
        sheet += rule(QStringLiteral("QToolBar QToolButton:hover"),
                      {QStringLiteral("border: 1px solid ") + v.get("Accent")});
        sheet += rule(QStringLiteral("QProgressBar::chunk"),
                      {QStringLiteral("background-color: ") + v.get("Accent")});
    }
    if (v.has("Text"))
        sheet += rule(QStringLiteral("QLabel"), {QStringLiteral("color: ") + v.get("Text")});
    return sheet;
}

QIcon lookIcon(const ui::Look* look) {
    if (look == nullptr) return {};
    const QString picture = toQt(look->value("Picture", false));
    if (picture.isEmpty()) return {};
    QIcon icon(picture);
    // The icon is kept only if Qt reports sizes for it or can draw it at 16 pixels. A picture Qt
    // cannot load gives a null icon, as no Picture does.
    return icon.availableSizes().isEmpty() && icon.pixmap(16).isNull() ? QIcon() : icon;
}

}  // namespace fw::qt
