#pragma once

#include <QDialog>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QCalendarWidget;
class QDate;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class TKolomGrid;

// The typed grid's small dialogs: the block dialog, the country-code dialog and the date picker, with the calls
// the grid's commands make.

// --- Block copy ("Bewerken meerdere cellen") ---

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

// Runs the block dialog over the grid (a grid of one cell selects the editor's text instead). Closed by Delete,
// "Wissen", "Knippen" or Ctrl+X, the selected cells of the editable columns are cleared and bound, with one undo
// entry for the block and one recalculation. True when cells changed.
bool RunGridCopyDialog(TKolomGrid& grid);

// --- Country code ("Landcode invoegen") ---

struct TLand
{
    std::string Naam; // cp1252
    std::string Code;
};
using TLanden = std::vector<TLand>;

// Kind 1: "(geen)" and the 249 countries with their three-letter codes in Dutch alphabetical order; kind 2: "Nvt"
// with code "xxx"; any other kind leaves the list empty.
void LoadCountryList(TLanden& list, int kind);
using CountryListLoader = std::function<void(TLanden&, int)>;
// The routine Fill loads with (LoadCountryList unless replaced); gives back the previous one.
CountryListLoader SetCountryListLoader(CountryListLoader loader);

class TdlgLand : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgLand(QWidget* owner = nullptr);

    // Loads the list of the kind, one radio button per name, and sizes the dialog.
    void Fill(int kind);
    void SelectByCode(const std::string& code);
    void SelectByName(const std::string& name);
    // The code of the selected entry; throws EVynFouten "Landenlijst niet geset" before Fill.
    [[nodiscard]] std::string SelectedCode() const;
    [[nodiscard]] std::string SelectedName() const;
    [[nodiscard]] int ItemIndex() const;
    [[nodiscard]] int Count() const { return static_cast<int>(m_list.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select(int index);

    TLanden m_list;
    int m_kind = 0;
    int m_columns = 10;
    QScrollArea* m_scroll = nullptr;
    QGroupBox* m_group = nullptr;
    std::vector<QRadioButton*> m_buttons;
};

// Runs the country dialog on the cell of a text column (valTekst, valTekstMetAcc): the code in the cell (blanks
// removed, upper case) is preselected, OK writes the chosen code ("" for "(geen)") and commits. True when OK.
bool RunCountryDialog(TKolomGrid& grid, int col, int row);

// --- Date picker ("Kies datum") ---

class TdlgKiesDatum : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgKiesDatum(QWidget* owner = nullptr);
    [[nodiscard]] QCalendarWidget* Calendar() const { return m_calendar; }
    // Page Up / Page Down: one month back or on, the day kept or the month's last day (February has 28).
    static QDate MoveMonth(const QDate& date, int months);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* m_calendar = nullptr;
};

// Shows the picker on the date of the text ("ddmmyyyy" or "ddmmyy"; today when unreadable). OK: the text becomes
// the chosen date as "ddmmyyyy", cut to maxLength, and true; Cancel: false and the text unchanged.
bool PickDate(std::string& dateText, int maxLength, QWidget* owner = nullptr);

// The grid's calendar: the picker on today's date; OK writes the date written out (valTekst, valTekstMetAcc) or
// as "ddmmyyyy" (valDatumEE) and commits. False, with nothing changed, on Cancel and in other columns.
bool RunDatePicker(TKolomGrid& grid, int col, int row);
