// The calculation tools, driven by key events into their cells inside a small main window.

#include "app/chartmodule/ChartCanvas.h"
#include "app/tools/TmErfbelasting.h"
#include "app/tools/TmKapitaliseren.h"
#include "app/tools/TmRente.h"
#include "app/tools/ToolDialog.h"
#include "base/FileUtils.h"
#include "base/clock.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"
#include "controls/KolSGrid32.h"
#include "controls/VynCombo.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "gui/ProgramState.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "programcase/ProgramCaseDocument.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <filesystem>
#include <functional>
#include <type_traits>

using namespace fwtest;

namespace {

// The chart module's drawing in the interest chart (the module's code is linked into the tests).
chartmodule::ChartCanvas& canvas(const TfrmGrafiekRente& chart)
{
    // The tests read lines and axes from this canvas. The cast's result is dereferenced without a
    // check, so the chart's Chart1 must be a ChartCanvas.
    return *qobject_cast<chartmodule::ChartCanvas*>(chart.Chart1);
}

// A program test window whose first page is the "Personalia" subform. Its colour scheme is
// whatever letter a test puts in `scheme`.
class ToolMain final : public apptest::ProgramTestWindow
{
public:
    explicit ToolMain(const TwoPhaseKey& key) : ProgramTestWindow(key, Page<TVynSubForm>("Personalia")) {}
    [[nodiscard]] char ColourScheme() const override { return scheme; }
    // 'A' until a test sets another letter.
    char scheme = 'A';
};

// Lets the event loop run after each input, so the focus moves, recalculations and repaints that
// the input set off are done before the test looks.
void settle() { apptest::processEvents(3); }

// Types into a cell of a grid (row from 0) and commits it with Enter.
void typeInto(QWidget* dialog, const char* gridName, const char* text, int row = 0)
{
    // An ASSERT failing in this helper leaves only the helper; the calling test goes on with its
    // next step.
    auto* grid = dialog->findChild<TKolomGrid*>(QString::fromLatin1(gridName));
    ASSERT_NE(grid, nullptr) << gridName;
    // Focused as a Tab would focus it, so the grid puts its cursor and in-place editor where a
    // keyboard user would find them.
    grid->setFocus(Qt::TabFocusReason);
    settle();
    // To the row by arrow keys, from wherever the cursor stands.
    const int dataRow = row + grid->FixedRows();
    // Walks from the current row to the wanted one; for a grid with one fixed row, row 1 means
    // data row 2. The guard caps this at 20 presses, so a cursor that never arrives ends in the
    // ASSERT below and not in an endless loop.
    for (int guard = 0; grid->Current().Y != dataRow && guard < 20; ++guard) {
        // Keys go to whatever holds focus, because the in-place editor rather than the grid itself
        // may have it.
        QTest::keyClick(QApplication::focusWidget(), grid->Current().Y < dataRow ? Qt::Key_Down : Qt::Key_Up);
        settle();
    }
    ASSERT_EQ(grid->Current().Y, dataRow) << gridName;
    QLineEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    // End, then one Backspace per character, empties the old text as a user would. An empty `text`
    // therefore leaves the cell cleared, which the interest tests use to blank dates.
    QTest::keyClick(editor, Qt::Key_End);
    for (qsizetype i = editor->text().size(); i > 0; --i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString::fromLatin1(text));
    // Return commits the edit, so the tool's recalculation runs before `settle` returns.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

// Chooses a relation from the open list, by keys as a user does.
void chooseRelation(QDialog& d, int index)
{
    // There is no null check: the tool must have a list named cbRelatie.
    auto* combo = d.findChild<TVynComboBox*>(QStringLiteral("cbRelatie"));
    combo->setFocus();
    combo->showPopup();
    settle();
    QAbstractItemView* view = combo->view();
    // Home goes to the first entry, so `index` counts from the top of the list: 0 is the "(geen) "
    // entry that the tests choose.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    settle();
}

std::string labelText(QWidget* dialog, const char* name)
{
    auto* label = dialog->findChild<TVynCustomLabel*>(QString::fromLatin1(name));
    return label == nullptr ? std::string("<none>") : label->Caption();
}

bool visible(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(name));
    // False both for a missing widget and for a hidden one. isVisible also counts hidden parents.
    return w != nullptr && w->isVisible();
}

class ToolsTest : public apptest::ProgramEnvTest
{
protected:
    ToolsTest()
    {
        // Built in two phases, then its pages are built by BouwVyn before any tool runs from it.
        main = CreateTwoPhase<ToolMain>();
        main->BouwVyn();
        // The capitalisation values are program-wide and outlive a dialog, so each test starts
        // them empty.
        ClearKapWaarden();
        // A fixed fiscal year keeps the tax figures the same from run to run.
        // InheritanceTaxNoneYearsAndTheFiscalState checks that a tool gives this year back when it
        // closes.
        SetFiscalYear(2022);
    }
    ~ToolsTest() override
    {
        // The window is destroyed before the guards and fakes below go out of scope.
        DestroyTwoPhase(main);
        // Delivers events still posted by the window, so none arrives during a later test.
        QCoreApplication::sendPostedEvents();
    }

