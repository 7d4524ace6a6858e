// The one commit of an edit, driven by the user's own actions on each kind of bound control: a recalculation
// that overflows puts the variable, the modified flag and what the control shows back, the next one keeps the
// value.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "controls/VynCombo.h"
#include "controls/VynComps.h"
#include "controls/VynKoppel.h"
#include "controls/VynRBgrp.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

using namespace gridtest;

namespace {

// The case lambdas get a CommitTest&, so the helpers are made public here for them to build
// controls. note is the text the memo case binds, and shownBy reads what the current control
// shows; each case's make sets it.
class CommitTest : public GridFixture
{
public:
    // The cases build their controls through these.
    using GridFixture::addEdit;
    using GridFixture::addGrid;
    using GridFixture::focus;
    using GridFixture::host;
    using GridFixture::layout;
    ShortStr<40> note;
    std::function<std::string()> shownBy;
};

// For each kind of bound control, the first edit runs with the recalculation overflowing. It must
// leave the value, note, display, modified flag and undo list unchanged, with exactly one
// recalculation and one message box. The second edit, without overflow, must change the value and
// the display and set DocumentModified.
TEST_F(CommitTest, OverflowPutsValueAndFlagBackForEveryKindOfEdit)
{
    struct Case
    {
        const char* name;
        // Builds and binds the control to `value`; gives the edit that makes the value 2.
        std::function<std::function<void()>(CommitTest&, std::int32_t& value)> make;
    };
    const Case cases[] = {
        {"grid cell",
         [](CommitTest& t, std::int32_t& value) -> std::function<void()> {
             TKolomGrid* grid = t.addGrid("Cel", [](TKolomGrid& g) {
                 g.SetKolomCount(2);
                 g.Column(0).SetValidatie(valPosInt);
                 g.Column(1).SetValidatie(valPosInt);
             });
             // VarsNaarControls writes the bound 1 into cell (0,0), so shownBy starts from "1".
             KoppelGridCelInt(0, 0, grid, value);
             VarsNaarControls(t.host.Bindings());
             t.shownBy = [grid] { return Trim(grid->Cells(0, 0)); };
             return [&t, grid] {
                 t.focus(grid);
                 // The editor is cleared first so that typing "2" replaces the 1 and does not give
                 // "12".
                 editorOf(grid)->clear();
                 type(grid, "2");
                 // Leaving the cell with Tab is what commits the typed value.
                 key(grid, Qt::Key_Tab);
             };
         }},
        {"combo box",
         [](CommitTest& t, std::int32_t& value) -> std::function<void()> {
             auto* combo = new TVynComboBox(&t.host);
             combo->SetHetType(valInt);
             for (const char* item : {"nul", "een", "twee"})
                 combo->AddItem(item);
             t.layout->addWidget(combo);
             QLineEdit* other = t.addEdit("Anders");
             KoppelComboBox(combo, value);
             VarsNaarControls(t.host.Bindings());
             // The shown value is read as the current index, so the bound 1 shows as index 1,
             // "een".
             t.shownBy = [combo] { return std::to_string(combo->currentIndex()); };
             return [&t, combo, other] {
                 t.focus(combo);
                 combo->setCurrentIndex(2);
                 t.focus(other); // leaving the box reports its choice
             };
         }},
        {"radio group",
         [](CommitTest& t, std::int32_t& value) -> std::function<void()> {
             auto* group = new TVynRadioGroupExt(&t.host);
             group->SetItems({"nul", "een", "twee"});
             t.layout->addWidget(group);
             KoppelRadioGroupExtInt(group, value);
             VarsNaarControls(t.host.Bindings());
             t.shownBy = [group] { return std::to_string(group->ItemIndex()); };
             return [group] {
                 group->SetItemIndexQuiet(1); // so that the click is a change each time
                 group->Button(2)->click();
             };
         }},
        {"paste",
         [](CommitTest& t, std::int32_t& value) -> std::function<void()> {
             TKolomGrid* grid = t.addGrid("Plak", [](TKolomGrid& g) {
                 g.SetKolomCount(2);
                 g.Column(0).SetValidatie(valPosInt);
                 g.Column(1).SetValidatie(valPosInt);
             });
             KoppelGridCelInt(0, 0, grid, value);
             VarsNaarControls(t.host.Bindings());
             t.shownBy = [grid] { return Trim(grid->Cells(0, 0)); };
             return [&t, grid] {
                 t.focus(grid);
                 grid->GotoCellData(0, 0);
                 // The pasted row fills cells (0,0) and (0,1), and both columns accept positive
                 // integers, so the whole paste is valid.
                 QGuiApplication::clipboard()->setText(QStringLiteral("2\t2\r\n"));
                 key(grid, Qt::Key_V, Qt::ControlModifier);
             };
         }},
        {"check box",
         [](CommitTest& t, std::int32_t& value) -> std::function<void()> {
             auto* box = new TVynCheckBox(&t.host);
             t.layout->addWidget(box);
             KoppelCheckBoxInt(box, value);
             VarsNaarControls(t.host.Bindings());
             t.shownBy = [box] { return std::string(box->isChecked() ? "aan" : "uit"); };
             // Checked is 1 and unchecked 0: the edit that makes it 2 is not to be had, so it toggles.
             return [box] { box->click(); };
         }},
        {"memo",
         [](CommitTest& t, std::int32_t&) -> std::function<void()> {
             auto* memo = new TVynMemo(&t.host);
             t.layout->addWidget(memo);
             QLineEdit* other = t.addEdit("Na");
             TVarList& list = t.host.Bindings();
             // The note is bound in the next free slot of the list, and SetItemNr then points the
             // memo at the entry just added.
             list.KoppelVar(valTekst, t.note, 0, 0, list.UsedCount(), memo);
             memo->SetItemNr(list.UsedCount() - 1);
             VarsNaarControls(list);
             t.shownBy = [memo] { return memo->Text(); };
             return [&t, memo, other] {
                 t.focus(memo);
                 memo->moveCursor(QTextCursor::End);
                 // The "x" is typed at the end, so "een" becomes "eenx", and leaving the memo
                 // commits it.
                 QTest::keyClicks(memo, "x");
                 t.focus(other);
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value and the note are reset for each case so that the before values are known and
        // are the same every time.
        std::int32_t value = 1;
        note = "een";
        const std::function<void()> edit = c.make(*this, value);
        showHost();
        for (QWidget* w : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->show(); // made after the host was shown
        const std::int32_t valueBefore = value;
        const std::string noteBefore(note.view());
        const std::string shownBefore = shownBy();
        DocumentModified = false;
        // With the overflow flag set, the recalculation triggered by the commit overflows.
        dataForm.overflow = true;
        const int recalcs = dataForm.recalcs;
        const int shown = boxes.Count();
        // The counters are taken before the edit, so the checks below compare only what this edit
        // added.
        const int undo = host.Bindings().UndoList().Count();
        edit();
        EXPECT_EQ(value, valueBefore);
        EXPECT_EQ(note.view(), noteBefore);
        EXPECT_EQ(shownBy(), shownBefore) << "the control shows the value the case holds";
        EXPECT_FALSE(DocumentModified);
        EXPECT_EQ(dataForm.recalcs, recalcs + 1);
        EXPECT_EQ(boxes.Count(), shown + 1) << "the overflow is told once";
        // A rolled-back commit adds nothing to the undo list.
        EXPECT_EQ(host.Bindings().UndoList().Count(), undo);

        dataForm.overflow = false;
        edit();
        // Either one may change: the memo changes only the note, and every other control changes
        // only the value.
        EXPECT_TRUE(value != valueBefore || note.view() != noteBefore);
        EXPECT_NE(shownBy(), shownBefore);
        EXPECT_TRUE(DocumentModified);
        EXPECT_EQ(dataForm.recalcs, recalcs + 2);
    }
}

// A paste of several cells is one commit: one recalculation for all of them, and all put back together.
TEST_F(CommitTest, PasteOfSeveralCellsCommitsOnceAndRollsBackTogether)
{
    std::int32_t first = 5;
    std::int32_t second = 7;
    TKolomGrid* grid = addGrid("Bedragen", [](TKolomGrid& g) {
        g.SetKolomCount(1);
        g.SetRijCount(2);
        g.Column(0).SetValidatie(valPosInt);
    });
    KoppelGridCelInt(0, 0, grid, first);
    KoppelGridCelInt(0, 1, grid, second);
    grid->SetCells(0, 0, "5");
    grid->SetCells(0, 1, "7");
    showHost();
    focus(grid);
    DocumentModified = false;
    // Two rows of one cell each, pasted from (0,0), fill both bound cells in a single paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("8\r\n9\r\n"));
    key(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(second, 9);
    // Both cells are committed with a single recalculation.
    EXPECT_EQ(dataForm.recalcs, 1);
    EXPECT_TRUE(DocumentModified);

    DocumentModified = false;
    dataForm.overflow = true;
    // The paste goes back to the first row so that the same two cells are overwritten.
    grid->GotoCellData(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n"));
    key(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(second, 9);
    EXPECT_FALSE(DocumentModified);
    // The second cell shows 9 again, so both cells were put back together, not just the first.
    EXPECT_EQ(Trim(grid->Cells(0, 1)), "9");
}

} // namespace
