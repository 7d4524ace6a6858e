#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QRadioButton;
class QScrollArea;
class TKolomGrid;

// The country-code dialog ("Landcode invoegen"), its list and the grid command that runs it. Tested in
// tests/controls/GridDialogs_test.cpp.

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