    // Runs a tool modally; `script` acts on it and the tool is closed with "Terug" unless the script closed it.
    template <typename Command>
    void run(Command command, const std::function<void(QDialog&)>& script)
    {
        // Queued before the command opens its modal dialog, so it fires inside that dialog's own
        // event loop while the dialog is the active modal widget. The reference captures stay
        // valid because `command` blocks until the dialog closes.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            settle();
            script(*dialog);
            // A script may already have closed the tool, by Esc or through the chart. A tool
            // without a spbTerug button is left as it is.
            if (dialog->isVisible())
                if (auto* terug = dialog->findChild<QPushButton*>(QStringLiteral("spbTerug")))
                    QTest::mouseClick(terug, Qt::LeftButton);
        });
        // The capitalisation and inheritance-tax tools are handed the document they work in.
        if constexpr (std::is_invocable_v<Command&, TVynHoofdForm&, ProgramCaseDocument&>)
            command(*main, ProgramDocument());
        else
            command(*main);
    }

    StateGuard state;
    // A fixed screen for the test's lifetime, so the dialog layouts measured below do not depend
    // on the machine.
    ScopedScreenInfo screen{{1280, 1024, 96}};
    // Counts the message boxes the tools raise; tests compare counts to see that an entry was
    // refused.
    FakeMessageBox boxes;
    // Owned by the fixture: made in the constructor, destroyed in the destructor.
    ToolMain* main = nullptr;
};

} // namespace

// --- inheritance tax ---

TEST_F(ToolsTest, InheritanceTaxByRelation)
{
    // One row per calculation: what is typed, the list position of the relation, and the expected
    // tariff group, amounts and bracket lines. A null line is not checked.
    struct Case
    {
        const char* year;
        int relation;
        const char* acquisition;
        const char* group;
        std::int32_t exemption, taxable, bracket1, bracket2, total;
        const char* line1;
        const char* line2;
    };
    // Worked example for the first row: 221559 minus the 21559 exemption leaves 200000 taxable.
    // 10% of 130425 gives 13042 and 20% of the remaining 69575 gives 13915, together 26957. With
    // an acquisition equal to the exemption (third row), nothing is taxable and bracket 2 reads
    // n.v.t.
    const Case cases[] = {
        {"2022", 2, "221559", "1", 21559, 200000, 13042, 13915, 26957, "Belasting schijf 1: 10% over    130.425",
         "Belasting schijf 2: 20% over     69.575"},
        {"2022", 5, "221559", "1a", 21559, 200000, 0, 0, 48522, nullptr, nullptr},
        {"2022", 2, "21559", "1", 21559, 0, 0, 0, 0, "Belasting schijf 1: 10% over          0",
         "Belasting schijf 2: n.v.t."},
        {"2022", 1, "700000", "1", 680645, 19355, 1935, 0, 1935, nullptr, "Belasting schijf 2: n.v.t."},
        {"2022", 6, "100000", "2", 51053, 48947, 14684, 0, 14684, "Belasting schijf 1: 30% over     48.947", nullptr},
        {"2022", 7, "200000", "2", 2274, 197726, 39127, 26920, 66047, nullptr, nullptr},
        {"2010", 2, "219000", "1", 19000, 200000, 11800, 16400, 28200, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + std::to_string(c.relation) + " " + c.acquisition);
        // Each case opens the tool anew, so every case also passes through the tool's opening with
        // the values the previous case left behind.
        run(ErfbelastingCommand, [&](QDialog& d) {
            typeInto(&d, "kgJaarOverlijden", c.year);
            typeInto(&d, "kgBelasteVerkrijging", c.acquisition);
            chooseRelation(d, c.relation);
            auto* combo = d.findChild<TVynComboBox*>(QStringLiteral("cbRelatie"));
            // The figures come from the tool's program-wide values; the bracket lines come from
            // the dialog's labels.
            const TErfbelastingTool& v = ErfbelastingTool;
            EXPECT_EQ(combo->currentIndex(), c.relation);
            EXPECT_EQ(v.JaarOverlijden, std::atoi(c.year));
            EXPECT_EQ(v.Verkrijging, std::atoi(c.acquisition));
            EXPECT_EQ(v.TariefgroepTekst.str(), c.group);
            EXPECT_EQ(v.Vrijstelling, c.exemption);
            EXPECT_EQ(v.BelastbareVerkrijging, c.taxable);
            EXPECT_EQ(v.BelastingSchijf1, c.bracket1);
            EXPECT_EQ(v.BelastingSchijf2, c.bracket2);
            EXPECT_EQ(v.BelastingTotaal, c.total);
            if (c.line1 != nullptr) {
                EXPECT_EQ(labelText(&d, "lblBelastingSchijf1"), c.line1);
            }
            if (c.line2 != nullptr) {
                EXPECT_EQ(labelText(&d, "lblBelastingSchijf2"), c.line2);
            }
            // Only group 1a shows no bracket-1 line; its total of 48522 has no brackets.
            EXPECT_EQ(visible(&d, "lblBelastingSchijf1"), std::string(c.group) != "1a");
        });
    }
}

