#pragma once

class QWidget;
class TSingleInstance;

// The program's main block: the single-instance check before anything else (a later start hands its arguments to
// the running copy and ends with 0, unseen), the program's services, the splash unless switched off, the main
// window, the message loop. The executable's main() only calls RunProgram.
int RunProgram(int& argc, char** argv);

// Restores and raises `window` at every hand-over and, when it is the framework's main window, hands it the
// arguments (TakeHandOver: a document is opened by name, the save question first).
void ConnectHandOver(TSingleInstance& instance, QWidget& window);
