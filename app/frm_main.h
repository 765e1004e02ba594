#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "convert/copy_loop.h"
#include "convert/encoder_parameters.h"
#include "ui/form.h"
#include "video/video_file.h"

namespace fw::app {

class Program;

// The main window as a model: the conversion options, the source list with its context menu, the
// output folder, the settings and language frames, the Convert and Decompile buttons, the status
// and progress bars, the invisible work lists and the skin's toolbar. Controls are members in the
// window's control order, so the language and skin walks visit them as the window lists them.
class FrmMain : public ui::Form {
    using K = ui::ControlKind;

  public:
    explicit FrmMain(Program& program);
    ~FrmMain() override;

    // ---- window state ----
    std::unique_ptr<video::VideoFile> VideoFileIn;
    std::unique_ptr<video::VideoFile> VideoFileOut;
    std::int16_t InputFileType = 0;  // which format test accepted the last source; -1 none
    double SourceDuration = 0;
    double SourceFrameRate = 0;
    bool StopRequested = false;
    bool ButtonsEnabled = false;  // the toolbar stays inert until start-up has finished
    bool Converting = false;
    bool ConvertWholeList = false;
    std::chrono::system_clock::time_point ConversionStart{};

    // ---- conversion type and its four stacked option frames ----
    ui::Control& fraConvType = add("fraConvType", K::Frame, "Conversion Type", "1004");
    ui::Control& optToAvi = option("optToAvi", "Convert To AVI", "1000", fraConvType);
    ui::Control& optToWMV =
        option("optToWMV", "Convert To Window Media (.wmv)", "1003", fraConvType);
    ui::Control& optToMpeg = option("optToMpeg", "Convert To MPEG", "1001", fraConvType);
    ui::Control& optToRealMedia =
        option("optToRealMedia", "Convert to Real Media", "1002", fraConvType);

    ui::Control& rgavi = stacked("rgavi");
    ui::Control& FrameOptVideoAvi =
        add("FrameOptVideoAvi", K::Frame, "Video Format", "1006", &rgavi);
    ui::Control& Label8 = add("Label8", K::Label, "AVI Codec:", "1008", &FrameOptVideoAvi);
    ui::Control& cmbAVICodecs = add("cmbAVICodecs", K::ComboList, {}, {}, &FrameOptVideoAvi);
    ui::Control& btnConfigureVideoCodec =
        add("btnConfigureVideoCodec", K::Button, "Configure ...", "1009", &FrameOptVideoAvi);
    ui::Control& Label7 = add("Label7", K::Label, "FrameRate:", "1007", &FrameOptVideoAvi);
    ui::Control& cmbFramerateAVI =
        combo("cmbFramerateAVI", K::ComboEdit, FrameOptVideoAvi,
              {"10.00", "15.00", "20.00", "23.97", "24.00", "25.00", "29.97", "30.00"});
    ui::Control& Frame5 = add("Frame5", K::Frame, "Audio Format", "1010", &rgavi);
    ui::Control& optPCM = option("optPCM", "PCM", {}, Frame5);
    ui::Control& optMP3 = option("optMP3", "MP3", {}, Frame5);
    ui::Control& optGSM = option("optGSM", "GSM", {}, Frame5);
    ui::Control& optADPCM = option("optADPCM", "ADPCM", {}, Frame5);
    ui::Control& optALAW = option("optALAW", "ALAW", {}, Frame5);
    ui::Control& optULAW = option("optULAW", "ULAW", {}, Frame5);

    ui::Control& rgwm = stacked("rgwm");
    ui::Control& Label12 = add("Label12", K::Label, "WMV Profile:", "1011", &rgwm);
    ui::Control& cmbWMVCodecs = add("cmbWMVCodecs", K::ComboList, {}, {}, &rgwm);

