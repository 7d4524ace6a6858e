// The Bezit page form inside a small main window: its pages and their availability, headings, the growth rule
// and the totals shown after input through real key events.
#include "app/TmMainLink.h"
#include "app/pages/CaseRecalc.h"
#include "app/pages/Pages.h"
#include "app/pages/TmBezit.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/InfoBar.h"
#include "controls/VynLabel.h"
#include "framework/NbTabset.h"
#include "framework/VynHoofdForm.h"
#include "framework/VynTocWarnings.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

using apptest::settle;

// The main window in small with the Bezit page form.
apptest::PageWindowOptions bezitWindow()
{
    // One page form, named Bezit, created on the program document.
    apptest::PageWindowOptions options{
        {{"Bezit", [](QWidget* parent) { return CreateBezitPage(parent, ProgramDocument()); }}}};
    // Sizes the window to 820 x 500 and places its parts. The 660 x 426 rectangle matches the page
    // form size the first test expects.
    options.layout = {{820, 500},          {0, 0, 140, 470},  {150, 0, 660, 24},
                      {150, 30, 660, 426}, {0, 475, 820, 20}, QStringLiteral("pSubForms")};
    return options;
}

std::string textOf(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    // Gives the trimmed text in cp1252, so it compares with the byte strings of the expectations
    // such as "Priv\xE9 ...". A widget that is not a label gives a marker that no expectation
    // equals, so the comparison fails and nothing crashes.
    return label == nullptr ? std::string("<geen label>") : Cp1252FromQt(label->text().trimmed());
}

// A case of two parents; without the birth date of parent 2 it has no second parent.
void setUpCase(bool partner)
{
    // Cleared first, so nothing of an earlier case or test remains before the parents are set.
    ClearCase();
    Str40[str40::NaamOuder1] = "";
    Str40[str40::GebDatumOuder1] = "01011960";
    Str40[str40::GeslachtOuder1] = "m";
    Str40[str40::NaamOuder2] = "";
    // An empty birth date and sex for parent 2 make this a case without a partner.
    Str40[str40::GebDatumOuder2] = partner ? "01061962" : "";
    Str40[str40::GeslachtOuder2] = partner ? "v" : "";
    Str40[str40::Sterftetafel] = "A";
}

class BezitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous caption factory is kept so that TearDown can put it back after the window
        // is gone.
        previousCaptions = SetCaptionFactory({});
        InstallLabelCaptions();
        setUpCase(true);
    }
    void TearDown() override
    {
        // Every test must end with no message left. Tests that expect one clear the boxes after
        // checking it.
        EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : "");
        // main is null when start() never ran. A window made by CreateTwoPhase is taken down by
        // DestroyTwoPhase.
        if (main != nullptr)
            DestroyTwoPhase(main);
        // Posted deletions of the destroyed window run here, before the caption factory is
        // restored.
        QCoreApplication::sendPostedEvents();
        SetCaptionFactory(std::move(previousCaptions));
    }

    void start()
    {
        // The order matters: page forms are built, the window is shown and the first subform
        // started. Only after settling is the current page form read, and the test stops if it is
        // not a TfBezit.
        main = CreateTwoPhase<apptest::PageTestWindow>(bezitWindow());
        main->BuildPageForms();
        main->show();
        main->StartFirstSubForm();
        settle();
        form = dynamic_cast<TfBezit*>(main->CurrentPageForm());
        ASSERT_NE(form, nullptr);
    }

    template <typename W = QWidget>
    W* find(const char* name) const
    {
        return apptest::FindChild<W>(form, name);
    }

    bool gotoPage(const std::string& page)
    {
        // Returns false when the page cannot be reached, as for a page that is not available.
        const bool ok = main->GotoTocPath("\\Bezit\\" + page);
        settle();
        return ok;
    }

    // Clicks the cell, replaces its text by typing and leaves it with Enter.
    void typeInCell(TKolomGrid* grid, int column, int row, const QString& text)
    {
        // Callers count data rows from 0, so FixedRows() is added to reach the grid's own row.
        const TGridRectPx r = grid->CellRect(column, row + grid->FixedRows());
        ASSERT_FALSE(r.IsEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.Left + r.Width / 2, r.Top + r.Height / 2));
        settle();
        QLineEdit* editor = grid->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        // One backspace per character clears a text whose caret stands at its end, so the typed
        // text replaces the old one.
        for (int i = editor->text().size(); i > 0; --i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // Return commits the cell. Settling lets the recalculation and repaint finish before the
        // caller checks.
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }

    CaptionFactory previousCaptions;
    StateGuard state;
    CaseTransaction caseGuard;
    // A fixed 1280 x 1024 screen at 96 dpi keeps the layout checks independent of the machine.
    ScopedScreenInfo screen{{1280, 1024, 96}};
    // Collects the messages shown, read back through Count, Last, Texts and Clear.
    FakeMessageBox boxes;
    apptest::PageTestWindow* main = nullptr;
    TfBezit* form = nullptr;
};

} // namespace

