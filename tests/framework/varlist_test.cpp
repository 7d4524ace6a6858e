/*
 * Checks the binding list that ties controls and grid cells to program variables, and the commit
 * path that carries a control's value back into its variable. Each test works on the fixture's
 * BindingHost, whose bindings list hands out item numbers as the Koppel calls register controls,
 * and whose recalcs counter and onRecalc hook observe recalculation; DocumentModified shows
 * whether an edit landed. The tests cover change detection for each storage kind, truncation to
 * capacity, stale and foreign item numbers, writes from variables to controls, tab order over
 * bound inputs, list lookup through parents, rollback when a recalculation throws, commits queued
 * during a recalculation and the undo list's limit.
 */
#include "FrameworkTestSupport.h"

#include "base/ext10.h"
#include "platform/VynMessages.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace fwtest;

namespace {

// The case records' alignment-1 fields, as the binding layer meets them.
struct PackedInt
{
    // Four raw bytes give the struct alignment 1; get and set go through memcpy, so an int32 is
    // never read from a possibly unaligned address.
    std::uint8_t bytes[4];
    [[nodiscard]] std::int32_t get() const
    {
        std::int32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    void set(std::int32_t v) { std::memcpy(bytes, &v, 4); }
};
struct PackedExt
{
    // Ten bytes in the encodeExt10/decodeExt10 layout, read and written whole by get and set.
    std::uint8_t bytes[10];
    [[nodiscard]] Ext get() const { return decodeExt10(bytes); }
    void set(Ext v)
    {
        const Ext10Bytes b = encodeExt10(v);
        std::memcpy(bytes, b.data(), 10);
    }
};

class VarListTest : public ::testing::Test
{
protected:
    // The change a grid cell commits: read from the grid, as the grid does.
    static bool commitCell(TestGrid& grid, std::int32_t column, std::int32_t row)
    {
        const TBinding binding = CellBinding(&grid, column, row);
        if (!binding)
            return false;
        TWaardeRec value;
        // Reads the value from the grid's cells, as the grid does when the cell is left.
        grid.GetCellValue(column, row, value);
        return Commit(binding, value) == TEditResult::Landed;
    }

