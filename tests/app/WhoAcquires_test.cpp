// Who acquires at a death, as the adviser reads it in the real main window: the rows of "Eerste ovl" and "Tweede ovl",
// the scenario report printed through Ctrl+P and the warnings (F7) name the same children, each with the
// calculation's own figure, and the rows add up to the totals shown. The families are typed in as a user does.
#include "app/pages/TmLetOp.h"
#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/cp1252.h"
#include "casecalc/CaseFields.h"
#include "casecalc/CaseHeirs.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "controls/KolSGrid32.h"
#include "controls/VynCheckList.h"
#include "controls/VynLabel.h"
#include "printing/ProgramPrinting.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/printing/ReportText.h"
#include "tests/support/PrintRunWatch.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using i64 = std::int64_t;

// A shown amount: "148.761" is 148761, "€  -200" is -200; -1 for a text without digits.
i64 Amount(const std::string& shown)
{
    std::string digits;
    for (const char ch : shown)
        if (ch >= '0' && ch <= '9')
            digits += ch;
    return digits.empty() ? -1 : std::stoll(digits);
}

// The last amount of a report line: the figure in its rightmost column.
i64 LastAmount(const std::string& line)
{
    const std::size_t end = line.find_last_of("0123456789");
    if (end == std::string::npos)
        return -1;
    std::size_t begin = end;
    while (begin > 0 && (std::isdigit(static_cast<unsigned char>(line[begin - 1])) != 0 || line[begin - 1] == '.'))
        --begin;
    return Amount(line.substr(begin, end - begin + 1));
}

// The lines of one scenario's death in the report: from its heading up to its total.
std::vector<std::string> DeathSection(const std::vector<std::string>& lines, int s, int death)
{
    const std::string scenario = "S C E N A R I O    " + std::to_string(s);
    const std::string heading = death == 1 ? "Verkrijging en erfbelasting bij eerste overlijden"
                                           : "Verkrijging en erfbelasting bij tweede overlijden";
    const std::string total = death == 1 ? "Totaal erfbelasting bij eerste overlijden" : "Totaal verschuldigd";
    std::vector<std::string> section;
    bool inScenario = false;
    bool in = false;
    for (const std::string& line : lines) {
        inScenario = inScenario || line.find(scenario) != std::string::npos;
        in = in || (inScenario && line.find(heading) != std::string::npos);
        if (!in)
            continue;
        section.push_back(line);
        if (line.find(total) != std::string::npos)
            break;
    }
    return section;
}

// The lines of one scenario's page in the report.
std::vector<std::string> ScenarioLines(const std::vector<std::string>& lines, int s)
{
    const std::string scenario = "S C E N A R I O    " + std::to_string(s);
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.find("S C E N A R I O") != std::string::npos && !out.empty())
            break;
        if (!out.empty() || line.find(scenario) != std::string::npos)
            out.push_back(line);
    }
    return out;
}

std::string LineWith(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return line;
    return {};
}

class WhoAcquiresTest : public mainkit::MainWindowKit
{
protected:
    WhoAcquiresTest()
    {
        printers.Fake().pdfPath = docs() + "printer.pdf";
        runs.Outputs() = [this](TPrintEngine&) { return std::make_unique<prtest::RecordingOutput>(log); };
    }

    // The parents of the families below, opened as a case file: Wilma, with Gert or alone, Wilma dies first.
    void OpenParents(bool partner, const std::string& name)
    {
        ClearCase();
        Str40[str40::NaamOuder1] = "Wilma";
        Str40[str40::GebDatumOuder1] = "01011946";
        Str40[str40::GeslachtOuder1] = "v";
        if (partner) {
            Str40[str40::NaamOuder2] = "Gert";
            Str40[str40::GebDatumOuder2] = "01011948";
            Str40[str40::GeslachtOuder2] = "m";
        }
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
        Kar1[kar1::Huwelijksregime] = "g";
        Kar1[kar1::WieEerst] = "1";
        Kar1[kar1::RenteSoort] = "e";
        const std::string file = docs() + name;
        SaveCase(file, "");
        boxes.Answer(mrNo);
        Main().OpenCaseFile(file);
        apptest::settle();
        boxes.Clear();
        ASSERT_EQ(Str40[str40::NaamOuder1].str(), "Wilma");
    }

