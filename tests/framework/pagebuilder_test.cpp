/*
 * Builds one full page with PageBuilder and GridTableBuilder, then checks where each part lands.
 * The page has a heading, two grids side by side under their headings, row captions, totals and a
 * growth label tied to grid columns, a note and a line of texts. It also checks the item numbers
 * and Tab order that the binding list gives, and that tied labels follow their columns after a
 * font change and a scale. SizingGrid sizes itself from its font and then moves the sibling labels
 * tied to its columns. TestBezit lays out the page in its constructor, and only its InitVarList
 * registers the bindings, so the order of the Bind calls sets the item numbers. The fixture
 * creates the form in two phases, shows the page and flushes pending layout work before each test.
 */
#include "FrameworkTestSupport.h"

#include "framework/VynForms.h"
#include "framework/VynSubForm.h"
#include "platform/GridTable.h"
#include "platform/PageBuilder.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <array>
#include <memory>
#include <optional>

using namespace fwtest;

namespace {

constexpr int kLine = 1; // grid line width
constexpr int kMargin = 2; // text margin

// A computed-value label that a grid places under one of its columns.
class TestCalcLabel final : public QLabel, public IBindable, public IGridColumnTie
{
public:
    explicit TestCalcLabel(TvalType type) : m_type(type) {}
    [[nodiscard]] TBindKind BindKind() const override { return TBindKind::CalcLabel; }
    void SetWaarde(const TWaardeRec& v) override { value = v; }
    void GetWaarde(TWaardeRec& v) override { v = value; }
    void SetItemNr(std::int32_t item) override { m_item = item; }
    [[nodiscard]] std::int32_t ItemNr() const override { return m_item; }
    [[nodiscard]] TvalType HetType() const override { return m_type; }
    [[nodiscard]] QWidget* KolomGrid() const override { return m_grid; }
    [[nodiscard]] int KolomNr() const override { return m_column; }
    // Records the grid and the column the label belongs to; SizingGrid reads these back to place
    // the label.
    void SetKolomGrid(QWidget* grid, int column) override
    {
        m_grid = grid;
        m_column = column;
    }

    TWaardeRec value;

private:
    TvalType m_type;
    std::int32_t m_item = 0;
    QWidget* m_grid = nullptr;
    // Stays -1 until the label is tied, and SizingGrid's range check skips such a label.
    int m_column = -1;
};

// A grid that sizes itself from its font as the typed grid does: each column as wide as its sample text plus the
// margins, a header row and the data rows one line high; then it places the labels tied to its columns.
class SizingGrid final : public TestGrid, public IGridRowGeometry
{
public:
    SizingGrid() : TestGrid(nullptr, {valInt, valExt}, 12) {}

    [[nodiscard]] int ColumnWidth(int column) const
    {
        // A fixed sample text plus a line and a margin on each side. Column 0 samples a longer
        // number than column 1, so it is wider.
        const QString sample = column == 0 ? QStringLiteral("-9999999999") : QStringLiteral("-9999");
        return QFontMetrics(font()).horizontalAdvance(sample) + 2 * (kLine + kMargin);
    }
    [[nodiscard]] int ColumnLeft(int column) const
    {
        // The outer line, then each earlier column's width plus its dividing line. With widths 80
        // and 40, column 1 starts at 1 + 80 + 1 = 82, and ColumnLeft(2) = 82 + 40 + 1 = 123 is the
        // grid's full width.
        int x = kLine;
        for (int c = 0; c < column; ++c)
            x += ColumnWidth(c) + kLine;
        return x;
    }
    [[nodiscard]] int LineHeight() const { return QFontMetrics(font()).height() + 4; }
    // The header counts as row -1, so data row r sits below r + 1 rows of line height plus one
    // line each. With LineHeight 20, row 0 starts at 1 + 21 = 22.
    [[nodiscard]] int DataRowTop(int row) const override { return kLine + (row + 1) * (LineHeight() + kLine); }
    [[nodiscard]] int DataRowHeight(int) const override { return LineHeight(); }

