// An edit in the real main window is one transaction: for every kind of edit, one the figures cannot carry
// leaves the case, the modified flag, the Save item, the control and the undo list as they were and says why
// once; a valid one lands with one recalculation and its undo entry.
#include "app/pages/CaseRecalc.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcScenario.h"
#include "controls/KolSGrid32.h"
#include "controls/VynRBgrp.h"
#include "framework/VynSubForm.h"
#include "platform/VynMessages.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/tools/SampleCase.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the update passes of a form: each ends by posting UM_AFTERUPDATE to it.
class PassCounter final : public QObject
{
public:
    explicit PassCounter(QWidget* form) : m_form(form) { form->installEventFilter(this); }
    ~PassCounter() override
    {
        if (m_form)
            m_form->removeEventFilter(this);
    }
    PassCounter(const PassCounter&) = delete;
    PassCounter& operator=(const PassCounter&) = delete;
    int passes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && AsVynMessage(event, UM_AFTERUPDATE) != nullptr)
            ++passes;
        return false;
    }

private:
    QPointer<QWidget> m_form;
};

class EditTransactionTest : public mainkit::MainWindowKit
{
protected:
    struct Kind
    {
        const char* name;
        const char* page;
        // What the user sees of the control the edit changes.
        std::function<std::string(EditTransactionTest&)> shown;
        // The edit; `overflow`: with a value the figures cannot carry.
        std::function<void(EditTransactionTest&, bool overflow)> edit;
        int undoEntries; // the change of the undo list when the edit lands
    };

    // Scenarios 1 to 4: the will, its claim bearing compound interest.
    static void FirstFourScenariosWithWill()
    {
        for (int s = 1; s <= 4; ++s) {
            Scenarios[s] = TScenarioRecord{};
            Scenarios[s].TestamentLetter = "W";
            Scenarios[s].RenteSoort = "s";
        }
    }

    TKolomGrid* assets() const { return Grid("kgWaardeGez"); }
    // The value cells of rows 3 to 5 of the joint assets (row 3 is empty, row 4 holds 300.000), without the
    // thousands points that only the cells not being edited show.
    std::string assetCells() const
    {
        TKolomGrid* g = assets();
        std::string shown;
        for (int row = 3; row <= 5; ++row)
            shown += Trim(g->Cells(0, g->FixedRows() + row)) + "|";
        std::erase(shown, '.');
        return shown;
    }
    // A value no calculation of the case can carry, put straight into the case, in an asset (row 6) that no
    // edit here touches.
    static void plantOverflow(bool on) { Bezit[1][7].Waarde = on ? 2000000000 : 0; }
    // A paste over the whole text of a cell (a click into the cell being edited only places the cursor).
    void paste(int row, const QString& text)
    {
        ClickCell(assets(), 0, row);
        if (QLineEdit* editor = assets()->InplaceEditor(); editor != nullptr && editor->isVisible())
            editor->selectAll();
        QApplication::clipboard()->setText(text);
        Press(Qt::Key_V, Qt::ControlModifier);
    }

    std::vector<Kind> Kinds()
    {
        const auto cells = [](EditTransactionTest& t) { return t.assetCells(); };
        return {
            {"grid cell", "Bezit/Gezamenlijk vermogen", cells,
             [](EditTransactionTest& t, bool overflow) {
                 t.ClickCell(t.assets(), 0, 3);
                 t.Type(overflow ? QStringLiteral("2000000000") : QStringLiteral("1000"));
                 t.Press(Qt::Key_Tab);
             },
             0}, // the cell was empty: typing into it leaves no entry
            {"radio group", "Personalia/Personen",
             [](EditTransactionTest& t) { return std::to_string(t.Control<TVynRadioGroup>("ergGGofHV")->ItemIndex()); },
             [](EditTransactionTest& t, bool overflow) {
                 plantOverflow(overflow);
                 auto* group = t.Control<TVynRadioGroup>("ergGGofHV");
                 group->Button(group->ItemIndex() == 1 ? 0 : 1)->click();
                 apptest::settle();
             },
             0},
            {"single paste", "Bezit/Gezamenlijk vermogen", cells,
             [](EditTransactionTest& t, bool overflow) {
                 t.paste(4, overflow ? QStringLiteral("2000000000") : QStringLiteral("2000"));
             },
             1},
            {"block paste", "Bezit/Gezamenlijk vermogen", cells,
             [](EditTransactionTest& t, bool overflow) {
                 t.paste(3, overflow ? QStringLiteral("5\r\n2000000000\r\n") : QStringLiteral("5\r\n3000\r\n"));
             },
             1},
            {"row clear", "Bezit/Gezamenlijk vermogen", cells,
             [](EditTransactionTest& t, bool overflow) {
                 plantOverflow(overflow);
                 t.ClickCell(t.assets(), 0, 4);
                 t.Press(Qt::Key_Delete, Qt::ControlModifier);
             },
             1},
            {"undo", "Bezit/Gezamenlijk vermogen", cells,
             [](EditTransactionTest& t, bool overflow) {
                 plantOverflow(overflow);
                 t.ClickCell(t.assets(), 0, 5);
                 t.Press(Qt::Key_Z, Qt::ControlModifier);
             },
             -1},
        };
    }