    // Types a value into a cell and confirms it with Enter.
    void Enter(const char* grid, int column, int dataRow, const QString& text)
    {
        // The page form on screen holds the grid (Testament and Scenarios both have some of the same name).
        auto* form = Control<QWidget>(Shown().substr(0, Shown().find('/')).c_str());
        TKolomGrid* g = form != nullptr ? form->findChild<TKolomGrid*>(QString::fromLatin1(grid)) : Grid(grid);
        ASSERT_NE(g, nullptr) << grid;
        ClickCell(g, column, dataRow);
        Type(text);
        Press(Qt::Key_Return);
    }
    // A child typed into the children's grid of "Personalia": "Erft van" (0 joint, 1 or 2), name, birth date.
    void TypeChild(int row, const char* of, const char* name, const char* born)
    {
        ShowPage("Personalia/Personen");
        Enter("kgGegevensKinderen", 1, row, QString::fromLatin1(name));
        Enter("kgGegevensKinderen", 2, row, QString::fromLatin1(born));
        Enter("kgGegevensKinderen", 0, row, QString::fromLatin1(of));
    }
    // The testament letters of scenarios 1, 2, ... on "Voor eerste ovl".
    void TypeLetters(const char* letters)
    {
        ShowPage("Scenarios/Voor eerste ovl");
        for (int s = 1; letters[s - 1] != '\0'; ++s)
            Enter(("kgOvl1Testament" + std::to_string(s)).c_str(), 0, 0, QString(QLatin1Char(letters[s - 1])));
    }

    // --- the pages ---
    [[nodiscard]] bool Visible(const std::string& name) const
    {
        auto* w = Control<QWidget>(name.c_str());
        return w != nullptr && w->isVisible();
    }
    // A sum row's figure in column j of the page of that death; -1 when the row is hidden or the cell empty.
    [[nodiscard]] i64 Row(int death, int r, int j) const
    {
        const std::string row = "Ovl" + std::to_string(death) + "Som" + std::to_string(r);
        if (!Visible("lbl" + row))
            return -1;
        auto* shown = Control<TCalcLabel>(("cl" + row + "_" + std::to_string(j)).c_str());
        return shown == nullptr ? -1 : Amount(Trim(shown->Caption()));
    }
    [[nodiscard]] std::string Caption(int death, int r) const
    {
        auto* label = Control<TNewLabel>(("lblOvl" + std::to_string(death) + "Som" + std::to_string(r)).c_str());
        return label == nullptr ? std::string() : label->Caption();
    }
    // A cell of the results grid of column j: row 0 the tax per child, the total of the death below.
    [[nodiscard]] i64 Cell(int death, int j, int dataRow) const
    {
        TKolomGrid* g = Grid(("kgOvl" + std::to_string(death) + "Resultaten" + std::to_string(j)).c_str());
        return Amount(Trim(g->Cells(0, dataRow + g->FixedRows())));
    }
    static constexpr int kChildrenTotalRow = 8; // the children's total; rows 0..7 each child's own
    static constexpr int kOtherAcquisition = 10;
    static constexpr int kOtherTax = 11;
    static constexpr int kOthers = 12;