    StateGuard state;
    BindingHost form;
};

TEST_F(VarListTest, ChangedValueIsWrittenOnlyWhenItDiffers)
{
    struct Variables
    {
        // One field for each storage kind the cases bind; each case gets a fresh zeroed instance.
        ShortStr<40> text;
        ShortStr<1> jn;
        std::int32_t plain;
        PackedInt packed;
        Ext ext;
        PackedExt packedExt;
        std::int64_t big;
    };
    struct Case
    {
        const char* name;
        TvalType type;
        std::function<TVarAddress(Variables&)> var;
        std::function<void(Variables&)> init;
        TWaardeRec cell;
        bool changes;
    };
    // The float cases check a tolerance: 1e-8 from 0 (or -1e-8 for the packed form) counts as the
    // same value and 2e-8 as a change; the integer and text cases differ by one unit or one
    // letter.
    const Case cases[] = {
        {"text same", valTekst, [](Variables& v) { return TVarAddress(v.text); },
         [](Variables& v) { v.text = "Jansen"; }, TWaardeRec::OfText(valTekst, "Jansen"), false},
        {"text other", valTekst, [](Variables& v) { return TVarAddress(v.text); },
         [](Variables& v) { v.text = "Jansen"; }, TWaardeRec::OfText(valTekst, "Janssen"), true},
        {"J/N same", valJN, [](Variables& v) { return TVarAddress(v.jn); }, [](Variables& v) { v.jn = "j"; },
         TWaardeRec::OfText(val1KarStr, "j"), false},
        {"J/N other", valJN, [](Variables& v) { return TVarAddress(v.jn); }, [](Variables& v) { v.jn = "j"; },
         TWaardeRec::OfText(val1KarStr, "n"), true},
        {"int same", valInt, [](Variables& v) { return TVarAddress(v.plain); }, [](Variables& v) { v.plain = -4; },
         TWaardeRec::OfInt(valInt, -4), false},
        {"packed int other", valPosInt, [](Variables& v) { return TVarAddress(v.packed); },
         [](Variables& v) { v.packed.set(100); }, TWaardeRec::OfInt(valPosInt, 101), true},
        {"packed int same", valPosInt, [](Variables& v) { return TVarAddress(v.packed); },
         [](Variables& v) { v.packed.set(100); }, TWaardeRec::OfInt(valPosInt, 100), false},
        {"ext within 1e-8", valExt, [](Variables& v) { return TVarAddress(v.ext); }, [](Variables& v) { v.ext = 0; },
         TWaardeRec::OfExt(valExt, 1e-8L), false},
        {"ext 2e-8 apart", valExt, [](Variables& v) { return TVarAddress(v.ext); }, [](Variables& v) { v.ext = 0; },
         TWaardeRec::OfExt(valExt, 2e-8L), true},
        {"packed ext within 1e-8", valPercExt, [](Variables& v) { return TVarAddress(v.packedExt); },
         [](Variables& v) { v.packedExt.set(0); }, TWaardeRec::OfExt(valPercExt, -1e-8L), false},
        {"packed ext other", valPosExt, [](Variables& v) { return TVarAddress(v.packedExt); },
         [](Variables& v) { v.packedExt.set(12.5L); }, TWaardeRec::OfExt(valPosExt, 12.75L), true},
        {"int64 same", valInt64, [](Variables& v) { return TVarAddress(v.big); },
         [](Variables& v) { v.big = 1LL << 40; }, TWaardeRec::OfInt64(valInt64, 1LL << 40), false},
        {"int64 other", valInt64, [](Variables& v) { return TVarAddress(v.big); },
         [](Variables& v) { v.big = 1LL << 40; }, TWaardeRec::OfInt64(valInt64, (1LL << 40) + 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Variables, DocumentModified, recalcs and the bindings are reset for each case, so the
        // checks reflect only this case's commit.
        Variables vars{};
        c.init(vars);
        DocumentModified = false;
        form.recalcs = 0;
        form.bindings.Reset();
        TestGrid grid(&form, {c.type});
        TestGrid first(&form, {valTekst});
        KoppelGridCelStr(0, 0, &first, TVarAddress(vars.text)); // a first binding, so the cell's item is 2
        const TVarAddress var = c.var(vars);
        // The storage reported by the variable's address picks the Koppel call: short strings and
        // 32-bit storage have their own, and every other storage goes through KoppelGridCelExt.
        if (var.Storage == TVarStorage::ShortString)
            KoppelGridCelStr(0, 0, &grid, var);
        else if (var.Storage == TVarStorage::Int32)
            KoppelGridCelInt(0, 0, &grid, var);
        else
            KoppelGridCelExt(0, 0, &grid, var);
        // ASSERT_EQ returns from the whole test on failure, so the remaining cases are skipped
        // too.
        ASSERT_EQ(grid.ItemOffset(), 2);
        grid.cells[{0, 0}] = c.cell;
        // The commit landing, the document flag and one recalculation all follow changes together.
        EXPECT_EQ(commitCell(grid, 0, 0), c.changes);
        EXPECT_EQ(DocumentModified, c.changes);
        EXPECT_EQ(form.recalcs, c.changes ? 1 : 0);
    }
}

TEST_F(VarListTest, TextLongerThanItsVariableKeepsToTheCapacity)
{
    struct
    {
        ShortStr<5> name;
        // The sentinel is declared after name, and the test expects it still to read 'S' after a
        // ten-character text is committed into a five-character variable.
        char sentinel = 'S';
    } record;
    record.name = "abc";
    TestGrid grid(&form, {valTekst});
    KoppelGridCelStr(0, 0, &grid, record.name);
    grid.cells[{0, 0}] = TWaardeRec::OfText(valTekst, "abcdefghij");
    commitCell(grid, 0, 0);
    // Only the first five characters are stored, and one recalculation follows.
    EXPECT_EQ(record.name.view(), "abcde");
    EXPECT_EQ(record.sentinel, 'S');
    EXPECT_EQ(form.recalcs, 1);
    // The same long text again is no change: it compares as it would be stored.
    commitCell(grid, 0, 0);
    EXPECT_EQ(form.recalcs, 1);
}

TEST_F(VarListTest, ChangesThatCannotBeBoundAreIgnored)
{
    std::int32_t pageValue = 1;
    std::int32_t dialogValue = 1;
    // pageCombo is bound first and so takes item 1 in form's list; its value 2 differs from
    // pageValue, so any read of it would show.
    TestBindable pageCombo(&form, TBindKind::CheckBox, valInt);
    BindingHost dialog(&form);
    TestBindable dialogBox(&dialog, TBindKind::CheckBox, valInt);
    KoppelCheckBoxInt(&pageCombo, pageValue);
    EXPECT_EQ(pageCombo.ItemNr(), 1);
    pageCombo.value = TWaardeRec::OfInt(valInt, 2);

    // A control on no form has no binding.
    TestBindable loose(nullptr, TBindKind::CheckBox, valInt);
    // Item 1 names nothing for a control with no parent form, so the commit is Unchanged.
    loose.SetItemNr(1);
    EXPECT_EQ(CommitControl(&loose), TEditResult::Unchanged);

    // A dialog registered its bindings in its own list: the page's binding stays the page's.
    KoppelCheckBoxInt(&dialogBox, dialogValue);
    EXPECT_EQ(dialogBox.ItemNr(), 1);
    // Both lists report 2 used entries after one binding each, and dialogBox also holds item 1:
    // item numbers are counted per list.
    EXPECT_EQ(dialog.bindings.UsedCount(), 2);
    EXPECT_EQ(form.bindings.UsedCount(), 2);

    // The page registered anew without the control: its stale item number names nothing.
    form.bindings.Reset();
    EXPECT_EQ(CommitControl(&pageCombo), TEditResult::Unchanged);
    EXPECT_EQ(pageValue, 1);
    EXPECT_EQ(dialogValue, 1);
    EXPECT_EQ(form.recalcs, 0);
    EXPECT_FALSE(DocumentModified);

    // A disabled control is not read.
    KoppelCheckBoxInt(&pageCombo, pageValue);
    // Bound again and still holding value 2, the disabled combo leaves pageValue at 1.
    pageCombo.setEnabled(false);
    CommitControl(&pageCombo);
    EXPECT_EQ(pageValue, 1);
}

TEST_F(VarListTest, ChangeReportedWhileTheControlsAreWrittenIsIgnored)
{
    ShortStr<1> choice = ShortStr<1>::from("j");
    TestBindable box(&form, TBindKind::ComboBox, val1KarStr);
    box.reportWhileSet = true;
    KoppelComboBox(&box, choice);
    // VarsNaarControls writes the box once; the change the box reports during that write causes no
    // recalculation, and the list is no longer transferring afterwards.
    form.VarsNaarControls();
    EXPECT_EQ(box.sets, 1);
    EXPECT_EQ(box.value.Tekst.view(), "j");
    EXPECT_EQ(form.recalcs, 0);
    EXPECT_FALSE(form.bindings.Transferring());
}

TEST_F(VarListTest, GridCellsNumberedRowByRowAndFoundWhenBoundPartly)
{
    std::int32_t v[4] = {};
    // Two int columns; the test binds cells in rows 0 and 1.
    TestGrid grid(&form, {valInt, valInt}, 2);
    // KoppelControl takes item 1 for the form itself, so the grid's cells start at item 2;
    // numbered row by row, (0,0) is 2, (1,0) 3, (0,1) 4 and (1,1) 5.
    KoppelControl(&form);
    KoppelGridCelInt(0, 0, &grid, v[0]);
    KoppelGridCelInt(1, 1, &grid, v[3]); // cell (1,0) and (0,1) left out
    TVarList& list = form.bindings;
    EXPECT_EQ(grid.ItemOffset(), 2);
    EXPECT_EQ(list.UsedCount(), 4);
    // FindBinding(2) answers with entry 2; item 5 lies past the 4 used entries and item 0 gives
    // -1.
    EXPECT_EQ(list.FindBinding(2), 2);
    EXPECT_EQ(list.FindBinding(5), -1) << "item 5 lies beyond the used entries";
    EXPECT_EQ(list.FindBinding(0), -1);
    // Entries are reused after a reset; nothing is allocated again.
    const int entries = list.Count();
    list.Reset();
    KoppelGridCelInt(0, 0, &grid, v[0]);
    EXPECT_EQ(list.Count(), entries);
    EXPECT_EQ(grid.ItemOffset(), 1);
}

TEST_F(VarListTest, AnEntryReusedAfterAResetWritesOnlyTheControlBoundNow)
{
    std::int32_t count = 7;
    TestGrid grid(&form, {valInt});
    TestBindable label(&form, TBindKind::CalcLabel, valInt);
    KoppelGridCelInt(0, 0, &grid, count);
    form.bindings.Reset();
    // After the reset the label takes the entry the grid cell held; the write after count becomes
    // 8 reaches only the label, once, and puts nothing in the grid.
    KoppelCalcLabelInt(&label, count); // the grid cell's entry, bound anew
    count = 8;
    form.VarsNaarControls();
    EXPECT_EQ(label.value.IntWaarde, 8);
    EXPECT_EQ(label.sets, 1);
    EXPECT_TRUE(grid.cells.empty()) << "the grid is bound no more";
}

// Tab goes from a bound input to the next one bound: over a computed-value label bound between them (Qt links no
// widget without focus, so a label in the order would leave the two unlinked), also in an entry an input held before,
// and from an input in an entry a label held before.
TEST_F(VarListTest, TabGoesToTheNextBoundInputOverLabels)
{
    std::int32_t v[3] = {};
    TestGrid grid(&form, {valInt});
    TestBindable label(&form, TBindKind::CalcLabel, valInt);
    TestBindable second(&form, TBindKind::CheckBox, valInt);
    TestBindable first(&form, TBindKind::CheckBox, valInt);
    // Follows Qt's focus chain and returns the next widget that accepts Tab focus, or nullptr
    // after a full circle; widgets without Tab focus, such as the label, are passed over.
    const auto nextInput = [&](QWidget* from) {
        for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) != 0)
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    // Creation order alone gives second, then first, then the grid, so each round's expectations
    // must come from SetBoundTabOrder rather than from this order.
    ASSERT_EQ(nextInput(&second), &first) << "as made";
    ASSERT_EQ(nextInput(&first), &grid) << "as made";
    struct Round
    {
        const char* what;
        std::vector<std::function<void()>> binds;
        std::vector<std::pair<QWidget*, QWidget*>> tabs; // from, to
    };
    // Each round binds in the listed order and then sets the tab order; in rounds one and three
    // the label is bound between two inputs, yet Tab goes straight from one input to the other.
    const Round kRounds[] = {
        {"a label between two inputs",
         {[&] { KoppelCheckBoxInt(&first, v[0]); }, [&] { KoppelCalcLabelInt(&label, v[1]); },
          [&] { KoppelCheckBoxInt(&second, v[2]); }},
         {{&first, &second}}},
        {"an input where the label was",
         {[&] { KoppelGridCelInt(0, 0, &grid, v[0]); }, [&] { KoppelCheckBoxInt(&first, v[1]); },
          [&] { KoppelCheckBoxInt(&second, v[2]); }},
         {{&grid, &first}, {&first, &second}}},
        {"the label where an input was",
         {[&] { KoppelCheckBoxInt(&second, v[0]); }, [&] { KoppelCalcLabelInt(&label, v[1]); },
          [&] { KoppelCheckBoxInt(&first, v[2]); }},
         {{&second, &first}}},
    };
    for (const Round& round : kRounds) {
        SCOPED_TRACE(round.what);
        // Resetting reuses the entries, so round two puts first into the entry the label held, and
        // round three puts the label into the entry first held.
        form.bindings.Reset();
        for (const auto& bind : round.binds)
            bind();
        form.bindings.SetBoundTabOrder();
        for (const auto& [from, to] : round.tabs)
            EXPECT_EQ(nextInput(from), to) << (from == &first ? "first" : from == &second ? "second" : "grid");
    }
}

// Controls of two forms and of a form within a form, looked up in turn, each reach their own form's list, and a
// control under a moved parent reaches its new form's.
TEST_F(VarListTest, EachControlReachesItsNearestFormWhileFormsBindInTurn)
{
    BindingHost other;
    BindingHost inner(&form);
    QWidget panel(&form);
    QWidget innerPanel(&inner);
    TestBindable onForm(&panel, TBindKind::CheckBox);
    TestBindable onInner(&innerPanel, TBindKind::CheckBox);
    TestBindable onOther(&other, TBindKind::CheckBox);
    TestBindable besideOnForm(&panel, TBindKind::CheckBox);
    struct Lookup
    {
        QWidget* control;
        TVarList* list;
    };
    // The lookups alternate between forms, including the inner form's panel and the inner form
    // itself, which reaches its own list rather than form's.
    const Lookup kLookups[] = {
        {&onForm, &form.bindings},   {&onInner, &inner.bindings},     {&besideOnForm, &form.bindings},
        {&onOther, &other.bindings}, {&onForm, &form.bindings},       {&innerPanel, &inner.bindings},
        {&inner, &inner.bindings},   {&besideOnForm, &form.bindings},
    };
    for (const Lookup& l : kLookups)
        EXPECT_EQ(BindingListOf(l.control), l.list) << l.control->metaObject()->className();
    // Moving panel under other moves both of its controls to other's list; panel is then put back
    // under form.
    panel.setParent(&other);
    EXPECT_EQ(BindingListOf(&onForm), &other.bindings);
    EXPECT_EQ(BindingListOf(&besideOnForm), &other.bindings);
    panel.setParent(&form);
}

TEST_F(VarListTest, VariablesReachTheirControlsAndADisabledGridStaysDisabled)
{
    ShortStr<40> name = ShortStr<40>::from("Pietersen");
    Ext rate = 4.5L;
    TestGrid grid(&form, {valTekst, valPercExt});
    grid.setEnabled(false);
    TestBindable label(&form, TBindKind::CalcLabel, valPercExt);
    KoppelGridCelStr(0, 0, &grid, name);
    KoppelGridCelExt(1, 0, &grid, rate);
    KoppelCalcLabelExt(&label, rate);
    form.VarsNaarControls();
    // The text lands as it is, the percentage cell comes back with ValType valExt, and the label
    // gets the same 4.5 as the cell.
    EXPECT_EQ((grid.cells[{0, 0}].Tekst.view()), "Pietersen");
    EXPECT_EQ((grid.cells[{0, 0}].ValType), valTekst);
    EXPECT_EQ((grid.cells[{1, 0}].ExtWaarde), 4.5L);
    EXPECT_EQ((grid.cells[{1, 0}].ValType), valExt);
    EXPECT_EQ(label.value.ExtWaarde, 4.5L);
    // Writing the values leaves the grid disabled.
    EXPECT_FALSE(grid.isEnabled());
}

TEST_F(VarListTest, BindingToAVariableOfTheWrongKindIsRefused)
{
    std::int32_t number = 0;
    TestGrid grid(&form, {valTekst});
    try {
        // A text column refuses an int variable by throwing EVynFouten whose message contains
        // "past niet".
        KoppelGridCelInt(0, 0, &grid, number);
        FAIL();
    } catch (const EVynFouten& e) {
        EXPECT_NE(std::string(e.what()).find("past niet"), std::string::npos) << e.what();
    }
}

TEST_F(VarListTest, RejectedCellTakesTheFocusBackUnlessThereIsNoCell)
{
    ShortStr<40> name;
    TestGrid grid(&form, {valTekst});
    // The grid's componentIndex is 3, the same index the second FocusBoundCell names.
    grid.componentIndex = 3;
    KoppelGridCelStr(0, 0, &grid, name);
    MessageCounter messages(&grid);

    // A reference made with kNoValidCell posts no UM_GOTOCELL; ProcessPosted delivers whatever was
    // posted before the count is read.
    FocusBoundCell(&grid, TGridCellRef::Make(TGridCellRef::kNoValidCell, 0, 0, 1));
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_GOTOCELL), 0);

