#include "base/ProgramState.h"
#include "base/Shell.h"
#include "base/gui/MessageBoxQt.h"
#include "base/gui/wtAlgAllForms.h"
#include "framework/wtAlg32VarList.h"
#include "platform/EventGuard.h"
#include "platform/ShellQt.h"

#include <QLabel>
#include <QMainWindow>

#include <clocale>
#include <memory>

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    // Qt sets the C locale from the environment; every number text goes through our own Dutch routines.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
    InstallQtMessageBoxes();
    SetShell(std::make_unique<ShellQt>());
    InitScreenClass();
    InstallVarListCreator();
    CreateProgramVarList();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quilvaart 2022"));
    auto* label = new QLabel(QStringLiteral("Quilvaart 2022"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