    // Shows the page of that death: each child who pays its own tax has its row with the calculation's figure (or
    // all pay the one figure per child), and the rows of column j add up to its total.
    void CheckPageColumn(int death, int j)
    {
        const int s = j; // the families fill scenarios 1 to 3, shown first
        SCOPED_TRACE("page, scenario " + std::to_string(s) + ", death " + std::to_string(death));
        ShowPage(death == 1 ? "Scenarios/Eerste ovl" : "Scenarios/Tweede ovl");
        const TScenarioHelft& h = death == 1 ? ScenarioResultaten[s].Ovl1 : ScenarioResultaten[s].Ovl2;
        const DeathChildFigures children = ChildrenAtDeath(Mvars, FiscalParameters(), s, death);
        ASSERT_TRUE(children.known || children.children == 0) << "the record tells the children apart";
        const i64 total = Cell(death, j, death == 1 ? 2 : 1);
        ASSERT_EQ(total, h.Erfbelasting.get());
        i64 sum = death == 1 ? std::max<i64>(0, Cell(1, j, 1)) : 0;
        const i64 perChild = Cell(death, j, 0);
        i64 own = 0;
        for (int c = 1; c <= kChildren; ++c) {
            const i64 row = Row(death, c - 1, j);
            const i64 tax = children.tax[static_cast<std::size_t>(c)];
            if (!children.taxed[static_cast<std::size_t>(c)]) {
                EXPECT_EQ(row, -1) << "child " << c;
                continue;
            }
            // Each child's own row, or the one figure every child pays.
            EXPECT_EQ(row >= 0 ? row : perChild, tax) << Caption(death, c - 1);
            own += tax;
        }
        const i64 childrenTotal = Row(death, kChildrenTotalRow, j);
        EXPECT_EQ(childrenTotal, h.BelastingKinderen.get());
        EXPECT_EQ(own, childrenTotal) << "the children's rows";
        // The count where every shown scenario has the same.
        const std::string caption = Caption(death, kChildrenTotalRow);
        if (caption != "Erfbelasting totaal kinderen") {
            EXPECT_EQ(caption, "Erfbelasting totaal kinderen (" + std::to_string(children.children) + ")");
        }
        sum += childrenTotal;
        EXPECT_EQ(sum + std::max<i64>(0, Row(death, 9, j)), total) << "the rows add up to the total";
    }

    // --- the report ---
    // Ctrl+P, only the scenarios ticked, "direct naar printer": the report's lines as text.
    std::vector<std::string> PrintScenarios()
    {
        log.pages = {{}};
        mainkit::DialogWalker walker;
        walker.ready = [this] { return runs.RunInProgress() == nullptr; };
        bool printed = false;
        walker.inside["TAfdrukDlg"] = [&printed](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbVerwijderVinkjes")), Qt::LeftButton);
            auto* scenarios = dialog->findChild<QCheckBox*>(QStringLiteral("cbSelScenarios"));
            QTest::mouseClick(scenarios, Qt::LeftButton, {}, QPoint(6, scenarios->height() / 2));
            EXPECT_TRUE(scenarios->isChecked());
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("sbPrinter")), Qt::LeftButton);
            printed = true;
        };
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_P, Qt::ControlModifier);
        for (int i = 0; i < 250 && (mainkit::AnyDialogShown() || runs.RunInProgress() != nullptr); ++i)
            QTest::qWait(20);
        apptest::settle();
        EXPECT_TRUE(printed);
        std::vector<std::string> lines;
        for (const auto& page : log.pages)
            for (const std::string& line : page)
                lines.push_back(prtest::PlainLine(line));
        return lines;
    }

    // The report's lines of that death: each child who pays its own tax with the calculation's figure, the children's
    // total, and the lines in the column of the death's total adding up to it.
    static void CheckReportDeath(const std::vector<std::string>& lines, int s, int death)
    {
        SCOPED_TRACE("report, scenario " + std::to_string(s) + ", death " + std::to_string(death));
        const TScenarioHelft& h = death == 1 ? ScenarioResultaten[s].Ovl1 : ScenarioResultaten[s].Ovl2;
        const std::vector<std::string> section = DeathSection(lines, s, death);
        ASSERT_GT(section.size(), 2u);
        const DeathChildFigures children = ChildrenAtDeath(Mvars, FiscalParameters(), s, death);
        const std::string count = "Erfbelasting totaal kinderen (" + std::to_string(children.children) + ")";
        const std::string childrenLine = LineWith(section, count);
        if (children.children > 0) {
            EXPECT_EQ(LastAmount(childrenLine), h.BelastingKinderen.get()) << count;
        }
        if (h.LegaatTlvKinderen != 0 || children.twoStage) {
            i64 own = 0;
            for (int c = 1; c <= kChildren; ++c) {
                if (!children.taxed[static_cast<std::size_t>(c)])
                    continue;
                const std::string line =
                    LineWith(section, "Verkrijging en erfbelasting " + Trim(Kinderen[c].Naam.str()));
                EXPECT_EQ(LastAmount(line), children.tax[static_cast<std::size_t>(c)]) << line;
                own += LastAmount(line);
            }
            EXPECT_EQ(own, h.BelastingKinderen.get()) << "the children's own lines";
        }
        // The lines in the total's column above it add up to it.
        const std::size_t column = section.back().find_last_of("0123456789");
        // The survivor's tax stands beside its taxable amount, left of the column.
        i64 added = death == 1 ? LastAmount(LineWith(section, "Belastbaar bedrag en belasting langstlevende")) : 0;
        added = std::max<i64>(added, 0);
        for (std::size_t i = 0; i + 1 < section.size(); ++i)
            if (section[i].find_last_of("0123456789") == column && section[i].find("\xE2\x82\xAC") != std::string::npos)
                added += LastAmount(section[i]);
        EXPECT_EQ(LastAmount(section.back()), h.Erfbelasting.get());
        EXPECT_EQ(added, h.Erfbelasting.get()) << "the lines above the total";
    }

    // --- the warnings ---
    // F7: the texts of the list, headings included.
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> texts;
        mainkit::DialogWalker walker;
        walker.inside["TdlgTmLetOp"] = [&texts](QWidget* dialog) {
            TVynCheckList* list = static_cast<TdlgTmLetOp*>(dialog)->CheckList();
            for (int i = 0; i < list->Count(); ++i)
                texts.push_back(list->Item(i)->Text);
        };
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Press(Qt::Key_F7);
        for (int i = 0; i < 250 && mainkit::AnyDialogShown(); ++i)
            QTest::qWait(20);
        apptest::settle();
        return texts;
    }

    ScopedFakePrinterService printers;
    ScopedOverride<ReportOutputFactory> outputs{ProgramPrinting().Host.MakeOutput};
    PrintRunWatch runs{ProgramPrinting().Host.MakeOutput};
    prtest::RecordingOutput::Log log;
};

} // namespace

