/*
 * Tests a set of small controls: bit button glyphs chosen from captions, the panel's colour blend,
 * check box keys and bindings, and the memo's report on leaving and its length limit. It also
 * covers keys on the list box, button and spin edit, and the speed button's events. CompsTest
 * guards the shared state and restores the palette. FocusTest adds a shown form, with events
 * flushed after each focus move so key clicks reach the focused widget.
 */
#include "ControlsTestSupport.h"

#include "controls/VynComps.h"
#include "framework/VynPalette.h"

#include <gtest/gtest.h>

using namespace fwtest;
using namespace ctltest;

namespace {

class CompsTest : public ::testing::Test
{
protected:
    StateGuard state;
    PaletteSaver palette;
};

TEST_F(CompsTest, BitButtonGlyphKindFromItsCaption)
{
    struct Case
    {
        const char* caption;
        TBitBtnKind kind;
        TVynGlyphSoort set;
        const char* shown;
        TVynGlyphSoort glyph;
    };
    // Each case sets a kind and a glyph, then a caption, and checks the text shown and the
    // resulting glyph. Known captions map to a glyph, some also to a new text, for "&Cancel" and
    // lowercase "cancel" alike. bkClose gives gsClose whatever the caption. A glyph set beforehand
    // is kept while the caption is still replaced.
    const Case cases[] = {
        {"&Cancel", bkCustom, gsNotSet, "Annuleren", gsCancel},
        {"Terug", bkCustom, gsNotSet, "Sluiten", gsClose},
        {"Ontkoppelen", bkCustom, gsNotSet, "Ontkoppelen", gsOntkoppelen},
        {"Koppelen", bkCustom, gsNotSet, "Koppelen", gsKoppelen},
        {"&OK", bkCustom, gsNotSet, "&OK", gsOK},
        {"Openen...", bkCustom, gsNotSet, "Openen...", gsOpenen},
        {"Afdrukken", bkCustom, gsNotSet, "Afdrukken", gsAfdrukken},
        {"Iets anders", bkCustom, gsNotSet, "Iets anders", gsNotSet},
        {"Weg", bkClose, gsNotSet, "Weg", gsClose},
        {"cancel", bkCustom, gsVorigePag, "Annuleren", gsVorigePag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TVynBitBtn button(nullptr, c.kind);
        button.SetGlyph(c.set);
        button.SetCaption(c.caption);
        EXPECT_EQ(button.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(button.Glyph(), c.glyph);
    }
    TVynBitBtn help;
    help.SetCaption("Help");
    // The chosen glyph can also be read as the property GlyphSoort, by enumerator name.
    EXPECT_EQ(help.property("GlyphSoort").toString(), QStringLiteral("gsHelp"));
}

TEST_F(CompsTest, PanelColourIsTheBlendOfItsTwoColours)
{
    TVynPanel panel;
    // A new panel's ColorLow is 0x808080; with ColorHigh white, Color gives 0xBF per channel,
    // between 0x80 and 0xFF.
    EXPECT_EQ(panel.ColorLow(), 0x808080u);
    panel.SetColorHigh(0xFFFFFF);
    EXPECT_EQ(panel.Color(), 0xBFBFBFu);
    EXPECT_EQ(GradientLineColour(0xFFFFFF, 0x000000, 1, 2), 0x808080u); // 127.5 rounds to even
    EXPECT_EQ(GradientLineColour(0xFFFFFF, 0x000000, 2, 2), 0x000000u);
}

// Adds a shown form whose bindings count recalcs, and a focus helper that processes events after
// each move.
class FocusTest : public CompsTest
{
protected:
    void showForm()
    {
        holder->show();
        holder->activateWindow();
        QApplication::setActiveWindow(holder.form);
        ProcessPosted();
        QApplication::processEvents();
    }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    FormHolder holder;
};

TEST_F(FocusTest, CheckBoxBoundToOneCharacter)
{
    ShortStr<1> jn = ShortStr<1>::from("j");
    auto* box = new TVynCheckBox(holder.form);
    auto* other = new TVynButton(holder.form);
    holder->bindings = [&] { KoppelCheckBoxStr(box, jn); };
    // The bindings run on FullRefresh, which checks the box because the bound character is "j".
    holder->FullRefresh();
    showForm();
    focus(box);
    EXPECT_TRUE(box->isChecked());
    int clicks = 0;
    QObject::connect(box, &TVynCheckBox::CheckClicked, [&] { ++clicks; });

    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool checked;
        const char* value;
    };
    // Each step is a key with the check state and stored character expected after it: 'n' and
    // Delete uncheck, 'x' and Space toggle, Shift+J checks. Each step must fire CheckClicked once
    // and ask for one recalc.
    const Step steps[] = {
        {"n unchecks", [&] { QTest::keyClick(box, 'n'); }, false, ""},
        {"x toggles", [&] { QTest::keyClick(box, 'x'); }, true, "j"},
        {"Space toggles", [&] { QTest::keyClick(box, Qt::Key_Space); }, false, ""},
        {"J checks", [&] { QTest::keyClick(box, 'J', Qt::ShiftModifier); }, true, "j"},
        {"Delete unchecks", [&] { QTest::keyClick(box, Qt::Key_Delete); }, false, ""},
    };
    int recalcs = holder->recalcs;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(box->isChecked(), s.checked);
        EXPECT_EQ(jn.view(), s.value);
        EXPECT_EQ(holder->recalcs, ++recalcs);
    }
    EXPECT_EQ(clicks, 5);

    // Only a lowercase "j" checks the box. The box is already unchecked after Delete, so only the
    // second call changes it, taking clicks from 5 to 6. Neither call asks for a recalc.
    box->SetWaarde(TWaardeRec::OfText(val1KarStr, "J"));
    EXPECT_FALSE(box->isChecked());
    box->SetWaarde(TWaardeRec::OfText(val1KarStr, "j"));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(clicks, 6); // a change from code fires the click signal, but reports nothing
    EXPECT_EQ(holder->recalcs, recalcs);
    (void)other;
}

TEST_F(FocusTest, CheckBoxIntegerBindingAndReadOnlySwitch)
{
    std::int32_t flag = 0;
    auto* box = new TVynCheckBox(holder.form);
    holder->bindings = [&] { KoppelCheckBoxInt(box, flag); };
    holder->FullRefresh();
    EXPECT_FALSE(box->isChecked());
    TWaardeRec rec;
    // A nonzero integer, here 7, checks the box, which then reads back as 1.
    box->SetWaarde(TWaardeRec::OfInt(valInt, 7));
    box->GetWaarde(rec);
    EXPECT_EQ(rec.ValType, valInt);
    EXPECT_EQ(rec.IntWaarde, 1);
    box->SetWaarde(TWaardeRec::OfExt(valExt, 1)); // other kinds leave the box
    EXPECT_TRUE(box->isChecked());

    // SetEnabled(true) while the form is read-only does not take: the box stays disabled after the
    // flag clears. With SetNegeerAlleenLezen the form's read-only flag is ignored, also when set
    // again.
    box->SetEnabled(false);
    box->SetFormReadOnly(true);
    box->SetEnabled(true);
    EXPECT_FALSE(box->isEnabled());
    box->SetFormReadOnly(false);
    EXPECT_FALSE(box->isEnabled());
    box->SetEnabled(true);
    box->SetFormReadOnly(true);
    box->SetNegeerAlleenLezen(true);
    EXPECT_TRUE(box->isEnabled());
    box->SetFormReadOnly(true);
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(FocusTest, MemoReportsWhenLeftChangedAndLimitsItsInput)
{
    ShortStr<255> text = ShortStr<255>::from("eerste\r\ntweede");
    auto* memo = new TVynMemo(holder.form);
    memo->setObjectName(QStringLiteral("memo"));
    auto* next = new TVynButton(holder.form);
    holder->bindings = [&] { KoppelControl(memo); };
    holder->FullRefresh();
    // No binding call exists for a memo: bind it by hand as the pages do.
    TVarList& list = holder->Bindings();
    // KoppelVar appends an entry, so the memo's item number is the last index, UsedCount() - 1.
    list.KoppelVar(valTekst, text, 0, 0, list.UsedCount(), memo);
    memo->SetItemNr(list.UsedCount() - 1);
    holder->VarsNaarControls();
    // Stored line breaks are \r\n; the memo shows them as \n and writes them back as \r\n.
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("eerste\ntweede"));
    showForm();
    focus(memo);
    const int before = holder->recalcs;
    // Focusing in and out without typing asks for no recalc.
    focus(next);
    EXPECT_EQ(holder->recalcs, before); // left unchanged: nothing

    focus(memo);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " en meer");
    focus(next);
    EXPECT_EQ(text.view(), "eerste\r\ntweede en meer");
    EXPECT_EQ(holder->recalcs, before + 1);

