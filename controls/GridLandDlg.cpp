/*
 * Builds the country picker for grid cells and runs it. A loader fills a list of name/code pairs,
 * and Fill turns each entry into a radio button in a scrolling group. The Select calls and the
 * letter-key filter then move the checked button. RunCountryDialog normalises the cell text,
 * preselects that code and, on OK, writes the chosen code back through the grid's commit path. The
 * loader is kept in a function-local static, so a replacement set through SetCountryListLoader is
 * used by every later Fill.
 */
#include "controls/GridLandDlg.h"

#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "base/StrTypes.h"
#include "base/VynErrors.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllFormat.h"
#include "controls/GridDialogsInternal.h"
#include "controls/KolSGrid32.h"
#include "controls/KolSGrid32Rules.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

// The country-code dialog ("Landcode invoegen") and its list.

namespace {

CountryListLoader& countryLoader()
{
    // Created on first call with LoadCountryList, so a default exists even if no replacement is
    // ever set.
    static CountryListLoader loader = LoadCountryList;
    return loader;
}

} // namespace

void LoadCountryList(TLanden& list, int kind)
{
    // Cleared first so a reload never duplicates entries; kind 1 puts "(geen)" with an empty code
    // at index 0.
    list.clear();
    if (kind == 1) {
        list.reserve(CountryTable().size() + 1);
        list.push_back(TLand{"(geen)", ""});
        for (const CountryEntry& e : CountryTable())
            list.push_back(TLand{e.name, e.code});
    } else if (kind == 2) {
        list.push_back(TLand{"Nvt", "xxx"});
    }
}

CountryListLoader SetCountryListLoader(CountryListLoader loader)
{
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
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_group = new QGroupBox(QStringLiteral("Selecteer het land"));
    m_group->setObjectName(QStringLiteral("rgLand"));
    new QGridLayout(m_group);
    m_scroll->setWidget(m_group);
    layout->addWidget(m_scroll);
    auto* bottom = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("Zoek: 1e letter + Pijl omlaag"), this);
    hint->setObjectName(QStringLiteral("NewLabel1"));
    auto* alle = new QPushButton(QStringLiteral("Alle landen"), this);
    alle->setObjectName(QStringLiteral("btnAlleLanden"));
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
    // Filtering the dialog's own events, together with each radio button's in Fill, lets
    // eventFilter see letter keys whichever of them has focus.
    installEventFilter(this);
}

void TdlgLand::Fill(int kind)
{
    m_kind = kind;
    // An empty loader leaves m_list as it was, while m_kind is still updated.
    if (countryLoader())
        countryLoader()(m_list, kind);
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto* grid = static_cast<QGridLayout*>(m_group->layout());
    const int count = static_cast<int>(m_list.size());
    m_columns = kind == 1 ? 10 : 1;
    // Filled column by column, as a radio group does.
    const int rows = std::max(1, (count + m_columns - 1) / m_columns);
    // With 250 entries and 10 columns, rows is 25, and entry 30 goes to row 30 % 25 = 5, column 30
    // / 25 = 1.
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QtFromCp1252(m_list[i].Naam), m_group);
        button->setObjectName(QStringLiteral("rgLand%1").arg(i));
        button->installEventFilter(this);
        grid->addWidget(button, i % rows, i / rows);
        m_buttons.push_back(button);
    }
    const QRect work = screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    // 24 pixels per full row plus 136, capped at the free screen height minus 70: 250 entries in
    // 10 columns give 736, and one entry in one column gives 160.
    const int height = std::min(count / m_columns * 24 + 136, work.height() - 70);
    const int width = kind == 1 ? std::min(1200, work.width()) : 420;
    resize(width, height);
    if (!m_buttons.empty())
        select(0);
}

void TdlgLand::select(int index)
{
    // Out-of-range indexes are ignored, including -1 from an empty list.
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        return;
    m_buttons[index]->setChecked(true);
    m_buttons[index]->setFocus();
    m_scroll->ensureWidgetVisible(m_buttons[index]);
}

void TdlgLand::SelectByCode(const std::string& code)
{
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i].Code == code) {
            select(static_cast<int>(i));
            return;
        }
    // No match falls back to the first entry, which for kind 1 is "(geen)"; an empty code also
    // matches that entry directly.
    select(0);
}

void TdlgLand::SelectByName(const std::string& name)
{
    if (name.empty()) {
        select(0);
        return;
    }
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (SameKey(m_list[i].Naam, name)) {
            select(static_cast<int>(i));
            return;
        }
    // Unlike SelectByCode, a name that matches nothing selects the last entry.
    select(static_cast<int>(m_list.size()) - 1);
}

int TdlgLand::ItemIndex() const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

std::string TdlgLand::SelectedCode() const
{
    // m_kind stays 0 until Fill runs with a nonzero kind, so this also throws after Fill(0).
    if (m_kind == 0)
        throw EVynFouten("Landenlijst niet geset");
    const int index = ItemIndex();
    // The button index is used directly in m_list, which relies on Fill having built one button
    // per entry in list order.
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
        // Jumps to the first name that begins with the upper-case byte; the comparison is exact,
        // so a lower-case or accented first letter never matches.
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z && !(key->modifiers() & Qt::ControlModifier)) {
            const char letter = static_cast<char>('A' + (key->key() - Qt::Key_A));
            for (std::size_t i = 0; i < m_list.size(); ++i)
                if (!m_list[i].Naam.empty() && m_list[i].Naam.front() == letter) {
                    select(static_cast<int>(i));
                    break;
                }
            // The key is consumed even when nothing matches, so letters never reach the radio
            // buttons.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool RunCountryDialog(TKolomGrid& grid, int col, int row)
{
    // Only text columns take a code; other validation types and out-of-range columns return false
    // without opening the dialog.
    if (col < 0 || col >= grid.ColumnListCount())
        return false;
    const TvalType type = grid.Column(col).Validatie();
    if (type != valTekst && type != valTekstMetAcc)
        return false;
    std::string code;
    // Drops blanks and upper-cases byte by byte, so " nl d" becomes "NLD"; the unsigned char cast
    // keeps toupper defined for bytes above 127.
    for (const char c : grid.Cells(col, row))
        if (c != ' ')
            code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    TdlgLand dialog(grid.window());
    dialog.Fill(1);
    dialog.SelectByCode(code);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    WriteGridCell(grid, col, row, dialog.SelectedCode());
    return true;
}
