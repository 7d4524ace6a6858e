#pragma once

#include <functional>
#include <memory>

class QMainWindow;
class QWidget;
class ProgramCaseDocument;
class TProgramPrinting;
class TSingleInstance;

// The program's main block: the single-instance check before anything else (a later start hands its arguments to
// the running copy and ends with 0, unseen), the program's services, the splash unless switched off, the main
// window, the message loop. The executable's main() only calls RunProgram.
int RunProgram(int& argc, char** argv);

// The main window as the program opens it, on the program's printing and document: the splash (unless switched off) is made
// first, then the window is built, `beforeShow` runs on it and it is shown; the splash comes up over it in the turn
// after the window's first paint, so that paint does not wait for the splash. The window keeps the keys.
std::unique_ptr<QMainWindow> OpenMainWindow(TProgramPrinting& printing, ProgramCaseDocument& document,
                                            const std::function<void(QMainWindow&)>& beforeShow = {});

// Restores and raises `window` at every hand-over and, when it is the framework's main window, hands it the
// arguments (TakeHandOver: a document is opened by name, the save question first), also those that came before:
// each in turn, in the order they came, once the window is shown and no modal window is open.
void ConnectHandOver(TSingleInstance& instance, QWidget& window);

// Closing the framework's main window for good (its close accepted) ends the program through `end` (default: the
// message loop ends), also while help or tool windows are still open.
void EndProgramWithWindow(QWidget& window, std::function<void()> end = {});

// SIGTERM or SIGHUP (the desktop logging out) ends the session of the framework's main window `window` as a close
// does, without a question (TVynHoofdForm::EndSession).
void EndSessionOnTermination(QWidget& window);
