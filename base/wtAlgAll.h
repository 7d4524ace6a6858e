#pragma once

#include "base/ValType.h"
#include "base/numeric.h"
#include "base/shortstr.h"

#include <cstdint>
#include <string>
#include <string_view>

// The typed value record that carries one value between a case variable and a control, and the raw text of
// each value type. Tested in tests/base/wtAlgAll_test.cpp.

// How a numeric field shows a currency text.
enum TValutaDisp : std::uint8_t {
    vdGeen, // none
    vdNormaal, // the program-wide CurrencyText
    vdSpeciaal, // the field's own text of at most three characters
};

// Which part of a TWaardeRec holds the value of a type.
enum class TWaardeKind : std::uint8_t { None, Tekst, Int32, Extended, Int64 };

// The one table of value types: the storage kind each type's value has (None for the obsolete types, which never
// carry a value).
[[nodiscard]] constexpr TWaardeKind KindOf(TvalType type)
{
    switch (type) {
    case val1KarStr:
    case valJN:
    case valTekst:
    case valPeriode:
    case valDatum:
    case valDatumEE:
    case valJaarStr:
    case valTekstMetAcc:
        return TWaardeKind::Tekst;
    case valJaarInt:
    case valPosInt:
    case valInt:
        return TWaardeKind::Int32;
    case valPercExt:
    case valPosExt:
    case valExt:
        return TWaardeKind::Extended;
    case valPosInt64:
    case valInt64:
        return TWaardeKind::Int64;
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
        break;
    }
    return TWaardeKind::None;
}

// The one rule for whether a value of `valueType` fits a field (a grid column, a computed-value label) of
// `fieldType`: the same storage kind, except that a one-character text (val1KarStr) fits only the
// one-character types val1KarStr and valJN, and a plain text (valTekst, valTekstMetAcc) every other text type.
// An obsolete type carries no value and fits nothing. A binding's variable follows KindOf the same way.
[[nodiscard]] constexpr bool ValueFitsType(TvalType valueType, TvalType fieldType)
{
    switch (valueType) {
    case val1KarStr:
        return fieldType == val1KarStr || fieldType == valJN;
    case valTekst:
    case valTekstMetAcc:
        return KindOf(fieldType) == TWaardeKind::Tekst && fieldType != val1KarStr && fieldType != valJN;
    default:
        return KindOf(valueType) != TWaardeKind::None && KindOf(valueType) == KindOf(fieldType);
    }
}

// Type groups.
[[nodiscard]] bool IsTextType(TvalType type); // val1KarStr, valJN, valTekst, valTekstMetAcc
[[nodiscard]] bool IsDateType(TvalType type); // valPeriode, valDatum, valDatumEE
[[nodiscard]] bool IsYearType(TvalType type); // valJaarStr, valJaarInt
[[nodiscard]] bool IsIntegerType(TvalType type); // valJaarInt, valPosInt, valInt, valPosInt64, valInt64
[[nodiscard]] bool IsDecimalType(TvalType type); // valPercExt, valPosExt, valExt
[[nodiscard]] bool IsNumericType(TvalType type); // integer or decimal types
[[nodiscard]] bool IsPositiveType(TvalType type); // valPosInt, valPosExt, valPosInt64: input must not be negative
[[nodiscard]] bool IsObsoleteType(TvalType type); // valPercReal_, valPosReal_, valReal_, valPerc_

// One typed value. A plain value: copied whole, owns nothing. Only the part of ValType's kind has meaning; the
// others stay zero.
struct TWaardeRec
{
    TvalType ValType = valTekst;
    ShortStr<255> Tekst{};
    std::int32_t IntWaarde = 0;
    Ext ExtWaarde = 0;
    std::int64_t Int64Waarde = 0;

    [[nodiscard]] static TWaardeRec OfText(TvalType type, std::string_view text);
    [[nodiscard]] static TWaardeRec OfInt(TvalType type, std::int32_t value);
    [[nodiscard]] static TWaardeRec OfExt(TvalType type, Ext value);
    [[nodiscard]] static TWaardeRec OfInt64(TvalType type, std::int64_t value);
};

// Parses a text in any form a user or a control may hold (raw, or displayed with thousands dots, currency text
// or "%") into a record of `type`; decimal types keep `decimals` decimals (0..18). Never throws: a number that
// does not parse gives a zero value and the error box "Conversiefout in StringToType: " + the filtered text.
// An invalid date gives the empty text; a period is stored as its digits unchecked (CheckValueText reports it).
void StringToType(std::string_view text, TvalType type, int decimals, TWaardeRec& rec);
[[nodiscard]] TWaardeRec StringToType(std::string_view text, TvalType type, int decimals);

// The raw text of a record: trimmed text for text and date types, decimal digits for integers, fixed-point with
// "," and exactly `decimals` decimals for decimal types (half away from zero). Zero (within 1e-8 for decimals)
// and the obsolete types give the empty text. Never throws.
[[nodiscard]] std::string MaakTypeToStr(const TWaardeRec& rec, int decimals);

// The width in characters of a field: `maxKars` when it is not 0 and the type honours a declared width
// (valTekst, valDatum, valPosInt..valTekstMetAcc), else the type's default width.
[[nodiscard]] int DefaultMaxKars(int maxKars, TvalType type);
