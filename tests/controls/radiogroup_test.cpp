/*
 * Checks the radio group's layout arithmetic, its item rules, value mapping and keyboard handling.
 * ArrangeRadioButtons is tested directly with fixed widths, then live groups from the fixture's
 * group helper are compared with widths worked out from QFontMetrics. Value tests go through
 * SetWaarde, GetWaarde and a binding refreshed by the form holder. Keyboard tests need the shown,
 * active form that showForm sets up.
 */
#include "ControlsTestSupport.h"

#include "base/errors.h"
#include "controls/VynComps.h"
#include "controls/VynRBgrp.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using namespace fwtest;
using namespace ctltest;

namespace {

class RadioGroupTest : public ::testing::Test
{
protected:
    // SetItems can throw, so tests that expect a RangeError call it on a group this helper already
    // built.
    TVynRadioGroup* group(const std::vector<std::string>& items)
    {
        auto* g = new TVynRadioGroup(holder.form);
        g->setObjectName(QStringLiteral("rgKeuze"));
        g->SetItems(items);
        return g;
    }
    // Shows and activates the form, then handles posted and pending events, so focus and key
    // events reach the buttons.
    void showForm()
    {
        holder->show();
        holder->activateWindow();
        QApplication::setActiveWindow(holder.form);
        ProcessPosted();
        QApplication::processEvents();
    }

    StateGuard state;
    FormHolder holder;
};

TEST_F(RadioGroupTest, HorizontalRowWidths)
{
    // The 8 plays the part of the width of "X" in the live check below. The first button is 20 +
    // 2*8 + 13 = 49 wide at (1,1), the second 25 + 8 + 12 = 45 at x 50, and the group is 96 by 19.
    const TRadioLayout layout = ArrangeRadioButtons({20, 25}, 8, 16, baHorizontal, 1, 1, 18, nullptr, true);
    EXPECT_EQ(layout.buttons[0], QRect(1, 1, 20 + 2 * 8 + 13, 16));
    EXPECT_EQ(layout.buttons[1], QRect(1 + 49, 1, 25 + 8 + 12, 16));
    EXPECT_EQ(layout.groupSize, QSize(49 + 45 + 2, 16 + 1 + 1 + 1));

    TVynRadioGroup* g = group({"Ja", "Nee"});
    const QFontMetrics metrics(g->font());
    const int x = metrics.horizontalAdvance(QStringLiteral("X"));
    const int ja = metrics.horizontalAdvance(QStringLiteral("Ja")) + 2 * x + 13;
    const int nee = metrics.horizontalAdvance(QStringLiteral("Nee")) + x + 12;
    EXPECT_EQ(g->Button(0)->width(), ja);
    EXPECT_EQ(g->Button(1)->width(), nee);
    EXPECT_EQ(g->width(), ja + nee + 2);

    // The widths are measured once per font and captions: new captions and a new font are measured again.
    const auto expectRow = [g](const QFont& font, const QString& first, const QString& second) {
        const QFontMetrics m(font);
        const int xw = m.horizontalAdvance(QStringLiteral("X"));
        const int w0 = m.horizontalAdvance(first) + 2 * xw + 13;
        const int w1 = m.horizontalAdvance(second) + xw + 12;
        EXPECT_EQ(g->Button(0)->width(), w0) << first.toStdString();
        EXPECT_EQ(g->Button(1)->width(), w1) << second.toStdString();
        EXPECT_EQ(g->width(), w0 + w1 + 2);
    };
    g->SetItems({"Gemeenschap van goederen", "Huwelijkse voorwaarden"});
    expectRow(g->font(), QStringLiteral("Gemeenschap van goederen"), QStringLiteral("Huwelijkse voorwaarden"));
    QFont bigger = g->font();
    bigger.setPointSize(bigger.pointSize() + 4);
    g->setFont(bigger);
    // After the font change ArrangeButtons(true) is called so the widths are measured again in the
    // new font.
    g->ArrangeButtons(true);
    expectRow(bigger, QStringLiteral("Gemeenschap van goederen"), QStringLiteral("Huwelijkse voorwaarden"));
}

TEST_F(RadioGroupTest, ColumnsAndTheItemLimit)
{
    std::vector<int> widths(14, 30);
    // Fourteen items of width 30 in three columns split into 5, 5 and 4, at x 1, 59 and 118.
    const TRadioLayout three = ArrangeRadioButtons(widths, 8, 16, baThreeCols, 1, 1, 18, nullptr, true);
    std::map<int, int> perColumn;
    for (const QRect& r : three.buttons)
        ++perColumn[r.x()];
    EXPECT_EQ(perColumn, (std::map<int, int>{{1, 5}, {59, 5}, {118, 4}}));
    EXPECT_EQ(three.buttons[1].y(), 1 + 0 + 17); // running y 1, half gap 0, then one row of 16 + gap 1
    // Three items in three columns fall back to a row.
    const TRadioLayout row = ArrangeRadioButtons({30, 30, 30}, 8, 16, baThreeCols, 1, 1, 18, nullptr, true);
    EXPECT_EQ(row.buttons[2].y(), row.buttons[0].y());

    std::vector<std::string> items;
    for (int i = 0; i < 16; ++i)
        items.push_back("Item " + std::to_string(i));
    TVynRadioGroup* g = group(items);
    items.push_back("Zeventien");
    // Seventeen items throw RangeError and the group keeps its 16 buttons. An item ending in '&'
    // or an empty item also throws, and Items stays at the earlier 16.
    EXPECT_THROW(g->SetItems(items), RangeError);
    EXPECT_EQ(g->ButtonCount(), 16);
    EXPECT_THROW(g->SetItems({"Goed", "Fout&"}), RangeError);
    EXPECT_THROW(g->SetItems({"Goed", ""}), RangeError);
    EXPECT_EQ(g->Items().size(), 16u);
}

TEST_F(RadioGroupTest, ItemCharactersAndTyping)
{
    TVynRadioGroup* g = group({"&Gemeenschap", "&Huwelijkse voorwaarden", "Beperkt", "Bijzonder"});
    // An '&' marks the item's character, read back in lower case. IndexOfChar ignores case, and
    // 'b' matches two items, giving the later one, 3.
    EXPECT_EQ(g->ItemChar(0), 'g');
    EXPECT_EQ(g->ItemChar(1), 'h');
    EXPECT_EQ(g->IndexOfChar('H'), 1);
    EXPECT_EQ(g->IndexOfChar('b'), 3); // the later of two
    showForm();
    g->setFocus();
    QApplication::processEvents();
    // Shift+H on the group both selects item 1 and moves focus to its button.
    QTest::keyClick(g, 'H', Qt::ShiftModifier);
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), g->Button(1));
}

