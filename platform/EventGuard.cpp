/*
 * Builds the texts for an exception that escaped an event handler and reports it: the full text,
 * naming the handler, goes to the error log through AppendToErrorLog, and the shorter user text
 * goes into an error box, with any failure to log appended to it. GuardedApplication installs the
 * style, font substitutions, program font and dialog placement as it is built, and passes every
 * notify through RunGuarded; GuardedNotify does the same for any delivery function.
 */
#include "platform/EventGuard.h"

#include "base/MessageBox.h"
#include "base/wtAlg32.h"
#include "platform/DialogPlacement.h"
#include "platform/Fonts.h"
#include "platform/ProgramStyle.h"

#include <cstdio>

namespace {

// Rethrows the stored exception to read it: a std::exception gives its what(), while any other
// thrown type or a null pointer gives the fixed unknown-error text.
std::string errorText(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "onbekende fout";
}

} // namespace

std::string EscapedExceptionText(std::string_view where, const std::exception_ptr& error)
{
    return "Fout in " + std::string(where) + ":\r\n" + errorText(error);
}

std::string EscapedExceptionUserText(const std::exception_ptr& error)
{
    return "Er is een fout opgetreden:\r\n" + errorText(error);
}

void ReportEscapedException(std::string_view where, const std::exception_ptr& error) noexcept
{
    try {
        std::string text = EscapedExceptionUserText(error);
        // A non-empty result is the log's own failure; it is added to the user's box so the user
        // learns that the log was not written.
        if (const std::string failure = AppendToErrorLog(EscapedExceptionText(where, error)); !failure.empty())
            text += "\r\nFout bij schrijven Logbestand\r\n" + failure;
        ShowMessageBox(text, TMsgDlgType::mtError, mbOK, 0);
    } catch (...) {
        // Neither throws; only building the text can (out of memory). Nothing else can be done here.
        std::fputs("Fout bij het melden van een fout\n", stderr);
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallProgramStyle();
    InstallFontSubstitutions();
    InstallProgramFont();
    InstallDialogPlacement();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when delivery threw, so such an event counts as not handled.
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