TEST_F(BezitTest, ThreePagesInTheContentsEachATableOfTheTwelveAssetRows)
{
    start();
    EXPECT_EQ(form->DisplayName(), "Bezit");
    std::vector<std::string> contents;
    // Each entry becomes "level caption", so order and nesting are checked in one comparison.
    for (int i = 0; i < main->TocCount(); ++i)
        contents.push_back(std::to_string(main->TocEntry(i)->Level) + " " + main->TocEntry(i)->Caption);
    EXPECT_EQ(contents, (std::vector<std::string>{"1 Bezit", "2 Gezamenlijk vermogen", "2 Vermogen ouder 1",
                                                  "2 Vermogen ouder 2"}));
    EXPECT_EQ(form->CurrentPageName(), "Gezamenlijk vermogen");
    ASSERT_EQ(main->tabs->TabCount(), 3);
    EXPECT_EQ(main->tabs->TabText(2), "Vermogen ouder 2");

    const struct
    {
        const char* page;
        const char* heading;
        std::vector<const char*> grids;
        const char* captions;
        std::vector<const char*> labels;
        const char* suffix;
    } pages[] = {
        {"Gezamenlijk vermogen",
         "lblBezit_Gezamenlijk",
         {"kgWaardeGez"},
         "lblBezitGez",
         {"clTotGez", "clWaardeOntwGez"},
         "Gez"},
        {"Vermogen ouder 1",
         "lblBezit_VermogenOuder1",
         {"kgWaardeM", "kgMPrive"},
         "lblBezitM",
         {"clTotM", "clPriveM", "clWaardeOntwM"},
         "M"},
        {"Vermogen ouder 2",
         "lblBezit_VermogenOuder2",
         {"kgWaardeV", "kgVPrive"},
         "lblBezitV",
         {"clTotV", "clPriveV", "clWaardeOntwV"},
         "V"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        ASSERT_TRUE(gotoPage(p.page));
        EXPECT_EQ(form->CurrentPageName(), p.page);
        auto* grid = find<TBezitGrid>(p.grids[0]);
        ASSERT_NE(grid, nullptr);
        // Column 1 has two decimals and at most 4 characters, the limit behind the refused growth
        // of 12345 in the last test.
        EXPECT_EQ(grid->KolomCount(), 2);
        EXPECT_EQ(grid->RijCount(), 12);
        EXPECT_EQ(grid->GetColumnType(0), valInt);
        EXPECT_EQ(grid->GetColumnType(1), valExt);
        EXPECT_EQ(grid->Column(1).Decs(), 2);
        EXPECT_EQ(grid->ColumnMaxKars(1), 4);
        // The column headings take two fixed rows: "% Waarde-" over "ontwikkeling".
        EXPECT_EQ(Trim(grid->Cells(0, 0)), "Waarde");
        EXPECT_EQ(Trim(grid->Cells(1, 0)), "% Waarde-");
        EXPECT_EQ(Trim(grid->Cells(1, 1)), "ontwikkeling");
        // The grid's right edge in form coordinates. Every row caption must end left of it.
        const int rowsRight = grid->mapTo(form, QPoint(grid->width(), 0)).x();
        for (int r = 0; r < 12; ++r) {
            // Caption names are the prefix plus 1..12, as lblBezitM1 to lblBezitM12.
            const std::string name = std::string(p.captions) + std::to_string(r + 1);
            auto* caption = find(name.c_str());
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(textOf(caption), TfBezit::AssetCaptions()[static_cast<std::size_t>(r)]);
            // Beside its data row.
            const QPoint at = caption->mapTo(grid->parentWidget(), QPoint(0, 0));
            // Both sides are in the coordinates of the grid's parent: the caption's top equals the
            // grid's top plus the top of its data row.
            EXPECT_EQ(at.y(), grid->y() + grid->DataRowTop(r)) << name;
            EXPECT_LT(caption->mapTo(form, QPoint(caption->width(), 0)).x(), rowsRight);
        }
        if (p.grids.size() == 2) {
            EXPECT_EQ(textOf(find((std::string(p.grids[0]) + "Kop").c_str())), "Priv\xE9 onder huw. voorw.");
            EXPECT_EQ(textOf(find((std::string(p.grids[1]) + "Kop").c_str())), "Altijd priv\xE9");
        }
        EXPECT_EQ(textOf(find(("lblTot" + std::string(p.suffix)).c_str())), "Totaal");
        EXPECT_EQ(textOf(find(("lblWaardeOntw" + std::string(p.suffix)).c_str())),
                  "Gemiddelde waarde-ontwikkeling over totaal bezit");
        EXPECT_EQ(textOf(find(("lblOokGebruikt" + std::string(p.suffix)).c_str())),
                  "(ook gebruikt over restant bezit na interen en schenken)");

        // Everything of the page lies inside the page form of 660 x 426.
        EXPECT_EQ(form->size(), QSize(660, 426));
        QWidget* page = form->Notebook->currentWidget();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // Skips hidden widgets and widgets whose parent is a grid, since the grid places those
            // itself.
            if (!w->isVisible() || w->parentWidget() == nullptr || qobject_cast<TKolomGrid*>(w->parentWidget()))
                continue;
            const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(QRect(0, 0, 660, 426).contains(r)) << w->objectName().toStdString() << " at " << r.x() << ","
                                                           << r.y() << " " << r.width() << "x" << r.height();
        }

        // Bound in order: the totals, the growth, then each grid column by column.
        TVarList* list = &form->Bindings();
        ASSERT_NE(list, nullptr);
        const std::size_t labels = p.labels.size();
        // One entry, then the labels, then 12 rows x 2 columns for each grid. The joint page has 1
        // + 2 + 24 = 27 entries, a parent page 1 + 3 + 48 = 52.
        ASSERT_EQ(list->UsedCount(), static_cast<int>(1 + labels + 24 * p.grids.size()));
        for (std::size_t i = 0; i < labels; ++i)
            EXPECT_EQ(list->Entry(static_cast<int>(i) + 1).Control.data(), find(p.labels[i]));
        // The first grid starts right after the labels. On the joint page that is entry 3, its
        // last row of column 0 is entry 14 and column 1 starts at entry 15, which shows the grid
        // is bound column by column.
        const int first = static_cast<int>(labels) + 1;
        EXPECT_EQ(grid->ItemOffset(), first);
        EXPECT_EQ(list->Entry(first + 11).Row, 11);
        EXPECT_EQ(list->Entry(first + 12).Column, 1);
        if (p.grids.size() == 2) {
            auto* second = find<TKolomGrid>(p.grids[1]);
            // The second grid follows after the first grid's 24 entries.
            EXPECT_EQ(second->ItemOffset(), first + 24);
        }
    }
}