    // Length limit worked through: 250 characters, then Return adds the two characters of \r\n for
    // 252. Of "bcdef" only three fit, for 255, the capacity of ShortStr<255>.
    memo->SetText(std::string(250, 'a'));
    focus(memo);
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return); // 252
    QTest::keyClicks(memo, "bcdef"); // only bcd fit
    EXPECT_EQ(memo->Text(), std::string(250, 'a') + "\r\nbcd");
    EXPECT_EQ(memo->Text().size(), 255u);
}

TEST_F(FocusTest, ListBoxSelectsTheFirstItemAndTurnsEnterIntoADoubleClick)
{
    auto* list = new TVynListBox(holder.form);
    list->addItems({QStringLiteral("een"), QStringLiteral("twee")});
    int doubleClicks = 0;
    list->OnDblClick = [&] { ++doubleClicks; };
    showForm();
    focus(list);
    // Focusing the list selects row 0, and Return then calls OnDblClick.
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(FocusTest, ButtonMovesTheFocusWithArrowsAndTab)
{
    auto* first = new TVynButton(holder.form);
    auto* button = new TVynButton(holder.form);
    auto* last = new TVynButton(holder.form);
    first->setObjectName(QStringLiteral("first"));
    button->setObjectName(QStringLiteral("button"));
    last->setObjectName(QStringLiteral("last"));
    showForm();
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        QWidget* expected;
    };
    // Arrows and Shift+Tab move focus from the middle button to its neighbours in creation order;
    // a letter leaves focus where it is. Focus moves are posted, hence ProcessPosted.
    const Case cases[] = {
        {"Right: forward", Qt::Key_Right, Qt::NoModifier, last},
        {"Down: forward", Qt::Key_Down, Qt::NoModifier, last},
        {"Shift+Tab: back", Qt::Key_Backtab, Qt::ShiftModifier, first},
        {"Up: back", Qt::Key_Up, Qt::NoModifier, first},
        {"a letter: nothing", Qt::Key_A, Qt::NoModifier, button},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focus(button);
        QTest::keyClick(button, static_cast<Qt::Key>(c.key), c.mods);
        ProcessPosted();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.expected->objectName());
    }
}

} // namespace

