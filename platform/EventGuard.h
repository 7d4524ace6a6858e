#pragma once

#include <QApplication>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

// No exception ever crosses Qt's event dispatch. Every event handler, slot and timer of the program runs inside
// RunGuarded, which reports an escaping exception (an error box, OK; the error log also names the handler) and
// lets the program go on; GuardedApplication::notify is the last net for anything the handlers missed.

// The error log's text for an exception that reached an event boundary: "Fout in " + where + ":" CR LF + its text.
[[nodiscard]] std::string EscapedExceptionText(std::string_view where, const std::exception_ptr& error);
// What the user is shown of it: the error's own text, without the routine, whose name is the log's alone.
[[nodiscard]] std::string EscapedExceptionUserText(const std::exception_ptr& error);

// Writes the exception to the error log and shows it. Never throws.
void ReportEscapedException(std::string_view where, const std::exception_ptr& error) noexcept;

// Runs f; an exception is reported and false is returned.
template <typename F>
bool RunGuarded(std::string_view where, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        ReportEscapedException(where, std::current_exception());
        return false;
    }
}

// A slot or timer handler that runs f inside RunGuarded:
//   connect(timer, &QTimer::timeout, this, Guarded("TfTmMain.OnAutoSave", [this] { AutoSave(); }));
template <typename F>
auto Guarded(std::string where, F f)
{
    return [where = std::move(where), f = std::move(f)](auto&&... args) mutable {
        RunGuarded(where, [&] { f(std::forward<decltype(args)>(args)...); });
    };
}

// The application object of the program: notify() catches what a handler let through. It also installs the
// font substitutions of platform/Fonts.h and the placement of dialogs of platform/DialogPlacement.h.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Calls the application's notify inside the guard; used by GuardedApplication and testable without one.
bool GuardedNotify(QObject* receiver, QEvent* event, bool (*deliver)(QObject*, QEvent*));