TEST_F(ToolsTest, InheritanceTaxNoneYearsAndTheFiscalState)
{
    // Reset here and checked at the end: using the tool must not mark the document as changed.
    DocumentModified = false;
    // While the tool runs, the fiscal year follows the year typed in it (2022). The original 2015
    // must come back when the tool closes.
    SetFiscalYear(2015);
    run(ErfbelastingCommand, [&](QDialog& d) {
        typeInto(&d, "kgJaarOverlijden", "2022");
        typeInto(&d, "kgBelasteVerkrijging", "221559");
        chooseRelation(d, 2);
        EXPECT_EQ(ErfbelastingTool.BelastingTotaal, 26957);
        EXPECT_EQ(CurrentFiscalYear(), 2022);
        // "(geen) ": group, taxes, exemption and taxable amount empty (no figure of the relation chosen before).
        chooseRelation(d, 0);
        EXPECT_EQ(ErfbelastingTool.TariefgroepTekst.str(), "");
        EXPECT_EQ(ErfbelastingTool.BelastingTotaal, 0);
        EXPECT_EQ(ErfbelastingTool.Vrijstelling, 0);
        EXPECT_EQ(ErfbelastingTool.BelastbareVerkrijging, 0);
        // Years outside 2010-2022 are refused by the cell.
        auto* yearGrid = d.findChild<TKolomGrid*>(QStringLiteral("kgJaarOverlijden"));
        for (const char* year : {"2009", "2023"}) {
            // Each refused year raises exactly one message box. The tool keeps 2022, while the
            // editor keeps the typed text.
            const int before = boxes.Count();
            typeInto(&d, "kgJaarOverlijden", year);
            EXPECT_EQ(ErfbelastingTool.JaarOverlijden, 2022) << year;
            EXPECT_EQ(boxes.Count(), before + 1) << year;
            EXPECT_EQ(yearGrid->InplaceEditor()->text().trimmed(), QString::fromLatin1(year)); // kept for correction
        }
        // 2015 lies inside the accepted range, yet without a relation the total stays 0.
        typeInto(&d, "kgJaarOverlijden", "2015");
        EXPECT_EQ(ErfbelastingTool.BelastingTotaal, 0); // "(geen) " still chosen
        // Cleared so that no counted box carries over into the reopened tool.
        boxes.Clear();
        // Esc closes the tool, as "Terug" does.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(CurrentFiscalYear(), 2015);
    EXPECT_FALSE(DocumentModified);

    // Reopened: the relation list is filled before the figures, so "(geen) " shows none.
    run(ErfbelastingCommand, [&](QDialog& d) {
        // The "(geen) " choice outlives the dialog, like the tool's other values.
        EXPECT_EQ(d.findChild<TVynComboBox*>(QStringLiteral("cbRelatie"))->currentIndex(), 0);
        EXPECT_EQ(ErfbelastingTool.BelastingTotaal, 0);
    });
    EXPECT_EQ(CurrentFiscalYear(), 2015);
}

TEST_F(ToolsTest, InheritanceTaxBeforeARelationIsChosen)
{
    // Default values, so the dialog opens with no relation and no year chosen.
    ErfbelastingTool = TErfbelastingTool{};
    run(ErfbelastingCommand, [&](QDialog& d) {
        // With no relation there is no percentage to fill in, yet the bracket-1 line is shown.
        EXPECT_EQ(labelText(&d, "lblBelastingSchijf1"), "Belasting schijf 1:  over          0");
        EXPECT_TRUE(visible(&d, "lblBelastingSchijf1"));
        // 2010 is the lowest year the cell accepts.
        typeInto(&d, "kgJaarOverlijden", "2010");
        auto* g = d.findChild<TKolomGrid*>(QStringLiteral("kgJaarOverlijden"));
        EXPECT_EQ(ErfbelastingTool.JaarOverlijden, 2010);
        EXPECT_EQ(g->InplaceEditor()->text().trimmed(), QStringLiteral("2010"));
    });
}

// --- capitalisation ---

TEST_F(ToolsTest, CapitalisationOfAUsufruct)
{
    DocumentModified = false;
    run(KapitalisatieCommand, [&](QDialog& d) {
        // "j" chooses a usufruct, which is what shows the bare-ownership figure rather than clKap.
        typeInto(&d, "kgVruchtgebruikJN", "j");
        typeInto(&d, "kgWaardeVerm", "100000");
        typeInto(&d, "kgLeeftijd", "62");
        // Dependency "1" is what the tool starts with when none is typed.
        EXPECT_EQ(KapWaarden().KapAfhankelijk.str(), "1");
        EXPECT_EQ(labelText(&d, "Leeftijd"), "Leeftijd");
        // Consistent figures: 6000 a year at factor 10 gives 60000, and the bare ownership is the
        // rest of 100000, i.e. 40000.
        EXPECT_EQ(KapWaarden().KapJaarwaarde, 6000);
        EXPECT_EQ(KapWaarden().KapKapitalisatie, 60000);
        EXPECT_EQ(KapWaarden().KapBlootEigendom, 40000);
        EXPECT_EQ(labelText(&d, "clFactor"), "10");
        EXPECT_TRUE(visible(&d, "lFactor"));
        EXPECT_TRUE(visible(&d, "clWaardeBloot"));
        EXPECT_FALSE(visible(&d, "clKap"));
        // A birth date on the calculation day's anniversary: one year less.
        typeInto(&d, "kgDatums", "15032022", 0);
        EXPECT_EQ(KapWaarden().KapLeeftijd, 62); // one date only: the typed age stays
        // 2022 - 1957 is 65; on the anniversary itself the tool counts 64, and the factor stays 10
        // at that age.
        typeInto(&d, "kgDatums", "15031957", 1);
        EXPECT_EQ(KapWaarden().KapLeeftijd, 64);
        EXPECT_EQ(KapWaarden().KapFactor, 10);
        // Dependencies 2 and 3 only change the caption of the age.
        for (const auto& [dependency, caption] :
             {std::pair{"2", "Leeftijd van de jongste"}, std::pair{"3", "Leeftijd van de oudste"}}) {
            typeInto(&d, "kgAfhankelijk", dependency);
            EXPECT_EQ(labelText(&d, "Leeftijd"), caption);
        }
    });
    EXPECT_FALSE(DocumentModified);
}

TEST_F(ToolsTest, CapitalisationOfABenefitWithoutDependency)
{
    run(KapitalisatieCommand, [&](QDialog& d) {
        // "n" chooses a benefit: 1000 capitalises to 17000, 17 times the yearly amount, shown in
        // clKap with no bare ownership.
        typeInto(&d, "kgVruchtgebruikJN", "n");
        typeInto(&d, "kgWaardeUitk", "1000");
        EXPECT_EQ(KapWaarden().KapKapitalisatie, 17000);
        EXPECT_TRUE(visible(&d, "clKap"));
        EXPECT_FALSE(visible(&d, "clWaardeBloot"));
    });
}

TEST_F(ToolsTest, CapitalisationDatesAreTwoSeparateFieldsBesideTheirCaptions)
{
    run(KapitalisatieCommand, [&](QDialog& d) {
        auto* grid = d.findChild<TKolomGrid*>(QStringLiteral("kgDatums"));
        ASSERT_NE(grid, nullptr);
        // A cell's rectangle in the dialog, with the line drawn around it.
        const auto framed = [&](int row) {
            const TGridRectPx c = grid->CellRect(0, row);
            const int lw = grid->GridLineWidth();
            return QRect(grid->viewport()->mapTo(&d, QPoint(c.Left, c.Top)), QSize(c.Width, c.Height))
                .adjusted(-lw, -lw, lw, lw);
        };
        const QRect first = framed(0);
        const QRect second = framed(1);
        // At least 5 pixels must lie between the first frame's bottom and the second frame's top.
        EXPECT_GE(second.top() - first.bottom(), 5) << "the two date fields touch";
        const QImage image = grid->viewport()->grab().toImage();
        // A point 3 pixels below the first frame, inside that gap, must show the dialog's window
        // colour, meaning nothing of the grid is drawn there.
        const QPoint gap = grid->viewport()->mapFrom(&d, QPoint(first.center().x(), first.bottom() + 3));
        EXPECT_EQ(image.pixelColor(gap), d.palette().color(QPalette::Window));
        for (const auto& [row, caption] : {std::pair{0, "lDatumBerekening"}, std::pair{1, "lGeboortedatum"}}) {
            auto* label = d.findChild<QWidget*>(QString::fromLatin1(caption));
            // Each caption's vertical middle must fall within the frame of its own field.
            const int middle = label->mapTo(&d, label->rect().center()).y();
            const QRect cell = framed(row);
            EXPECT_TRUE(middle >= cell.top() && middle <= cell.bottom()) << caption;
        }
        // A click in the second field reaches the second field.
        const QPoint inSecond = grid->viewport()->mapFrom(&d, second.center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, inSecond);
        settle();
        EXPECT_EQ(grid->Current().Y, 1);
    });
}

// --- interest ---

TEST_F(ToolsTest, InterestConversions)
{
    // One row per conversion: the rate typed, its kind, the period in years, the caption and value
    // expected, and whether the chart button shows.
    struct Case
    {
        const char* rate;
        const char* kind;
        const char* period;
        const char* caption;
        long double result;
        bool chart;
    };
    // Example: 5% simple over 10 years grows to 1,5, and 1,5^(1/10) is about 1,04138, i.e. 4,138%
    // compound. Going the other way, 1,04^10 is about 1,48024, giving 4,802% simple. With an empty
    // period there is no result and no chart.
    const Case cases[] = {
        {"5", "e", "10", "Samengesteld rentepercentage", 4.138L, true},
        {"4", "S", "10", "Enkelvoudig rentepercentage", 4.802L, true},
        {"4", "e", "1", "Samengesteld rentepercentage", 4.0L, true},
        {"4", "e", "", "Samengesteld rentepercentage", 0.0L, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + c.kind + c.period);
        run(RenteberekeningCommand, [&](QDialog& d) {
            // The interest values outlive the dialog, and dates left over from an earlier case
            // would set the period. Clearing them makes the typed period count.
            typeInto(&d, "kgStartDatum", "");
            typeInto(&d, "kgEinddatum", "");
            typeInto(&d, "kgRentePerc", c.rate);
            typeInto(&d, "kgEnkelvSameng", c.kind);
            typeInto(&d, "kgLooptijd", c.period);
            // The tolerance matches the three decimals the expected values carry.
            EXPECT_NEAR(static_cast<double>(TfRenteEnkelvSameng::Waarden().Resultaat), static_cast<double>(c.result),
                        0.0005);
            EXPECT_EQ(labelText(&d, "lblRenteResult"), c.caption);
            EXPECT_EQ(visible(&d, "spbGrafiek"), c.chart);
        });
    }
}

TEST_F(ToolsTest, InterestPeriodFromDatesAndTheChart)
{
    DocumentModified = false;
    run(RenteberekeningCommand, [&](QDialog& d) {
        typeInto(&d, "kgRentePerc", "5");
        typeInto(&d, "kgEnkelvSameng", "e");
        typeInto(&d, "kgStartDatum", "15032020");
        typeInto(&d, "kgEinddatum", "15092021");
        EXPECT_NEAR(static_cast<double>(TfRenteEnkelvSameng::Waarden().Looptijd), 1.5019, 0.0001);
        // With the end date cleared, the typed 10 years sets the period again.
        typeInto(&d, "kgEinddatum", "");
        typeInto(&d, "kgLooptijd", "10");
        // Queued before the Grafiek click, so it runs inside the chart's own modal loop.
        QTimer::singleShot(0, [&] {
            auto* chart = qobject_cast<TfrmGrafiekRente*>(QApplication::activeModalWidget());
            ASSERT_NE(chart, nullptr);
            settle();
            EXPECT_EQ(canvas(*chart).Lines()[0]->count(), 14);
            EXPECT_EQ(canvas(*chart).Lines()[1]->count(), 14);
            // 0,70 is 14 × 5%. 0,7641 is 1,5^1,4 − 1, the compound growth over 14 years at the
            // rate that matches 5% simple over 10 years.
            EXPECT_NEAR(canvas(*chart).Lines()[0]->at(13).y(), 0.70, 1e-9);
            EXPECT_NEAR(canvas(*chart).Lines()[1]->at(13).y(), 0.7641, 0.00005);
            EXPECT_EQ(canvas(*chart).Lines()[0]->name(), QStringLiteral("Enkelvoudige rente 5,00%"));
            EXPECT_EQ(canvas(*chart).Lines()[1]->name(), QStringLiteral("Samengestelde rente 4,14%"));
            EXPECT_EQ(canvas(*chart).AxisLeft->max(), 2.0); // Trunc(1,0414^14 + 0,9999): the end factor rounded up
            // The last compound point is drawn where the chart places it, in the series' colour.
            const QImage image = chart->Chart1->grab().toImage();
            // The last compound point is mapped from chart values to scene coordinates and then
            // into the canvas, so the pixel is read where it is drawn.
            const QPointF p =
                canvas(*chart).Chart->mapToPosition(canvas(*chart).Lines()[1]->at(13), canvas(*chart).Lines()[1]);
            const QPoint at = canvas(*chart).mapFromScene(p);
            EXPECT_EQ(image.pixelColor(at), QColor(128, 0, 0));
            auto* width = chart->findChild<QSpinBox*>(QStringLiteral("spEdLijnDik"));
            width->setFocus();
            width->selectAll();
            // A typed 9 does not stick: the width reads 4 afterwards. The 25 typed into the depth
            // box likewise reads 20.
            QTest::keyClicks(width, QStringLiteral("9"));
            settle();
            EXPECT_EQ(chart->LineWidth(), 4);
            // Ticking 3D is what shows the depth box.
            QTest::mouseClick(chart->findChild<QCheckBox*>(QStringLiteral("chkBox3D")), Qt::LeftButton);
            auto* depth = chart->findChild<QSpinBox*>(QStringLiteral("spEd3D"));
            EXPECT_TRUE(depth->isVisible());
            depth->setFocus();
            depth->selectAll();
            QTest::keyClicks(depth, QStringLiteral("25"));
            settle();
            EXPECT_EQ(chart->DepthPercent(), 20);
            chart->close();
        });
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("spbGrafiek")), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()); // the tool closes after the chart
    });
    EXPECT_FALSE(DocumentModified);
}