    // Each kind twice: refused, then valid. The undo kind undoes the valid edit made just before it.
    void Run(bool overflow)
    {
        Start();
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(std::string(kind.name) + (overflow ? " overflowing" : " valid"));
            ShowPage(kind.page);
            if (std::string(kind.name) == "undo") {
                // Something to undo: 300.000 in row 4 becomes 4000, in one landed edit.
                paste(4, QStringLiteral("4000"));
                ASSERT_EQ(Bezit[1][5].Waarde.get(), 4000);
            }
            QWidget* form = Main().CurrentPageForm();
            ASSERT_NE(form, nullptr);
            TVarList& list = static_cast<TVynSubForm*>(form)->Bindings();
            plantOverflow(false);
            const auto before = std::make_unique<TMvarsData>(Mvars);
            const bool modified = DocumentModified;
            const bool saveItem = Main().Action("mOpslaan")->isEnabled();
            const std::string shown = kind.shown(*this);
            const int undo = list.UndoList().Count();
            boxes.Clear();
            PassCounter counter(form);

            kind.edit(*this, overflow);

            if (overflow) {
                plantOverflow(false);
                EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "the case is as it was";
                EXPECT_EQ(DocumentModified, modified);
                EXPECT_EQ(Main().Action("mOpslaan")->isEnabled(), saveItem);
                EXPECT_EQ(kind.shown(*this), shown);
                EXPECT_EQ(list.UndoList().Count(), undo);
                ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
                EXPECT_NE(boxes.Last().text.find("Voer een kleiner getal in."), std::string::npos);
                // The next valid edit lands.
                boxes.Clear();
                kind.edit(*this, false);
                EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
                EXPECT_NE(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "the valid edit landed";
            } else {
                EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
                EXPECT_NE(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "the edit landed";
                EXPECT_TRUE(DocumentModified);
                EXPECT_TRUE(Main().Action("mOpslaan")->isEnabled());
                EXPECT_NE(kind.shown(*this), shown);
                EXPECT_EQ(list.UndoList().Count(), undo + kind.undoEntries);
                EXPECT_EQ(counter.passes, 1) << "one recalculation";
            }
        }
    }
};

} // namespace

TEST_F(EditTransactionTest, AnEditTheFiguresCannotCarryLeavesNothingBehind) { Run(true); }

TEST_F(EditTransactionTest, AValidEditLandsWithOneRecalculation) { Run(false); }