    void SetSizeGridGoed() override
    {
        // After the base sizing the grid takes its full width, with a height down to the top of
        // the row after the last plus one for the closing line. For 12 rows at LineHeight 20 that
        // height is 1 + 13 × 21 + 1 = 275.
        FakeKolomGrid::SetSizeGridGoed();
        resize(ColumnLeft(KolomCount()), DataRowTop(RijCount()) + 1);
        // Tied labels are siblings, so a grid without a parent has nothing to place.
        if (parentWidget() == nullptr)
            return;
        // Only direct children of the parent are searched. A label tied to this grid with a column
        // in range takes the column's left edge and its width less one line, and keeps its own y
        // and height.
        for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto* tie = dynamic_cast<IGridColumnTie*>(sibling);
            if (tie != nullptr && tie->KolomGrid() == this && tie->KolomNr() >= 0 && tie->KolomNr() < KolomCount())
                sibling->setGeometry(x() + ColumnLeft(tie->KolomNr()), sibling->y(),
                                     ColumnWidth(tie->KolomNr()) - kLine, sibling->height());
        }
    }

protected:
    void changeEvent(QEvent* event) override
    {
        TestGrid::changeEvent(event);
        // Resizing on a font change moves the labels at once; the font-change test depends on
        // this.
        if (event->type() == QEvent::FontChange)
            SetSizeGridGoed();
    }
};

// One caption for each of the 12 data rows that SizingGrid is built with.
const std::array<const char*, 12> kAssetRows = {
    "Liquidatiewaarde OV",      "Goingconcernwaarde OV",     "Aandeel in OV",
    "Geconserveerde waarde OV", "Eigen woning (WOZ)",        "Overige onroerende zaken",
    "AB aandelen (zie help)",   "Overige effecten",          "Liquide middelen",
    "Overige bezittingen",      "Af: Hypothecaire schulden", "Af: Overige schulden",
};

struct AssetRow
{
    std::int32_t value = 0;
    Ext growth = 0;
};

// The page "Vermogen ouder 1" of the Bezit page form: two grids side by side under their headings with the asset
// captions beside the first, the totals under the value columns, the average growth under the growth column, and
// its note.
class TestBezit final : public TVynSubForm
{
public:
    explicit TestBezit(const TwoPhaseKey& key) : TVynSubForm(key, nullptr)
    {
        setObjectName(QStringLiteral("Bezit"));
        auto* notebook = new TVynNb(this);
        QWidget* page = notebook->AddPage("Vermogen ouder 1");

        // Both grids are created without a parent; the table builder places them.
        waarde = new SizingGrid;
        prive = new SizingGrid;
        // Kept in an optional member because the builder must still exist when InitVarList
        // registers its bindings, after construction.
        builder.emplace(page);
        PageBuilder& b = *builder;
        b.Text("lblBezit_VermogenOuder1", "Bezit   Vermogen ouder 1", 0, 0, 1, 2, TCaptionRole::Heading);
        GridTableBuilder t = b.Table("pnlBezitM", 1, 0, 1, 2);
        t.Grid("kgWaardeM", waarde, "Priv\xE9 onder huw. voorw.");
        t.Grid("kgMPrive", prive, "Altijd priv\xE9");
        t.RowCaptions("lblBezitRij", {kAssetRows.begin(), kAssetRows.end()});
        // Row returns the row index, and ColumnLabel uses it to put both totals on that row, each
        // under column 0 of its own grid.
        const int totals = t.Row("lblTotaalM", "Totaal");
        totM = t.ColumnLabel(totals, "clTotM", new TestCalcLabel(valInt), waarde, 0);
        priveM = t.ColumnLabel(totals, "clPriveM", new TestCalcLabel(valInt), prive, 0);
        const int growth = t.Row("lblWaardeOntwM", "Gemiddelde waarde-ontwikkeling over totaal bezit");
        // The growth goes on the next row, under column 1 of the first grid.
        growthM = t.ColumnLabel(growth, "clWaardeOntwM", new TestCalcLabel(valPercExt), waarde, 1);
        t.Note("lblOokGebruiktM", "(ook gebruikt over restant bezit na interen en schenken)");
        b.Text("lblBronLinks", "Bedragen in hele euro's", 2, 0);
        b.Text("lblBronRechts", "Percentages per jaar", 2, 1);
        b.AddStretch();
        // The grids size themselves once they are on the page (the typed grid does so when it is loaded).
        waarde->SetSizeGridGoed();
        prive->SetSizeGridGoed();
        // The page's own Tab order puts the always-private grid first; the binding list decides otherwise.
        QWidget::setTabOrder(prive, waarde);

        // The labels first (totals, then the growth), then each grid by column: values, then percentages.
        b.Bind([this] {
            KoppelCalcLabelInt(totM, ouderWaarden[0]);
            KoppelCalcLabelInt(priveM, ouderWaarden[1]);
        });
        b.Bind([this] { KoppelCalcLabelExt(growthM, gemiddeldeGroei); });
        // bindGrid binds all of column 0 before column 1, so item numbers run down one column and
        // then the next.
        b.Bind([this] { bindGrid(waarde, bezit2); });
        b.Bind([this] { bindGrid(prive, bezit4); });
    }