    ui::Control& MPEGFrame = stacked("MPEGFrame");
    ui::Control& FrameOptAudioMpeg =
        add("FrameOptAudioMpeg", K::Frame, "Video Format", "1012", &MPEGFrame);
    ui::Control& Label11 = add("Label11", K::Label, "FrameRate:", "1013", &FrameOptAudioMpeg);
    ui::Control& cmbFramerateMPEG = combo("cmbFramerateMPEG", K::ComboList, FrameOptAudioMpeg,
                                          {"23.97", "24.00", "25.00", "29.97", "30.00"});
    ui::Control& Label3 = add("Label3", K::Label, "VideoBitrate:", "1014", &FrameOptAudioMpeg);
    ui::Control& cmbVideoBitrateMPEG = combo("cmbVideoBitrateMPEG", K::ComboEdit, FrameOptAudioMpeg,
                                             {"750", "1150", "1500", "1950", "2376"});
    ui::Control& Frame3 = add("Frame3", K::Frame, "Audio Format", "1015", &MPEGFrame);
    ui::Control& Label2 = add("Label2", K::Label, "AudioBitrate:", "1016", &Frame3);
    ui::Control& cmbAudioBitrateMPEG = combo("cmbAudioBitrateMPEG", K::ComboList, Frame3,
                                             {"32", "48", "56", "64", "80", "96", "112", "128",
                                              "160", "192", "224", "256", "320", "384"});
    ui::Control& Frame4 = add("Frame4", K::Frame, "MPEG Version", "1017", &MPEGFrame);
    ui::Control& rbMPEG1 = option("rbMPEG1", "MPEG1", {}, Frame4);
    ui::Control& rbMPEG2 = option("rbMPEG2", "MPEG2", {}, Frame4);

    ui::Control& RMFrame = stacked("RMFrame");
    ui::Control& Label1 = add("Label1", K::Label, "Output Video Format:", "1005", &RMFrame);
    ui::Control& cmbRMCodecs = add("cmbRMCodecs", K::ComboList, {}, {}, &RMFrame);

    // ---- source list and its context menu ----
    ui::Control& Label4 = add("Label4", K::SkinLabel,
                              "You can drag and drop files into the list. select multiple files by "
                              "selecting while holding 'ctrl' key.",
                              "1018");
    ui::Control& lstFiles = add("lstFiles", K::ListBox);
    ui::Control& mnuPopUp = add("mnuPopUp", K::Menu, "PopUp");
    ui::Control& mnuAdd = add("mnuAdd", K::MenuItem, "Add", {}, &mnuPopUp);
    ui::Control& mnuRemoveItem = add("mnuRemoveItem", K::MenuItem, "Remove Item", {}, &mnuPopUp);
    ui::Control& mnuRemoveAll = add("mnuRemoveAll", K::MenuItem, "Remove All", {}, &mnuPopUp);
    ui::Control& mnuVidInfo = add("mnuVidInfo", K::MenuItem, "Video Information", {}, &mnuPopUp);

    // ---- output folder, settings, language ----
    ui::Control& Frame2 = add("Frame2", K::Frame, "Output path", "1019");
    ui::Control& optSameFolder =
        option("optSameFolder", "Output file(s) in the same input folder", "1020", Frame2);
    ui::Control& optPath = option("optPath", "Specify Path:", "1021", Frame2);
    ui::Control& txtOutPath = add("txtOutPath", K::TextBox, "C:\\Convrted Video", {}, &Frame2);
    ui::Control& cmdBrowse = add("cmdBrowse", K::Button, "...", {}, &Frame2);
    ui::Control& Frame1 = add("Frame1", K::Frame, "Video Settings", "1022");
    ui::Control& cmdVideoSett = add("cmdVideoSett", K::Button, "Video Settings", "1023", &Frame1);
    ui::Control& Frame6 = add("Frame6", K::Frame, "Language", "1024");
    ui::Control& ImageCombo1 = add("ImageCombo1", K::ImageCombo, {}, {}, &Frame6);

