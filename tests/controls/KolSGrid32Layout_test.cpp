// The typed grid's layout and drawing: column widths, bounds, bound labels and lines, cells and lines painted
// into an image.
#include "GridTestSupport.h"

#include "base/StrTypesText.h"
#include "controls/VynLabel.h"
#include "controls/VynLijn.h"
#include "gui/wtAlgAllColours.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QStyle>

using namespace gridtest;

namespace {

// Checks the typed grid's geometry and rendering. LayoutTest compares widths with QFontMetrics
// advances of sample texts and checks heights, scroll bars, column-bound labels and lines, and the
// screen-class scaling. PaintTest grabs the grid into a QImage and reads colours and grey levels
// inside CellRect rectangles. PaintedRegion, an event filter on the viewport, collects the regions
// of paint events so a test can tell which cells were repainted.
class LayoutTest : public GridFixture
{
protected:
    static int advance(const QFont& font, const char* text)
    {
        return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(text));
    }
};

TEST_F(LayoutTest, OneCellGridIsAsWideAsItsSampleAndOneRowHigh)
{
    TKolomGrid* grid = addGrid("Een", [](TKolomGrid& g) {
        g.Column(0).SetValidatie(valPosInt);
        g.Column(0).SetMaxKars(2);
    });
    ASSERT_EQ(grid->Column(0).TekenKars(), 2);
    // A two-digit number column is sized from the sample '-99', a sign plus its digits. The test
    // expects 2*(1+2)+2 extra pixels on top of that advance, and a height of one row plus 3; size
    // hint and size must agree.
    EXPECT_EQ(grid->width(), advance(grid->font(), "-99") + 2 * (1 + 2) + 2);
    EXPECT_EQ(grid->height(), grid->RowHeight(0) + 3);
    EXPECT_EQ(grid->sizeHint(), grid->size());
    EXPECT_EQ(grid->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(grid->ScrollBarsValue(), TScrollBars::None);
}

TEST_F(LayoutTest, LongerBoldHeaderWidensItsColumn)
{
    TKolomGrid* grid = addGrid("Kop", [](TKolomGrid& g) {
        g.SetFixedRows(1);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(0).SetMaxKars(2);
        g.Column(0).SetKopRegel("WWW");
    });
    EXPECT_TRUE(grid->FixedFont().bold());
    // The bold 'WWW' header is wider than the two-digit sample, so the column takes the header's
    // advance plus 6. With one fixed row, the height is two rows plus 4.
    EXPECT_EQ(grid->ColWidth(0), advance(grid->FixedFont(), "WWW") + 6);
    EXPECT_EQ(grid->height(), 2 * grid->RowHeight(0) + 4);
}

TEST_F(LayoutTest, MoreRowsThanShownAddTheScrollBar)
{
    const auto make = [this](const char* name, int rows) {
        return addGrid(name, [rows](TKolomGrid& g) {
            // Both grids show 3 rows. The one with 5 rows gains a vertical scroll bar, which
            // widens it by exactly the style's scroll-bar extent and leaves its height unchanged.
            g.SetRijCounts(rows, 3);
            g.Column(0).SetValidatie(valPosInt);
        });
    };
    TKolomGrid* fits = make("Past", 3);
    TKolomGrid* scrolls = make("Schuift", 5);
    EXPECT_EQ(scrolls->ScrollBarsValue(), TScrollBars::Vertical);
    EXPECT_EQ(scrolls->width() - fits->width(), scrolls->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_EQ(scrolls->height(), fits->height());
}

TEST_F(LayoutTest, LabelUnderANumberColumnTakesItsDecimalsCurrencyAndRightEdge)
{
    auto* label = new TCalcLabel(&host);
    label->setGeometry(5, 200, 40, 17);
    auto* text = new TCalcLabel(&host);
    text->setGeometry(5, 240, 40, 17);
    auto* line = new TVynLijn(&host);
    line->setGeometry(0, 220, 10, 2);
    auto* grid = new TKolomGrid(&host);
    grid->move(30, 10);
    grid->SetKolomCount(2);
    grid->Column(0).SetValidatie(valTekst);
    grid->Column(0).SetMaxKars(5);
    grid->Column(1).SetValidatie(valPosExt);
    grid->Column(1).SetDecs(2);
    grid->Column(1).SetValutaDisp(vdNormaal);
    label->SetKolomGrid(grid);
    label->SetKolomNr(1);
    text->SetKolomGrid(grid);
    text->SetKolomNr(0);
    line->SetKolomGrid(grid);
    line->SetKolomNr(0);
    grid->Loaded();
    // Bound controls take their place from the grid once Loaded runs. columnLeft is the grid's x
    // of 30, plus a line width, column 0's width and another line width. The number label
    // therefore ends at columnLeft + ColWidth(1) - lw and copies the column's type, decimals,
    // currency and maximum length.
    const int lw = grid->GridLineWidth();
    EXPECT_EQ(label->HetType(), valPosExt);
    EXPECT_EQ(label->Decimalen(), 2);
    EXPECT_EQ(label->ValutaDisp(), vdNormaal);
    EXPECT_EQ(label->ValutaStr(), CurrencyText);
    EXPECT_EQ(label->MaxLength(), grid->Column(1).EffectiveMaxKars());
    const int columnLeft = 30 + lw + grid->ColWidth(0) + lw;
    EXPECT_EQ(label->Eind(), columnLeft + grid->ColWidth(1) - lw);
    EXPECT_EQ(label->width(), grid->ColWidth(1) - lw);
    EXPECT_EQ(text->HetType(), valTekst); // a text label takes the column's place
    // The text label moves to column 0's left edge and width. The line is inset 2 pixels on each
    // side and given a height of 7.
    EXPECT_EQ(text->geometry(), QRect(30 + lw, 240, grid->ColWidth(0) - lw, text->height()));
    EXPECT_EQ(line->geometry(), QRect(30 + lw + 2, 220, grid->ColWidth(0) - lw - 4, 7));

    // Deleting the grid unbinds every control: KolomGrid becomes null and KolomNr becomes -1.
    delete grid;
    EXPECT_EQ(label->KolomGrid(), nullptr);
    EXPECT_EQ(label->KolomNr(), -1);
    EXPECT_EQ(line->KolomNr(), -1);
}

TEST_F(LayoutTest, NumberHeaderIsRightAligned)
{
    TKolomGrid* grid = addGrid("Rechts", [](TKolomGrid& g) {
        g.SetFixedRows(1);
        g.Column(0).SetValidatie(valPosInt);
        g.Column(0).SetMaxKars(6);
        g.Column(0).SetKopRegel("Nr");
    });
    // The header text is 'Nr' right-aligned to TekenKars()+1 characters. In the painted image, the
    // leftmost pixel with grey below 100 must lie in the right half of the cell.
    EXPECT_EQ(grid->Cells(0, 0), AlignRight("Nr", grid->Column(0).TekenKars() + 1));
    const QImage image = grid->grab().toImage();
    const TGridRectPx r = grid->CellRect(0, 0);
    int leftmostInk = r.Left + r.Width;
    for (int x = r.Left; x < r.Left + r.Width; ++x)
        for (int y = r.Top; y < r.Top + r.Height; ++y)
            if (qGray(image.pixel(x, y)) < 100)
                leftmostInk = std::min(leftmostInk, x);
    EXPECT_GT(leftmostInk, r.Left + r.Width / 2);
}

TEST_F(LayoutTest, SmallScreenScalingAndTheObsoleteDecimals)
{
    TKolomGrid* grid = addGrid("Klein", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    // FormScaled is called after each change of ScreenClass: class 1 gives 17-pixel rows and class
    // 0 gives 15, with an 8-point font and a height of one row plus 3.
    ScreenClass = 1;
    grid->FormScaled();
    EXPECT_EQ(grid->DefaultRowHeight(), 17);
    ScreenClass = 0;
    grid->FormScaled();
    EXPECT_EQ(grid->DefaultRowHeight(), 15);
    EXPECT_EQ(grid->font().pointSize(), 8);
    EXPECT_EQ(grid->height(), 15 + 3);
    // Setting the grid-wide decimals is not applied; it only produces the error text naming the
    // grid.
    grid->SetDecimalen(2);
    EXPECT_EQ(boxes.Last().text, "Fout in Klein: Decimalen mag geen waarde meer bevatten.\r\n"
                                 "Decimalen zijn nu een property van een kolom! Verwijder waarde uit DFM!");
}

// --- Painting ---

class PaintTest : public LayoutTest
{
protected:
    // Masks off alpha so that colours compare as plain RGB.
    static QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
    static QRgb rgb(TColor colour) { return ToQColor(colour).rgb() & 0xFFFFFF; }
    // Returns the lowest grey level inside r, or 255 when the rectangle is all white or empty; low
    // values mean dark ink.
    static int darkest(const QImage& image, const TGridRectPx& r)
    {
        int result = 255;
        for (int x = r.Left; x < r.Left + r.Width; ++x)
            for (int y = r.Top; y < r.Top + r.Height; ++y)
                result = std::min(result, qGray(image.pixel(x, y)));
        return result;
    }
};

TEST_F(PaintTest, ReadOnlyColumnsShowNoLineBetweenThemAndTheEditableOneIsBoxed)
{
    TKolomGrid* grid = addGrid("Kleuren", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        g.Column(0).SetReadonly(true);
        g.Column(1).SetReadonly(true);
        g.Column(2).SetValidatie(valPosInt);
    });
    const QImage image = grid->grab().toImage();
    const TGridRectPx c0 = grid->CellRect(0, 0);
    const TGridRectPx c1 = grid->CellRect(1, 0);
    const TGridRectPx c2 = grid->CellRect(2, 0);
    // Colours are sampled at mid-height on each column's right edge and just below the cells.
    // Between read-only columns the read-only fill continues, while the editable column has border
    // lines beside and beneath it.
    const int midY = c0.Top + c0.Height / 2;
    const QRgb readOnly = rgb(grid->ReadOnlyColor());
    const QRgb line = rgb(grid->BorderColorValue());
    EXPECT_EQ(at(image, c0.Left + 3, midY), readOnly);
    EXPECT_EQ(at(image, c0.Left + c0.Width, midY), readOnly); // no line between read-only ones
    EXPECT_EQ(at(image, c1.Left + c1.Width, midY), line); // the editable neighbour is boxed
    EXPECT_EQ(at(image, c2.Left + c2.Width, midY), line);
    EXPECT_EQ(at(image, c2.Left + 3, c2.Top + c2.Height), line); // below the editable cell
    EXPECT_EQ(at(image, c0.Left + 3, c0.Top + c0.Height), readOnly); // below a read-only one
    EXPECT_NE(at(image, c2.Left + 3, midY), readOnly);
    EXPECT_EQ(grid->Current().X, 2); // moved to the editable column
}

// What the viewport of a grid is asked to paint.
class PaintedRegion final : public QObject
{
public:
    explicit PaintedRegion(QWidget* watched) : m_watched(watched) { watched->installEventFilter(this); }
    // The filter is removed in the destructor, so the watched widget must outlive this object.
    ~PaintedRegion() override { m_watched->removeEventFilter(this); }
    PaintedRegion(const PaintedRegion&) = delete;
    PaintedRegion& operator=(const PaintedRegion&) = delete;
    QRegion region;

protected:
    // Adds the region of every paint event and returns false, so the viewport still paints as
    // usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_watched;
};

TEST_F(PaintTest, AWrittenCellIsPaintedOnlyWhenItEndsWithAnotherText)
{
    TKolomGrid* grid = addGrid("Twee", [](TKolomGrid& g) {
        g.SetKolomCount(3);
        for (int c = 0; c < 3; ++c)
            g.Column(c).SetValidatie(valInt);
    });
    grid->SetCells(0, 0, "1");
    grid->SetCells(1, 0, "2");
    grid->SetCells(2, 0, "3");
    showHost();
    settle();
    PaintedRegion painted(grid->viewport());
    // A recalculation writes a figure and then the page's own text over it, the one the cell shows (the current
    // cell, under its editor, is left out).
    ASSERT_EQ(grid->Current().X, 0);
    // Between settles, (1,0) ends up holding its old text, so only (2,0) may appear in the painted
    // region.
    grid->SetCells(1, 0, "-1");
    grid->SetCells(1, 0, "2");
    grid->SetCells(2, 0, "4");
    settle();
    const TGridRectPx changed = grid->CellRect(2, 0);
    EXPECT_EQ(painted.region, QRegion(changed.Left, changed.Top, changed.Width, changed.Height));
    EXPECT_EQ(grid->Cells(1, 0), "2");
    EXPECT_EQ(grid->Cells(2, 0), "4");
}

TEST_F(PaintTest, InactiveGridIsReadOnlyColouredWithGreyText)
{
    TKolomGrid* grid = addGrid("Uit", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    grid->SetCells(0, 0, "888");
    const int activeInk = darkest(grid->grab().toImage(), grid->CellRect(0, 0));
    // Inactive, the cell background takes the read-only colour. The active ink is below 60, and
    // the inactive darkest pixel must be more than 40 levels lighter.
    grid->SetActief(false);
    const QImage image = grid->grab().toImage();
    const TGridRectPx r = grid->CellRect(0, 0);
    EXPECT_EQ(at(image, r.Left + 1, r.Top + 1), rgb(grid->ReadOnlyColor()));
    EXPECT_LT(activeInk, 60);
    EXPECT_GT(darkest(image, r), activeInk + 40); // grey, not black
}

TEST_F(PaintTest, LinesFollowScrolling)
{
    TKolomGrid* grid = addGrid("Schuiven", [](TKolomGrid& g) {
        g.SetKolomCount(5);
        g.SetKolomCountShow(2);
        for (int c = 0; c < 5; ++c)
            g.Column(c).SetValidatie(valPosInt);
        g.Column(3).SetReadonly(true);
    });
    // Five columns with two shown give a horizontal scroll bar. Scrolling to column 2 puts it at x
    // 0 and sets the bar to 2. Column 3 is filled read-only yet has a line on its right because
    // column 4 is editable.
    EXPECT_EQ(grid->ScrollBarsValue(), TScrollBars::Horizontal);
    grid->ScrollTo({2, 0});
    EXPECT_EQ(grid->TopLeft().X, 2);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 2);
    const QImage image = grid->grab().toImage();
    const TGridRectPx c2 = grid->CellRect(2, 0);
    const TGridRectPx c3 = grid->CellRect(3, 0);
    ASSERT_EQ(c2.Left, 0);
    const int midY = c2.Top + c2.Height / 2;
    EXPECT_EQ(at(image, c2.Left + c2.Width, midY), rgb(grid->BorderColorValue()));
    EXPECT_EQ(at(image, c3.Left + 2, midY), rgb(grid->ReadOnlyColor()));
    EXPECT_EQ(at(image, c3.Left + c3.Width, midY), rgb(grid->BorderColorValue())); // next column editable
}

TEST_F(PaintTest, NewGridIsOneCellWithAFrameLineAboveAndLeft)
{
    auto* grid = new TKolomGrid(&host);
    grid->move(40, 40);
    grid->Loaded();
    // An unconfigured grid has one cell, no fixed rows or columns, no scroll bars and no border of
    // its own.
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedCols() + grid->FixedRows(), 0);
    EXPECT_EQ(grid->ScrollBarsValue(), TScrollBars::None);
    EXPECT_EQ(grid->BorderStyleValue(), TGridBorderStyle::bsNone);
    host.resize(300, 200);
    showHost();
    // The frame is a separate TGridBorder widget on the host that ignores the mouse. It draws a
    // line one pixel above and one pixel left of the grid at (40,40), but not two pixels away.
    TGridBorder* border = grid->Border();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->parentWidget(), &host);
    EXPECT_EQ(border->objectName(), QStringLiteral("BorderOf"));
    EXPECT_TRUE(border->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QImage image = host.grab().toImage();
    const QRgb line = rgb(grid->BorderColorValue());
    EXPECT_EQ(at(image, 40 + 5, 39), line); // above
    EXPECT_EQ(at(image, 39, 40 + 5), line); // left
    EXPECT_NE(at(image, 40 + 5, 38), line);
}

TEST_F(PaintTest, SchemeGridColourIsTheCellBackground)
{
    TKolomGrid* grid = addGrid("Donker", [](TKolomGrid& g) { g.Column(0).SetValidatie(valPosInt); });
    // The GridColour dynamic property, set to black, becomes the cell background colour.
    grid->setProperty("GridColour", 0x000000u);
    const QImage image = grid->grab().toImage();
    const TGridRectPx r = grid->CellRect(0, 0);
    EXPECT_EQ(at(image, r.Left + 1, r.Top + 1), 0u);
}

} // namespace