// Anna joint and Eva the first to die's child alone, 2.000.000 joint, 15 years between the deaths, claims bearing 8 %:
// under the legal division Eva acquires at the second death the interest of her claim above 6 %, and pays on it
// beside Anna; under the parents' division both acquire only that and pay the same.
TEST_F(WhoAcquiresTest, AChildWhoAcquiresOnlyItsClaimsInterestHasItsRowAtTheSecondDeath)
{
    Start();
    OpenParents(true, "Eva rente");
    TypeChild(0, "0", "Anna", "01011975");
    TypeChild(1, "1", "Eva", "01011978");
    ASSERT_EQ(Kinderen[2].ErftVan.get(), 1);
    ShowPage("Bezit/Gezamenlijk vermogen");
    Enter("kgWaardeGez", 0, bezitrij::LiquideMiddelen - 1, QStringLiteral("2000000"));
    ShowPage("Scenarios/Start");
    Enter("kgTweedeNa", 0, 0, QStringLiteral("15"));
    TypeLetters("WO");
    ShowPage("Scenarios/Eerste ovl");
    Enter("kgOvl1PercVordKkopLL1", 0, 0, QStringLiteral("8"));
    Enter("kgOvl1PercVordKkopLL2", 0, 0, QStringLiteral("8"));
    ASSERT_EQ(Uitgangssituatie.JarenTussenOvl.get(), 15);

    // The calculation's own figures, worked in the record: Eva's interest above 6 % is hers alone under W.
    const TScenarioHelft& w = ScenarioResultaten[1].Ovl2;
    ASSERT_GT(w.RenteBovenmatigPerKind.get(), 0);
    EXPECT_EQ(w.BelastingKind[1].get(), 46592);
    EXPECT_EQ(w.BelastingKind[2].get(), 26703);
    EXPECT_EQ(w.BelastingKinderen.get(), 73295);
    // Under O the claims (666.666) and their interest take all the survivor leaves: 1.333.334 of interest is paid,
    // less than 8 % over 15 years would make, and nothing is left at the second death.
    EXPECT_EQ(Scenarios[2].RenteVordering.get(), 1333334);
    EXPECT_EQ(Scenarios[2].BezitOvl2.get(), 0);
    EXPECT_EQ(ScenarioResultaten[2].Ovl2.BelastingKind[1].get(), 22874);
    EXPECT_EQ(ScenarioResultaten[2].Ovl2.BelastingKind[2].get(), 22874);

    for (int j = 1; j <= 2; ++j) {
        CheckPageColumn(1, j);
        CheckPageColumn(2, j);
    }
    // Under W each child has its row; under O the one figure per child stands for both.
    ShowPage("Scenarios/Tweede ovl");
    EXPECT_EQ(Caption(2, 0), "Erfbelasting Anna");
    EXPECT_EQ(Caption(2, 1), "Erfbelasting Eva");
    EXPECT_EQ(Row(2, 1, 1), 26703);
    EXPECT_EQ(Cell(2, 2, 0), 22874);

    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : std::string());
    const std::vector<std::string> printed = PrintScenarios();
    for (int s = 1; s <= 2; ++s)
        for (int death = 1; death <= 2; ++death)
            CheckReportDeath(printed, s, death);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Geen meldingen"});
}

