// Dutch numbers, dates, periods and typed-value texts: no undefined behaviour on any text or value, and the
// round trips that exist hold.
//
// Input: byte 0 the value type, byte 1 the decimals, bytes 2..9 a double, the rest the text (short inputs are
// padded with zero bytes).

#include "base/MessageBox.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "base/wtAlgAll.h"
#include "base/wtAlgAllCheck.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kHarness = "texts";

int g_boxes = 0;

bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

void numbers(std::string_view text, int decimals, double value)
{
    try {
        const Ext v = DutchStrToFloat(text);
        if (std::isfinite(v)) {
            const std::string once = FormatFixed(v, decimals, ',');
            const std::string twice = FormatFixed(DutchStrToFloat(once), decimals, ',');
            FUZZ_CHECK(kHarness, once == twice, "\"" + once + "\" reads back as \"" + twice + "\"");
        }
    } catch (const ConvertError&) {
    }
    if (std::isfinite(value)) {
        const std::string t = FormatFixed(value, decimals, ',');
        try {
            (void)DutchStrToFloat(t);
        } catch (const ConvertError&) {
            FuzzFail(kHarness, "FormatFixed gives \"" + t + "\", which is no number");
        }
    }
    std::int32_t i = 0;
    if (TryTextToInt(text, i)) {
        std::int32_t back = 0;
        FUZZ_CHECK(kHarness, TryTextToInt(IntToText(i), back) && back == i, IntToText(i));
        FUZZ_CHECK(kHarness, StrToIntOrZero(IntToText(i)) == i, IntToText(i));
    }
    (void)StrToIntOrZero(text);
    (void)FormatAmount(value, 12, decimals);
    (void)FormatFloatComma(value, 12, decimals);
    (void)GroupThousands(text);
}

void dates(std::string_view text, double value)
{
    if (IsValidDateStr(text) && text.size() == 8 && allDigits(text) && text[4] != '0') {
        const int day = (text[0] - '0') * 10 + text[1] - '0';
        const int month = (text[2] - '0') * 10 + text[3] - '0';
        const int year = std::stoi(std::string(text.substr(4)));
        const TDateTime t = EncodeDateTime(year, month, day, 0, 0, 0, 0);
        FUZZ_CHECK(kHarness, FormatDateTime("ddmmyyyy", t) == text, std::string(text));
        FUZZ_CHECK(kHarness, DateStrToDayNumber(text) - DateStrToDayNumber("30121899") == t, std::string(text));
    }
    const std::int32_t days = PeriodDays(text, "2022");
    FUZZ_CHECK(kHarness, days >= 0 && days <= 365, std::to_string(days));
    (void)DaysInYear(text);
    (void)FormatDateLong(text);
    (void)FormatDateStr(text, '-');
    (void)MonthName(text);
    // The text as a format for a date-time value: nothing undefined for any value.
    (void)FormatDateTime(text, value);
    (void)DateTimeToStrOrEmpty(text, value);
    const std::size_t bar = text.find('|');
    try {
        const TDateTime t =
            ParseDateTimeStr(text.substr(0, bar), bar == std::string_view::npos ? "" : text.substr(bar + 1));
        FUZZ_CHECK(kHarness, std::isfinite(t), std::string(text));
        (void)FormatDateTime("dd-mm-yyyy hh:nn:ss.zzz", t);
    } catch (const ConvertError&) {
    }
}

void typedValues(std::string_view text, TvalType type, int decimals)
{
    const int check = CheckValueText(text, type);
    FUZZ_CHECK(kHarness, check >= 0 && check <= 9 && check != kCheckOutOfLimits, std::to_string(check));
    (void)FindIllegalChar(text, "", type);
    const std::string normal = NormalizeInputText(text, "", type, decimals, 20);
    (void)CheckValueText(normal, type);

    // What a value's own text reads back as is that value again, for an entry of allowed characters that the
    // check lets through (anything else is refused before it is stored).
    if (check != kCheckOk || FindIllegalChar(text, "", type) != 0)
        return;
    const TWaardeRec rec = StringToType(text, type, decimals);
    const std::string once = MaakTypeToStr(rec, decimals);
    // Two digits of a year are a year of the century window ("30" is 1930): a year below 100, which the check
    // lets through, has no text that reads back as itself. No such year is ever meant.
    if (IsYearType(type) && once.size() <= 2)
        return;
    const int boxesBefore = g_boxes;
    const std::string twice = MaakTypeToStr(StringToType(once, type, decimals), decimals);
    FUZZ_CHECK(kHarness, g_boxes == boxesBefore, "the text of a value does not convert: \"" + once + "\"");
    FUZZ_CHECK(kHarness, once == twice,
               "type " + std::to_string(type) + ": \"" + once + "\" reads back as \"" + twice + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetUpOnce();
    static const bool counting = [] {
        SetMessageBoxHandler([](const MessageBoxRequest& r) {
            ++g_boxes;
            return DefaultModalResult(r.buttons);
        });
        return true;
    }();
    (void)counting;

    std::uint8_t head[10] = {};
    std::memcpy(head, data, std::min<std::size_t>(size, sizeof head));
    const auto type = static_cast<TvalType>(head[0] % kValTypeCount);
    const int decimals = head[1] % 19;
    double value = 0;
    std::memcpy(&value, head + 2, sizeof value);
    const std::string_view text =
        size > sizeof head ? std::string_view(reinterpret_cast<const char*>(data) + sizeof head, size - sizeof head)
                           : std::string_view();
    numbers(text, decimals, value);
    dates(text, value);
    typedValues(text, type, decimals);
    return 0;
}
