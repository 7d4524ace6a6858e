#pragma once

#include <QLayout>
#include <QPointer>

#include <unordered_map>
#include <vector>

// A table of typed grids on a page: grids side by side under their headings, a column of row captions beside the
// first grid, rows of labels under the grids (each label tied to a column of one grid, with a caption in the
// captions column), and notes under everything.
//
// Who places a label tied to a grid column: the grid decides where it stands across — its SetSizeGridGoed
// (AlignCalcLabels) gives the label the column's left edge and width, as it always did — and this layout decides
// where it stands down: the row under the grids. The layout never sets a tied label's left or width; when it moves
// a grid it moves the grid's labels by the same distance, so what the grid aligned stays aligned. A grid that
// changes its own size (a new font, a scale) makes the layout stack the rows again. Everything here is laid out,
// so ScaleFormBy leaves it to the layout and the grids.

class QWidget;

// A label or line that a grid places under one of its columns (the computed-value label, the line).
class IGridColumnTie
{
public:
    virtual ~IGridColumnTie() = default;
    [[nodiscard]] virtual QWidget* KolomGrid() const = 0;
    [[nodiscard]] virtual int KolomNr() const = 0;
    // Ties the control to the column (grid none, column -1: untied).
    virtual void SetKolomGrid(QWidget* grid, int column) = 0;
};

// Where a grid draws its data rows, for captions beside them (grid coordinates; header rows are above row 0).
class IGridRowGeometry
{
public:
    virtual ~IGridRowGeometry() = default;
    [[nodiscard]] virtual int DataRowTop(int row) const = 0;
    [[nodiscard]] virtual int DataRowHeight(int row) const = 0;
};

class GridTableLayout final : public QLayout
{
public:
    explicit GridTableLayout(QWidget* parent);
    ~GridTableLayout() override;

    // A grid right of the previous one, under `heading` (none: no heading). Gives its index.
    int AddGrid(QWidget* grid, QWidget* heading);
    // The captions of the first grid's data rows (caption i beside data row i). A grid without IGridRowGeometry
    // shares its height evenly among the captions.
    void AddRowCaption(QWidget* caption);
    // A row under the grids with a caption in the captions column (none: empty). Gives its index.
    int AddTiedRow(QWidget* caption);
    // A label on a tied row; `grid` places it across (IGridColumnTie).
    void AddTiedLabel(int row, QWidget* label, QWidget* grid);
    // A note under the tied rows over the whole width.
    void AddNote(QWidget* note);

    [[nodiscard]] int GridCount() const { return static_cast<int>(m_grids.size()); }

    // While alive, a size change `widget` asks for (its updateGeometry) is heard by the table holding it as a change
    // of that widget alone: when its size, as far as the table uses it, is the same, the table is not laid out again
    // (a total that changes its digits keeps its row). Anything else the table hears meanwhile lays it out as always.
    // Wrap only a change of the widget's own content that moves nothing else.
    class OwnChange
    {
    public:
        explicit OwnChange(const QWidget* widget);
        ~OwnChange();
        OwnChange(const OwnChange&) = delete;
        OwnChange& operator=(const OwnChange&) = delete;

    private:
        const QWidget* m_previous;
    };

    // QLayout
    void addItem(QLayoutItem* item) override; // a note
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] int count() const override { return static_cast<int>(m_items.size()); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override { return sizeHint(); }
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Grid
    {
        QPointer<QWidget> widget;
        QPointer<QWidget> heading;
    };
    struct TiedRow
    {
        QPointer<QWidget> caption;
        std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> labels; // label, grid
    };

    QSize arrange(const QRect& rect, bool apply) const;
    void track(QWidget* widget);
    // The widget's size hint as it was measured, and the part of it the table uses (none: not laid out since).
    [[nodiscard]] QSize measure(const QWidget* widget) const;
    [[nodiscard]] QSize usedPart(const QWidget* widget, QSize hint) const;

    std::vector<QLayoutItem*> m_items;
    std::vector<Grid> m_grids;
    std::vector<QPointer<QWidget>> m_rowCaptions;
    std::vector<TiedRow> m_tiedRows;
    std::vector<QPointer<QWidget>> m_notes;
    // What the last arrangement measured, until the table hears of a change it cannot place.
    mutable std::unordered_map<const QWidget*, QSize> m_measured;
};