TEST_F(RadioGroupTest, IntegerValueWithOffset)
{
    TVynRadioGroup* g = group({"een", "twee", "drie", "vier"});
    // With offset 1, value 3 selects index 2 and reads back as 3. The value 99 clamps to the last
    // index, 3, and -5 clears the selection to -1.
    g->ZerobasedOffset = 1;
    g->SetWaarde(TWaardeRec::OfInt(valInt, 3));
    EXPECT_EQ(g->ItemIndex(), 2);
    TWaardeRec rec;
    g->GetWaarde(rec);
    EXPECT_EQ(rec.ValType, valInt);
    EXPECT_EQ(rec.IntWaarde, 3);
    g->SetWaarde(TWaardeRec::OfInt(valInt, 99));
    EXPECT_EQ(g->ItemIndex(), 3);
    g->SetWaarde(TWaardeRec::OfInt(valInt, -5));
    EXPECT_EQ(g->ItemIndex(), -1);

    // With sgJaNee a one-character text value reads back as valJN.
    g->SetSoortgroep(sgJaNee);
    g->SetWaarde(TWaardeRec::OfText(val1KarStr, "n"));
    g->GetWaarde(rec);
    EXPECT_EQ(rec.ValType, valJN);
    EXPECT_EQ(rec.Tekst.view(), "n");
}