TEST_F(BezitTest, WithoutAPartnerOnlyVermogenOuder1RemainsAndStartsTheForm)
{
    setUpCase(false);
    start();
    EXPECT_EQ(form->CurrentPageName(), "Vermogen ouder 1");
    EXPECT_EQ(main->tabs->TabText(main->tabs->TabIndex()), "Vermogen ouder 1");
    EXPECT_GE(main->pageButtons, 1);
    // Index 0 is the joint page, 1 parent 1 and 2 parent 2. Indexes out of range, 3 and -1, are
    // not available either.
    EXPECT_FALSE(form->PageAvailable(0));
    EXPECT_TRUE(form->PageAvailable(1));
    EXPECT_FALSE(form->PageAvailable(2));
    EXPECT_FALSE(form->PageAvailable(3));
    EXPECT_FALSE(form->PageAvailable(-1));
    // The contents mark the other pages unavailable and never lead there.
    for (int i = 0; i < main->TocCount(); ++i) {
        const TTocRec& entry = *main->TocEntry(i);
        if (!entry.IsHeading()) {
            // Headings are skipped. Every other entry carries the unavailable level exactly when
            // it does not lead to page 1.
            EXPECT_EQ(entry.WarningLevel == kUnavailablePageLevel, entry.Page != 1) << entry.Caption;
        }
    }
    EXPECT_FALSE(gotoPage("Gezamenlijk vermogen"));
    EXPECT_EQ(form->CurrentPageName(), "Vermogen ouder 1");
    EXPECT_FALSE(gotoPage("Vermogen ouder 2"));
    EXPECT_EQ(form->CurrentPageName(), "Vermogen ouder 1");
    const auto tabs = [this] {
        std::vector<std::string> texts;
        for (int i = 0; i < main->tabs->TabCount(); ++i)
            texts.push_back(main->tabs->TabText(i));
        return texts;
    };
    const auto treeShows = [this](const char* page) {
        const TVynTreeNode* node = main->tree->Items().FindByPath(std::string("\\Bezit\\") + page);
        // A node that is missing, or that is never shown, counts as not shown.
        return node != nullptr && !TVynTreeView::DataOf(node)->NeverShown;
    };
    EXPECT_EQ(tabs(), std::vector<std::string>{"Vermogen ouder 1"});
    EXPECT_EQ(main->tabs->TabIndex(), 0);
    EXPECT_FALSE(treeShows("Gezamenlijk vermogen"));
    EXPECT_TRUE(treeShows("Vermogen ouder 1"));
    EXPECT_FALSE(treeShows("Vermogen ouder 2"));

    // A birth date of parent 2 brings the pages back at the next update of the page.
    Str40[str40::GebDatumOuder2] = "01061962";
    // The typed cell is what brings about the page update. Parent 1 stays current and becomes the
    // second tab, index 1.
    typeInCell(find<TKolomGrid>("kgWaardeM"), 0, 0, QStringLiteral("5"));
    EXPECT_EQ(tabs(), (std::vector<std::string>{"Gezamenlijk vermogen", "Vermogen ouder 1", "Vermogen ouder 2"}));
    EXPECT_EQ(main->tabs->TabIndex(), 1);
    EXPECT_TRUE(treeShows("Gezamenlijk vermogen"));
    EXPECT_TRUE(treeShows("Vermogen ouder 2"));
    EXPECT_TRUE(gotoPage("Gezamenlijk vermogen"));
    EXPECT_EQ(form->CurrentPageName(), "Gezamenlijk vermogen");
}

