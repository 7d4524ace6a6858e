/*
 * Holds the grid's three modal helpers: a block copy/clear dialog, a country-code picker and a
 * date picker, each with a Run function that checks the column, runs the dialog and writes back
 * into a TKolomGrid. The country and date commands write through writeCell, which makes the target
 * cell current and commits it. The block command instead clears cells directly, collects their
 * bound values for one Commit and adds one undo record. TdlgLand::Fill gets its country list from
 * a replaceable loader, LoadCountryList by default, and builds one radio button per entry.
 */
#include "controls/GridDialogs.h"

#include "base/MessageBox.h"
#include "base/ProgramState.h"
#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/VynErrors.h"
#include "base/gui/wtAlgAllForms.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllFormat.h"
#include "controls/KolSGrid32.h"
#include "controls/KolSGrid32Rules.h"
#include "framework/wtAlg32VarList.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

// Writes a cell through the grid's pipeline: the cell becomes current and is committed.
void writeCell(TKolomGrid& grid, int col, int row, const std::string& text)
{
    // Moving only when needed avoids leaving and re-entering a cell that is already current.
    const TGridCoord current = grid.Current();
    if (!(current == TGridCoord{col, row}))
        grid.GotoCellData(col, row - grid.FixedRows());
    grid.SetCells(col, row, text);
    // The commit comes after the text is set, so the new text is what gets committed.
    grid.CommitCell();
}

} // namespace

// --- Block copy ---