    void InitVarList() override
    {
        TVynSubForm::InitVarList();
        // The Bind lambdas run only here, in the order they were given, after the base class's
        // InitVarList.
        builder->RegisterBindings();
    }

    std::optional<PageBuilder> builder;
    SizingGrid* waarde = nullptr;
    SizingGrid* prive = nullptr;
    TestCalcLabel* totM = nullptr;
    TestCalcLabel* priveM = nullptr;
    TestCalcLabel* growthM = nullptr;
    std::array<AssetRow, 12> bezit2{};
    std::array<AssetRow, 12> bezit4{};
    std::array<std::int32_t, 2> ouderWaarden{};
    Ext gemiddeldeGroei = 0;

private:
    // Binds 24 cells: the twelve integer values in column 0, then the twelve Ext growths in column
    // 1.
    static void bindGrid(QWidget* grid, std::array<AssetRow, 12>& rows)
    {
        for (int r = 0; r < 12; ++r)
            KoppelGridCelInt(0, r, grid, rows[static_cast<std::size_t>(r)].value);
        for (int r = 0; r < 12; ++r)
            KoppelGridCelExt(1, r, grid, rows[static_cast<std::size_t>(r)].growth);
    }
};

// The next control Tab reaches.
QWidget* nextTabStop(QWidget* from)
{
    // Follows the focus chain as Tab does, skipping widgets that refuse Tab focus or are disabled
    // or hidden. It stops after a full circle and returns null if nothing qualifies.
    for (QWidget* w = from->nextInFocusChain(); w != nullptr && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisible())
            return w;
    return nullptr;
}

class PageBuilderTest : public ::testing::Test
{
protected:
    PageBuilderTest()
    {
        // CreateTwoPhase runs the constructor and then AfterConstruction; Attach, show and
        // GotoPage make the page visible for settle to lay out.
        form.reset(CreateTwoPhase<TestBezit>());
        form->Attach(nullptr);
        form->show();
        form->GotoPage(0);
        settle();
    }

    void settle()
    {
        // Posted events are flushed several times, since handling layout requests can post more;
        // then the table panel's layout is run and what it posted is flushed.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
        form->findChild<QWidget*>(QStringLiteral("pnlBezitM"))->layout()->activate();
        QCoreApplication::sendPostedEvents();
    }

