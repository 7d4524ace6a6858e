/*
 * Tests the Koppel calls that bind controls to variables: a FormHolder's bindings lambda is run by
 * FullRefresh to show the variables, and each change made the way a user makes it must write its
 * variable, set DocumentModified and trigger exactly one recalculation. Further tests cover a
 * recalculation that throws after a click, the read-only switch applied over a form's tree, and
 * the undo entry in a combo box's context menu. Every control is created on the holder's form.
 */
#include "ControlsTestSupport.h"

#include "gui/ControlWalk.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace fwtest;
using namespace ctltest;

namespace {

class BindingTest : public ::testing::Test
{
protected:
    // Each test gets a fresh StateGuard and FormHolder, so bindings and counters do not carry over
    // between tests.
    StateGuard state;
    FormHolder holder;
};

// Each kind of control bound through its call: one change made as the user makes it gives one write and one
// recalculation, and the written value is shown again after the refresh.
TEST_F(BindingTest, OneChangeOneWriteOneRecalculation)
{
    // The starting values fix the first refresh: "g" selects item 0, rank 1 selects index 1 and
    // "Utrecht" index 1 of the text combo.
    struct Vars
    {
        ShortStr<1> jn = ShortStr<1>::from("");
        std::int32_t flag = 0;
        ShortStr<1> regime = ShortStr<1>::from("g");
        std::int32_t rank = 1;
        std::int32_t choice = 0;
        ShortStr<40> city = ShortStr<40>::from("Utrecht");
    } v;
    auto* checkStr = new TVynCheckBox(holder.form);
    auto* checkInt = new TVynCheckBox(holder.form);
    auto* radioStr = new TVynRadioGroup(holder.form);
    radioStr->SetItems({"&Gemeenschap", "&Huwelijkse voorwaarden"});
    auto* radioInt = new TVynRadioGroupExt(holder.form);
    radioInt->SetItems({"een", "twee", "drie"});
    auto* comboInt = new TVynComboBox(holder.form);
    comboInt->SetHetType(valInt);
    for (const char* item : {"geen", "een", "twee"})
        comboInt->AddItem(item);
    auto* comboText = new TVynComboBox(holder.form);
    comboText->SetHetType(valTekstMetAcc);
    for (const char* item : {"Amsterdam", "Utrecht"})
        comboText->AddItem(item);
    // FullRefresh runs this lambda, so the Koppel calls are repeated on each refresh and read the
    // current values of v.
    holder->bindings = [&] {
        KoppelCheckBoxStr(checkStr, v.jn);
        KoppelCheckBoxInt(checkInt, v.flag);
        KoppelRadioGroupStr(radioStr, v.regime);
        KoppelRadioGroupExtInt(radioInt, v.rank);
        KoppelComboBox(comboInt, v.choice);
        KoppelComboBox(comboText, v.city);
    };
    holder->FullRefresh();
    EXPECT_EQ(radioStr->ItemIndex(), 0);
    EXPECT_EQ(radioInt->ItemIndex(), 1);
    EXPECT_EQ(comboText->currentIndex(), 1);

    struct Step
    {
        const char* name;
        std::function<void()> change;
        std::function<bool()> written;
    };
    // Per the checks, a text check box writes "j" when checked, a text radio group writes "h" for
    // its second item, and the integer bindings store the item index.
    const Step steps[] = {
        {"check box, text", [&] { checkStr->click(); }, [&] { return v.jn.view() == "j"; }},
        {"check box, integer", [&] { checkInt->click(); }, [&] { return v.flag == 1; }},
        {"radio group, text", [&] { radioStr->Button(1)->click(); }, [&] { return v.regime.view() == "h"; }},
        {"radio group, integer", [&] { radioInt->Button(2)->click(); }, [&] { return v.rank == 2; }},
        {"combo box, integer",
         [&] {
             // The combo rows follow setCurrentIndex with CommitControl, the point at which the
             // binding is expected to write.
             comboInt->setCurrentIndex(2);
             CommitControl(comboInt);
         },
         [&] { return v.choice == 2; }},
        {"combo box, text",
         [&] {
             comboText->setCurrentIndex(0);
             CommitControl(comboText);
         },
         [&] { return v.city.view() == "Amsterdam"; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int before = holder->recalcs;
        // DocumentModified is reset before each step so the check sees only this step's change,
        // and the recalculation count is compared with its value just before.
        DocumentModified = false;
        s.change();
        EXPECT_TRUE(s.written());
        EXPECT_TRUE(DocumentModified);
        EXPECT_EQ(holder->recalcs, before + 1);
    }
    // A second refresh reads the written variables back into the controls.
    holder->FullRefresh();
    EXPECT_TRUE(checkStr->isChecked());
    EXPECT_EQ(radioStr->ItemIndex(), 1);
    EXPECT_EQ(radioInt->ItemIndex(), 2);
    EXPECT_EQ(comboText->Text(), "Amsterdam");
}

TEST_F(BindingTest, FailingRecalculationAfterAClickIsReportedNotThrown)
{
    ShortStr<1> jn = ShortStr<1>::from("");
    auto* check = new TVynCheckBox(holder.form);
    auto* radio = new TVynRadioGroup(holder.form);
    radio->SetItems({"Ja", "Nee"});
    ShortStr<1> keuze = ShortStr<1>::from("j");
    holder->bindings = [&] {
        KoppelCheckBoxStr(check, jn);
        KoppelRadioGroupStr(radio, keuze);
    };
    holder->FullRefresh();
    FakeMessageBox boxes;
    // With throwInCalc set the recalculation after each click throws; the click must catch it,
    // show a box and leave both variable and control as before.
    holder->throwInCalc = true;
    EXPECT_NO_THROW(check->click());
    EXPECT_NO_THROW(radio->Button(1)->click());
    // Refused: the variables and what the controls show are as before.
    EXPECT_EQ(jn.view(), "");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(keuze.view(), "j");
    EXPECT_EQ(radio->ItemIndex(), 0);
    // One box per refused change, the first naming the calculation error.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Texts()[0].find("rekenfout"), std::string::npos);
    holder->throwInCalc = false;
}

TEST_F(BindingTest, ReadOnlySwitchReachesEveryInputControl)
{
    auto* check = new TVynCheckBox(holder.form);
    auto* radio = new TVynRadioGroup(holder.form);
    radio->SetItems({"Ja", "Nee"});
    auto* combo = new TVynComboBox(holder.form);
    auto* ignores = new TVynCheckBox(holder.form);
    // This check box is exempt from the read-only switch, so it stays enabled.
    ignores->SetNegeerAlleenLezen(true);
    SetReadOnlyInTree(holder.form, true);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    // The radio group records the read-only state and disables its buttons.
    EXPECT_TRUE(radio->FormReadOnly());
    EXPECT_FALSE(radio->Button(0)->isEnabled());
    EXPECT_TRUE(ignores->isEnabled());
    SetReadOnlyInTree(holder.form, false);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(radio->Button(1)->isEnabled());
}

TEST_F(BindingTest, ComboContextMenuUndoesToTheEntrySelection)
{
    auto* combo = new TVynComboBox(holder.form);
    for (const char* item : {"een", "twee", "drie"})
        combo->AddItem(item);
    combo->setCurrentIndex(1);
    holder->show();
    // The window is made active and the combo focused so it records its selection on entry, which
    // undo later returns to.
    QApplication::setActiveWindow(holder.form);
    ProcessPosted();
    combo->setFocus();
    QApplication::processEvents();
    const QList<QAction*> items = combo->ContextMenu()->actions();
    // The menu has five entries, undo first and cut last; while the selection is as on entry undo
    // is disabled, and the fourth entry, paste, is hidden.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Ongedaan maken"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("Knip"));
    combo->PrepareContextMenu();
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_FALSE(items[3]->isVisible()); // no paste into a read-only box
    combo->setCurrentIndex(2);
    combo->PrepareContextMenu();
    EXPECT_TRUE(items[0]->isEnabled());
    items[0]->trigger();
    EXPECT_EQ(combo->currentIndex(), 1);
}

} // namespace