TGridCopyDlg::TGridCopyDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GridCopyDlg"));
    setWindowTitle(QStringLiteral("Bewerken meerdere cellen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Grid1 is the visible table the user selects in; it filters its own key presses.
    m_grid1 = new QTableWidget(this);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    m_grid1->horizontalHeader()->hide();
    m_grid1->verticalHeader()->hide();
    m_grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid1->installEventFilter(this);
    layout->addWidget(m_grid1);
    // Grid2 is never shown; it keeps the raw text of each cell at the same coordinates, for
    // copying.
    m_grid2 = new QTableWidget(this);
    m_grid2->setObjectName(QStringLiteral("Grid2"));
    m_grid2->hide();

    auto* buttons = new QHBoxLayout;
    auto* kopieer = new QPushButton(QStringLiteral("Kopiëren"), this);
    kopieer->setObjectName(QStringLiteral("bbKopieer"));
    kopieer->setDefault(true);
    auto* wissen = new QPushButton(QStringLiteral("Wissen"), this);
    wissen->setObjectName(QStringLiteral("bbWissen"));
    auto* knippen = new QPushButton(QStringLiteral("Knippen"), this);
    knippen->setObjectName(QStringLiteral("bbKnippen"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    buttons->addStretch();
    for (QPushButton* b : {kopieer, wissen, knippen, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Kopiëren copies and closes with mrOk, Wissen closes with mrYes, Knippen copies and closes
    // with mrYes, Annuleren closes with mrCancel; the cells are cleared only for mrYes.
    connect(kopieer, &QPushButton::clicked, this, [this] {
        bbKopieerClick();
        done(mrOk);
    });
    connect(wissen, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(knippen, &QPushButton::clicked, this, [this] {
        bbKopieerClick();
        done(mrYes);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TGridCopyDlg::SetSize(int columns, int rows, int fixedCols, int fixedRows)
{
    // Stored first: SetCell greys cells by these bounds and Selection clamps by them.
    m_fixedCols = fixedCols;
    m_fixedRows = fixedRows;
    for (QTableWidget* g : {m_grid1, m_grid2}) {
        g->setColumnCount(columns);
        g->setRowCount(rows);
    }
}

void TGridCopyDlg::SetCell(int column, int row, const std::string& shown, const std::string& raw)
{
    auto* item = new QTableWidgetItem(QtFromCp1252(shown));
    // Fixed cells keep only ItemIsEnabled, so they cannot be selected, and take the button colour.
    if (column < m_fixedCols || row < m_fixedRows) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(palette().button());
    }
    m_grid1->setItem(row, column, item);
    m_grid2->setItem(row, column, new QTableWidgetItem(QtFromCp1252(raw)));
}

void TGridCopyDlg::SetCurrent(int column, int row) { m_grid1->setCurrentCell(row, column); }

// Bounding box of all ranges, with left and top pushed past the fixed area. Example: one fixed
// column and one fixed row, selection (0,0)-(2,4) gives (1,1)-(2,4); a selection only in fixed
// cells gives an empty rectangle.
QRect TGridCopyDlg::Selection() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid1->selectedRanges();
    if (ranges.isEmpty())
        return {};
    int left = ranges.front().leftColumn();
    int top = ranges.front().topRow();
    int right = ranges.front().rightColumn();
    int bottom = ranges.front().bottomRow();
    for (const QTableWidgetSelectionRange& r : ranges) {
        left = std::min(left, r.leftColumn());
        top = std::min(top, r.topRow());
        right = std::max(right, r.rightColumn());
        bottom = std::max(bottom, r.bottomRow());
    }
    left = std::max(left, m_fixedCols);
    top = std::max(top, m_fixedRows);
    if (left > right || top > bottom)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Raw texts from Grid2, tab-separated within a row and CR LF after each row; a cell without an
// item adds an empty field.
std::string TGridCopyDlg::SelectionText() const
{
    const QRect s = Selection();
    std::string text;
    if (s.isEmpty())
        return text;
    for (int row = s.top(); row <= s.bottom(); ++row) {
        for (int column = s.left(); column <= s.right(); ++column) {
            if (const QTableWidgetItem* item = m_grid2->item(row, column))
                text += Cp1252FromQt(item->text());
            if (column < s.right())
                text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

// Converted from cp1252 to a QString before it reaches the clipboard.
void TGridCopyDlg::bbKopieerClick() { QGuiApplication::clipboard()->setText(QtFromCp1252(SelectionText())); }

bool TGridCopyDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Delete closes with mrYes without copying; Ctrl+C copies and closes with mrOk, Ctrl+X
        // copies and closes with mrYes.
        if (key->key() == Qt::Key_Delete) {
            done(mrYes);
            return true;
        }
        if (ctrl && (key->key() == Qt::Key_C || key->key() == Qt::Key_X)) {
            bbKopieerClick();
            done(key->key() == Qt::Key_C ? mrOk : mrYes);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the grid into the dialog, shows it over the grid and, when it closes with mrYes, clears
// the selected editable cells.
bool RunGridCopyDialog(TKolomGrid& grid)
{
    const int dataRows = grid.RowCount() - grid.FixedRows();
    const int columns = grid.ColCount() - grid.FixedCols();
    // A grid with at most one data row and at most one data column opens no dialog: the editor's
    // text is selected and the result is false.
    if (dataRows <= 1 && columns <= 1) {
        if (TVynInplaceEdit* editor = grid.InplaceEditor())
            editor->selectAll();
        return false;
    }
    TGridCopyDlg dialog(&grid);
    dialog.setFont(grid.font());
    dialog.SetSize(grid.ColCount(), grid.RowCount(), grid.FixedCols(), grid.FixedRows());
    const TGridCoord current = grid.Current();
    const TVynInplaceEdit* editor = grid.InplaceEditor();
    const bool editing = editor != nullptr && editor->isVisible();
    for (int row = 0; row < grid.RowCount(); ++row) {
        dialog.Grid1()->setRowHeight(row, grid.DefaultRowHeight());
        for (int column = 0; column < grid.ColCount(); ++column) {
            const std::string text = grid.Cells(column, row);
            const bool dataCell = row >= grid.FixedRows() && column < grid.ColumnListCount();
            // Only a visible editor on the current data cell gets its text formatted for display;
            // its raw copy stays as typed.
            if (editing && current == TGridCoord{column, row} && dataCell) {
                const TColObject& c = grid.Column(column);
                dialog.SetCell(column, row,
                               FormatValueText(text, c.DisplayNul(), c.Decs(), c.Validatie(), c.CellWidthChars(),
                                               c.ValutaDisp() != vdGeen, c.ShownCurrency()),
                               text);
            } else {
                // Other data cells copy their StripString form; fixed cells and columns without a
                // column object copy their text unchanged.
                dialog.SetCell(column, row, text, dataCell ? StripString(text, grid.Column(column)) : text);
            }
        }
    }
    // Columns keep the grid's widths. Example: three columns of 100 give 8 + 3 × 101 = 311, raised
    // to the 460-pixel minimum.
    int width = 8;
    for (int column = 0; column < grid.ColCount(); ++column) {
        dialog.Grid1()->setColumnWidth(column, grid.ColWidth(column));
        width += grid.ColWidth(column) + 1;
    }
    dialog.SetCurrent(current.X, current.Y);
    // Same height as the grid plus 60 pixels for the buttons.
    dialog.resize(std::max(460, width), grid.height() + 60);
    dialog.move(grid.mapToGlobal(QPoint(-4, -4)));
    const int result = dialog.exec();
    if (result != mrYes)
        return false;

    const QRect block = dialog.Selection();
    if (block.isEmpty())
        return false;
    // One undo entry for the block: its former texts, pasted back at its top-left cell.
    std::string former;
    // The former block texts, read-only cells included, become one undo entry anchored at the
    // block's top-left cell.
    for (int row = block.top(); row <= block.bottom(); ++row) {
        for (int column = block.left(); column <= block.right(); ++column) {
            former += grid.Cells(column, row);
            if (column < block.right())
                former += '\t';
        }
        former += "\r\n";
    }
    bool changed = false;
    // The cleared cells are committed together: one recalculation.
    std::vector<TBindingValue> values;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        // Columns without a column object are left alone; read-only and empty cells are skipped
        // and do not set changed.
        for (int column = block.left(); column <= block.right() && column < grid.ColumnListCount(); ++column) {
            if (grid.IsColumnReadOnly(column) || grid.Cells(column, row).empty())
                continue;
            grid.SetCells(column, row, "");
            changed = true;
            // The value read after clearing is the one sent to Commit; cells without a binding are
            // cleared without it.
            if (const TBinding binding = CellBinding(&grid, column, row - grid.FixedRows())) {
                TBindingValue value{binding, {}};
                grid.GetCellValue(column, row - grid.FixedRows(), value.Value);
                values.push_back(std::move(value));
            }
        }
    }
    if (!changed)
        return false;
    TVarList* list = BindingListOf(&grid);
    // Here the undo entry is added before the commit runs.
    if (list != nullptr)
        list->UndoList().Add(TUndoRec{&grid, block.left(), block.top(), former});
    // When Commit returns false and AutoRecalc is set, the list's bindings are recalculated here
    // instead.
    if (!Commit(values) && AutoRecalc && list != nullptr)
        RecalcBindings(*list);
    return true;
}

// --- Country code ---

namespace {

// One row of the country table: a code and its display name.
struct CountryEntry
{
    const char* code;
    const char* name; // cp1252
};

// Kind 1, after "(geen)": Dutch short names in Dutch alphabetical order.
constexpr CountryEntry kCountries[] = {
    {"AFG", "Afghanistan"},
    {"ALA", "\xC5land"},
    {"ALB", "Albani\xEB"},
    {"DZA", "Algerije"},
    {"VIR", "Amerikaanse Maagdeneilanden"},
    {"ASM", "Amerikaans-Samoa"},
    {"AND", "Andorra"},
    {"AGO", "Angola"},
    {"AIA", "Anguilla"},
    {"ATA", "Antarctica"},
    {"ATG", "Antigua en Barbuda"},
    {"ARG", "Argentini\xEB"},
    {"ARM", "Armeni\xEB"},
    {"ABW", "Aruba"},
    {"AUS", "Australi\xEB"},
    {"AZE", "Azerbeidzjan"},
    {"BHS", "Bahama's"},
    {"BHR", "Bahrein"},
    {"BGD", "Bangladesh"},
    {"BRB", "Barbados"},
    {"BEL", "Belgi\xEB"},
    {"BLZ", "Belize"},
    {"BEN", "Benin"},
    {"BMU", "Bermuda"},
    {"BTN", "Bhutan"},
    {"BOL", "Bolivia"},
    {"BES", "Bonaire, Saba, St Eustatius"},
    {"BIH", "Bosni\xEB en Herzegovina"},
    {"BWA", "Botswana"},
    {"BVT", "Bouveteiland"},
    {"BRA", "Brazili\xEB"},
    {"VGB", "Britse Maagdeneilanden"},
    {"IOT", "Brits Indische Oceaanterritorium"},
    {"BRN", "Brunei"},
    {"BGR", "Bulgarije"},
    {"BFA", "Burkina Faso"},
    {"BDI", "Burundi"},
    {"KHM", "Cambodja"},
    {"CAN", "Canada"},
    {"CAF", "Centraal-Afrikaanse Republiek"},
    {"CHL", "Chili"},
    {"CHN", "China"},
    {"CXR", "Christmaseiland"},
    {"CCK", "Cocoseilanden"},
    {"COL", "Colombia"},
    {"COM", "Comoren"},
    {"COG", "Congo-Brazzaville"},
    {"COD", "Congo-Kinshasa"},
    {"COK", "Cookeilanden"},
    {"CRI", "Costa Rica"},
    {"CUB", "Cuba"},
    {"CUW", "Cura\xE7"
            "ao"},
    {"CYP", "Cyprus"},
    {"DNK", "Denemarken"},
    {"DJI", "Djibouti"},
    {"DMA", "Dominica"},
    {"DOM", "Dominicaanse Republiek"},
    {"DEU", "Duitsland"},
    {"ECU", "Ecuador"},
    {"EGY", "Egypte"},
    {"SLV", "El Salvador"},
    {"GNQ", "Equatoriaal-Guinea"},
    {"ERI", "Eritrea"},
    {"EST", "Estland"},
    {"ETH", "Ethiopi\xEB"},
    {"FRO", "Faer\xF6"
            "er"},
    {"FLK", "Falklandeilanden"},
    {"FJI", "Fiji"},
    {"PHL", "Filipijnen"},
    {"FIN", "Finland"},
    {"FRA", "Frankrijk"},
    {"ATF", "Franse Zuidelijke Gebieden"},
    {"GUF", "Frans-Guyana"},
    {"PYF", "Frans-Polynesi\xEB"},
    {"GAB", "Gabon"},
    {"GMB", "Gambia"},
    {"GEO", "Georgi\xEB"},
    {"GHA", "Ghana"},
    {"GIB", "Gibraltar"},
    {"GRD", "Grenada"},
    {"GRC", "Griekenland"},
    {"GRL", "Groenland"},
    {"GLP", "Guadeloupe"},
    {"GUM", "Guam"},
    {"GTM", "Guatemala"},
    {"GGY", "Guernsey"},
    {"GIN", "Guinee"},
    {"GNB", "Guinee-Bissau"},
    {"GUY", "Guyana"},
    {"HTI", "Ha\xEFti"},
    {"HMD", "Heard en McDonaldeilanden"},
    {"HND", "Honduras"},
    {"HUN", "Hongarije"},
    {"HKG", "Hongkong"},
    {"IRL", "Ierland"},
    {"ISL", "IJsland"},
    {"IND", "India"},
    {"IDN", "Indonesi\xEB"},
    {"IRQ", "Irak"},
    {"IRN", "Iran"},
    {"ISR", "Isra\xEBl"},
    {"ITA", "Itali\xEB"},
    {"CIV", "Ivoorkust"},
    {"JAM", "Jamaica"},
    {"JPN", "Japan"},
    {"YEM", "Jemen"},
    {"JEY", "Jersey"},
    {"JOR", "Jordani\xEB"},
    {"CYM", "Kaaimaneilanden"},
    {"CPV", "Kaapverdi\xEB"},
    {"CMR", "Kameroen"},
    {"KAZ", "Kazachstan"},
    {"KEN", "Kenia"},
    {"KGZ", "Kirgizi\xEB"},
    {"KIR", "Kiribati"},
    {"UMI", "Kleine afgelegen eilanden van de VS"},
    {"KWT", "Koeweit"},
    {"HRV", "Kroati\xEB"},
    {"LAO", "Laos"},
    {"LSO", "Lesotho"},
    {"LVA", "Letland"},
    {"LBN", "Libanon"},
    {"LBR", "Liberia"},
    {"LBY", "Libi\xEB"},
    {"LIE", "Liechtenstein"},
    {"LTU", "Litouwen"},
    {"LUX", "Luxemburg"},
    {"MAC", "Macau"},
    {"MKD", "Macedoni\xEB"},
    {"MDG", "Madagaskar"},
    {"MWI", "Malawi"},
    {"MDV", "Maldiven"},
    {"MYS", "Maleisi\xEB"},
    {"MLI", "Mali"},
    {"MLT", "Malta"},
    {"IMN", "Man"},
    {"MAR", "Marokko"},
    {"MHL", "Marshalleilanden"},
    {"MTQ", "Martinique"},
    {"MRT", "Mauritani\xEB"},
    {"MUS", "Mauritius"},
    {"MYT", "Mayotte"},
    {"MEX", "Mexico"},
    {"FSM", "Micronesia"},
    {"MDA", "Moldavi\xEB"},
    {"MCO", "Monaco"},
    {"MNG", "Mongoli\xEB"},
    {"MNE", "Montenegro"},
    {"MSR", "Montserrat"},
    {"MOZ", "Mozambique"},
    {"MMR", "Myanmar"},
    {"NAM", "Namibi\xEB"},
    {"NRU", "Nauru"},
    {"NLD", "Nederland"},
    {"NPL", "Nepal"},
    {"NIC", "Nicaragua"},
    {"NCL", "Nieuw-Caledoni\xEB"},
    {"NZL", "Nieuw-Zeeland"},
    {"NER", "Niger"},
    {"NGA", "Nigeria"},
    {"NIU", "Niue"},
    {"MNP", "Noordelijke Marianen"},
    {"PRK", "Noord-Korea"},
    {"NOR", "Noorwegen"},
    {"NFK", "Norfolk"},
    {"UGA", "Oeganda"},
    {"UKR", "Oekra\xEFne"},
    {"UZB", "Oezbekistan"},
    {"OMN", "Oman"},
    {"AUT", "Oostenrijk"},
    {"TLS", "Oost-Timor"},
    {"PAK", "Pakistan"},
    {"PLW", "Palau"},
    {"PSE", "Palestina"},
    {"PAN", "Panama"},
    {"PNG", "Papoea-Nieuw-Guinea"},
    {"PRY", "Paraguay"},
    {"PER", "Peru"},
    {"PCN", "Pitcairneilanden"},
    {"POL", "Polen"},
    {"PRT", "Portugal"},
    {"PRI", "Puerto Rico"},
    {"QAT", "Qatar"},
    {"REU", "R\xE9union"},
    {"ROU", "Roemeni\xEB"},
    {"RUS", "Rusland"},
    {"RWA", "Rwanda"},
    {"BLM", "Saint-Barth\xE9lemy"},
    {"KNA", "Saint Kitts en Nevis"},
    {"LCA", "Saint Lucia"},
    {"SPM", "Saint-Pierre en Miquelon"},
    {"VCT", "Saint Vincent en de Grenadines"},
    {"SLB", "Salomonseilanden"},
    {"WSM", "Samoa"},
    {"SMR", "San Marino"},
    {"SAU", "Saoedi-Arabi\xEB"},
    {"STP", "Sao Tom\xE9 en Principe"},
    {"SEN", "Senegal"},
    {"SRB", "Servi\xEB"},
    {"SYC", "Seychellen"},
    {"SLE", "Sierra Leone"},
    {"SGP", "Singapore"},
    {"SHN", "Sint-Helena"},
    {"MAF", "Sint-Maarten (Frans deel)"},
    {"SXM", "Sint Maarten"},
    {"SVN", "Sloveni\xEB"},
    {"SVK", "Slowakije"},
    {"SDN", "Soedan"},
    {"SOM", "Somali\xEB"},
    {"ESP", "Spanje"},
    {"SJM", "Spitsbergen en Jan Mayen"},
    {"LKA", "Sri Lanka"},
    {"SUR", "Suriname"},
    {"SWZ", "Swaziland"},
    {"SYR", "Syri\xEB"},
    {"TJK", "Tadzjikistan"},
    {"TWN", "Taiwan"},
    {"TZA", "Tanzania"},
    {"THA", "Thailand"},
    {"TGO", "Togo"},
    {"TKL", "Tokelau"},
    {"TON", "Tonga"},
    {"TTO", "Trinidad en Tobago"},
    {"TCD", "Tsjaad"},
    {"CZE", "Tsjechi\xEB"},
    {"TUN", "Tunesi\xEB"},
    {"TUR", "Turkije"},
    {"TKM", "Turkmenistan"},
    {"TCA", "Turks- en Caicoseilanden"},
    {"TUV", "Tuvalu"},
    {"URY", "Uruguay"},
    {"VUT", "Vanuatu"},
    {"VAT", "Vaticaanstad"},
    {"VEN", "Venezuela"},
    {"ARE", "Verenigde Arabische Emiraten"},
    {"USA", "Verenigde Staten"},
    {"GBR", "Verenigd Koninkrijk"},
    {"VNM", "Vietnam"},
    {"WLF", "Wallis en Futuna"},
    {"ESH", "Westelijke Sahara"},
    {"BLR", "Wit-Rusland"},
    {"ZMB", "Zambia"},
    {"ZWE", "Zimbabwe"},
    {"ZAF", "Zuid-Afrika"},
    {"SGS", "Zuid-Georgia en Zuidelijke Sandwicheilanden"},
    {"KOR", "Zuid-Korea"},
    {"SSD", "Zuid-Soedan"},
    {"SWE", "Zweden"},
    {"CHE", "Zwitserland"},
};

// A function-local static, so it is built on the first call; it starts as LoadCountryList.
CountryListLoader& countryLoader()
{
    static CountryListLoader loader = LoadCountryList;
    return loader;
}

} // namespace

// Always clears first. Kind 1 gives "(geen)" with an empty code, then the table in its own order;
// kind 2 gives the single entry "Nvt" with code "xxx"; any other kind leaves the list empty.
void LoadCountryList(TLanden& list, int kind)
{
    list.clear();
    if (kind == 1) {
        // One extra slot for the leading "(geen)" entry.
        list.reserve(std::size(kCountries) + 1);
        list.push_back(TLand{"(geen)", ""});
        for (const CountryEntry& e : kCountries)
            list.push_back(TLand{e.name, e.code});
    } else if (kind == 2) {
        list.push_back(TLand{"Nvt", "xxx"});
    }
}

CountryListLoader SetCountryListLoader(CountryListLoader loader)
{
    // Returns the loader in use so a caller can put it back; an empty loader makes Fill skip
    // loading and keep its current list.
    CountryListLoader previous = std::move(countryLoader());
    countryLoader() = std::move(loader);
    return previous;
}

TdlgLand::TdlgLand(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgLand"));
    setWindowTitle(QStringLiteral("Landcode invoegen"));
    auto* layout = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    // The group box grows to fit its buttons and the scroll area scrolls when they do not fit.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_group = new QGroupBox(QStringLiteral("Selecteer het land"));
    m_group->setObjectName(QStringLiteral("rgLand"));
    // Parented to the group box, this grid becomes its layout; Fill reaches it through
    // m_group->layout().
    new QGridLayout(m_group);
    m_scroll->setWidget(m_group);
    layout->addWidget(m_scroll);
    auto* bottom = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Zoek: 1e letter + Pijl omlaag"), this);
    hint->setObjectName(QStringLiteral("NewLabel1"));
    auto* alle = new QPushButton(QStringLiteral("Alle landen"), this);
    alle->setObjectName(QStringLiteral("btnAlleLanden"));
    // Hidden and never connected to a slot here.
    alle->hide();
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("bbOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("bbCancel"));
    bottom->addWidget(hint);
    bottom->addStretch();
    bottom->addWidget(alle);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog filters its own keys; Fill adds the filter to each radio button too, since those
    // hold the focus.
    installEventFilter(this);
}

// Order matters: the list is loaded first, the old buttons are deleted, then one button per entry
// is placed and the first is selected. Buttons from a previous call are deleted so repeated calls
// do not pile up.
void TdlgLand::Fill(int kind)
{
    m_kind = kind;
    if (countryLoader())
        countryLoader()(m_list, kind);
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto* grid = static_cast<QGridLayout*>(m_group->layout());
    const int count = static_cast<int>(m_list.size());
    // Kind 1 uses ten columns; every other kind uses one.
    m_columns = kind == 1 ? 10 : 1;
    // Filled column by column, as a radio group does.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QtFromCp1252(m_list[i].Naam), m_group);
        button->setObjectName(QStringLiteral("rgLand%1").arg(i));
        button->installEventFilter(this);
        grid->addWidget(button, i % rows, i / rows);
        m_buttons.push_back(button);
    }
    // The available work area of the dialog's screen, or 1280×1024 when it has no screen yet.
    const QRect work = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // Example: 25 entries in 10 columns give 25 / 10 × 24 + 136 = 184, capped at the work height
    // minus 70.
    const int height = std::min(count / m_columns * 24 + 136, work.height() - 70);
    // Kind 1 takes up to 1200 pixels, or the full work width if that is less; other kinds are 420
    // wide.
    const int width = kind == 1 ? std::min(1200, work.width()) : 420;
    resize(width, height);
    if (!m_buttons.empty())
        select(0);
}

void TdlgLand::select(int index)
{
    // Out-of-range indexes, and so calls on an empty list, are ignored.
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    m_buttons[index]->setChecked(true);
    m_buttons[index]->setFocus();
    // The chosen button is checked, focused and scrolled into view.
    m_scroll->ensureWidgetVisible(m_buttons[index]);
}

void TdlgLand::SelectByCode(const std::string& code)
{
    // The first entry whose code equals the text exactly wins; with no match the first entry is
    // selected.
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].Code == code) {
            select(static_cast<int>(i));
            return;
        }
    select(0);
}

void TdlgLand::SelectByName(const std::string& name)
{
    // An empty name selects the first entry; a name that nothing matches under SameKey selects the
    // last entry.
    if (name.empty()) {
        select(0);
        return;
    }
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (SameKey(m_list[i].Naam, name)) {
            select(static_cast<int>(i));
            return;
        }
    select(static_cast<int>(m_list.size()) - 1);
}

int TdlgLand::ItemIndex() const
{
    // The radio buttons share one parent, so checking one unchecks the others; -1 when none is
    // checked.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

std::string TdlgLand::SelectedCode() const
{
    // Throws EVynFouten when the kind is 0; Fill sets the kind.
    if (m_kind == 0)
        throw EVynFouten("Landenlijst niet geset");
    const int index = ItemIndex();
    return index >= 0 ? m_list[index].Code : std::string();
}

std::string TdlgLand::SelectedName() const
{
    const int index = ItemIndex();
    return index >= 0 ? m_list[index].Naam : std::string();
}

bool TdlgLand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain letters A–Z, not combined with Ctrl, jump to the first entry whose name starts
        // with that capital letter.
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & Qt::ControlModifier)) {
            const char letter = static_cast<char>('A' + (key->key() - Qt::Key_A));
            for (std::size_t i = 0; i < m_list.size(); ++i)
                if (!m_list[i].Naam.empty() && m_list[i].Naam.front() == letter) {
                    select(static_cast<int>(i));
                    break;
                }
            // The letter is swallowed even when nothing matches, so it never reaches the radio
            // buttons.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Only text columns with a column object qualify; other columns return false untouched.
bool RunCountryDialog(TKolomGrid& grid, int col, int row)
{
    if (col < 0 || col >= grid.ColumnListCount())
        return false;
    const TvalType type = grid.Column(col).Validatie();
    if (type != valTekst && type != valTekstMetAcc)
        return false;
    std::string code;
    // Spaces are dropped and letters raised to capitals. Example: " nld " becomes "NLD", matched
    // against the codes by SelectByCode.
    for (const char c : grid.Cells(col, row))
        if (c != ' ')
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TdlgLand dialog(grid.window());
    dialog.Fill(1);
    dialog.SelectByCode(code);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The chosen code is written and committed through writeCell; choosing "(geen)" writes its
    // empty code.
    writeCell(grid, col, row, dialog.SelectedCode());
    return true;
}

// --- Date picker ---

TdlgKiesDatum::TdlgKiesDatum(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgKiesDatum"));
    setWindowTitle(QStringLiteral("Kies datum"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    // Dutch month and day names, with weeks starting on Monday and no week-number column.
    m_calendar->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    auto* panel = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("sbOk"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("sbCancel"));
    // Neither button is auto-default, so Return and Enter in the calendar are handled by
    // eventFilter.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    panel->addStretch();
    panel->addWidget(ok);
    panel->addWidget(cancel);
    layout->addLayout(panel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_calendar->installEventFilter(this);
    // The calendar's inner child widgets receive the keys, so each child present now is filtered
    // as well.
    for (QWidget* child : m_calendar->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Moves the first of the month, then clamps the day to the table length, with February at 28.
// Example: the 31st of March minus one month gives February, day 28.
QDate TdlgKiesDatum::MoveMonth(const QDate& date, int months)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(date.day(), kLengths[first.month() - 1]));
}

bool TdlgKiesDatum::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        // Page Up steps one month back and Page Down one on; the key is consumed.
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_calendar->setSelectedDate(MoveMonth(m_calendar->selectedDate(), key->key() == Qt::Key_PageUp ? -1 : 1));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool PickDate(std::string& dateText, int maxLength, QWidget* owner)
{
    TdlgKiesDatum dialog(owner);
    // An unreadable date opens on today.
    QDate start;
    // The given text is tried first and today second; a text that throws moves on to today.
    for (const std::string& text : {dateText, TodayLong()}) {
        try {
            // The parsed value counts days from a fixed origin date.
            start = QDate(1899, 12, 30).addDays(static_cast<qint64>(ParseDateTimeStr(text, "0000")));
            break;
        } catch (const std::exception&) {
            continue;
        }
    }
    dialog.Calendar()->setSelectedDate(start);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    std::string text = Cp1252FromQt(dialog.Calendar()->selectedDate().toString(QStringLiteral("ddMMyyyy")));
    // A negative maxLength keeps the whole text; otherwise the text is cut to its first maxLength
    // characters.
    if (maxLength >= 0 && static_cast<int>(text.size()) > maxLength)
        text.resize(static_cast<std::size_t>(maxLength));
    dateText = text;
    return true;
}

bool RunDatePicker(TKolomGrid& grid, int col, int row)
{
    if (col < 0 || col >= grid.ColumnListCount())
        return false;
    const TvalType type = grid.Column(col).Validatie();
    // Only text columns and valDatumEE columns qualify; the picker opens on today, not on the
    // cell's date.
    if (type != valTekst && type != valTekstMetAcc && type != valDatumEE)
        return false;
    std::string date = TodayLong();
    if (!PickDate(date, 8, grid.window()))
        return false;
    // valDatumEE takes the "ddMMyyyy" text as is, text columns get it through FormatDateLong;
    // either way writeCell commits it.
    writeCell(grid, col, row, type == valDatumEE ? date : FormatDateLong(date));
    return true;
}