TEST(InterestChart, PointsAndAxisTop)
{
    // Arguments as in the interest tool: period, then the simple rate, then the compound rate.
    // Both 100 and 8100 years give 122 points, so the point count stops at 122.
    const InterestChartData longest = InterestChartPoints(100, 5, 4);
    EXPECT_EQ(longest.Simple.size(), 122u);
    const InterestChartData capped = InterestChartPoints(8100, 5, 0.07L);
    EXPECT_EQ(capped.Simple.size(), 122u);
    EXPECT_EQ(capped.AxisTop, 8); // end factor 7,1 of the simple line: its 6,1 is not cut off
    const InterestChartData d = InterestChartPoints(2, 5, 5);
    ASSERT_EQ(d.Simple.size(), 4u);
    // 1,05^4 = 1,21550625, and the point holds the growth above 1.
    EXPECT_NEAR(static_cast<double>(d.Compound[3]), 0.21550625, 1e-12);
    EXPECT_EQ(d.AxisTop, 2); // Trunc(1,05^4 + 0,9999)
    // 5 % simple over 10 years is about 4,14 % compound: 14 points, top Trunc(1,0414^14 + 0,9999) = 2.
    const InterestChartData tenYears = InterestChartPoints(10, 5, SimpleToCompoundRate(5, 10));
    ASSERT_EQ(tenYears.Compound.size(), 14u);
    EXPECT_EQ(tenYears.AxisTop, 2);
    // Both lines end below the top of the axis, so neither is cut off.
    EXPECT_LT(tenYears.Compound.back(), tenYears.AxisTop);
    EXPECT_LT(tenYears.Simple.back(), tenYears.AxisTop);
}