// Wilma alone with 1.000.000, a child row marked as a child of parent 2 with 3 grandchildren, two other acquirers and
// legacies of 10.000 per grandchild borne by the estate: the row is no heir of hers, so nobody takes a legacy and
// each acquirer acquires half the estate, as the calculation taxes it.
TEST_F(WhoAcquiresTest, EachOtherAcquirerAcquiresWhatTheCalculationTaxes)
{
    Start();
    OpenParents(false, "Derden");
    // The number of other acquirers is asked while nobody else inherits.
    ShowPage("Personalia/Personen");
    Enter("kgDerdeVerkrijgers", 0, 0, QStringLiteral("2"));
    TypeChild(0, "2", "Kees", "01011975");
    Enter("kgGegevensKinderen", 3, 0, QStringLiteral("3"));
    ASSERT_EQ(Kinderen[1].ErftVan.get(), 2);
    ASSERT_EQ(Kinderen[1].Kleinkinderen.get(), 3);
    ASSERT_EQ(Uitgangssituatie.AantalVerkrijgers.get(), 2);
    ShowPage("Bezit/Vermogen ouder 1");
    Enter("kgWaardeM", 0, bezitrij::LiquideMiddelen - 1, QStringLiteral("1000000"));
    TypeLetters("WOV");
    ShowPage("Scenarios/Eerste ovl");
    for (int j = 1; j <= 3; ++j) {
        Enter(("kgOvl1BedragLegaatKk" + std::to_string(j)).c_str(), 0, 0, QStringLiteral("10000"));
        Enter(("kgOvl1LegaatTlv" + std::to_string(j)).c_str(), 0, 0, QStringLiteral("n"));
    }
    ASSERT_EQ(LegateesAtFirstDeath(Mvars), 0);

    const std::vector<std::string> printed = PrintScenarios();
    ShowPage("Scenarios/Eerste ovl");
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const TScenarioHelft& h = ScenarioResultaten[s].Ovl1;
        ASSERT_EQ(Scenarios[s].LegaatKleinkinderenOvl1.get(), 10000);
        EXPECT_EQ(OtherAcquisitionAlone(Mvars, s), 500000);
        // The page: what each acquires and pays, and together the death's total.
        EXPECT_EQ(Row(1, kOtherAcquisition, s), 500000);
        EXPECT_EQ(Row(1, kOtherTax, s) * 2, Row(1, kOthers, s));
        EXPECT_EQ(Row(1, kOthers, s), h.Erfbelasting.get());
        EXPECT_EQ(Cell(1, s, 2), h.Erfbelasting.get());
        // The report: the same, and its lines add up to the total.
        CheckReportDeath(printed, s, 1);
        const std::string each = LineWith(DeathSection(printed, s, 1), "Verkrijging en belasting per derde");
        EXPECT_NE(each.find("500.000"), std::string::npos) << each;
        EXPECT_EQ(LastAmount(each) * 2, h.Erfbelasting.get()) << each;
    }
}