TEST_F(BezitTest, TabRunsThroughEachGridAndOnToTheAlwaysPrivateGrid)
{
    start();
    ASSERT_TRUE(gotoPage("Vermogen ouder 1"));
    auto* own = find<TBezitGrid>("kgWaardeM");
    auto* always = find<TBezitGrid>("kgMPrive");
    ASSERT_TRUE(own != nullptr && always != nullptr);
    // Data row 11 is the grid's last row. The value 7 is typed in column 0.
    typeInCell(own, 0, 11, QStringLiteral("7"));
    // Enter went on to the growth of the same row, the last cell of the grid; Tab leaves the grid.
    EXPECT_EQ(own->Current().X, 1);
    EXPECT_EQ(own->Rij(), 11 + own->FixedRows());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(always->HasGridFocus());
    EXPECT_FALSE(own->HasGridFocus());
    // Bezit is indexed by grid and a one-based row: data row 11 of kgWaardeM lands in
    // Bezit[2][12].
    EXPECT_EQ(Bezit[2][12].Waarde.get(), 7);
}

TEST_F(BezitTest, HeadingsCarryTheParentsNames)
{
    Str40[str40::NaamOuder1] = "Jan";
    start();
    ASSERT_TRUE(gotoPage("Vermogen ouder 1"));
    EXPECT_EQ(textOf(find("lblBezit_VermogenOuder1")), "Bezit   Vermogen Jan");
    EXPECT_EQ(textOf(find("lblBezit_VermogenOuder2")), "Bezit   Vermogen ouder 2");
    EXPECT_EQ(textOf(find("lblBezit_Gezamenlijk")), "Bezit   Gezamenlijk vermogen");
    // pageButtons counts page-button updates. Comparing before and after shows that the page
    // change made one.
    const int updates = main->pageButtons;
    Str40[str40::NaamOuder1] = "";
    Str40[str40::NaamOuder2] = "Marie";
    ASSERT_TRUE(gotoPage("Vermogen ouder 2"));
    EXPECT_EQ(textOf(find("lblBezit_VermogenOuder1")), "Bezit   Vermogen ouder 1");
    EXPECT_EQ(textOf(find("lblBezit_VermogenOuder2")), "Bezit   Vermogen Marie");
    EXPECT_GT(main->pageButtons, updates) << "a page change updates the page buttons";
}

