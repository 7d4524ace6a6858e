#include "app/AppStart.h"

#include "base/ProgramState.h"
#include "base/Shell.h"
#include "base/gui/MessageBoxQt.h"
#include "base/gui/wtAlgAllForms.h"
#include "controls/Rekmach.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "platform/ShellQt.h"
#include "printing/WinPrInsSettings.h"

#include <QLabel>
#include <QMainWindow>

void InstallProgramServices()
{
    InstallQtMessageBoxes();
    SetShell(std::make_unique<ShellQt>());
    InitScreenClass();
    InstallVarListCreator();
    CreateProgramVarList();
    InstallLabelCaptions();
    InstallCalculator();
    // The main window reads the print settings at start through the printing subsystem.
    const PrintSettingsLink print = RealPrintSettingsLink();
    InstallMainPrintSettingsLink({print.winPrinterLees, print.folder, print.fileName});
}

std::unique_ptr<QMainWindow> CreateMainWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Quilvaart 2022"));
    auto* label = new QLabel(QStringLiteral("Quilvaart 2022"), window.get());
    label->setAlignment(Qt::AlignCenter);
    window->setCentralWidget(label);
    window->resize(1024, 700);
    return window;
}
