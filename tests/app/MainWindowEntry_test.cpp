// Typing into the cells of the real main window as a user does: Escape puts back what the typing changed, every
// way out of a cell refuses a bad value alike with its message, and the refused text stays for correction.
#include "base/StrTypes.h"
#include "base/wtAlgAllCheck.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"
#include "tests/app/MainWindowKit.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>

namespace {

class MainWindowEntryTest : public mainkit::MainWindowKit
{
protected:
    // The text a data cell shows, trimmed.
    static std::string Cell(TKolomGrid* grid, int column, int dataRow)
    {
        return Trim(grid->Cells(column, dataRow + grid->FixedRows()));
    }
    [[nodiscard]] bool Said(std::string_view message) const
    {
        for (const std::string& text : boxes.Texts())
            if (text.find(message) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(MainWindowEntryTest, EscapePutsBackWhatTheTypingChangedWithoutAMessage)
{
    Start(mainkit::KitFamily::WithoutChildren); // the children's grid empty
    // Typed into an empty cell: empty again, no page-leave check, the caret stays.
    TKolomGrid* children = Grid("kgGegevensKinderen");
    ClickCell(children, 1, 0);
    Type(QStringLiteral("Jan"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(EditorText(children), QString());
    EXPECT_EQ(Cell(children, 1, 0), "");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_EQ(FocusName(), "kgGegevensKinderen");
    EXPECT_EQ(Shown(), "Personalia/Personen");
    EXPECT_EQ(Kinderen[1].Naam.str(), "");

    // Typed over a value: the value again, and the case keeps it.
    TKolomGrid* name = Grid("kgNaamMan");
    ClickCell(name, 0, 0);
    Type(QStringLiteral("Piet"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(EditorText(name), QStringLiteral("Jan"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Str40[str40::NaamOuder1].str(), "Jan");

    // A refused date: after the warning Escape puts back the date from before the typing.
    TKolomGrid* born = Grid("kgGebDatMan");
    ClickCell(born, 0, 0);
    const QString before = EditorText(born);
    Type(QStringLiteral("31022020"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(EditorText(born), QStringLiteral("31022020"));
    Press(Qt::Key_Escape);
    EXPECT_EQ(EditorText(born), before);
    EXPECT_EQ(boxes.Count(), 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Str40[str40::GebDatumOuder1].str(), "01011955");
}

TEST_F(MainWindowEntryTest, EscapeWithNothingTypedStillMovesUpTheContents)
{
    Start();
    // A value typed and taken leaves nothing to put back: Escape moves to the section's first page.
    ShowPage("Personalia/Verwachtingen ouder 1");
    TKolomGrid* grid = nullptr;
    for (const mainkit::FocusTarget& target : FocusTargets())
        if (target.page == "Personalia/Verwachtingen ouder 1" && target.name.find(" kg") != std::string::npos)
            grid = dynamic_cast<TKolomGrid*>(target.widget());
    ASSERT_NE(grid, nullptr);
    ShowPage("Personalia/Verwachtingen ouder 1");
    FocusOn(grid);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Shown(), "Personalia/Personen");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// Enter, Tab, a click on another cell and a page change refuse a number beyond 2,1 miljard alike: the message,
// the case unchanged, the typed text kept in its cell for correction.
TEST_F(MainWindowEntryTest, EveryWayOutRefusesATooLargeNumberAlike)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* assets = Grid("kgWaardeGez");
    for (const char* way : {"Enter", "Tab", "click", "PgDn"}) {
        SCOPED_TRACE(way);
        boxes.Clear();
        ClickCell(assets, 0, 8); // entered afresh, the cell's text stands selected
        ClickCell(assets, 0, 4);
        Type(QStringLiteral("9999999999"));
        if (std::string(way) == "Enter")
            Press(Qt::Key_Return);
        else if (std::string(way) == "Tab")
            Press(Qt::Key_Tab);
        else if (std::string(way) == "click")
            ClickCell(assets, 0, 8);
        else
            Press(Qt::Key_PageDown);
        ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
        EXPECT_NE(boxes.Texts().front().find(std::string(CheckMessages[kCheckTooLarge])), std::string::npos);
        EXPECT_EQ(Shown(), "Bezit/Gezamenlijk vermogen");
        EXPECT_EQ(FocusName(), "kgWaardeGez");
        EXPECT_EQ(assets->Current().Y - assets->FixedRows(), 4);
        EXPECT_EQ(EditorText(assets), QStringLiteral("9999999999"));
        EXPECT_EQ(Bezit[1][5].Waarde.get(), 300000);
        if (std::string(way) == "PgDn") { // a second try is checked again
            Press(Qt::Key_PageDown);
            EXPECT_EQ(boxes.Count(), 2);
            EXPECT_EQ(Shown(), "Bezit/Gezamenlijk vermogen");
        }
        Press(Qt::Key_Escape);
    }
    // The refused text stands selected: typed over, the correction is taken.
    boxes.Clear();
    ClickCell(assets, 0, 8);
    ClickCell(assets, 0, 4);
    Type(QStringLiteral("9999999999"));
    Press(Qt::Key_Return);
    ASSERT_EQ(boxes.Count(), 1);
    Type(QStringLiteral("40000"));
    EXPECT_EQ(EditorText(assets), QStringLiteral("40000"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Bezit[1][5].Waarde.get(), 40000);
    EXPECT_EQ(boxes.Count(), 1);

    // Typed beyond the field's length: said beside the cell, not in a box, and the digits that fit stay.
    boxes.Clear();
    ClickCell(assets, 0, 8);
    ClickCell(assets, 0, 4);
    Type(QStringLiteral("99999999999"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_TRUE(FullCellHint(assets).startsWith(QStringLiteral("Dit veld is vol")))
        << FullCellHint(assets).toStdString();
    Press(Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Bezit[1][5].Waarde.get(), 40000);
}

TEST_F(MainWindowEntryTest, AMinusWherePositiveNumbersGoIsSaid)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    TKolomGrid* gift = Grid("kgSchBedragOpPapier1");
    ASSERT_NE(gift, nullptr);
    ClickCell(gift, 0, 0);
    Type(QStringLiteral("-5000"));
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().front(), "U mag hier alleen positieve getallen invoeren.");
    EXPECT_EQ(EditorText(gift), QStringLiteral("5000"));
}

// A description one character too long: said beside the cell, the twelve that fit are kept and taken, and the next
// clicks reach their cells.
TEST_F(MainWindowEntryTest, AFullDescriptionKeepsItsTextAndTheNextClicksWork)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    TKolomGrid* description = Grid("kgVoorOvl1_Oms1");
    ASSERT_NE(description, nullptr);
    ClickCell(description, 0, 0);
    Type(QStringLiteral("Abcdefghijklm"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
    EXPECT_TRUE(FullCellHint(description).startsWith(QStringLiteral("Dit veld is vol: er passen 12 tekens in.")))
        << FullCellHint(description).toStdString();
    EXPECT_EQ(EditorText(description), QStringLiteral("Abcdefghijkl"));
    TKolomGrid* gift = Grid("kgSchBedragOpPapier1");
    ClickCell(gift, 0, 0);
    EXPECT_EQ(FocusName(), "kgSchBedragOpPapier1");
    EXPECT_EQ(Scenarios[1].Omschrijving.str(), "Abcdefghijkl");
    EXPECT_EQ(FullCellHint(description), QString()) << "the hint leaves with the cell";
    ClickCell(description, 0, 0);
    EXPECT_EQ(FocusName(), "kgVoorOvl1_Oms1");
    EXPECT_EQ(EditorText(description), QStringLiteral("Abcdefghijkl"));
    EXPECT_EQ(boxes.Count(), 0);
}

// Typing on past the limit of "Korte omschrijving" as a user types without looking: no box comes between the keys,
// so none is lost; what does not fit is left out and every key after it (Backspace, letters, Tab) does its work.
TEST_F(MainWindowEntryTest, TypingPastAFullDescriptionLosesNoKeyAfterIt)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    TKolomGrid* description = Grid("kgVoorOvl1_Oms2");
    ASSERT_NE(description, nullptr);
    // The message boxes take the focus while they are shown, as a real one does.
    mainkit::FocusTakingBoxes realBoxes;
    ClickCell(description, 0, 0);
    Type(QStringLiteral("Schenken 2030 ruim"));
    EXPECT_TRUE(realBoxes.texts.empty()) << realBoxes.texts.front();
    EXPECT_EQ(EditorText(description), QStringLiteral("Schenken 203"));
    EXPECT_NE(FullCellHint(description), QString());
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Backspace);
    Type(QStringLiteral("31"));
    EXPECT_EQ(EditorText(description), QStringLiteral("Schenken 231"));
    EXPECT_EQ(FullCellHint(description), QString()) << "a key the cell takes ends the hint";
    Type(QStringLiteral("x"));
    EXPECT_NE(FullCellHint(description), QString());
    Press(Qt::Key_Escape);
    EXPECT_EQ(FullCellHint(description), QString()) << "Escape ends the hint";
    EXPECT_EQ(EditorText(description), QString()) << "and puts back the empty cell";
    Type(QStringLiteral("Schenken 231"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Scenarios[2].Omschrijving.str(), "Schenken 231");
    EXPECT_NE(FocusName(), "kgVoorOvl1_Oms2");
    EXPECT_TRUE(realBoxes.texts.empty());
}

// A growth beyond 25 % on an asset row is reset to 0, and the user is told once; 25 itself and a debt's growth stay.
TEST_F(MainWindowEntryTest, AGrowthBeyondTheLimitIsResetAndSaidOnce)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* assets = Grid("kgWaardeGez");
    ASSERT_NE(assets, nullptr);
    struct Entry
    {
        int dataRow;
        const char* typed;
        long double stored;
        int boxes;
    };
    for (const Entry& e :
         {Entry{4, "150", 0.0L, 1}, Entry{5, "-30", 0.0L, 1}, Entry{4, "25", 25.0L, 0}, Entry{10, "30", 30.0L, 0}}) {
        SCOPED_TRACE(e.typed);
        boxes.Clear();
        ClickCell(assets, 1, e.dataRow);
        Type(QString::fromLatin1(e.typed));
        Press(Qt::Key_Return);
        EXPECT_EQ(static_cast<double>(Bezit[1][e.dataRow + 1].Groei.get()), static_cast<double>(e.stored));
        ASSERT_EQ(boxes.Count(), e.boxes) << ::testing::PrintToString(boxes.Texts());
        if (e.boxes > 0) {
            EXPECT_NE(boxes.Texts().front().find("meer dan 25%"), std::string::npos);
        }
        EXPECT_EQ(Cell(assets, 1, e.dataRow), e.boxes > 0 ? "0,00" : std::string(e.typed) + ",00");
    }
}

// What a page's update pass puts right is said once, as an edit's is: a growth beyond the limit written outside an
// edit (as a dialog writes the case) is reset by the Bezit page's next pass, the one PgDn runs on the next page, and
// said in one box, after which no pass says it again.
TEST_F(MainWindowEntryTest, APassSaysWhatItPutRightOnce)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    TKolomGrid* assets = Grid("kgWaardeGez");
    ASSERT_NE(assets, nullptr);
    ClickCell(assets, 0, 8);
    Bezit[1][6].Groei = 40;
    ProgramDocument().InputsWritten();
    boxes.Clear();
    Press(Qt::Key_PageDown);
    ASSERT_EQ(Shown(), "Bezit/Vermogen ouder 1");
    EXPECT_EQ(static_cast<double>(Bezit[1][6].Groei.get()), 0.0);
    ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(Said("meer dan 25%")) << boxes.Texts().front();
    ShowPage("Bezit/Gezamenlijk vermogen");
    EXPECT_EQ(Cell(assets, 1, 5), "0,00");
    EXPECT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
}

// The years between the deaths take two digits, as the help says: 120 is refused, 40 is taken.
TEST_F(MainWindowEntryTest, TheYearsBetweenTheDeathsTakeTwoDigits)
{
    Start();
    ShowPage("Testament/Varianten");
    TKolomGrid* years = Grid("kgTweedeNa");
    ASSERT_NE(years, nullptr);
    const std::int32_t before = Getallen[getal::JarenTussenIngevoerd].get();
    ClickCell(years, 0, 0);
    Type(QStringLiteral("120"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
    EXPECT_NE(boxes.Texts().front().find(std::string(CheckMessages[kCheckOutOfLimits])), std::string::npos)
        << boxes.Texts().front();
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd].get(), before);
    // The refused text stands selected: typed over, the correction is taken.
    boxes.Clear();
    Type(QStringLiteral("40"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd].get(), 40);
}