    // Every computed label stands under its column: the grid's left edge plus the column's, the column's width less
    // one line, below the grid.
    void expectUnderColumns() const
    {
        const struct
        {
            const TestCalcLabel* label;
            const SizingGrid* grid;
        } ties[] = {{form->totM, form->waarde}, {form->priveM, form->prive}, {form->growthM, form->waarde}};
        for (const auto& tie : ties) {
            // Names the label in any failure message, so the three ties can be told apart.
            SCOPED_TRACE(tie.label->objectName().toStdString());
            const int column = tie.label->KolomNr();
            EXPECT_EQ(tie.label->x(), tie.grid->x() + tie.grid->ColumnLeft(column));
            EXPECT_EQ(tie.label->width(), tie.grid->ColumnWidth(column) - kLine);
            EXPECT_GT(tie.label->y(), tie.grid->geometry().bottom());
        }
        EXPECT_EQ(form->totM->y(), form->priveM->y()) << "the totals share one row";
        const auto* totalCaption = form->findChild<QWidget*>(QStringLiteral("lblTotaalM"));
        EXPECT_EQ(totalCaption->y(), form->totM->y());
        EXPECT_GT(form->growthM->y(), form->totM->geometry().bottom());
        const auto* note = form->findChild<QWidget*>(QStringLiteral("lblOokGebruiktM"));
        EXPECT_GT(note->y(), form->growthM->geometry().bottom());
        const auto* panel = form->findChild<QWidget*>(QStringLiteral("pnlBezitM"));
        EXPECT_GT(panel->sizeHint().height(), note->geometry().bottom()) << "the table asks for room for all it holds";
    }

    StateGuard state;
    TwoPhasePtr<TestBezit> form;
};

TEST_F(PageBuilderTest, GridsStandSideBySideUnderHeadingsWithCaptionsBesideTheRows)
{
    // The table names each grid's heading after the grid with "Kop" added.
    const QWidget* heading1 = form->findChild<QWidget*>(QStringLiteral("kgWaardeMKop"));
    const QWidget* heading2 = form->findChild<QWidget*>(QStringLiteral("kgMPriveKop"));
    ASSERT_NE(heading1, nullptr);
    ASSERT_NE(heading2, nullptr);
    EXPECT_LT(heading1->geometry().bottom(), form->waarde->y());
    EXPECT_EQ(heading1->x(), form->waarde->x());
    EXPECT_EQ(heading2->x(), form->prive->x());
    EXPECT_GT(form->prive->x(), form->waarde->geometry().right());
    EXPECT_GT(heading2->x(), heading1->geometry().right()) << "headings never overlap";
    EXPECT_EQ(form->prive->y(), form->waarde->y());

    for (int row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        const auto* caption = form->findChild<QLabel*>(QStringLiteral("lblBezitRij%1").arg(row + 1));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QtFromCp1252(kAssetRows[static_cast<std::size_t>(row)]));
        EXPECT_LT(caption->geometry().right(), form->waarde->x());
        // Each caption's top is the grid's top plus the top of its data row, so the captions skip
        // the header and line up with the rows.
        EXPECT_EQ(caption->y(), form->waarde->y() + form->waarde->DataRowTop(row));
    }
    expectUnderColumns();

    // Several texts on one row of the page, under the table.
    const auto* left = form->findChild<QWidget*>(QStringLiteral("lblBronLinks"));
    const auto* right = form->findChild<QWidget*>(QStringLiteral("lblBronRechts"));
    EXPECT_EQ(left->y(), right->y());
    EXPECT_GT(right->x(), left->geometry().right());
    EXPECT_GT(left->y(), form->findChild<QWidget*>(QStringLiteral("pnlBezitM"))->geometry().bottom());
}

