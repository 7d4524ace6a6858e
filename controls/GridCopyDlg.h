#pragma once

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>

class QTableWidget;
class TKolomGrid;

// The block dialog ("Bewerken meerdere cellen") and the grid command that runs it. Tested in
// tests/controls/GridDialogs_test.cpp.

// Grid1 shows the cells as shown, Grid2 (hidden) holds their raw texts. OK: the selection was copied; mrYes: the
// selection is to be cleared (after copying it for "Knippen" and Ctrl+X).
class TGridCopyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TGridCopyDlg(QWidget* owner = nullptr);

    // Sizes both grids; `fixedCols`/`fixedRows` are shown grey and cannot be selected.
    void SetSize(int columns, int rows, int fixedCols, int fixedRows);
    void SetCell(int column, int row, const std::string& shown, const std::string& raw);
    void SetCurrent(int column, int row);
    [[nodiscard]] QTableWidget* Grid1() const { return m_grid1; }
    // The selected rectangle of Grid1 within its data cells (left, top, right, bottom); empty when none.
    [[nodiscard]] QRect Selection() const;
    // The raw texts of the selection: TAB between cells, CR LF after every row (cp1252).
    [[nodiscard]] std::string SelectionText() const;
    // Puts SelectionText on the clipboard.
    void bbKopieerClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* m_grid1 = nullptr;
    QTableWidget* m_grid2 = nullptr;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
};

// Widens every column of `table` so that its texts show whole: at least `gridWidth(column)`, each value on one line,
// each of the first `headerRows` rows wrapped between words (those rows grow to their lines). The width of all
// columns together.
int FitCopyColumns(QTableWidget& table, int headerRows, const std::function<int(int)>& gridWidth);

// Runs the block dialog over the grid (a grid of one cell selects the editor's text instead). Closed by Delete,
// "Wissen", "Knippen" or Ctrl+X, the selected cells of the editable columns are cleared and bound, with one undo
// entry for the block and one recalculation. True when cells changed.
bool RunGridCopyDialog(TKolomGrid& grid);
