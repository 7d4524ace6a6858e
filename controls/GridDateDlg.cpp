/*
 * Shows a Monday-first Dutch calendar dialog and returns the chosen date as "ddMMyyyy" text.
 * PickDate seeds the calendar from the given text or from today, runs the dialog modally and
 * writes back only on accept. RunDatePicker checks the column's validation type, starts from today
 * and writes the picked date into the grid cell through WriteGridCell. TdlgKiesDatum's event
 * filter, installed on the calendar and its inner widgets, turns Return/Enter, Escape and Page
 * Up/Down into accept, reject and month steps.
 */
#include "controls/GridDateDlg.h"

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

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The date picker ("Kies datum") for a grid cell.

TdlgKiesDatum::TdlgKiesDatum(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgKiesDatum"));
    setWindowTitle(QStringLiteral("Kies datum"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    auto* panel = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("sbOk"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("sbCancel"));
    // Neither button is auto-default; Return and Enter in the calendar are handled by eventFilter.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    panel->addStretch();
    panel->addWidget(ok);
    panel->addWidget(cancel);
    layout->addLayout(panel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_calendar->installEventFilter(this);
    // Key presses reach the calendar's inner child widgets rather than the calendar itself, so
    // each child found now is filtered as well.
    for (QWidget* child : m_calendar->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Steps from the first of the month, so addMonths never rolls over, then keeps the day clamped to
// the table length. Example: the 31st of January plus one gives February and day min(31, 28) = 28;
// the 31st of May plus one gives 30.
QDate TdlgKiesDatum::MoveMonth(const QDate& date, int months)
{
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(date.day(), kLengths[first.month() - 1]));
}

bool TdlgKiesDatum::eventFilter(QObject* watched, QEvent* event)
{
    // The filter does not check which widget is watched: every filtered widget gets the same keys.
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
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Page Up moves one month back and Page Down one on, from the selected date.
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
    // Tries the given text first, then today; the first that parses without throwing sets the
    // start date.
    for (const std::string& text : {dateText, TodayLong()}) {
        try {
            // The parsed value is added as a day count to a fixed origin date.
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
    // A negative maxLength keeps the whole text; otherwise only the first maxLength characters are
    // kept.
    if (maxLength >= 0 && static_cast<int>(text.size()) > maxLength)
        text.resize(static_cast<std::size_t>(maxLength));
    // dateText changes only on accept; Cancel returns false before this point.
    dateText = text;
    return true;
}

bool RunDatePicker(TKolomGrid& grid, int col, int row)
{
    if (col < 0 || col >= grid.ColumnListCount())
        return false;
    const TvalType type = grid.Column(col).Validatie();
    // Only text and valDatumEE columns get a date; any other column, or one without a column
    // object, returns false untouched.
    if (type != valTekst && type != valTekstMetAcc && type != valDatumEE)
        return false;
    // The picker always opens on today, whatever the cell holds.
    std::string date = TodayLong();
    if (!PickDate(date, 8, grid.window()))
        return false;
    // valDatumEE columns take the "ddMMyyyy" text as is; text columns get it through
    // FormatDateLong.
    WriteGridCell(grid, col, row, type == valDatumEE ? date : FormatDateLong(date));
    return true;
}