    // The same call with index 3 posts one UM_GOTOCELL.
    FocusBoundCell(&grid, TGridCellRef::Make(3, 0, 0, 1));
    ProcessPosted();
    EXPECT_EQ(messages.Count(UM_GOTOCELL), 1);
}

// A failure of the recalculation refuses the edit: the variable, the flag and the control go back, the user is
// told once; an overflow as the user's, anything else as a fault of the program.
TEST_F(VarListTest, FailureInTheRecalculationPutsEverythingBack)
{
    FakeMessageBox boxes;
    bool overflow = true;
    bool fails = true;
    // Throws an IntOverflowError or an EVynFouten according to the two flags, or does nothing once
    // fails is cleared, so one test walks all three outcomes.
    form.onRecalc = [&] {
        if (!fails)
            return;
        if (overflow)
            throw IntOverflowError("Integer overflow");
        throw EVynFouten("iets anders");
    };
    ShortStr<40> name;
    name = "Jansen";
    PackedExt amount;
    amount.set(1.5L);
    TestGrid grid(&form, {valTekst, valExt});
    KoppelGridCelStr(0, 0, &grid, name);
    KoppelGridCelExt(1, 0, &grid, amount);
    grid.cells[{0, 0}] = TWaardeRec::OfText(valTekst, "Pietersen");

    // On overflow the commit is refused, name stays "Jansen" and the cell shows it again.
    EXPECT_FALSE(commitCell(grid, 0, 0));
    EXPECT_EQ(name.view(), "Jansen");
    const TWaardeRec shown = grid.cells[{0, 0}];
    EXPECT_EQ(shown.Tekst.view(), "Jansen") << "the control shows the case again";
    grid.cells[{1, 0}] = TWaardeRec::OfExt(valExt, 99.25L);
    // The packed ext commit is refused the same way and amount keeps 1.5; two refusals give two
    // message boxes, the last with the overflow text.
    EXPECT_FALSE(commitCell(grid, 1, 0));
    EXPECT_EQ(amount.get(), 1.5L);
    EXPECT_FALSE(DocumentModified);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Last().text.find("Voer een kleiner getal in"), std::string::npos);

