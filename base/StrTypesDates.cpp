/*
 * Handles dates held as digit texts and as date-time values, which count days since 30 December
 * 1899 with the time as fraction. Both rest on one day count from 1 January 1600: civilDayNumber
 * computes it with the 400-year shifted-year scheme and civilFromDayNumber reverses it. A
 * date-time value is that count minus kDateTimeEpoch. FormatDateTime decodes a value into fields
 * once and then walks the format notation, while EncodeDateTime and ParseDateTimeStr build values
 * the other way.
 */
#include "base/StrTypes.h"

#include "base/EditionTexts.h"
#include "base/clock.h"

#include <cmath>
#include <cstdio>

namespace {

// Empty counts as no number, which is what makes field2 give -1 for a blank field.
bool allDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string keepDigits(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            out += c;
    }
    return out;
}

int digitsValue(std::string_view s)
{
    int v = 0;
    for (char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// A two-character date field: blanks around it allowed, then digits only. -1 when it is no number.
int field2(std::string_view text, std::size_t pos)
{
    // Trim lets ' 5' count as 5, while a '+' or '-' is no digit and makes the field -1.
    const std::string t = Trim(text.substr(pos, 2));
    return allDigits(t) ? digitsValue(t) : -1;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must lie in 1..12; callers check it first.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// 1 January 1600 in days from 1 March of year 0, the origin of the shifted-year scheme below.
constexpr long long k1600 = 3LL * 146097 + (399 * 365 + 399 / 4 - 399 / 100) + (153 * 10 + 2) / 5;

// Days from 1 January 1600 by the proleptic Gregorian calendar.
std::int32_t civilDayNumber(int year, int month, int day)
{
    // Days from 1 March of year 0 (shifted year) to the date.
    const int y = month <= 2 ? year - 1 : year;
    // era rounds toward minus infinity for negative years, so yoe, the year within its 400-year
    // era, stays in 0..399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Months count from March (0) to February (11), so the leap day ends the shifted year. (153 *
    // mp + 2) / 5 is the day on which month mp starts, for example 306 for January.
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long daysFromEpoch0 = static_cast<long long>(era) * 146097 + doe; // from 0000-03-01
    // 1 January 1600 gives 0. k1600 is that day's count from 1 March of year 0: 1200 years of
    // 146097 days per 400, 399 more years to 1 March 1599, and 306 days to January. 30 December
    // 1899 gives 109571.
    return static_cast<std::int32_t>(daysFromEpoch0 - k1600);
}

// 30 December 1899 as a day number from 1600.
const std::int32_t kDateTimeEpoch = civilDayNumber(1899, 12, 30);

void civilFromDayNumber(std::int32_t dayNumber, int& year, int& month, int& day)
{
    // Inverse of civilDayNumber, by the same shifted-year scheme.
    const long long z = dayNumber + k1600;
    // era rounds toward minus infinity, as in civilDayNumber, so day numbers before year 0 still
    // decode.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // The three divisions remove leap days before dividing by 365, so the last day of a four-year
    // cycle (doe 1460) still gives yoe 3 rather than 4.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the next calendar year in the shifted scheme, hence the +1.
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Pads to two digits with a zero; values of three or more digits come out wider.
std::string two(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

constexpr std::string_view kShortDays[] = {"zo", "ma", "di", "wo", "do", "vr", "za"};
constexpr std::string_view kLongDays[] = {"zondag",    "maandag", "dinsdag", "woensdag",
                                          "donderdag", "vrijdag", "zaterdag"};
constexpr std::string_view kShortMonths[] = {"jan", "feb", "mrt", "apr", "mei", "jun",
                                             "jul", "aug", "sep", "okt", "nov", "dec"};

struct DecodedDateTime
{
    int year, month, day, hour, minute, second, msec, dayOfWeek;
};

// Whether the date part lies in the years EncodeDateTime takes (1..9999); beyond them, and for NaN or an
// infinity, the day number would not fit the calendar arithmetic.
bool inDateRange(TDateTime value)
{
    // Computed once on first use.
    static const double first = civilDayNumber(1, 1, 1) - kDateTimeEpoch;
    static const double last = civilDayNumber(9999, 12, 31) - kDateTimeEpoch;
    return std::isfinite(value) && std::trunc(value) >= first && std::trunc(value) <= last;
}

// Only for values inDateRange.
DecodedDateTime decode(TDateTime value)
{
    DecodedDateTime d{};
    // The fraction is taken as an absolute value because before the epoch the time is stored going
    // away from zero: -1.25 is 29 December 1899, 06:00.
    const double whole = std::trunc(value);
    // Milliseconds of the day, rounded as the run-time does, from the absolute fraction.
    long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
    long long days = static_cast<long long>(whole);
    // Rounding can reach a full day when the fraction lies within half a millisecond of 1; the day
    // then moves one further away from zero, matching the sign rule above.
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        days += value < 0 ? -1 : 1;
    }
    civilFromDayNumber(static_cast<std::int32_t>(days + kDateTimeEpoch), d.year, d.month, d.day);
    d.hour = static_cast<int>(ms / 3600000);
    d.minute = static_cast<int>(ms / 60000 % 60);
    d.second = static_cast<int>(ms / 1000 % 60);
    d.msec = static_cast<int>(ms % 1000);
    // 30 December 1899 was a Saturday.
    d.dayOfWeek = static_cast<int>(((days % 7) + 7 + 6) % 7);
    return d;
}

} // namespace

const std::array<std::string_view, 14> MonthNames = {"",        "januari",  "februari", "maart",    "april",
                                                     "mei",     "juni",     "juli",     "augustus", "september",
                                                     "oktober", "november", "december", "januari"};

// Gregorian rule: 1900 is no leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDateStr(std::string_view text)
{
    if (text.size() != 6 && text.size() != 8)
        return false;
    const int day = field2(text, 0);
    const int month = field2(text, 2);
    // Six-digit texts keep century 20, so their leap years are judged as 2000..2099: 290201 fails
    // because 2001 has no 29 February.
    int century = 20;
    int year = 0;
    if (text.size() == 6) {
        year = field2(text, 4);
    } else {
        century = field2(text, 4);
        year = field2(text, 6);
    }
    // A field that is no whole number, or has a sign, makes the date invalid.
    if (day < 1 || month < 1 || century < 1 || year < 0)
        return false;
    if (day > 31 || month > 12)
        return false;
    return day <= daysInMonth(century * 100 + year, month);
}

std::int32_t DateStrToDayNumber(std::string_view text)
{
    if (!IsValidDateStr(text))
        return 0;
    const int day = field2(text, 0);
    const int month = field2(text, 2);
    int year = 0;
    if (text.size() == 6) {
        const int yy = field2(text, 4);
        // Six digits: 19 gives 2019, 20 gives 1920.
        year = yy < 20 ? 2000 + yy : 1900 + yy;
    } else {
        year = field2(text, 4) * 100 + field2(text, 6);
    }
    return civilDayNumber(year, month, day);
}

std::int32_t PeriodDays(std::string_view period, std::string_view year)
{
    const std::string digits = keepDigits(period);
    if (digits.size() != 8 || year.size() != 4)
        return 0;
    // Only digits count, so '0101-3112' and '01013112' both give start 0101yyyy and end 3112yyyy.
    // With year 2024 that is 366 days.
    const std::string start = digits.substr(0, 4) + std::string(year);
    const std::string end = digits.substr(4, 4) + std::string(year);
    // A start or end that does not exist in the year has no length (it would otherwise count from day 0).
    if (!IsValidDateStr(start) || !IsValidDateStr(end))
        return 0;
    const std::int32_t days = DateStrToDayNumber(end) - DateStrToDayNumber(start) + 1;
    // An end before the start gives a negative count, returned as 0; a period never wraps round
    // the year end.
    return days < 0 ? 0 : days;
}

std::int32_t DaysInYear(std::string_view year)
{
    // A four-character year that is no number gives 0 through PeriodDays.
    if (year.size() == 4)
        return PeriodDays("0101-3112", year);
    return 360;
}

std::string FormatDateLong(std::string_view date)
{
    if (date.empty())
        return {};
    std::string day(date.substr(0, 2));
    if (!day.empty() && day[0] == '0')
        day.erase(0, 1);
    std::string year;
    if (date.size() == 6) {
        const std::string_view yy = date.substr(4, 2);
        // Compared as text, '79' gives 2079 and '80' gives 1980. With the day's leading zero
        // dropped, '050380' gives '5 maart 1980'.
        year = (yy < "80" ? " 20" : " 19") + std::string(yy);
    } else if (date.size() > 4) {
        year = " " + std::string(date.substr(4, 4));
    } else {
        year = " ";
    }
    std::string out = day + " " + MonthName(date) + year;
    if (out.size() > 25)
        out.resize(25);
    return out;
}

std::string FormatDateStr(std::string_view date, char separator)
{
    if (date.empty())
        return {};
    // Parts starting at or past the end come out empty, so '0103' with '-' gives '01-03-' and
    // substr never throws.
    auto part = [&date](std::size_t pos, std::size_t n) {
        return pos < date.size() ? date.substr(pos, n) : std::string_view();
    };
    std::string out(part(0, 2));
    out += separator;
    out += part(2, 2);
    out += separator;
    out += date.size() == 6 ? part(4, 2) : part(4, 4);
    return out;
}

std::string TodayShort()
{
    const LocalDateTime now = localNow();
    // year % 100 gives the two digits of the six-digit form.
    return two(now.day) + two(now.month) + two(now.year % 100);
}

std::string TodayLong()
{
    const LocalDateTime now = localNow();
    return two(now.day) + two(now.month) + std::to_string(now.year);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    // The || chain stops before daysInMonth when month lies outside 1..12, so the table is only
    // indexed with a valid month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw ConvertError("Invalid argument to date encode");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw ConvertError("Invalid argument to time encode");
    const double date = civilDayNumber(year, month, day) - kDateTimeEpoch;
    const double time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
    // Before the epoch the time is subtracted, so both parts grow away from zero, as decode
    // expects.
    return date < 0 ? date - time : date + time;
}

TDateTime NowDateTime()
{
    const LocalDateTime n = localNow();
    return EncodeDateTime(n.year, n.month, n.day, n.hour, n.minute, n.second, n.millisecond);
}

std::string FormatDateTime(std::string_view format, TDateTime value)
{
    if (!inDateRange(value))
        return {};
    const DecodedDateTime d = decode(value);
    std::string out;
    bool lastWasHour = false;
    std::size_t i = 0;
    // '| 0x20' lower-cases ASCII letters, so 'DD' and 'dd' make the same run.
    auto count = [&format, &i](char lower) {
        std::size_t n = 0;
        while (i + n < format.size() && (format[i + n] | 0x20) == lower)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lc = static_cast<char>(c | 0x20);
        // Text up to the matching quote is copied literally; an unclosed quote copies the rest of
        // the format.
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out += format.substr(i + 1, end - i - 1);
            i = end == format.size() ? end : end + 1;
            continue;
        }
        if (lc == 'd') {
            const std::size_t n = count('d');
            // One d gives the day without padding, two give it padded, three the short and four or
            // more the long day name.
            if (n == 1)
                out += std::to_string(d.day);
            else if (n == 2)
                out += two(d.day);
            else if (n == 3)
                out += kShortDays[d.dayOfWeek];
            else
                out += kLongDays[d.dayOfWeek];
            i += n;
            lastWasHour = false;
        } else if (lc == 'm') {
            const std::size_t n = count('m');
            // One or two m's right after an h token mean minutes. Literals and quotes do not clear
            // lastWasHour, so 'hh:mm' gives minutes while 'dd-mm' gives the month.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? std::to_string(d.minute) : two(d.minute);
            } else if (n == 1) {
                out += std::to_string(d.month);
            } else if (n == 2) {
                out += two(d.month);
            } else if (n == 3) {
                out += kShortMonths[d.month - 1];
            } else {
                out += MonthNames[static_cast<std::size_t>(d.month)];
            }
            i += n;
            lastWasHour = false;
        } else if (lc == 'y') {
            const std::size_t n = count('y');
            out += n <= 2 ? two(d.year % 100) : std::to_string(d.year);
            i += n;
            lastWasHour = false;
        } else if (lc == 'h') {
            const std::size_t n = count('h');
            out += n == 1 ? std::to_string(d.hour) : two(d.hour);
            i += n;
            lastWasHour = true;
        } else if (lc == 'n') {
            const std::size_t n = count('n');
            out += n == 1 ? std::to_string(d.minute) : two(d.minute);
            i += n;
            lastWasHour = false;
        } else if (lc == 's') {
            const std::size_t n = count('s');
            out += n == 1 ? std::to_string(d.second) : two(d.second);
            i += n;
            lastWasHour = false;
        } else if (lc == 'z') {
            const std::size_t n = count('z');
            char buf[8];
            // One or two z's print the milliseconds unpadded; three or more pad them to three
            // digits.
            std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", d.msec);
            out += buf;
            i += n;
            lastWasHour = false;
        } else if (c == '/') {
            out += '-'; // the Dutch date separator
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string DateTimeToStrOrEmpty(std::string_view format, TDateTime value)
{
    // Empties 0 and every value before 30 December 1899, 02:24.
    if (value < 0.1)
        return {};
    return FormatDateTime(format, value);
}

TDateTime ParseDateTimeStr(std::string_view date, std::string_view time)
{
    const std::string dd = keepDigits(date);
    double datePart = 0;
    if (!dd.empty()) {
        int year = 0;
        if (dd.size() == 6) {
            // A six-digit year is 20yy unless that lies more than four years past BaseYear; then
            // it is 19yy.
            year = 2000 + digitsValue(dd.substr(4, 2));
            if (year > BaseYear + 4)
                year -= 100;
        } else if (dd.size() == 8) {
            year = digitsValue(dd.substr(4, 4));
        } else {
            throw ConvertError("ongeldige datum");
        }
        // The day comes first in the text: '15032024' gives EncodeDateTime(2024, 3, 15), which
        // throws for a date that does not exist.
        datePart = EncodeDateTime(year, digitsValue(dd.substr(2, 2)), digitsValue(dd.substr(0, 2)), 0, 0, 0, 0);
    }
    const std::string tt = keepDigits(time);
    // An empty time gives midnight, and an empty date with a time gives just the fraction: '12:00'
    // alone gives 0.5.
    if (tt.empty())
        return datePart;
    int h = 0;
    int n = 0;
    int s = 0;
    int z = 0;
    // Separators are already dropped, so '12:30' is 1230. Four digits are hhmm, six hhmmss and
    // nine hhmmsszzz; any other count fails.
    if (tt.size() == 4 || tt.size() == 6 || tt.size() == 9) {
        h = digitsValue(tt.substr(0, 2));
        n = digitsValue(tt.substr(2, 2));
        if (tt.size() >= 6)
            s = digitsValue(tt.substr(4, 2));
        if (tt.size() == 9)
            z = digitsValue(tt.substr(6, 3));
    } else {
        throw ConvertError("ongeldige tijd");
    }
    if (h > 23 || n > 59 || s > 59)
        throw ConvertError("Invalid argument to time encode");
    const double timePart = (h * 3600000.0 + n * 60000.0 + s * 1000.0 + z) / 86400000.0;
    return datePart < 0 ? datePart - timePart : datePart + timePart;
}

int MonthOfDateStr(std::string_view date)
{
    if (date.size() < 4)
        return 0;
    const std::string_view mm = date.substr(2, 2);
    // Unlike field2, no blanks are allowed here: ' 3' gives 0.
    return allDigits(mm) ? digitsValue(mm) : 0;
}

std::string MonthName(std::string_view date)
{
    const int m = MonthOfDateStr(date);
    // 13 gives januari through the table's extra entry, while 0 and 14..99 give an empty name.
    return m >= 0 && m <= 13 ? std::string(MonthNames[static_cast<std::size_t>(m)]) : std::string();
}
