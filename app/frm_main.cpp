#include "app/frm_main.h"

#include "app/program.h"
#include "common/number_text.h"
#include "lang/language.h"

namespace fw::app {

namespace {

constexpr int kRightButton = 2;

// Selects item `index` so that the combo also shows its text: re-selecting the selected item of
// an edit combo whose text was typed over must bring the item's text back.
void ShowItem(ui::Control& combo, int index) {
    if (combo.listIndex() == index) {
        combo.setText(combo.items()[static_cast<size_t>(index)]);
    } else {
        combo.setListIndex(index);
    }
}

}  // namespace

FrmMain::FrmMain(Program& program)
    : ui::Form("frmMain", "Framewright&Decompiler"), program_(program) {
    // Design state: the AVI options lie in front, outputs go to the given folder, PCM audio and
    // MPEG-1 are chosen. The conversion type itself is chosen by start-up.
    rgavi.bringToFront();
    optPath.setChecked(true);
    optPCM.setChecked(true);
    rbMPEG1.setChecked(true);
    lstFiles.setMultiSelect(true);
    StatusBar1.setPanelCount(4);
    ProgressBar1.setRange(0, 100);
    ProgressBar1.setValue(0);
    Timer1.setInterval(1000);
    Timer1.setEnabled(false);
    for (auto* list : {&ListOut, &ListOut2, &lstTemp, &listOutTemp}) list->setVisible(false);
    bindHandlers();
}

FrmMain::~FrmMain() = default;

void FrmMain::bindHandlers() {
    optToAvi.onClick = [this] { optToAvi_Click(); };
    optToWMV.onClick = [this] { optToWMV_Click(); };
    optToMpeg.onClick = [this] { optToMpeg_Click(); };
    optToRealMedia.onClick = [this] { optToRealMedia_Click(); };
    cmbAVICodecs.onClick = [this] { cmbAVICodecs_Click(); };
    cmbWMVCodecs.onClick = [this] { cmbWMVCodecs_Click(); };
    cmbRMCodecs.onClick = [this] { cmbRMCodecs_Click(); };
    btnConfigureVideoCodec.onClick = [this] { btnConfigureVideoCodec_Click(); };
    cmbFramerateAVI.onChange = [this] { cmbFramerateAVI_Change(); };
    rbMPEG1.onClick = [this] { rbMPEG1_Click(); };
    rbMPEG2.onClick = [this] { rbMPEG2_Click(); };
    cmdVideoSett.onClick = [this] { cmdVideoSett_Click(); };
    cmdBrowse.onClick = [this] { cmdBrowse_Click(); };
    lstFiles.onMouseUp = [this](int button, int x, int y) { lstFiles_MouseUp(button, x, y); };
    lstFiles.onDropFiles = [this](const std::vector<std::string>& paths) {
        lstFiles_OLEDragDrop(paths);
    };
    cmdConvert.onClick = [this] { cmdConvert_Click(); };
    cmdDecompile.onClick = [this] { cmdDecompile_Click(); };
    mnuAdd.onClick = [this] { mnuAdd_Click(); };
    mnuRemoveItem.onClick = [this] { mnuRemoveItem_Click(); };
    mnuRemoveAll.onClick = [this] { mnuRemoveAll_Click(); };
    mnuVidInfo.onClick = [this] { mnuVidInfo_Click(); };
    // The toolbar is inert while the program starts and while a conversion runs.
    tbAdd.onClick = [this] {
        if (ButtonsEnabled) AddFilesFromDialog();
    };
    tbConvert.onClick = [this] {
        if (ButtonsEnabled) cmdConvert_Click();
    };
    tbDecompiler.onClick = [this] {
        if (ButtonsEnabled) cmdDecompile_Click();
    };
    tbRemove.onClick = [this] {
        if (ButtonsEnabled && lstFiles.itemCount() > 0) mnuRemoveItem_Click();
    };
    Timer1.onTick = [this] { Timer1_Timer(); };
    // The skin's toolbar: one dispatch by the clicked button's name (frm_main_toolbar.cpp).
    BindToolbar();
    // ImageCombo1 is bound by start-up once the language list is filled, so that selecting the
    // stored language while filling does not count as the user's pick.
}

// ---- conversion options ----

void FrmMain::optToAvi_Click() {
    rgavi.bringToFront();
}
void FrmMain::optToWMV_Click() {
    rgwm.bringToFront();
}
void FrmMain::optToMpeg_Click() {
    MPEGFrame.bringToFront();
}
void FrmMain::optToRealMedia_Click() {
    RMFrame.bringToFront();
}

// The component numbers codecs and profiles from 1; a cleared list selects none.
void FrmMain::cmbAVICodecs_Click() {
    if (VideoFileOut && cmbAVICodecs.listIndex() >= 0) {
        VideoFileOut->SetAVICodecIndex(cmbAVICodecs.listIndex() + 1);
    }
}

void FrmMain::cmbWMVCodecs_Click() {
    if (VideoFileOut && cmbWMVCodecs.listIndex() >= 0) {
        VideoFileOut->SetWMVProfileIndex(cmbWMVCodecs.listIndex() + 1);
    }
}

void FrmMain::cmbRMCodecs_Click() {
    if (VideoFileOut && cmbRMCodecs.listIndex() >= 0) {
        VideoFileOut->SetRMCodecIndex(cmbRMCodecs.listIndex() + 1);
    }
}

void FrmMain::btnConfigureVideoCodec_Click() {
    bool configured = false;
    if (VideoFileOut) {
        try {
            VideoFileOut->ConfigureAVICodec();
            configured = true;
        } catch (...) {
            // Any failure of the codec's own dialog means the same to the user.
        }
    }
    if (configured) return;
    program_.platform().messageBox(
        lang::GetLangMessage("1002", "The selected codec settings is not available.",
                             program_.LanguagePath(), program_.language),
        program_.appTitle, ui::MsgButtons::Ok, ui::MsgIcon::Exclamation);
}

void FrmMain::cmbFramerateAVI_Change() {
    if (!common::IsNumeric(cmbFramerateAVI.text())) ShowItem(cmbFramerateAVI, 0);
    if (common::Val(cmbFramerateAVI.text()) > 50) ShowItem(cmbFramerateAVI, 7);
}

void FrmMain::rbMPEG1_Click() {
    SelectComboText(cmbVideoBitrateMPEG, "1150", true);
}
void FrmMain::rbMPEG2_Click() {
    SelectComboText(cmbVideoBitrateMPEG, "2376", true);
}

void FrmMain::SelectComboText(ui::Control& combo, const std::string& text, bool addIfMissing) {
    for (int i = 0; i < combo.itemCount(); ++i) {
        ShowItem(combo, i);
        if (combo.text() == text) return;
    }
    if (addIfMissing) {
        combo.insertItem(0, text);
        ShowItem(combo, 0);
    }
}

void FrmMain::FillCodecLists() {
    video::VideoFile& out = *VideoFileOut;
    // Selecting each codec in turn is how the component names it; the first is selected again
    // at the end through the list's click. A kind without codecs leaves its list empty.
    int count = out.AVICodecCount();
    for (int k = 1; k <= count; ++k) {
        out.SetAVICodecIndex(k);
        cmbAVICodecs.addItem(out.VideoCodecName());
    }
    if (count > 0) cmbAVICodecs.setListIndex(0);

    count = out.WMVProfileCount();
    for (int k = 1; k <= count; ++k) {
        out.SetWMVProfileIndex(k);
        cmbWMVCodecs.addItem(out.WMVProfileName());
    }
    if (count > 0) cmbWMVCodecs.setListIndex(0);

    count = out.RMCodecCount();
    for (int k = 1; k <= count; ++k) {
        out.SetRMCodecIndex(k);
        cmbRMCodecs.addItem(out.RMCodecName());
    }
    if (count > 0) cmbRMCodecs.setListIndex(0);
}

// ---- other commands ----

void FrmMain::cmdVideoSett_Click() {
    convert::FrmSettings& settings = program_.frmSettings();
    settings.applyLanguage();
    program_.platform().showModal(settings, this);
}

void FrmMain::cmdBrowse_Click() {
    std::string folder = program_.platform().selectFolder("Select a folder", this);
    if (!folder.empty()) txtOutPath.setText(folder);
}

void FrmMain::lstFiles_MouseUp(int button, int, int) {
    if (button != kRightButton) return;
    bool any = lstFiles.itemCount() > 0;
    mnuRemoveItem.setEnabled(any);
    mnuRemoveAll.setEnabled(any);
    mnuVidInfo.setEnabled(any);
    program_.platform().popupMenu(mnuPopUp);
}


}  // namespace fw::app
