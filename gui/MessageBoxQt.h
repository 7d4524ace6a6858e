#pragma once

#include "base/MessageBox.h"

#include <QString>

// The Qt message box behind ShowMessageBox: Dutch captions and buttons, modal, centred on the screen. A call from
// another thread is carried out on the GUI thread and waits for the answer there.

// Modal results beyond those of base/MessageBox.h, for the buttons All, No to all and Yes to all.
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// Installs the Qt box as the handler of ShowMessageBox; returns the previous handler. Needs a QApplication.
MessageBoxHandler InstallQtMessageBoxes();

// Shows the box and returns the modal result of the button pressed; closing the box counts as its escape
// button (Cancel, else No, else OK, else the only button). Without a QApplication nobody can answer: the result
// is DefaultModalResult. From a thread other than the GUI thread the call blocks until the box is answered; the
// GUI thread must not itself be waiting for that thread. Once the system asks the program to end
// (TerminationRequested) no box is shown: the text goes to the error log and the result is DefaultModalResult.
int ShowQtMessageBox(const MessageBoxRequest& request);

// The caption of a button and of a box type.
[[nodiscard]] QString DutchButtonText(TMsgDlgBtn button);
[[nodiscard]] QString DutchBoxCaption(TMsgDlgType type);
