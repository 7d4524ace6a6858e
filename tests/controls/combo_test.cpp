/*
 * Tests the combo box control: its value kinds, its property rules, the binding layer, type-ahead
 * search, pointer parking, keys and edit history. Each box is built on a form held by FormHolder,
 * with StateGuard around the test. showForm activates the window so key clicks and focus moves
 * reach the widgets. Type-ahead timing runs on StepClock, installed through ScopedClock, so each
 * step can move time by a set number of milliseconds.
 */
#include "ControlsTestSupport.h"

#include "base/clock.h"
#include "controls/VynCombo.h"
#include "controls/VynComps.h"
#include "tests/doubles/BeepRecorder.h"
#include "tests/doubles/PointerRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>

using namespace fwtest;
using namespace ctltest;

namespace {

// A clock the test moves on.
class StepClock final : public Clock
{
public:
    [[nodiscard]] LocalDateTime now() const override { return moment; }
    // Starts at 10:30:00.000, so the few seconds the type-ahead test adds never roll the minute.
    LocalDateTime moment{2022, 12, 12, 10, 30, 0, 0};
};

class ComboTest : public ::testing::Test
{
protected:
    TVynComboBox* combo(std::initializer_list<const char*> items, TvalType type)
    {
        // Parents the box to the form so the form owns it; the name cbKeuze is what the EvalError
        // message quotes. Items go in before SetHetType, so the type's rules apply to a filled
        // box.
        auto* box = new TVynComboBox(holder.form);
        box->setObjectName(QStringLiteral("cbKeuze"));
        for (const char* item : items)
            box->AddItem(item);
        box->SetHetType(type);
        return box;
    }
    void showForm()
    {
        holder->show();
        holder->activateWindow();
        QApplication::setActiveWindow(holder.form);
        // Posted events are flushed first so activation and focus changes land before the first
        // key click.
        ProcessPosted();
        QApplication::processEvents();
    }