TEST_F(ToolsTest, HugeInterestGivesNoResult)
{
    run(RenteberekeningCommand, [&](QDialog& d) {
        typeInto(&d, "kgEnkelvSameng", "s");
        // The values are set directly, bypassing the cells; UpdateDispatch then recomputes the
        // dialog from them. A 900% rate over 8100 years must give no result and no chart button.
        TfRenteEnkelvSameng::Waarden().Perc = 900;
        TfRenteEnkelvSameng::Waarden().Looptijd = 8100;
        TfRenteEnkelvSameng::Waarden().StartDatum.clear();
        TfRenteEnkelvSameng::Waarden().EindDatum.clear();
        dynamic_cast<TVynDlgForm&>(d).UpdateDispatch();
        EXPECT_EQ(TfRenteEnkelvSameng::Waarden().Resultaat, 0);
        EXPECT_FALSE(visible(&d, "spbGrafiek"));
        // Dates 1900 to 9999: a chart of 122 points, no hang.
        typeInto(&d, "kgEnkelvSameng", "e");
        typeInto(&d, "kgRentePerc", "5");
        // The widest dates, 1900 to 9999: the chart must come up with its 122 points.
        typeInto(&d, "kgStartDatum", "01011900");
        typeInto(&d, "kgEinddatum", "31129999");
        ASSERT_TRUE(visible(&d, "spbGrafiek"));
        QTimer::singleShot(0, [&] {
            auto* chart = qobject_cast<TfrmGrafiekRente*>(QApplication::activeModalWidget());
            ASSERT_NE(chart, nullptr);
            settle();
            EXPECT_EQ(canvas(*chart).Lines()[0]->count(), 122);
            // Rejecting the chart returns to the tool.
            chart->reject();
        });
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("spbGrafiek")), Qt::LeftButton);
    });
}

