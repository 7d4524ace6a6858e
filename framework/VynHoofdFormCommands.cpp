// The edit, tools and help commands of the main window.
#include "framework/VynHoofdForm.h"

#include "base/FileUtils.h"
#include "base/GridContract.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/gui/PrintForm.h"
#include "base/wtAlg32Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

enum class EditAction { Cut, Copy, Paste, Undo };

// The focused control does the edit itself, as the platform's edit messages would make it.
void editFocused(EditAction action)
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        switch (action) {
        case EditAction::Cut:
            edit->cut();
            break;
        case EditAction::Copy:
            edit->copy();
            break;
        case EditAction::Paste:
            edit->paste();
            break;
        case EditAction::Undo:
            edit->undo();
            break;
        }
        return;
    }
    if (auto* text = qobject_cast<QTextEdit*>(target)) {
        switch (action) {
        case EditAction::Cut:
            text->cut();
            break;
        case EditAction::Copy:
            text->copy();
            break;
        case EditAction::Paste:
            text->paste();
            break;
        case EditAction::Undo:
            text->undo();
            break;
        }
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(target)) {
        switch (action) {
        case EditAction::Cut:
            plain->cut();
            break;
        case EditAction::Copy:
            plain->copy();
            break;
        case EditAction::Paste:
            plain->paste();
            break;
        case EditAction::Undo:
            plain->undo();
            break;
        }
        return;
    }
    static constexpr QKeySequence::StandardKey kKeys[] = {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
                                                          QKeySequence::Undo};
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(kKeys[static_cast<int>(action)]);
    if (bindings.isEmpty())
        return;
    const QKeyCombination combination = bindings.front()[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(target, &press);
}

} // namespace

void TVynHoofdForm::CutCommand() { editFocused(EditAction::Cut); }
void TVynHoofdForm::CopyCommand() { editFocused(EditAction::Copy); }
void TVynHoofdForm::PasteCommand() { editFocused(EditAction::Paste); }
void TVynHoofdForm::UndoCommand() { editFocused(EditAction::Undo); }

void TVynHoofdForm::CalculatorCommand()
{
    const CalculatorHook& hook = CurrentCalculatorHook();
    if (!hook)
        return;
    QWidget* grid = nullptr;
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
    ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    PrintForm(this);
}

void TVynHoofdForm::PrintCurrentPageForm()
{
    if (CurrentPageForm() != nullptr)
        CurrentPageForm()->PrintPage();
}

void TVynHoofdForm::ShowHelp()
{
    if (HelpFileName.empty()) {
        ShowMessageBox("Geen help beschikbaar", TMsgDlgType::mtInformation, mbOK, 0);
        return;
    }
    if (ActieveDialoog() != nullptr)
        ActieveDialoog()->ShowHelp();
    else if (CurrentPageForm() != nullptr)
        CurrentPageForm()->ShowHelp();
}

bool TVynHoofdForm::ChooseFolder(std::string& folder, const std::string& key, const std::string& caption)
{
    std::string chosen = folder;
    if (!VraagDir(chosen, caption, folder))
        return false;
    IniBestand().WriteDirectory(Section(), key, chosen);
    folder = NormalizeDirPath(chosen);
    return true;
}
