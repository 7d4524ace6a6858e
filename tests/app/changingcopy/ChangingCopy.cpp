// The program as main() builds it, with one addition for the tests that end it from outside: a box of its start is
// closed as Escape closes it, and once its window is up with a case open, parent 1's name is changed as typing
// changes it, with autosave off, and "gewijzigd" goes to the standard output. The test then ends it as the system
// does.
#include "app/mainwindow/AppMain.h"
#include "casecalc/CaseFields.h"
#include "framework/VynHoofdForm.h"
#include "gui/ProgramState.h"
#include "programcase/ProgramCase.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>

namespace {

void changeOnceOpen()
{
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* main = dynamic_cast<TVynHoofdForm*>(widget);
            if (main == nullptr || !main->isVisible() || main->CurrentDocument().empty())
                continue;
            poll->stop();
            main->SetAutomatischeOpslag(false);
            Str40[str40::NaamOuder1] = "Karel";
            DocumentModified = true;
            std::puts("gewijzigd");
            (void)std::fflush(stdout);
            return;
        }
    });
    poll->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(changeOnceOpen)

int main(int argc, char** argv) { return RunProgram(argc, argv); }