// Years between the deaths are typed on the Testament page; with 18 of them scenario 1's yearly income no longer
// fits while the testament forms alone still do. The edit is refused, and the page keeps showing the figures of
// the case it holds: those of before the edit.
TEST_F(EditTransactionTest, TheTestamentPageShowsItsCaseAfterAScenarioOverflow)
{
    Start();
    LoadLargeEstateCouple(500000, 2.0L);
    Getallen[getal::JarenTussenIngevoerd] = 1;
    FirstFourScenariosWithWill();
    Scenarios[1].JaarInkomstenVoorOvl2 = 2000000000;
    {
        CaseTransaction probe; // never committed: the case goes back
        Getallen[getal::JarenTussenIngevoerd] = 18;
        ASSERT_NO_THROW(RecalcForPages(ProgramDocument())) << "the forms alone fit";
        ASSERT_THROW(ProgramCase().CalcScenarios(), CalcLimitError) << "the scenarios do not";
    }
    ShowPage("Testament/Varianten");
    ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    QWidget* form = Main().CurrentPageForm();
    ASSERT_NE(form, nullptr);
    const auto figures = [form] {
        std::vector<std::string> shown;
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->isVisibleTo(form))
                shown.push_back(label->text().toStdString());
        // Cells without the padding that only cells not being edited show.
        for (const TKolomGrid* grid : form->findChildren<TKolomGrid*>())
            if (grid->isVisibleTo(form))
                for (int row = 0; row < grid->RowCount(); ++row)
                    for (int column = 0; column < grid->ColCount(); ++column)
                        shown.push_back(Trim(grid->Cells(column, row)));
        return shown;
    };
    const auto before = std::make_unique<TMvarsData>(Mvars);
    const std::vector<std::string> shown = figures();
    const bool modified = DocumentModified;
    const bool saveItem = Main().Action("mOpslaan")->isEnabled();
    ASSERT_FALSE(shown.empty());
    const auto expectShown = [&] {
        const std::vector<std::string> now = figures();
        ASSERT_EQ(now.size(), shown.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], shown[i]) << "item " << i;
    };

    TKolomGrid* years = Grid("kgTweedeNa");
    ClickCell(years, 0, 0);
    Type(QStringLiteral("18"));
    Press(Qt::Key_Tab);

    ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
    EXPECT_NE(boxes.Last().text.find("Voer een kleiner getal in."), std::string::npos);
    EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "inputs and results as they were";
    expectShown();
    EXPECT_EQ(Trim(years->Cells(0, years->FixedRows())), "1");
    EXPECT_EQ(DocumentModified, modified);
    EXPECT_EQ(Main().Action("mOpslaan")->isEnabled(), saveItem);

    // Shown afresh, the page has the same figures; without the income the same edit lands.
    ShowPage("Personalia/Personen");
    ShowPage("Testament/Varianten");
    expectShown();
    boxes.Clear();
    Scenarios[1].JaarInkomstenVoorOvl2 = 0;
    ClickCell(years, 0, 0);
    Type(QStringLiteral("18"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(Getallen[getal::JarenTussenIngevoerd].get(), 18);
    EXPECT_NE(figures(), shown);
}

// The calculation date sets the years before the first death that the scenarios run over: with a yearly income
// before it of 60 million, 01-01-2048 gives figures the testament forms carry and the scenarios do not. Typed on
// Personalia, the edit is refused as any other (one message, nothing changed), so the case never holds form
// results of the new date beside scenario results of the old; the warnings command then leaves the case whole.
TEST_F(EditTransactionTest, AnEditOnlyTheScenariosCannotCarryIsRefusedOnPersonalia)
{
    Start();
    LoadLargeEstateCouple(500000, 2.0L);
    FirstFourScenariosWithWill();
    Scenarios[1].JaarInkomstenVoorOvl1 = 60000000;
    {
        CaseTransaction probe; // never committed: the case goes back
        Str40[str40::Berekeningsdatum] = "01012048";
        ASSERT_NO_THROW(RecalcForPages(ProgramDocument())) << "the forms alone fit";
        ASSERT_ANY_THROW(ProgramCase().CalcScenarios()) << "the scenarios do not";
    }
    ShowPage("Testament/Varianten"); // the scenarios of the case as it is
    ShowPage("Personalia/Personen");
    ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    const auto before = std::make_unique<TMvarsData>(Mvars);
    const bool modified = DocumentModified;
    TKolomGrid* date = Grid("kgDatBerek");
    const std::string shown = Trim(date->Cells(0, date->FixedRows()));

    ClickCell(date, 0, 0);
    if (QLineEdit* editor = date->InplaceEditor(); editor != nullptr && editor->isVisible())
        editor->selectAll();
    Type(QStringLiteral("01012048"));
    Press(Qt::Key_Tab);

    ASSERT_EQ(boxes.Count(), 1) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)), 0) << "inputs and results as they were";
    EXPECT_EQ(DocumentModified, modified);
    EXPECT_EQ(Trim(date->Cells(0, date->FixedRows())), shown);

    // The warnings command (F7) over figures the scenarios cannot carry: a message, and the scenarios' results
    // and base situation as they were, not half of a new evaluation.
    boxes.Clear();
    Str40[str40::Berekeningsdatum] = "01012048";
    const auto planted = std::make_unique<TMvarsData>(Mvars);
    const auto sameBytes = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    mainkit::DialogWalker walker;
    walker.inside["TdlgTmLetOp"] = [](QWidget*) {};
    Press(Qt::Key_F7);
    apptest::settle();
    ASSERT_GE(boxes.Count(), 1) << "the calculation's message";
    EXPECT_TRUE(sameBytes(Mvars.ScenarioResultaten, planted->ScenarioResultaten));
    EXPECT_TRUE(sameBytes(Mvars.Uitgangssituatie, planted->Uitgangssituatie));
    EXPECT_TRUE(sameBytes(Mvars.Tijdlijn, planted->Tijdlijn));
}

