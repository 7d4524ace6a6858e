/*
 * Shared setup for the grid widget tests. A HostForm owns the grids' bindings and passes each
 * recalculation and each control-entered notice to a RecordingDataForm, which counts them and
 * throws on request. GridFixture links the two, resets AutoRecalc and FocusDirection, and keeps a
 * fake message box, a beep recorder and a program-state saver for the test's lifetime. Grids are
 * added through addGrid, which runs the caller's setup before Loaded. Keys go to a grid's in-place
 * editor while that editor has focus, and to the grid otherwise.
 */
#pragma once

// A host form, a recording data form and the program state for the grid's widget tests.
#include "base/ScopedOverride.h"
#include "base/errors.h"
#include "controls/KolSGrid32.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/VynMessages.h"
#include "tests/doubles/BeepRecorder.h"
#include "tests/doubles/FakeMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace gridtest {

// Lets posted messages and focus changes run.
inline void Settle()
{
    // Three passes let events posted during an earlier pass run too, such as a message sent while
    // the focus moves. A single pass could leave them queued.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Receives the recalculations of the host's commits; throws an overflow while told so.
class RecordingDataForm final
{
public:
    void Recalc()
    {
        // The count goes up before any throw, so a refused recalculation is still counted.
        // Overflow is checked before the other failure.
        ++recalcs;
        if (overflow)
            throw IntOverflowError("Integer overflow");
        if (otherFailure)
            throw EVynFouten("Iets anders ging mis");
    }
    int recalcs = 0;
    bool overflow = false;
    bool otherFailure = false;
    std::vector<QWidget*> entered;
};

// A form that owns the bindings of its grids, reports their recalculations and entered controls to the
// recorder, and moves the focus on WM_NEXTDLGCTL as the program's forms do.
class HostForm final : public QWidget, public IBindingOwner, public IDataForm
{
public:
    HostForm() { setObjectName(QStringLiteral("HostForm")); }
    ~HostForm() override = default;

    TVarList& Bindings() override { return bindings; }
    void CalcAfterEdit() override
    {
        if (recorder != nullptr)
            recorder->Recalc();
    }
    void ControlEnteredMessage(QWidget* control) override
    {
        if (recorder != nullptr)
            recorder->entered.push_back(control);
    }

    RecordingDataForm* recorder = nullptr;
    TVarList bindings{this};

protected:
    bool event(QEvent* e) override
    {
        // Handles WM_NEXTDLGCTL here and always consumes it, even when no control takes the focus.
        if (const TVynMessage* m = AsVynMessage(e, WM_NEXTDLGCTL)) {
            // From the focused control, a grid's editor counting as its grid.
            QWidget* from = QApplication::focusWidget();
            // Keeps overwriting `from` while climbing, so the outermost grid between the focused
            // widget and the host wins.
            for (QWidget* w = from; w != nullptr && w != this; w = w->parentWidget())
                if (dynamic_cast<IKolomGrid*>(w) != nullptr)
                    from = w;
            if (from == nullptr)
                from = this;
            // A WParam of 0 means forward; any other value means backward.
            const bool forward = m->WParam() == 0;
            QWidget* next = forward ? from->nextInFocusChain() : from->previousInFocusChain();
            // Walks the focus chain, skipping controls that cannot take tab focus, are disabled or
            // hidden, lie inside `from`, or lie outside this form. The guard of 1000 steps ends a
            // chain that never comes back to `from`.
            for (int guard = 0; next != nullptr && next != from && guard < 1000; ++guard) {
                if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible() &&
                    !from->isAncestorOf(next) && isAncestorOf(next)) {
                    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    break;
                }
                next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
            }
            return true;
        }
        return QWidget::event(e);
    }
};

class GridFixture : public ::testing::Test
{
protected:
    GridFixture()
    {
        host.recorder = &dataForm;
        AutoRecalc = true;
        FocusDirection = kFocusNone;
        layout = new QVBoxLayout(&host);
    }
    // Hides the host and delivers posted events while the recorder is still attached, so notices
    // raised while hiding still reach it. The recorder is unhooked only after that.
    ~GridFixture() override
    {
        host.hide();
        QCoreApplication::sendPostedEvents();
        host.recorder = nullptr;
    }

    // A grid on the host form, configured by `setUp` before Loaded.
    template <typename F>
    TKolomGrid* addGrid(const char* name, F setUp)
    {
        // setUp runs before Loaded, so the column count and types are in place when the grid
        // finishes loading. Only then is the grid added to the layout.
        auto* grid = new TKolomGrid(&host);
        grid->setObjectName(QString::fromLatin1(name));
        setUp(*grid);
        grid->Loaded();
        layout->addWidget(grid);
        return grid;
    }
    QLineEdit* addEdit(const char* name)
    {
        auto* edit = new QLineEdit(&host);
        edit->setObjectName(QString::fromLatin1(name));
        layout->addWidget(edit);
        return edit;
    }
    void showHost()
    {
        host.show();
        host.activateWindow();
        // A failed ASSERT here returns only from showHost. The calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        settle();
    }
    static void settle() { Settle(); }
    static TVynInplaceEdit* editorOf(TKolomGrid* grid)
    {
        TVynInplaceEdit* editor = grid->InplaceEditor();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    static void type(TKolomGrid* grid, const char* text)
    {
        TVynInplaceEdit* editor = editorOf(grid);
        if (editor != nullptr)
            QTest::keyClicks(editor, QString::fromLatin1(text));
    }
    static void key(TKolomGrid* grid, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = grid->InplaceEditor() != nullptr && grid->InplaceEditor()->hasFocus()
                              ? static_cast<QWidget*>(grid->InplaceEditor())
                              : static_cast<QWidget*>(grid);
        QTest::keyClick(target, k, m);
        settle();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static bool gridHasFocus(TKolomGrid* grid) { return grid->HasGridFocus(); }

    // Members are destroyed in reverse order, so the host goes before dataForm, which it points
    // to.
    ProgramStateSaver saver;
    FakeMessageBox boxes;
    RecordingDataForm dataForm;
    HostForm host;
    QVBoxLayout* layout = nullptr;
    BeepRecorder beeps;
};

} // namespace gridtest
