/*
 * Builds the main window by asking make() for each named control and putting the widget into
 * hand-built layouts. Frames are made before their contents, and those contents are given the
 * frame as their parent. When make() returns null for a name, that control is skipped, so the
 * window still builds. After the placed controls, makeRest adds the remaining ones to the right
 * column, and toolbar actions get standard icons.
 */
#include "qt/main_window_view.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace fw::qt {
namespace {

// Each stacked option frame keeps its place while hidden, so the conversion-type frame is as big
// as the biggest of them and does not jump when the user picks another type.
void keepSizeWhenHidden(QWidget* widget) {
    // Retaining size while hidden keeps the widget's space in the layout instead of collapsing it.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QGridLayout* gridOn(QWidget* widget) {
    // Column 1 takes the spare width, so fields widen while the labels in column 0 keep their
    // size.
    auto* grid = new QGridLayout(widget);
    grid->setColumnStretch(1, 1);
    return grid;
}

void addIf(QGridLayout* grid, QWidget* widget, int row, int column, int rowSpan = 1,
           int columnSpan = 1) {
    // A missing control leaves its cell empty instead of failing.
    if (widget != nullptr) grid->addWidget(widget, row, column, rowSpan, columnSpan);
}

}  // namespace

MainWindowView::MainWindowView(ui::Form& frmMain)
    : FormWindow(frmMain, std::make_unique<QMainWindow>()) {
    // window() is the QMainWindow handed to the base constructor, so the static cast matches.
    auto* main = static_cast<QMainWindow*>(window());
    auto* central = new QWidget(main);
    main->setCentralWidget(central);

    // If make() gives no widget or no toolbar, qobject_cast yields null and no toolbar is added.
    if (auto* bar = qobject_cast<QToolBar*>(make("tlbSkin", main))) {
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        main->addToolBar(Qt::TopToolBarArea, bar);
    }

    // The two columns, then the progress bar across the window.
    auto* outer = new QVBoxLayout(central);
    auto* columns = new QHBoxLayout;
    // The left column has stretch 1 and the right has 0, so extra width goes to the file list.
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);

    if (QWidget* hint = make("Label4", central)) left->addWidget(hint);
    if (QWidget* list = make("lstFiles", central)) {
        list->setMinimumWidth(300);
        left->addWidget(list, 1);
    }
    // The popup menu gets no place in a layout; MenuBinding shows it only when asked.
    make("mnuPopUp", central);

    // Both helpers return an empty widget when their frame is missing, so addWidget always gets a
    // widget.
    right->addWidget(conversionType(central));
    right->addWidget(outputPath(central));
    auto* settingsRow = new QHBoxLayout;
    right->addLayout(settingsRow);
    // Each settings frame gets a vertical layout holding its one inner control, and both frames
    // share the row equally.
    for (const auto& [frame, inside] :
         {std::pair{"Frame1", "cmdVideoSett"}, std::pair{"Frame6", "ImageCombo1"}}) {
        if (QWidget* box = make(frame, central)) {
            auto* layout = new QVBoxLayout(box);
            if (QWidget* widget = make(inside, box)) layout->addWidget(widget);
            settingsRow->addWidget(box, 1);
        }
    }
    right->addStretch(1);
    auto* commands = new QHBoxLayout;
    right->addLayout(commands);
    commands->addStretch(1);
    for (const char* name : {"cmdDecompile", "cmdConvert"}) {
        if (QWidget* button = make(name, central)) {
            button->setMinimumWidth(120);
            commands->addWidget(button);
        }
    }

    if (QWidget* progress = make("ProgressBar1", central)) outer->addWidget(progress);
    if (auto* status = qobject_cast<QStatusBar*>(make("StatusBar1", main))) {
        main->setStatusBar(status);
    }

    // A control the model gains without a place here still shows, at the end of the right
    // column; unplaced() names it, and the view test fails until it gets its place.
    makeRest(right);

    // Toolbar buttons take the platform's usual pictures for their commands.
    const std::pair<const char*, QStyle::StandardPixmap> pictures[] = {
        {"Add", QStyle::SP_DialogOpenButton},  {"Remove", QStyle::SP_TrashIcon},
        {"Convert", QStyle::SP_MediaPlay},     {"Decompiler", QStyle::SP_FileDialogContentsView},
        {"Help", QStyle::SP_DialogHelpButton}, {"About", QStyle::SP_MessageBoxInformation},
    };
    // Names the form lacks, or buttons with no action, are skipped. ActionBinding replaces these
    // icons with the skin's picture when there is one.
    for (const auto& [name, picture] : pictures) {
        if (const ui::Control* button = form().find(name)) {
            if (QAction* action = actionFor(*button)) {
                action->setIcon(main->style()->standardIcon(picture));
            }
        }
    }
    main->resize(960, 620);
}

