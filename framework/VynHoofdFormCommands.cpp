// The edit, tools and help commands of the main window.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/wtAlg32Settings.h"
#include "gui/GridContract.h"
#include "gui/PrintForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The four edit commands that the focused control carries out.
enum class EditAction { Cut, Copy, Paste, Undo };

// Works with QLineEdit, QTextEdit and QPlainTextEdit, which share these slot names. Copy runs even
// when the control is read-only, as it leaves the text unchanged; Cut, Paste and Undo are skipped
// on a read-only control.
template <typename Edit>
void runEdit(Edit& edit, EditAction action, bool readOnly)
{
    switch (action) {
    case EditAction::Cut:
        if (!readOnly)
            edit.cut();
        break;
    case EditAction::Copy:
        edit.copy();
        break;
    case EditAction::Paste:
        if (!readOnly)
            edit.paste();
        break;
    case EditAction::Undo:
        if (!readOnly)
            edit.undo();
        break;
    }
}

// The focused control does the edit with its own operation: a grid (or its cell editor) its clipboard and undo
// operations, an edit field its slot. Any other control has no edit of its own and nothing happens; a key is never
// sent, as the menu item that holds the same key would run again.
void editFocused(EditAction action)
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    // Walks up from the focused widget so that a cell editor inside a grid counts as that grid.
    // The walk stops at the first window, so a grid in an outer window is never used.
    for (QWidget* w = target; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto* grid = dynamic_cast<IKolomGrid*>(w)) {
            switch (action) {
            case EditAction::Cut:
                grid->PopupCut();
                break;
            case EditAction::Copy:
                grid->PopupCopy();
                break;
            case EditAction::Paste:
                grid->PopupPaste();
                break;
            case EditAction::Undo:
                grid->PopupUndo();
                break;
            }
            // A grid handles the action completely, so the edit-field fallback below is not
            // reached.
            return;
        }
    }
    // A spin box or a combo box delegates to its inner line edit. For a combo box that is not
    // editable, lineEdit() gives null, no cast below matches, and nothing happens.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
        target = spin->findChild<QLineEdit*>();
    else if (auto* combo = qobject_cast<QComboBox*>(target))
        target = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        runEdit(*edit, action, edit->isReadOnly());
    else if (auto* text = qobject_cast<QTextEdit*>(target))
        runEdit(*text, action, text->isReadOnly());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        runEdit(*plain, action, plain->isReadOnly());
}

} // namespace

// All four menu slots go through editFocused, which routes the action to the focused control.
void TVynHoofdForm::CutCommand() { editFocused(EditAction::Cut); }
void TVynHoofdForm::CopyCommand() { editFocused(EditAction::Copy); }
void TVynHoofdForm::PasteCommand() { editFocused(EditAction::Paste); }
void TVynHoofdForm::UndoCommand() { editFocused(EditAction::Undo); }

void TVynHoofdForm::CalculatorCommand()
{
    // With no calculator hook set, the command does nothing.
    const CalculatorHook& hook = CurrentCalculatorHook();
    if (!hook)
        return;
    QWidget* grid = nullptr;
    // The search stops before the main window itself. grid stays null when nothing has focus or
    // the focus is outside any grid.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (dynamic_cast<IKolomGrid*>(w) != nullptr) {
            grid = w;
            break;
        }
    (void)hook(this, grid, 0, {});
}

void TVynHoofdForm::PrintMainWindowImage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor is restored even if PrintForm throws.
    ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    PrintForm(this);
}

void TVynHoofdForm::PrintCurrentPageForm()
{
    // With no page shown, nothing is printed.
    if (CurrentPageForm() != nullptr)
        CurrentPageForm()->PrintPage();
}

void TVynHoofdForm::ShowHelp()
{
    // With no help file, neither the dialog nor the page is asked to show help.
    if (HelpFileName().empty()) {
        ShowMessageBox("Geen help beschikbaar", TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    // An open dialog takes precedence over the page behind it.
    if (ActieveDialoog() != nullptr)
        ActieveDialoog()->ShowHelp();
    else if (CurrentPageForm() != nullptr)
        CurrentPageForm()->ShowHelp();
}

bool TVynHoofdForm::ChooseFolder(std::string& folder, const std::string& key, const std::string& caption)
{
    // The dialog works on a copy, so a cancel leaves folder unchanged. The settings file gets the
    // path as chosen, while folder gets its normalized form.
    std::string chosen = folder;
    if (!VraagDir(chosen, caption, folder))
        return false;
    IniBestand().WriteDirectory(Section(), key, chosen);
    folder = NormalizeDirPath(chosen);
    return true;
}
