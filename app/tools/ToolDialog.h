#pragma once

#include "framework/VynDlgForm.h"

#include <QColor>

class QWidget;
struct CalcContext;

// The colours of a tool by the main window's colour-scheme letter: the dialog's and its button panel's. False
// for a letter without colours (the designed ones stay). "S" is the system's window and desktop colours.
[[nodiscard]] bool ToolColours(char letter, QColor& dialog, QColor& panel);

// Puts the values of every calculation tool back to what a start of the program shows: a new or opened case
// starts the tools afresh (within one case they keep their values between uses). The capitalisation values are
// those of the document's `context`.
void ResetToolValues(CalcContext& context);

// The base of the calculation tools. A tool never leaves the case marked modified: the flag found when it is
// shown is put back when it hides, before the main window refreshes its page.
class TToolDialog : public TVynDlgForm
{
    Q_OBJECT

public:
    TToolDialog(const TwoPhaseKey& key, QWidget* owner);

protected:
    void FormShown() override;
    void hideEvent(QHideEvent* event) override;
    // The dialog and `panel` in the colours of the scheme of the main window that started the tool (letter "S"
    // without one).
    void ColourByScheme(QWidget* panel);

private:
    bool m_savedModified = false;
};