QWidget* MainWindowView::conversionType(QWidget* parent) {
    QWidget* frame = make("fraConvType", parent);
    // Returns an empty widget when the frame is missing.
    if (frame == nullptr) return new QWidget(parent);
    auto* layout = new QVBoxLayout(frame);
    auto* targets = new QGridLayout;
    layout->addLayout(targets);
    int position = 0;
    for (const char* name : {"optToAvi", "optToWMV", "optToMpeg", "optToRealMedia"}) {
        if (QWidget* option = make(name, frame)) {
            // position/2 gives the row and position%2 the column: four made options fill a 2×2
            // grid, and a missing one moves the later ones up a cell.
            targets->addWidget(option, position / 2, position % 2);
            ++position;
        }
    }
    // The four option frames share one place; the model shows the one in front.
    auto* stack = new QGridLayout;
    layout->addLayout(stack, 1);
    for (const char* name : {"rgavi", "rgwm", "MPEGFrame", "RMFrame"}) {
        QWidget* options = make(name, frame);
        if (options == nullptr) continue;
        keepSizeWhenHidden(options);
        // Every option frame goes into cell (0,0), so they overlap and the model's visibility
        // decides which one shows.
        stack->addWidget(options, 0, 0);
    }
    // widgetFor fetches the frames made above, so their inner layouts are filled after stacking.
    if (QWidget* avi = widgetFor("rgavi")) placeAviOptions(avi);
    if (QWidget* wmv = widgetFor("rgwm")) placeCodecRow(wmv, "Label12", "cmbWMVCodecs");
    if (QWidget* mpeg = widgetFor("MPEGFrame")) placeMpegOptions(mpeg);
    if (QWidget* rm = widgetFor("RMFrame")) placeCodecRow(rm, "Label1", "cmbRMCodecs");
    return frame;
}

void MainWindowView::placeAviOptions(QWidget* frame) {
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    if (QWidget* video = make("FrameOptVideoAvi", frame)) {
        auto* grid = gridOn(video);
        addIf(grid, make("Label8", video), 0, 0);
        addIf(grid, make("cmbAVICodecs", video), 0, 1);
        addIf(grid, make("btnConfigureVideoCodec", video), 1, 1, 1, 1);
        addIf(grid, make("Label7", video), 2, 0);
        addIf(grid, make("cmbFramerateAVI", video), 2, 1);
        // The stretch row below the last control keeps the rows at the top of the frame.
        grid->setRowStretch(3, 1);
        if (QWidget* configure = widgetFor("btnConfigureVideoCodec")) {
            grid->setAlignment(configure, Qt::AlignRight);
        }
        row->addWidget(video, 1);
    }
    if (QWidget* audio = make("Frame5", frame)) {
        auto* grid = new QGridLayout(audio);
        int position = 0;
        for (const char* name : {"optPCM", "optMP3", "optGSM", "optADPCM", "optALAW", "optULAW"}) {
            // position%3 gives the row and position/3 the column: PCM, MP3 and GSM go in column 0,
            // the other three in column 1. Position advances even for a missing option, so its
            // cell stays empty.
            addIf(grid, make(name, audio), position % 3, position / 3);
            ++position;
        }
        grid->setRowStretch(3, 1);
        row->addWidget(audio);
    }
}

void MainWindowView::placeMpegOptions(QWidget* frame) {
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    if (QWidget* video = make("FrameOptAudioMpeg", frame)) {
        auto* grid = gridOn(video);
        addIf(grid, make("Label11", video), 0, 0);
        addIf(grid, make("cmbFramerateMPEG", video), 0, 1);
        addIf(grid, make("Label3", video), 1, 0);
        addIf(grid, make("cmbVideoBitrateMPEG", video), 1, 1);
        grid->setRowStretch(2, 1);
        row->addWidget(video, 1);
    }
    auto* side = new QVBoxLayout;
    row->addLayout(side);
    if (QWidget* audio = make("Frame3", frame)) {
        auto* grid = gridOn(audio);
        addIf(grid, make("Label2", audio), 0, 0);
        addIf(grid, make("cmbAudioBitrateMPEG", audio), 0, 1);
        side->addWidget(audio);
    }
    if (QWidget* version = make("Frame4", frame)) {
        auto* versions = new QHBoxLayout(version);
        for (const char* name : {"rbMPEG1", "rbMPEG2"}) {
            if (QWidget* option = make(name, version)) versions->addWidget(option);
        }
        side->addWidget(version);
    }
}

void MainWindowView::placeCodecRow(QWidget* frame, const char* label, const char* combo) {
    auto* grid = gridOn(frame);
    // This grid sits directly on the frame, so it sets its own margins.
    grid->setContentsMargins(9, 9, 9, 9);
    addIf(grid, make(label, frame), 0, 0);
    addIf(grid, make(combo, frame), 0, 1);
    grid->setRowStretch(1, 1);
}

QWidget* MainWindowView::outputPath(QWidget* parent) {
    QWidget* frame = make("Frame2", parent);
    if (frame == nullptr) return new QWidget(parent);
    auto* grid = gridOn(frame);
    // The same-folder option spans all three columns above the path option, the text field and the
    // browse button.
    addIf(grid, make("optSameFolder", frame), 0, 0, 1, 3);
    addIf(grid, make("optPath", frame), 1, 0);
    addIf(grid, make("txtOutPath", frame), 1, 1);
    if (QWidget* browse = make("cmdBrowse", frame)) {
        // The browse button keeps a fixed narrow width, and the text field in stretched column 1
        // takes the rest.
        browse->setFixedWidth(36);
        grid->addWidget(browse, 1, 2);
    }
    return frame;
}

}  // namespace fw::qt
