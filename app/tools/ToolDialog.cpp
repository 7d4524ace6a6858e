/*
 * Shared support for the calculation tools: a reset of every tool's stored values, the colour pair
 * for each colour-scheme letter, and the base dialog. FormShown saves the case's modified flag.
 * hideEvent first drops queued edits and only then restores the flag, so nothing done inside the
 * tool leaves the case marked. ColourByScheme paints the dialog and its button panel from the
 * scheme of the main window that started it.
 */
#include "app/tools/ToolDialog.h"

#include "app/tools/TmErfbelasting.h"
#include "app/tools/TmKapitaliseren.h"
#include "app/tools/TmRente.h"
#include "casecalc/CalcContext.h"
#include "casecalc/ZulKap.h"

#include "framework/StartingMainWindow.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

void ResetToolValues(CalcContext& context)
{
    // Each tool's values are replaced by a default-constructed set.
    TfRenteEnkelvSameng::Waarden() = TRenteWaarden{};
    context.kap = TKapWaarden{};
    KapDatumBerekening.clear();
    KapGeboortedatum.clear();
    ErfbelastingTool = TErfbelastingTool{};
}

bool ToolColours(char letter, QColor& dialog, QColor& panel)
{
    // An unknown letter returns false and leaves both colours untouched.
    switch (letter) {
    case 'A':
        dialog = QColor(0, 255, 255);
        panel = QColor(0, 128, 128);
        return true;
    case 'B':
        dialog = QColor(0, 0, 128);
        panel = QColor(192, 192, 192);
        return true;
    case 'C':
        dialog = QColor(240, 240, 224);
        panel = QColor(112, 128, 112);
        return true;
    case 'G':
        dialog = QColor(192, 192, 192);
        panel = QColor(0, 128, 128);
        return true;
    case 'N':
        dialog = QColor(246, 246, 246);
        panel = QColor(0, 0, 80);
        return true;
    case 'S': {
        // "S" reads the style's standard palette at the time of the call.
        const QPalette system = QApplication::style()->standardPalette();
        dialog = system.color(QPalette::Window);
        panel = system.color(QPalette::Dark);
        return true;
    }
    case 'T':
        dialog = QColor(0, 128, 128);
        panel = QColor(192, 192, 192);
        return true;
    case 'W':
        dialog = QColor(255, 255, 255);
        panel = QColor(128, 128, 128);
        return true;
    default:
        return false;
    }
}

TToolDialog::TToolDialog(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner) {}

void TToolDialog::FormShown()
{
    // The flag is saved before the base FormShown, which may itself change values.
    m_savedModified = DocumentModified;
    TVynDlgForm::FormShown();
}

void TToolDialog::hideEvent(QHideEvent* event)
{
    // An edit still queued in the tool must not write its fields, nor mark the case, once it is put away.
    DropQueuedEdits();
    // The flag is restored after the queued edits are dropped, so a late edit cannot mark the case
    // again.
    DocumentModified = m_savedModified;
    TVynDlgForm::hideEvent(event);
}

void TToolDialog::ColourByScheme(QWidget* panel)
{
    IVynMainWindow* main = StartingMainWindow(this);
    // Without a starting main window, the system colours ("S") are used.
    const char letter = main != nullptr ? main->ColourScheme() : 'S';
    QColor dialogColour;
    QColor panelColour;
    if (!ToolColours(letter, dialogColour, panelColour))
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, dialogColour);
    setPalette(p);
    // Without auto-fill, the Window colour of the palette would not be painted behind the dialog.
    setAutoFillBackground(true);
    QPalette q = panel->palette();
    q.setColor(QPalette::Window, panelColour);
    panel->setPalette(q);
    panel->setAutoFillBackground(true);
}
