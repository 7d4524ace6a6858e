#pragma once

#include <cstdint>

// The value type of every bound field, grid column and computed label, stored in one byte. The four with a
// trailing underscore are obsolete and always give empty text.
enum TvalType : std::uint8_t {
    val1KarStr,
    valJN,
    valTekst,
    valPeriode,
    valDatum,
    valDatumEE,
    valJaarStr,
    valJaarInt,
    valPosInt,
    valInt,
    valPercReal_,
    valPosReal_,
    valReal_,
    valPercExt,
    valPerc_,
    valPosExt,
    valExt,
    valPosInt64,
    valInt64,
    valTekstMetAcc,
};

inline constexpr int kValTypeCount = 20;