// The third item lies beyond ReturnedChars: it answers its own character instead of a NUL byte, and that
// character selects it again after a refresh.
TEST_F(RadioGroupTest, ItemBeyondReturnedCharsKeepsItsChoice)
{
    ShortStr<1> optimalisatie = ShortStr<1>::from("v");
    TVynRadioGroup* g = group({"tariefsoptimalisatie", "vrijstellingsoptimalisatie", "niet"});
    g->ReturnedChars = "tv";
    // FullRefresh runs these bindings, copying the variable into the group and back.
    holder->bindings = [&] { KoppelRadioGroupStr(g, optimalisatie); };
    holder->FullRefresh();
    EXPECT_EQ(g->ItemIndex(), 1);

    const int before = holder->recalcs;
    // A click writes the choice through the binding and causes exactly one recalculation. An
    // unknown character such as "x" clears the selection.
    g->Button(2)->click();
    EXPECT_EQ(g->SelectedCh(), "n");
    EXPECT_EQ(optimalisatie.view(), "n");
    EXPECT_EQ(holder->recalcs, before + 1);
    holder->FullRefresh();
    EXPECT_EQ(g->ItemIndex(), 2);

    g->SetSelectedCh("t");
    EXPECT_EQ(g->ItemIndex(), 0);
    g->SetSelectedCh("x");
    EXPECT_EQ(g->ItemIndex(), -1);
}

TEST_F(RadioGroupTest, EnabledCharsDropAQuietSelection)
{
    int reports = 0;
    TVynRadioGroup* g = group({"tarief", "vrijstelling", "niet"});
    g->OnDataModify = [&](TVynRadioGroup&) { ++reports; };
    g->SetItemIndex(2);
    EXPECT_EQ(reports, 1);
    // Disabling the selected item through SetEnabledChars clears the selection without calling
    // OnDataModify, unlike SetItemIndex above.
    g->SetEnabledChars("TV");
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(g->Button(2)->isEnabled());
    g->SetItemIndex(2); // a disabled button is refused
    EXPECT_EQ(g->ItemIndex(), -1);
    // Read-only disables the buttons but leaves the group itself enabled.
    g->SetFormReadOnly(true);
    EXPECT_FALSE(g->Button(0)->isEnabled());
    EXPECT_TRUE(g->isEnabled());
    g->SetFormReadOnly(false);
    EXPECT_TRUE(g->Button(0)->isEnabled());
}

TEST_F(RadioGroupTest, KeyboardOfAHorizontalGroup)
{
    auto* before = new TVynButton(holder.form);
    before->setObjectName(QStringLiteral("voor"));
    TVynRadioGroup* g = group({"Ja", "Nee", "Misschien"});
    auto* after = new TVynButton(holder.form);
    after->setObjectName(QStringLiteral("na"));
    g->SetItemIndex(1);
    showForm();

    before->setFocus();
    QApplication::processEvents();
    // Tab into the group lands on the selected button, 1, rather than on the first one.
    QTest::keyClick(before, Qt::Key_Tab);
    ProcessPosted();
    EXPECT_EQ(QApplication::focusWidget(), g->Button(1));

    QTest::keyClick(g->Button(1), Qt::Key_Right);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), g->Button(2));
    // Right from the last item wraps to the first, and Left from the first goes to the last.
    QTest::keyClick(g->Button(2), Qt::Key_Right); // wraps
    EXPECT_EQ(g->ItemIndex(), 0);
    QTest::keyClick(g->Button(0), Qt::Key_Left);
    EXPECT_EQ(g->ItemIndex(), 2);

    // Backtab from a button keeps focus inside the group.
    QTest::keyClick(g->Button(2), Qt::Key_Backtab, Qt::ShiftModifier);
    ProcessPosted();
    EXPECT_TRUE(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);

    // Delete clears the selection; Left with nothing selected then picks the last enabled item.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(g->ItemIndex(), -1);
    QTest::keyClick(g, Qt::Key_Left); // nothing selected: the last enabled item
    EXPECT_EQ(g->ItemIndex(), 2);

    // Down from the last item of a horizontal group moves focus to the next control, and the focus
    // frame is hidden.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ProcessPosted();
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_FALSE(g->FocusFrameShown());
}

} // namespace