// Anna joint and Eva the first to die's child alone, 2.000.000 joint, the two-stage will: the survivor takes the
// whole inheritance at the first death; at the second Anna acquires her share and her stage, Eva her stage, and their
// own taxes make the children's total on the page and in the report alike.
TEST_F(WhoAcquiresTest, TheTwoStageWillsChildrenPayTheirOwnTaxOnThePageAndInTheReport)
{
    Start();
    OpenParents(true, "Tweetraps");
    TypeChild(0, "0", "Anna", "01011975");
    TypeChild(1, "1", "Eva", "01011978");
    ShowPage("Bezit/Gezamenlijk vermogen");
    Enter("kgWaardeGez", 0, bezitrij::LiquideMiddelen - 1, QStringLiteral("2000000"));
    TypeLetters("TW");

    const TScenarioHelft& t = ScenarioResultaten[1].Ovl2;
    ASSERT_EQ(t.BelastingKinderen.get(), 337769);
    ASSERT_EQ(t.ErfbelastingPerKind.get(), 255124);
    const DeathChildFigures children = ChildrenAtDeath(Mvars, FiscalParameters(), 1, 2);
    EXPECT_EQ(children.stageTax, 82645);
    EXPECT_EQ(children.tax[1], 255124);
    EXPECT_EQ(children.tax[2], 82645);
    for (int j = 1; j <= 2; ++j) {
        CheckPageColumn(1, j);
        CheckPageColumn(2, j);
    }
    ShowPage("Scenarios/Tweede ovl");
    EXPECT_EQ(Row(2, 0, 1), 255124);
    EXPECT_EQ(Row(2, 1, 1), 82645);

    const std::vector<std::string> printed = PrintScenarios();
    for (int s = 1; s <= 2; ++s)
        for (int death = 1; death <= 2; ++death)
            CheckReportDeath(printed, s, death);
    const std::vector<std::string> second = DeathSection(printed, 1, 2);
    const std::string stage = LineWith(second, "Tweede fase en erfbelasting per kind");
    EXPECT_EQ(LastAmount(stage), 82645) << stage;
    EXPECT_NE(stage.find("500.000"), std::string::npos) << stage;
    EXPECT_EQ(LineWith(second, "Belastbaar bedrag per kind"), "") << "a figure of one part beside the tax of both";
    // At the first death the will leaves the survivor everything, as the calculation has it.
    ASSERT_EQ(ScenarioResultaten[1].Ovl1.VerkrijgingLL.get(), Scenarios[1].ErfenisOvl1.get());
    const std::vector<std::string> one = ScenarioLines(printed, 1);
    EXPECT_NE(LineWith(one, "Deel erfenis LL onder testament").find("1 / 1"), std::string::npos);
    EXPECT_EQ(LineWith(one, "LL verkrijgt kindsdeel onder testament"), "");
}

// Ik-opa with legacies of 25.000 per grandchild borne by the children: the testament takes the children's shares and
// the calculation leaves the legacies out; the warning and the report say so in the same words, and the report
// prints no legacy as if it were paid.
TEST_F(WhoAcquiresTest, IkOpaLegaciesTheChildrenBearAreSaidToBeLeftOutInTheWarningAndTheReport)
{
    Start();
    OpenParents(true, "Ik-opa");
    TypeChild(0, "0", "Anna", "01011975");
    Enter("kgGegevensKinderen", 3, 0, QStringLiteral("2"));
    ShowPage("Bezit/Gezamenlijk vermogen");
    Enter("kgWaardeGez", 0, bezitrij::LiquideMiddelen - 1, QStringLiteral("2000000"));
    TypeLetters("P");
    ShowPage("Scenarios/Eerste ovl");
    Enter("kgOvl1BedragLegaatKk1", 0, 0, QStringLiteral("25000"));
    Enter("kgOvl1LegaatTlv1", 0, 0, QStringLiteral("k"));
    ASSERT_EQ(Scenarios[1].LegaatTlvOvl1.str(), "k");
    // Nothing of the legacies in the grandchildren's tax: only the Ik-opa claims.
    const TScenarioHelft& h = ScenarioResultaten[1].Ovl1;
    EXPECT_EQ(h.BelastingKleinkinderen.get(), IkOpaRegels[1][0][ikopa::Totaal]);
    EXPECT_EQ(h.LegatenTlvKinderen.get(), 0);

    const std::vector<std::string> lines = IkOpaLegacyLines(Mvars, 1);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> printed = PrintScenarios();
    for (const std::string& line : lines)
        EXPECT_NE(LineWith(printed, " ** " + cp1252ToUtf8(line)), "") << line;
    EXPECT_EQ(LineWith(printed, "Legaat aan kleinkinderen tlv kinderen"), "");

    const std::vector<std::string> warnings = Warnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), lines[0] + "\r\n" + lines[1]), warnings.end());
}