// Cancel in the save question of Open leaves the page as it was: a refused edit after it keeps the undo list (the
// paste's entry is undone afterwards) and the typing's state (the next typing leaves its entry).
TEST_F(EditTransactionTest, ARefusedEditAfterACancelledSaveQuestionKeepsTheUndoList)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    TVarList& list = Main().CurrentPageForm()->Bindings();
    paste(4, QStringLiteral("4000"));
    ASSERT_EQ(Bezit[1][5].Waarde.get(), 4000);
    ASSERT_EQ(list.UndoList().Count(), 1);
    ASSERT_TRUE(DocumentModified);

    boxes.Answer(mrCancel);
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(boxes.Count(), 1) << "the save question";
    EXPECT_TRUE(dialogs.Fake().openRequests.empty());

    boxes.Clear();
    ClickCell(assets(), 0, 3);
    Type(QStringLiteral("2000000000"));
    Press(Qt::Key_Tab);
    ASSERT_EQ(boxes.Count(), 1) << "refused";
    EXPECT_EQ(list.UndoList().Count(), 1) << "the paste's entry stays";

    // Typing over a cell that holds a value leaves its entry.
    boxes.Clear();
    ClickCell(assets(), 0, 8);
    Type(QStringLiteral("1"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(list.UndoList().Count(), 2);
    ClickCell(assets(), 0, 5);
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Bezit[1][9].Waarde.get(), 50000);
    EXPECT_EQ(Bezit[1][5].Waarde.get(), 300000);
}

// An edit sets the case aside once, in its own transaction, whatever page it is made on, and beside it nothing but
// the fields the scenario evaluation writes: the recalculation keeps no copy of the record of its own.
TEST_F(EditTransactionTest, AnEditSetsTheCaseAsideOnce)
{
    struct Edit
    {
        const char* name;
        const char* page;
        std::function<void()> edit;
        bool refused;
    };
    // The Testament and Scenarios forms have grids of the same name: the one of the page on screen.
    const auto enter = [this](const char* grid, const QString& text) {
        TKolomGrid* g = apptest::FindChild<TKolomGrid>(Main().CurrentPageForm(), grid);
        ASSERT_NE(g, nullptr);
        ClickCell(g, 0, 0);
        if (QLineEdit* editor = g->InplaceEditor(); editor != nullptr && editor->isVisible())
            editor->selectAll();
        Type(text);
        Press(Qt::Key_Tab);
    };
    const auto topUp = [this] {
        auto* group = Control<TVynRadioGroup>("ergOvl1AfvullegaatTv_1");
        group->Button(group->ItemIndex() == 1 ? 0 : 1)->click();
        apptest::settle();
    };
    const Edit kEdits[] = {
        {"Testament: years between the deaths", "Testament/Varianten",
         [enter] { enter("kgTweedeNa", QStringLiteral("12")); }, false},
        {"Testament: again, another value", "Testament/Varianten",
         [enter] { enter("kgTweedeNa", QStringLiteral("14")); }, false},
        {"Testament: refused", "Testament/Varianten",
         [enter] {
             plantOverflow(true);
             enter("kgTweedeNa", QStringLiteral("16"));
             plantOverflow(false);
         },
         true},
        {"Scenarios: a scenario's top-up", "Scenarios/Eerste ovl", topUp, false},
        {"Scenarios: the top-up back", "Scenarios/Eerste ovl", topUp, false},
        {"Scenarios: years between the deaths", "Scenarios/Start",
         [enter] { enter("kgTweedeNa", QStringLiteral("20")); }, false},
        {"Bezit: an asset", "Bezit/Gezamenlijk vermogen",
         [this] {
             ClickCell(assets(), 0, 3);
             Type(QStringLiteral("1000"));
             Press(Qt::Key_Tab);
         },
         false},
    };
    // What the scenario evaluation sets aside inside an edit.
    constexpr std::uint64_t kScenarioFields = sizeof Mvars.Uitgangssituatie + sizeof Mvars.Plaatsvervulling +
                                              sizeof Mvars.Scenarios + sizeof Mvars.GeindexeerdeBedragen;

    Start();
    LoadLargeEstateCouple(500000, 2.0L);
    FirstFourScenariosWithWill();
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.name);
        ShowPage(e.page);
        boxes.Clear();
        const auto before = std::make_unique<TMvarsData>(Mvars);
        const CaseRecordCopyCount start = CaseRecordCopies();

        e.edit();

        const CaseRecordCopyCount end = CaseRecordCopies();
        const std::uint64_t records = end.records - start.records;
        const std::uint64_t parts = end.partBytes - start.partBytes;
        ASSERT_EQ(boxes.Count(), e.refused ? 1 : 0) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(std::memcmp(&Mvars, before.get(), sizeof(TMvarsData)) == 0, e.refused);
        EXPECT_EQ(records, 1U) << "parts: " << parts << " bytes";
        // Nothing but the scenario evaluation sets anything aside (a refused edit fails before it).
        EXPECT_EQ(parts, e.refused ? 0 : kScenarioFields);
    }
}
