#pragma once

#include <QDialog>

#include <string>

class QCalendarWidget;
class QDate;
class TKolomGrid;

// The date picker ("Kies datum") and the grid command that runs it. Tested in
// tests/controls/GridDialogs_test.cpp.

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