    StateGuard state;
    FormHolder holder;
};

TEST_F(ComboTest, ValuesOfEachKind)
{
    TVynComboBox* jn = combo({"Ja", "Nee"}, valJN);
    // A valJN box is read-only; the one character "j" selects the item "Ja" and reads back as
    // valJN with the same character.
    EXPECT_TRUE(jn->AlleenLezen());
    jn->SetWaarde(TWaardeRec::OfText(val1KarStr, "j"));
    EXPECT_EQ(jn->Text(), "Ja");
    TWaardeRec rec;
    jn->GetWaarde(rec);
    EXPECT_EQ(rec.ValType, valJN);
    EXPECT_EQ(rec.Tekst.view(), "j");
    // A plain text value is accepted too: "nee hoor" selects the second item.
    jn->SetWaarde(TWaardeRec::OfText(valTekst, "nee hoor"));
    EXPECT_EQ(jn->currentIndex(), 1);

    TVynComboBox* positive = combo({"een", "twee", "drie"}, valPosInt);
    EXPECT_TRUE(positive->MustBeSelected());
    // With valPosInt, a value beyond the three items falls back to index 0, while the valInt box
    // below is left with no selection and reads back -1.
    positive->SetWaarde(TWaardeRec::OfInt(valInt, 5));
    EXPECT_EQ(positive->currentIndex(), 0);
    positive->SetWaarde(TWaardeRec::OfInt(valInt, 2));
    positive->GetWaarde(rec);
    EXPECT_EQ(rec.ValType, valPosInt);
    EXPECT_EQ(rec.IntWaarde, 2);

    TVynComboBox* integer = combo({"een", "twee", "drie"}, valInt);
    integer->SetWaarde(TWaardeRec::OfInt(valInt, 5));
    EXPECT_EQ(integer->currentIndex(), -1);
    EXPECT_EQ(integer->Text(), "");
    integer->GetWaarde(rec);
    EXPECT_EQ(rec.IntWaarde, -1);

    TVynComboBox* accents = combo({"Prinsengracht", "Keizersgracht"}, valTekstMetAcc);
    // valTekstMetAcc takes a valTekst value and matches it ignoring case.
    accents->SetWaarde(TWaardeRec::OfText(valTekst, "keizersgracht"));
    EXPECT_EQ(accents->currentIndex(), 1);

    // A value of the wrong kind throws an EvalError naming the box and leaves the selection as it
    // was.
    try {
        accents->SetWaarde(TWaardeRec::OfInt(valInt, 1));
        FAIL() << "no EvalError";
    } catch (const EvalError& e) {
        EXPECT_STREQ(e.what(), "Verkeerd validatietype in SetWaarde bij cbKeuze");
    }
    EXPECT_EQ(accents->currentIndex(), 1);
}

TEST_F(ComboTest, PropertyRulesAreKept)
{
    TVynComboBox* box = combo({}, valTekst);
    box->SetAlleenLezen(false);
    EXPECT_TRUE(box->isEditable());
    box->SetCaseSensitive(true);
    EXPECT_TRUE(box->CaseSensitive());
    // SetHetType overrides earlier settings: valInt forces read-only, not editable and
    // case-insensitive, and a later SetAlleenLezen(false) no longer takes; valPosInt likewise
    // keeps MustBeSelected on.
    box->SetHetType(valInt);
    EXPECT_TRUE(box->AlleenLezen());
    EXPECT_FALSE(box->isEditable());
    EXPECT_FALSE(box->CaseSensitive());
    box->SetAlleenLezen(false);
    EXPECT_TRUE(box->AlleenLezen());
    box->SetHetType(valPosInt);
    box->SetMustBeSelected(false);
    EXPECT_TRUE(box->MustBeSelected());
}

// The binding layer sends valInt for valPosInt and valTekst for valTekstMetAcc: both must arrive.
TEST_F(ComboTest, BoundThroughTheBindingLayer)
{
    std::int32_t choice = 1;
    ShortStr<40> street = ShortStr<40>::from("Keizersgracht");
    TVynComboBox* positive = combo({"een", "twee", "drie"}, valPosInt);
    TVynComboBox* accents = combo({"Prinsengracht", "Keizersgracht"}, valTekstMetAcc);
    holder->bindings = [&] {
        KoppelComboBox(positive, choice);
        KoppelComboBox(accents, street);
    };
    // The bindings run on FullRefresh, which selects index 1 in the first box and "Keizersgracht"
    // in the second.
    holder->FullRefresh();
    EXPECT_EQ(positive->currentIndex(), 1);
    EXPECT_EQ(accents->currentIndex(), 1);

    showForm();
    positive->setFocus();
    QApplication::processEvents();
    // Changing the index stores nothing yet; only leaving the box writes 2 to choice and asks for
    // exactly one recalc.
    const int before = holder->recalcs;
    positive->setCurrentIndex(2);
    accents->setFocus(); // leaving reports
    QApplication::processEvents();
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(holder->recalcs, before + 1);
    EXPECT_EQ(positive->currentIndex(), 2);
}

TEST_F(ComboTest, TypeAheadWithinThreeSeconds)
{
    auto* clock = new StepClock;
    ScopedClock scoped{std::unique_ptr<Clock>(clock)};
    BeepRecorder beeps;
    PointerRecorder pointer;
    TVynComboBox* fonts = combo({"Arial", "Tahoma", "Times"}, valTekst);
    showForm();
    fonts->setFocus();
    QApplication::processEvents();
    struct Step
    {
        const char* name;
        char key;
        int advanceMs;
        const char* buffer;
        const char* selected;
        int beeps;
    };
    // Each step gives a key, the time moved before it, and the buffer, selection and beep count
    // expected after it. A 2999 ms gap extends the buffer and exactly 3000 ms starts it afresh. A
    // key that matches no item beeps and keeps the old selection, while the buffer still grows.
    const Step steps[] = {
        {"t", 't', 0, "t", "Tahoma", 0},
        {"i within 3 s", 'i', 2999, "ti", "Times", 0},
        {"u: nothing starts with TIU", 'u', 100, "tiu", "Times", 1},
        {"a after 3 s starts again", 'a', 3000, "a", "Arial", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The advance is split into seconds and milliseconds with a carry: after 2999 ms the clock
        // stands at 2 s 999 ms, and 100 ms more gives 1099 ms, carried to 3 s 99 ms.
        clock->moment.millisecond += s.advanceMs % 1000;
        clock->moment.second += s.advanceMs / 1000;
        if (clock->moment.millisecond >= 1000) {
            clock->moment.millisecond -= 1000;
            ++clock->moment.second;
        }
        QTest::keyClick(fonts, s.key);
        EXPECT_EQ(SearchBuffer.Text, s.buffer);
        EXPECT_EQ(fonts->Text(), s.selected);
        EXPECT_EQ(beeps.Count(), s.beeps);
    }
    fonts->hidePopup();

    bool beep = false;
    // Called directly, TypeAheadIndex with a text no item starts with still returns 1 and sets
    // beep; an empty list returns -1.
    EXPECT_EQ(TypeAheadIndex({"Arial", "Tahoma", "Times"}, "B", beep), 1);
    EXPECT_TRUE(beep);
    EXPECT_EQ(TypeAheadIndex({}, "B", beep), -1);
}

TEST_F(ComboTest, PointerOverTheBoxIsParkedOnTheDropDownButton)
{
    TVynComboBox* box = combo({"Arial", "Tahoma"}, valTekst);
    box->setGeometry(10, 10, 120, 20);
    showForm();
    box->setFocus();
    QApplication::processEvents();
    {
        // The pointer starts inside the box at (5, 5). Opening the popup by typing moves it once,
        // to (110, 10) in box coordinates. That is 10 pixels in from the right edge of the
        // 120-wide box and halfway down its 20-pixel height. This recorder ends with the block,
        // before the second one starts.
        PointerRecorder pointer(box->mapToGlobal(QPoint(5, 5)));
        QTest::keyClick(box, 't');
        ASSERT_EQ(pointer.Moves.size(), 1u);
        EXPECT_EQ(pointer.Moves[0], box->mapToGlobal(QPoint(110, 10)));
        box->hidePopup();
    }
    // From outside the box, at x 300, typing must leave the pointer where it is.
    PointerRecorder pointer(box->mapToGlobal(QPoint(300, 5)));
    QTest::keyClick(box, 'a');
    box->hidePopup();
    EXPECT_TRUE(pointer.Moves.empty());
}

TEST_F(ComboTest, KeysOfAClosedReadOnlyBox)
{
    auto* before = new TVynButton(holder.form);
    before->setObjectName(QStringLiteral("voor"));
    TVynComboBox* box = combo({"een", "twee"}, valTekst);
    box->SetMustBeSelected(true);
    box->setCurrentIndex(1);
    BeepRecorder beeps;
    showForm();
    box->setFocus();
    QApplication::processEvents();

    // While MustBeSelected is on, Backspace keeps the selection and Left beeps without changing
    // it; once it is off, Delete empties the selection.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->currentIndex(), 1);
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(beeps.Count(), 1);
    EXPECT_EQ(box->currentIndex(), 1);

    box->SetMustBeSelected(false);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->currentIndex(), -1);

    // Up on the closed box moves focus to the previous widget; the move is posted, hence
    // ProcessPosted before the check.
    QTest::keyClick(box, Qt::Key_Up);
    ProcessPosted();
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(ComboTest, EditableHistoryAddsANewTextAtTheTop)
{
    TVynComboBox* box = combo({"Arial"}, valTekst);
    box->SetAlleenLezen(false);
    box->GeschiedenisOpslaan = true;
    auto* next = new TVynButton(holder.form);
    showForm();
    struct Case
    {
        const char* typed;
        int count;
    };
    // Leaving the box stores the typed text. The existing item plus a trailing space adds no item.
    // A new text is added as a second item at index 0, keeping its trailing space.
    for (const Case& c : {Case{"Arial ", 1}, Case{"Tahoma ", 2}}) {
        SCOPED_TRACE(c.typed);
        box->setFocus();
        QApplication::processEvents();
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        next->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(box->count(), c.count);
    }
    EXPECT_EQ(box->itemText(0), QStringLiteral("Tahoma "));
}

TEST_F(ComboTest, ReadOnlyFormKeepsTheOwnEnabledState)
{
    TVynComboBox* box = combo({"een"}, valTekst);
    // The shown enabled state combines the box's own state with the form's read-only flag.
    // Enabling during read-only shows disabled, and an own disable survives the flag being set and
    // cleared.
    box->SetFormReadOnly(true);
    box->SetEnabled(true);
    EXPECT_FALSE(box->isEnabled());
    box->SetFormReadOnly(false);
    EXPECT_TRUE(box->isEnabled());
    box->SetEnabled(false);
    box->SetFormReadOnly(true);
    box->SetFormReadOnly(false);
    EXPECT_FALSE(box->isEnabled());
}

} // namespace