    // Any other exception gives one more box that names a program fault and carries the
    // exception's own text.
    overflow = false;
    grid.cells[{0, 0}] = TWaardeRec::OfText(valTekst, "Pietersen");
    EXPECT_FALSE(commitCell(grid, 0, 0));
    EXPECT_EQ(name.view(), "Jansen");
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_NE(boxes.Last().text.find("Programmafout"), std::string::npos);
    EXPECT_NE(boxes.Last().text.find("iets anders"), std::string::npos);

    // With the recalculation passing, the same edit lands and marks the document modified.
    fails = false;
    grid.cells[{0, 0}] = TWaardeRec::OfText(valTekst, "Pietersen");
    EXPECT_TRUE(commitCell(grid, 0, 0));
    EXPECT_EQ(name.view(), "Pietersen");
    EXPECT_TRUE(DocumentModified);
}

// A commit arriving while an edit recalculates (a box of the calculation lets the user leave another control)
// waits, and then runs as an edit of its own: recalculated, and put back whole when the figures overflow.
TEST_F(VarListTest, ACommitDuringARecalculationIsQueuedWithItsRollback)
{
    FakeMessageBox boxes;
    ShortStr<40> name;
    name = "Jansen";
    ShortStr<40> place;
    place = "Ede";
    TestGrid grid(&form, {valTekst, valTekst});
    KoppelGridCelStr(0, 0, &grid, name);
    KoppelGridCelStr(1, 0, &grid, place);
    bool overflow = false;
    TEditResult nested = TEditResult::Unchanged;
    form.onRecalc = [&] {
        if (overflow)
            throw IntOverflowError("Integer overflow");
        // During the first recalculation, with recalcs already at 1, the place cell is committed;
        // it must come back Queued and leave place as it is until the posted events run.
        if (form.recalcs == 1) {
            grid.cells[{1, 0}] = TWaardeRec::OfText(valTekst, "Zeist");
            nested = Commit(CellBinding(&grid, 1, 0), TWaardeRec::OfText(valTekst, "Zeist"));
            overflow = true; // the nested edit's own recalculation will overflow
        }
    };
    grid.cells[{0, 0}] = TWaardeRec::OfText(valTekst, "Pietersen");
    EXPECT_TRUE(commitCell(grid, 0, 0));
    EXPECT_EQ(nested, TEditResult::Queued);
    EXPECT_EQ(place.view(), "Ede") << "not written while the first edit ran";
    EXPECT_EQ(form.recalcs, 1);

    // The queued edit now runs with its own recalculation, the second, which overflows: place and
    // its cell go back to "Ede" while the first edit's "Pietersen" stays, with one message box.
    ProcessPosted();
    EXPECT_EQ(form.recalcs, 2);
    EXPECT_EQ(name.view(), "Pietersen");
    EXPECT_EQ(place.view(), "Ede") << "the queued edit overflowed and was put back";
    const TWaardeRec shown = grid.cells[{1, 0}];
    EXPECT_EQ(shown.Tekst.view(), "Ede");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("Voer een kleiner getal in"), std::string::npos);
}