TEST_F(BezitTest, GrowthAboveTwentyFiveBecomesZeroOnRowsFourToTenOnly)
{
    const struct
    {
        int row; // 1..12
        const char* typed;
        const char* shown;
        // What the case holds after the cell is left.
        Ext stored;
    } cases[] = {
        {5, "30", "0,00", 0},  {5, "25", "25,00", 25},    {11, "30", "30,00", 30},
        {4, "-26", "0,00", 0}, {12, "3,5", "3,50", 3.5L}, {1, "99", "99,00", 99},
    };
    start();
    ASSERT_TRUE(gotoPage("Vermogen ouder 1"));
    auto* grid = find<TBezitGrid>("kgWaardeM");
    ASSERT_NE(grid, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(TfBezit::AssetCaptions()[static_cast<std::size_t>(c.row - 1)]) + " " + c.typed);
        typeInCell(grid, 1, c.row - 1, QString::fromLatin1(c.typed));
        // Leave the cell for another so that the shown text is the formatted one.
        typeInCell(grid, 0, 8, QStringLiteral("1000"));
        EXPECT_EQ(Trim(grid->Cells(1, c.row - 1 + grid->FixedRows())), c.shown);
        EXPECT_EQ(Bezit[2][c.row].Groei.get(), c.stored);
        // A growth set to 0 is said once.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Count(), c.stored == 0 ? 1 : 0);
        boxes.Clear();
    }
    EXPECT_EQ(Bezit[2][9].Waarde.get(), 1000);
}

TEST_F(BezitTest, TotalsAndAverageGrowthEqualAFreshRecalculation)
{
    start();
    struct Entry
    {
        const char* page;
        const char* grid;
        int row; // 1..12
        const char* value;
        const char* growth;
    };
    const Entry entries[] = {
        {"Gezamenlijk vermogen", "kgWaardeGez", 5, "300000", "2"},
        {"Gezamenlijk vermogen", "kgWaardeGez", 9, "50000", ""},
        {"Gezamenlijk vermogen", "kgWaardeGez", 11, "100000", ""},
        {"Vermogen ouder 1", "kgWaardeM", 8, "80000", "5"},
        {"Vermogen ouder 1", "kgMPrive", 9, "20000", ""},
        {"Vermogen ouder 2", "kgWaardeV", 10, "10000", ""},
        {"Vermogen ouder 2", "kgVPrive", 12, "4000", ""},
    };
    for (const Entry& e : entries) {
        ASSERT_TRUE(gotoPage(e.page));
        auto* grid = find<TKolomGrid>(e.grid);
        ASSERT_NE(grid, nullptr);
        typeInCell(grid, 0, e.row - 1, QString::fromLatin1(e.value));
        // An empty growth is not typed, so that row keeps a growth of 0.
        if (*e.growth != 0)
            typeInCell(grid, 1, e.row - 1, QString::fromLatin1(e.growth));
    }

    // What the pages show, page by page.
    std::vector<std::string> shown;
    for (const auto& [page, labels] : std::vector<std::pair<const char*, std::vector<const char*>>>{
             {"Gezamenlijk vermogen", {"clTotGez", "clWaardeOntwGez"}},
             {"Vermogen ouder 1", {"clTotM", "clPriveM", "clWaardeOntwM"}},
             {"Vermogen ouder 2", {"clTotV", "clPriveV", "clWaardeOntwV"}}}) {
        ASSERT_TRUE(gotoPage(page));
        for (const char* label : labels)
            shown.push_back(textOf(find(label)));
    }
    // Joint: 300.000 + 50.000 - 100.000; after a year 306.000 + 50.000 - 100.000. With 80.000 growing to 84.000,
    // 10.000 and the always-private 20.000 and -4.000, which the scenarios count too: (366.000 / 356.000 - 1) * 100
    // = 2,80 %.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"250.000", "2,80%", "80.000", "20.000", "2,80%", "10.000", "-4.000", "2,80%"}));

    // A full recalculation from the case must give the same figures the pages showed after the key
    // input.
    RecalcForPages(ProgramDocument());
    EXPECT_EQ(Getallen[getal::WaardeGezamenlijk].get(), 250000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder1][ouderwaarde::WaardeGroep].get(), 80000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder1][ouderwaarde::WaardePrive].get(), 20000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::WaardeGroep].get(), 10000);
    EXPECT_EQ(OuderWaarden[ouder::Ouder2][ouderwaarde::WaardePrive].get(), -4000);
    // Compared exactly, so the average must come out as exactly 2.8 in long double.
    EXPECT_EQ(GemWaardeOntwikkelingPerc, 2.8L);
}