TEST_F(PageBuilderTest, BindingListGivesItemNumbersAndTabOrderApartFromTheLayout)
{
    TVarList* list = &form->Bindings();
    ASSERT_NE(list, nullptr);
    // The three labels take entries 1 to 3, so the leading 1 counts the slot before them. Add 24
    // cells for each of the two grids: 52 in all.
    ASSERT_EQ(list->UsedCount(), 1 + 3 + 2 * 24);
    // The labels, laid out under the grids, are bound first.
    EXPECT_EQ(list->Entry(1).Control.data(), form->totM);
    EXPECT_EQ(list->Entry(2).Control.data(), form->priveM);
    EXPECT_EQ(list->Entry(3).Control.data(), form->growthM);
    EXPECT_EQ(form->totM->ItemNr(), 1);
    EXPECT_EQ(form->priveM->ItemNr(), 2);
    EXPECT_EQ(form->growthM->ItemNr(), 3);
    // Then the grid of group 2 column by column, then the always-private grid.
    EXPECT_EQ(form->waarde->ItemOffset(), 4);
    EXPECT_EQ(form->prive->ItemOffset(), 28);
    EXPECT_EQ(list->Entry(4).Column, 0);
    EXPECT_EQ(list->Entry(4).Row, 0);
    // Entry 15 is 4 + 11, the last row of column 0, and column 1 starts at entry 16.
    EXPECT_EQ(list->Entry(15).Row, 11);
    EXPECT_EQ(list->Entry(16).Column, 1);
    EXPECT_EQ(list->Entry(16).Control.data(), form->waarde);
    EXPECT_EQ(list->Entry(28).Control.data(), form->prive);

    // Tab goes from the grid bound first to the one bound next, though that one was made first.
    EXPECT_EQ(nextTabStop(form->waarde), form->prive);

    // The pass shows the variables through the bindings.
    form->bezit2[0].value = 125000;
    form->bezit4[11].growth = 2.5L;
    form->ouderWaarden[1] = 98765;
    form->RefreshForm(true);
    EXPECT_EQ(form->waarde->cells.at({0, 0}).IntWaarde, 125000);
    EXPECT_EQ(form->prive->cells.at({1, 11}).ExtWaarde, 2.5L);
    EXPECT_EQ(form->priveM->value.IntWaarde, 98765);
}

TEST_F(PageBuilderTest, ComputedLabelsStayUnderTheirColumnsAfterAFontChangeAndAScale)
{
    const int narrow = form->waarde->ColumnWidth(0);
    // A 16-point Courier New is wider than the default, so column 0 must widen and every tied
    // label must move with it.
    form->setFont(QFont(QStringLiteral("Courier New"), 16));
    settle();
    ASSERT_GT(form->waarde->ColumnWidth(0), narrow) << "the grids sized themselves for the new font";
    expectUnderColumns();

    // ApplyFontToControls and ScaleFormBy change fonts and sizes in their own ways; after each one
    // the labels must still match their grid columns.
    ApplyFontToControls(form.get(), 9, "Arial");
    settle();
    expectUnderColumns();

    ScaleFormBy(form.get(), 84, 100);
    settle();
    expectUnderColumns();
}

TEST(CaptionFactory, TheInstalledFactoryMakesEveryTextOfThePage)
{
    std::vector<TCaptionRole> roles;
    ScopedOverride<CaptionFactory> factory(SetCaptionFactory,
                                           [&](TCaptionRole role, std::string_view text, QWidget* parent) -> QWidget* {
                                               roles.push_back(role);
                                               // The '*' prefix marks the labels this factory made,
                                               // and the roles are logged in the order the texts
                                               // are asked for.
                                               return new QLabel(QStringLiteral("*") + QtFromCp1252(text), parent);
                                           });
    QWidget page;
    PageBuilder b(&page);
    b.Text("lblKop", "Kop", 0, 0, 1, 2, TCaptionRole::Heading);
    // A row caption asks for the Caption role. Later the grid's heading asks for Heading and the
    // note asks for Note.
    b.Row("Naam", "edNaam", new QLabel);
    GridTableBuilder t = b.Table("pnl", 2, 0);
    t.Grid("kg", new TestGrid(nullptr), "Kolommen");
    t.Note("lblNoot", "Noot");
    EXPECT_EQ(roles, (std::vector<TCaptionRole>{TCaptionRole::Heading, TCaptionRole::Caption, TCaptionRole::Heading,
                                                TCaptionRole::Note}));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("edNaamLabel"))->text(), QStringLiteral("*Naam"));
}

} // namespace