// Each letter maps to a dialog colour and a panel colour. ToolColours returns false for an unknown
// letter such as 'X'; 'S' is only checked for being known.
TEST(ToolColoursTable, Letters)
{
    struct Case
    {
        char letter;
        QColor dialog, panel;
    };
    const Case cases[] = {
        {'A', QColor(0, 255, 255), QColor(0, 128, 128)},     {'B', QColor(0, 0, 128), QColor(192, 192, 192)},
        {'C', QColor(240, 240, 224), QColor(112, 128, 112)}, {'G', QColor(192, 192, 192), QColor(0, 128, 128)},
        {'N', QColor(246, 246, 246), QColor(0, 0, 80)},      {'T', QColor(0, 128, 128), QColor(192, 192, 192)},
        {'W', QColor(255, 255, 255), QColor(128, 128, 128)},
    };
    for (const Case& c : cases) {
        QColor dialog;
        QColor panel;
        ASSERT_TRUE(ToolColours(c.letter, dialog, panel)) << c.letter;
        EXPECT_EQ(dialog, c.dialog) << c.letter;
        EXPECT_EQ(panel, c.panel) << c.letter;
    }
    QColor dialog;
    QColor panel;
    EXPECT_TRUE(ToolColours('S', dialog, panel));
    EXPECT_FALSE(ToolColours('X', dialog, panel));
}