// With ZORPA_SCREENSHOT_DIR set, the three pages with some figures are saved there as bezit_<page>.png.
TEST_F(BezitTest, PagesAsShown)
{
    // With names set, the headings show them in the saved pictures.
    Str40[str40::NaamOuder1] = "Jan";
    Str40[str40::NaamOuder2] = "Marie";
    start();
    const QString folder = qEnvironmentVariable("ZORPA_SCREENSHOT_DIR");
    const struct
    {
        const char* page;
        const char* grid;
        const char* file;
    } pages[] = {{"Gezamenlijk vermogen", "kgWaardeGez", "gezamenlijk"},
                 {"Vermogen ouder 1", "kgWaardeM", "ouder1"},
                 {"Vermogen ouder 2", "kgVPrive", "ouder2"}};
    for (const auto& p : pages) {
        ASSERT_TRUE(gotoPage(p.page));
        auto* grid = find<TKolomGrid>(p.grid);
        ASSERT_NE(grid, nullptr);
        // Data rows 4 and 10 are rows 5 and 11. A growth of 2,5 stays under 25, so no message
        // comes up.
        typeInCell(grid, 0, 4, QStringLiteral("345000"));
        typeInCell(grid, 1, 4, QStringLiteral("2,5"));
        typeInCell(grid, 0, 10, QStringLiteral("120000"));
        const QImage image = main->grab().toImage();
        // The picture is checked even when it is not saved, so every run draws the pages.
        EXPECT_FALSE(image.isNull());
        if (!folder.isEmpty())
            image.save(folder + QStringLiteral("/bezit_") + QString::fromLatin1(p.file) + QStringLiteral(".png"));
    }
}

TEST_F(BezitTest, RefusedInputKeepsTheCaseAndShowsWhy)
{
    start();
    auto* grid = find<TBezitGrid>("kgWaardeGez");
    ASSERT_NE(grid, nullptr);
    // A growth of five characters is out of the column's range; the cell keeps the focus for a new try.
    typeInCell(grid, 1, 5, QStringLiteral("12345"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Het getal moet vallen binnen het bereik: \r\n-9.999 .. 9.999");
    EXPECT_EQ(Bezit[1][6].Groei.get(), 0);
    typeInCell(grid, 1, 5, QStringLiteral("12"));
    EXPECT_EQ(Bezit[1][6].Groei.get(), 12);

    // A value the calculation cannot carry is refused with the calculation's message and not kept.
    boxes.Clear();
    // Too large for the calculation. The cell's old value, 0, stays in the case.
    typeInCell(grid, 0, 3, QStringLiteral("2000000000"));
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("Voer een kleiner getal in."), std::string::npos) << boxes.Last().text;
    EXPECT_EQ(Bezit[1][4].Waarde.get(), 0);
    // The cell shows the value the case holds again and keeps the focus: a smaller number typed is kept.
    boxes.Clear();
    QLineEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor != nullptr && editor->hasFocus());
    // The case holds 0 here, and the editor shows it as empty text.
    EXPECT_EQ(editor->text().trimmed(), QString());
    QTest::keyClicks(editor, QStringLiteral("1000"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(Bezit[1][4].Waarde.get(), 1000);
    // Only row 4 holds a value on the joint page, so the total is 1.000.
    EXPECT_EQ(textOf(find("clTotGez")), "1.000");
}