    // ---- commands, status, progress ----
    ui::Control& cmdDecompile = add("cmdDecompile", K::Button, "&Decompile >>", "1025");
    ui::Control& cmdConvert = add("cmdConvert", K::Button, "&Convert >>", "1026");
    ui::Control& StatusBar1 = add("StatusBar1", K::StatusBar);
    ui::Control& ProgressBar1 = add("ProgressBar1", K::ProgressBar);
    ui::Control& Timer1 = add("Timer1", K::Timer);

    // ---- work lists, never shown ----
    ui::Control& ListOut = add("ListOut", K::Invisible);
    ui::Control& ListOut2 = add("ListOut2", K::Invisible);
    ui::Control& lstTemp = add("lstTemp", K::Invisible);
    ui::Control& listOutTemp = add("listOutTemp", K::Invisible);

    // ---- the skin's toolbar; its buttons are named as the skin names them ----
    ui::Control& tlbSkin = add("tlbSkin", K::ToolBar);
    ui::Control& tbAdd = add("Add", K::Button, "Add", {}, &tlbSkin);
    ui::Control& tbRemove = add("Remove", K::Button, "Remove", {}, &tlbSkin);
    ui::Control& tbConvert = add("Convert", K::Button, "Convert", {}, &tlbSkin);
    ui::Control& tbDecompiler = add("Decompiler", K::Button, "Decompiler", {}, &tlbSkin);
    ui::Control& tbHelp = add("Help", K::Button, "Help", {}, &tlbSkin);
    ui::Control& tbAbout = add("About", K::Button, "About", {}, &tlbSkin);

    // ---- start-up and shutdown ----
    // False when the program ended while start-up let events run (the session ended meanwhile).
    bool Form_Load() override;
    // The close box, the system menu and the end of the session all end here; never refused,
    // also not during a conversion, whose output is finalised first. Ends the program.
    bool Form_QueryUnload(ui::UnloadMode mode) override;
    void LoadLanguageSetting();
    void applyLanguage() override;

    // ---- conversion options ----
    void optToAvi_Click();
    void optToWMV_Click();
    void optToMpeg_Click();
    void optToRealMedia_Click();
    void cmbAVICodecs_Click();
    void cmbWMVCodecs_Click();
    void cmbRMCodecs_Click();
    void btnConfigureVideoCodec_Click();
    void cmbFramerateAVI_Change();
    void rbMPEG1_Click();
    void rbMPEG2_Click();
    // Selects the item whose text equals `text` (exact), passing over every item before it; when
    // none matches, inserts it as the first item if `addIfMissing`, else the last item stays.
    void SelectComboText(ui::Control& combo, const std::string& text, bool addIfMissing);

    // ---- other commands ----
    void cmdVideoSett_Click();
    void cmdBrowse_Click();
    void lstFiles_MouseUp(int button, int x, int y);
    void ImageCombo1_Change();
    void cmdConvert_Click();
    void cmdDecompile_Click();
    void mnuAdd_Click();
    void mnuRemoveItem_Click();
    void mnuRemoveAll_Click();
    void mnuVidInfo_Click();
    void lstFiles_OLEDragDrop(const std::vector<std::string>& paths);
    void Timer1_Timer();

    // ---- the skin's toolbar ----
    // The skin's button-clicked event: the command of the button named `name`, unless the
    // buttons are off (ButtonsEnabled false: start-up, a conversion run).
    void Skin1_Click(const std::string& name);
    // The About box, opened by the toolbar: its applyLanguage loads it, then it shows modally.
    void ShowAbout();