namespace {

TEST_F(FocusTest, SpinEditStepsWithLeftAndRightAndMovesTheFocusWithUpAndDown)
{
    auto* before = new TVynButton(holder.form);
    auto* spin = new TVynSpinEdit(holder.form);
    auto* after = new TVynButton(holder.form);
    spin->setRange(0, 10);
    spin->setValue(5);
    showForm();
    focus(spin);
    // Left and Right step the value by one within its range; Down and Up move focus to the next
    // and previous widget.
    QTest::keyClick(spin, Qt::Key_Right);
    EXPECT_EQ(spin->value(), 6);
    QTest::keyClick(spin, Qt::Key_Left);
    EXPECT_EQ(spin->value(), 5);
    QTest::keyClick(spin, Qt::Key_Down);
    ProcessPosted();
    EXPECT_EQ(QApplication::focusWidget(), after);
    focus(spin);
    QTest::keyClick(spin, Qt::Key_Up);
    ProcessPosted();
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(CompsTest, SpeedButtonTakesNoFocusAndReportsEnterAndLeave)
{
    TVynSpeedButton button;
    int enters = 0;
    int leaves = 0;
    button.OnMouseEnter = [&] { ++enters; };
    button.OnMouseLeave = [&] { ++leaves; };
    // The events are sent directly, so no window need be shown; each reaches OnMouseEnter or
    // OnMouseLeave once.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

} // namespace
