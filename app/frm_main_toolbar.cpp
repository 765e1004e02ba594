#include "app/frm_main.h"
#include "app/program.h"
#include "shell/help.h"
#include "shell/toolbar.h"

namespace fw::app {

void FrmMain::BindToolbar() {
    for (ui::Control* button : {&tbAdd, &tbRemove, &tbConvert, &tbDecompiler, &tbHelp, &tbAbout}) {
        button->onClick = [this, button] { Skin1_Click(button->name()); };
    }
}

void FrmMain::Skin1_Click(const std::string& name) {
    shell::ToolbarCommands commands;
    commands.add = [this] { AddFilesFromDialog(); };
    commands.hasSources = [this] { return lstFiles.itemCount() > 0; };
    commands.remove = [this] { mnuRemoveItem_Click(); };
    commands.convert = [this] { cmdConvert_Click(); };
    commands.decompile = [this] { cmdDecompile_Click(); };
    commands.help = [this] {
        shell::OpenHelp(program_.platform(), program_.platform().programFolder());
    };
    commands.about = [this] { ShowAbout(); };
    shell::DispatchSkinButton(name, ButtonsEnabled, commands);
}

void FrmMain::ShowAbout() {
    shell::FrmAbout& about = program_.frmAbout();
    about.applyLanguage();
    // A box that could not load (no skin file) has said so already; showing it would load it
    // again and say it twice.
    if (!about.loaded() || program_.platform().ending()) return;
    program_.platform().showModal(about, this);
}

}  // namespace fw::app