    // ---- output planning ----
    // ListOut: the output file of every source, index for index, by the chosen target and
    // output folder.
    void FillListOut();
    // Shows the existing-output dialog for the outputs of this batch that exist (or would
    // overwrite a source or another output of the batch) until the user has renamed them all,
    // agreed to overwrite or cancelled; false when cancelled. `Sel` is whether any source is
    // selected (which sources take part is decided by ConvertWholeList and the selection).
    bool CheckFiles(bool& Sel);
    // ListOut2: the frame folder of every source.
    void FillListOut2();
    // CheckFiles for the frame folders of ListOut2.
    bool CheckFolders(bool& Sel);
    // Appends the sources of an extraction batch to lstTemp, in list order.
    void FillTempSources();
    // listOutTemp: the frame folder of every lstTemp entry.
    void FillListTemp();
    // The check behind CheckFiles and CheckFolders, for the planned list `planned`.
    bool CheckPlannedOutputs(ui::Control& planned, bool folders);

    // Fills the codec and profile lists from VideoFileOut, each in the component's order.
    void FillCodecLists();

    // ---- source list ----
    // The open dialog, in the folder used last; the chosen full paths, or one "Error" when the
    // user cancelled.
    std::vector<std::string> ShowOpenDialog(const std::string& filter, const std::string& title);
    // Behind the context menu's and the toolbar's Add.
    void AddFilesFromDialog();
    bool IsInList(const std::string& path) const;
    // Appends `text` to `list`, widening the source list's horizontal extent to the text's width
    // in the list's font plus a vertical scroll bar when that is wider; the new entry's index.
    int AddItemWithExtent(ui::Control& list, const std::string& text);

    // ---- source probing ----
    // Probes and opens a source in VideoFileIn and records InputFileType, SourceDuration and
    // SourceFrameRate; a source the component refuses leaves InputFileType -1 and is reported
    // with message 1001.
    void OpenSourceFile(const std::string& path);
    // VideoFileIn's parsing progress drives ProgressBar1 and lets pending events run.
    void VideoFileIn_ParsingVideoFile(int Percent);
    // Makes VideoFileIn and VideoFileOut anew (the previous ones go), with VideoFileIn's parsing
    // event connected; start-up and every file of an MPEG run call it.
    void NewVideoFiles();

    // What the conversion's copy loop asks of this window: the progress bar, pending events
    // through the platform, a stop once StopRequested is set, and the end once the window unloads
    // or the program ends (the run must then return at once: the unload released its objects).
    convert::CopyHooks ConversionHooks();

    // ---- conversion run ----
    // Enables or disables the skin toolbar's button of that name; a missing one is ignored.
    void SetSkinButtonEnabled(const std::string& name, bool enabled);
    // The output kind and its parameters as the conversion options show them now.
    convert::EncoderChoice ChosenEncoder() const;
    // Forgets what the last run did with each source (the list changed).
    void ClearRunOutcomes();

  private:
    enum class FileEnd { Next, Stopped, Ended };
    void StartConversion();
    void StopConversion();
    FileEnd ConvertFile(int index, bool hasSelection);
    void EndOfRun(std::string error);
    void SetRunControlsEnabled(bool enabled);
    void MarkSource(int index, ui::ItemState state, const std::string& reason);
    bool RunEnded() const;
    bool openingSource_ = false;  // the run waits in OpenSourceFile
    int runIndex_ = -1;           // the source the run works on
    int converted_ = 0, skipped_ = 0, failed_ = 0;

    ui::Control& option(std::string name, std::string caption, std::string tag,
                        ui::Control& container) {
        return add(std::move(name), K::OptionButton, std::move(caption), std::move(tag),
                   &container);
    }
    ui::Control& stacked(std::string name) {
        ui::Control& frame = add(std::move(name), K::Frame, {}, {}, &fraConvType);
        frame.stackGroup = "ConvType";
        return frame;
    }
    ui::Control& combo(std::string name, ui::ControlKind kind, ui::Control& container,
                       std::initializer_list<const char*> items) {
        ui::Control& c = add(std::move(name), kind, {}, {}, &container);
        for (const char* item : items) c.addItem(item);
        return c;
    }
    void bindHandlers();
    void BindToolbar();
    void ShowDuplicateSource(const std::string& path);

    Program& program_;
    bool startedUp_ = false;  // start-up has read the settings, so there is something to save
};

}  // namespace fw::app