// A dialog's own variables lie outside the case: a refused edit puts back its results too, and its labels show
// them again.
TEST_F(VarListTest, ARefusedEditPutsBackTheResultsOfADialogOutsideTheCase)
{
    FakeMessageBox boxes;
    std::int32_t amount = 100;
    std::int32_t tax = 20;
    TestGrid grid(&form, {valInt});
    TestBindable label(&form, TBindKind::CalcLabel, valInt);
    KoppelGridCelInt(0, 0, &grid, amount);
    KoppelCalcLabelInt(&label, tax);
    // The label shows 20 before the edit.
    form.VarsNaarControls();
    form.onRecalc = [&] {
        tax = 0; // cleared first, then the calculation overflows
        throw IntOverflowError("Integer overflow");
    };
    // The recalculation clears tax before it throws; the checks expect amount, tax and the label
    // all back at their values from before the edit, with one box.
    grid.cells[{0, 0}] = TWaardeRec::OfInt(valInt, 2000000000);
    EXPECT_FALSE(commitCell(grid, 0, 0));
    EXPECT_EQ(amount, 100);
    EXPECT_EQ(tax, 20);
    EXPECT_EQ(label.value.IntWaarde, 20);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(VarListTest, UndoListKeepsTheNewestTwenty)
{
    TUndoList undo;
    // Twenty-five adds with Column 0 to 24; only 20 stay and the newest, 24, is last, so the five
    // oldest were dropped.
    for (int i = 0; i < 25; ++i)
        undo.Add({nullptr, i, 0, {}});
    EXPECT_EQ(undo.Count(), 20);
    EXPECT_EQ(undo.Last()->Column, 24);
    // The bindings' own undo list is emptied by Reset.
    form.bindings.UndoList().Add({});
    form.bindings.Reset();
    EXPECT_EQ(form.bindings.UndoList().Count(), 0);
}

} // namespace
