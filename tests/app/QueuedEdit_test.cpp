// An edit made while its page's recalculation runs is queued behind it. In the real main window it belongs to the
// case and the form it was made in: New, Open or an undo before it runs drop it (the case they leave neither holds
// its value nor counts as modified), and its undo entry (the typing's, the paste's) stays only when it lands.
#include "app/tools/TmErfbelasting.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "framework/CaseEdit.h"
#include "framework/VynSubForm.h"
#include "framework/wtAlg32Forms.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakeFileDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

class QueuedEditTest : public mainkit::MainWindowKit
{
protected:
    TKolomGrid* assets() const { return Grid("kgWaardeGez"); }
    TVynSubForm& page() const { return *Main().CurrentPageForm(); }

    // While the page's recalculation runs (as inside a box it shows), the user replaces row 4's 300.000: typed
    // and left with Tab, or pasted. Nothing runs afterwards, so the edit is still queued.
    void queueEdit(bool pasted)
    {
        std::optional<TCaseEdit::RecalcRun> busy(std::in_place, CurrentCaseEdit(), page());
        ClickCell(assets(), 0, 4);
        QLineEdit* editor = assets()->InplaceEditor();
        ASSERT_TRUE(editor != nullptr && editor->isVisible());
        editor->selectAll();
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("4000"));
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, QStringLiteral("4000"));
            QTest::keyClick(editor, Qt::Key_Tab);
        }
        busy.reset();
        ASSERT_EQ(Bezit[1][5].Waarde.get(), 300000) << "queued, not yet written";
    }
};

TEST_F(QueuedEditTest, AQueuedEditLandsOnlyInTheCaseAndFormItWasMadeIn)
{
    const struct
    {
        const char* name;
        std::function<void()> before; // before the edit
        std::function<void()> then; // after it, before it runs
        std::int32_t value; // row 4 (Bezit[1][5]) afterwards
        bool modified;
        // The change of the Bezit page's undo list, typed and pasted; none: not looked at (the page was left).
        std::optional<std::pair<int, int>> undoChange;
    } ways[] = {
        {"nothing in between: it lands", {}, {}, 4000, true, std::pair{1, 1}},
        {"New", {}, [this] { Press(Qt::Key_N, Qt::ControlModifier); }, 0, false, std::nullopt},
        {"Open",
         {},
         [this] {
             dialogs.Fake().answers.push_back(CaseFile() + ".S22V");
             Press(Qt::Key_O, Qt::ControlModifier);
         },
         300000,
         false,
         std::nullopt},
        // The undo takes back the newest entry: row 8's typing, or the typing of the queued edit itself.
        {"an undo",
         [this] {
             ClickCell(assets(), 0, 8);
             assets()->InplaceEditor()->selectAll();
             Type(QStringLiteral("60000"));
             Press(Qt::Key_Tab);
             ASSERT_EQ(Bezit[1][9].Waarde.get(), 60000);
         },
         [this] {
             FocusOn(assets());
             Press(Qt::Key_Z, Qt::ControlModifier);
         },
         300000, true, std::pair{0, 0}},
    };
    for (bool pasted : {false, true})
        for (const auto& way : ways) {
            // A paste leaves its value in the cell editor, which New and Open take as the user's input first.
            if (pasted && way.then)
                continue;
            SCOPED_TRACE(std::string(way.name) + (pasted ? ", pasted" : ", typed"));
            Start();
            ShowPage("Bezit/Gezamenlijk vermogen");
            if (way.before)
                way.before();
            TVarList& list = page().Bindings();
            const int undo = list.UndoList().Count();

            queueEdit(pasted);
            if (way.then)
                way.then();
            apptest::settle();

            EXPECT_EQ(Bezit[1][5].Waarde.get(), way.value);
            EXPECT_EQ(DocumentModified, way.modified);
            if (way.undoChange) {
                ASSERT_EQ(Shown(), "Bezit/Gezamenlijk vermogen");
                EXPECT_EQ(list.UndoList().Count(), undo + (pasted ? way.undoChange->second : way.undoChange->first));
            }
            boxes.Clear();
            DocumentModified = false;
            Main().close();
            apptest::settle();
        }
}

// A tool's inputs are not the case's: the tool puts back the case's modified flag when it closes. An acquisition
// typed while the tool's recalculation runs, and the tool closed before that ends: the queued edit goes with the
// tool, and neither writes its field afterwards nor marks the case.
TEST_F(QueuedEditTest, AnEditQueuedInAToolDialogIsDroppedWhenTheToolCloses)
{
    Start();
    ASSERT_FALSE(DocumentModified);
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        apptest::settle();
        reached = true;
        auto* form = dynamic_cast<TVynForm*>(dialog);
        auto* grid = dialog->findChild<TKolomGrid*>(QStringLiteral("kgBelasteVerkrijging"));
        ASSERT_TRUE(form != nullptr && grid != nullptr);
        ClickCell(grid, 0, 0);
        QLineEdit* editor = grid->InplaceEditor();
        ASSERT_TRUE(editor != nullptr && editor->isVisible());
        std::optional<TCaseEdit::RecalcRun> busy(std::in_place, CurrentCaseEdit(), *form);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("123456"));
        QTest::keyClick(editor, Qt::Key_Tab);
        ASSERT_EQ(ErfbelastingTool.Verkrijging, 0) << "queued, not yet written";
        // Closed before the pass ends (as from a box the pass shows).
        const QPointer<QDialog> alive(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("spbTerug")), Qt::LeftButton);
        ASSERT_TRUE(alive == nullptr || !alive->isVisible());
        busy.reset();
    });
    RunMenu("Erfbelasting1");
    apptest::settle();

    ASSERT_TRUE(reached);
    EXPECT_EQ(ErfbelastingTool.Verkrijging, 0);
    EXPECT_FALSE(DocumentModified);
}

} // namespace
