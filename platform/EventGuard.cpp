#include "platform/EventGuard.h"

#include "base/wtAlg32.h"
#include "platform/DialogPlacement.h"
#include "platform/Fonts.h"

#include <cstdio>

std::string EscapedExceptionText(std::string_view where, const std::exception_ptr& error)
{
    std::string what;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "onbekende fout";
    }
    return "Fout in " + std::string(where) + ":\r\n" + what;
}

void ReportEscapedException(std::string_view where, const std::exception_ptr& error) noexcept
{
    try {
        ErrorMessage(EscapedExceptionText(where, error), TMsgDlgType::mtError, mbOK, false, 0);
    } catch (...) {
        // ErrorMessage never throws; only building the text can (out of memory). Nothing else can be done here.
        std::fputs("Fout bij het melden van een fout\n", stderr);
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallFontSubstitutions();
    InstallProgramFont();
    InstallDialogPlacement();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    RunGuarded("de verwerking van een gebeurtenis", [&] { result = QApplication::notify(receiver, event); });
    return result;
}

bool GuardedNotify(QObject* receiver, QEvent* event, bool (*deliver)(QObject*, QEvent*))
{
    bool result = false;
    RunGuarded("de verwerking van een gebeurtenis", [&] { result = deliver(receiver, event); });
    return result;
}
