/*
 * Keeps one grid column's value type and the settings that depend on it, and keeps them consistent
 * whenever one of them changes. SetValidatie wipes each setting the new type cannot use and then
 * re-derives any empty bound. SetMaxKars runs both bound setters again, so that bounds derived
 * from the width follow the new width. Bounds pass through assignBound, which parses the typed
 * text or picks a default for the type, and then through clampBounds, which caps them to the
 * type's range. The width queries combine the type's display width, the header and the typing
 * length.
 */
#include "controls/KolSGrid32Column.h"

#include "base/StrTypes.h"
#include "base/errors.h"
#include "base/wtAlgAllFormat.h"
#include "gui/ProgramState.h"

#include <algorithm>

namespace {

// A column switching to or from one of these types loses its own MaxKars, and SetMaxKars always
// stores 0 for them.
bool isFixedWidth(TvalType t)
{
    return t == val1KarStr || t == valJN || t == valPeriode || t == valDatumEE || t == valJaarStr || t == valJaarInt;
}

// valTekst up to valJaarStr in enum order, plus valTekstMetAcc. A switch inside this family can
// keep the width.
bool isTextLike(TvalType t) { return (t >= valTekst && t <= valJaarStr) || t == valTekstMetAcc; }

// The digit count is held to 1..18, so the text is never empty: a count of 0 gives "9", and a
// count of 25 gives eighteen 9s.
std::string nines(int count) { return std::string(static_cast<std::size_t>(std::clamp(count, 1, 18)), '9'); }

} // namespace

bool HasBounds(TvalType t)
{
    return t == valJaarStr || t == valJaarInt || t == valPosInt || t == valInt || t == valPercExt || t == valPosExt ||
           t == valExt || t == valPosInt64 || t == valInt64;
}

bool IsGridNumeric(TvalType t)
{
    return (t >= valJaarInt && t <= valInt) || t == valPercExt || (t >= valPosExt && t <= valInt64);
}

TColObject::TColObject(int columnIndex) : m_columnIndex(columnIndex) {}

void TColObject::SetValidatie(TvalType type)
{
    // The same type returns at once, so no setting is reset.
    if (type == m_validatie)
        return;
    const TvalType old = m_validatie;
    if (type > valJaarStr && type != valTekstMetAcc)
        m_specStr.clear();
    const bool bothText = isTextLike(old) && isTextLike(type);
    const bool bothNumeric = IsGridNumeric(old) && IsGridNumeric(type);
    // The width survives only a change within the text family or within the numeric family, and
    // only when neither type is fixed-width.
    if (isFixedWidth(old) || isFixedWidth(type) || (!bothText && !bothNumeric))
        m_maxKars = 0;
    if (type != valTekst && type != valTekstMetAcc)
        m_maxIntikLengte = 0;
    if (type != valPercExt && type != valPosExt && type != valExt)
        m_decs = 0;
    if (!IsGridNumeric(type)) {
        m_minValueStr.clear();
        m_maxValueStr.clear();
        m_minValue = 0;
        m_maxValue = 0;
        m_valutaStr.clear();
        m_valutaDisp = vdGeen;
        m_displayNul = false;
    }
    // The type is stored before the bounds are re-derived, because assignBound picks its defaults
    // and clamps by the current type.
    m_validatie = type;
    // An empty bound text means the default, which depends on the new type and width, so it is
    // computed afresh.
    if (m_minValueStr.empty())
        SetMinValueStr("");
    if (m_maxValueStr.empty())
        SetMaxValueStr("");
    fitIntikLengte();
}

void TColObject::SetMaxKars(int maxKars)
{
    if (isFixedWidth(m_validatie))
        maxKars = 0;
    if (maxKars == m_maxKars)
        return;
    m_maxKars = maxKars;
    // assignBound skips a maximum equal to the stored text, so the text is copied and cleared
    // before it is assigned again. The minimum has no such skip.
    const std::string maxText = m_maxValueStr;
    m_maxValueStr.clear(); // assigned again: the default follows the new width
    SetMaxValueStr(maxText);
    SetMinValueStr(m_minValueStr);
    fitIntikLengte();
}

void TColObject::SetMaxIntikLengte(int length)
{
    m_maxIntikLengte = length;
    if (m_validatie != valTekst && m_validatie != valTekstMetAcc)
        m_maxIntikLengte = 0;
    fitIntikLengte();
}

void TColObject::fitIntikLengte()
{
    // A typing length that does not exceed the effective width adds nothing and becomes 0. With a
    // width of 10, a length of 8 becomes 0 and a length of 12 stays.
    if (EffectiveMaxKars() >= m_maxIntikLengte)
        m_maxIntikLengte = 0;
}

void TColObject::SetSpecStr(std::string_view chars)
{
    if ((m_validatie >= val1KarStr && m_validatie <= valJaarStr) || m_validatie == valTekstMetAcc)
        m_specStr = std::string(chars);
    else
        m_specStr.clear();
}

void TColObject::SetMinValueStr(std::string_view text) { assignBound(text, false); }

void TColObject::SetMaxValueStr(std::string_view text) { assignBound(text, true); }

void TColObject::assignBound(std::string_view text, bool maximum)
{
    // For types without bounds, both the texts and the values stay as they are.
    if (!HasBounds(m_validatie))
        return;
    const std::string trimmed = Trim(text);
    std::string& stored = maximum ? m_maxValueStr : m_minValueStr;
    Ext& value = maximum ? m_maxValue : m_minValue;
    if (!trimmed.empty()) {
        // Only the maximum skips an unchanged text. SetMaxKars clears the text first to get past
        // this skip.
        if (maximum && trimmed == stored)
            return;
        // The value is written only when parsing succeeds, and the text after it. A ConvertError
        // therefore leaves both as they were and also skips clampBounds.
        try {
            value = DutchStrToFloat(trimmed);
            stored = trimmed;
        } catch (const ConvertError&) {
            return; // the bound in force stays
        }
    } else {
        // The text stays empty, so a later change of type or width computes the default again.
        stored.clear();
        const int width = EffectiveMaxKars();
        switch (m_validatie) {
        case valJaarStr:
        case valJaarInt:
            value = maximum ? 2090 : 1890;
            break;
        case valPercExt:
            value = maximum ? 100 : 0;
            break;
        case valInt:
        case valExt:
        case valInt64:
            // For signed types the maximum is the width in nines and the minimum is its negative:
            // a width of 5 gives -99999..99999.
            value = DutchStrToFloat((maximum ? "" : "-") + nines(width));
            break;
        default: // valPosInt, valPosExt, valPosInt64
            value = maximum ? DutchStrToFloat(nines(width)) : 0;
            break;
        }
    }
    // Both bounds are clamped on every call, not only the one just set.
    clampBounds();
}

// valPercExt and valExt get no cap here, and valPosExt gets only a floor of 0.
void TColObject::clampBounds()
{
    switch (m_validatie) {
    case valJaarStr:
    case valJaarInt:
        m_minValue = std::max(m_minValue, 1890.0L);
        m_maxValue = std::min(m_maxValue, 2090.0L);
        break;
    case valPosInt:
        m_minValue = std::max(m_minValue, 0.0L);
        m_maxValue = std::min(m_maxValue, 2147483647.0L);
        break;
    case valInt:
        m_minValue = std::max(m_minValue, -2147483647.0L);
        m_maxValue = std::min(m_maxValue, 2147483647.0L);
        break;
    case valPosExt:
        m_minValue = std::max(m_minValue, 0.0L);
        break;
    case valPosInt64:
        m_minValue = std::max(m_minValue, 0.0L);
        m_maxValue = std::min(m_maxValue, 9223372036854775807.0L);
        break;
    case valInt64:
        m_minValue = std::max(m_minValue, -9223372036854775807.0L);
        m_maxValue = std::min(m_maxValue, 9223372036854775807.0L);
        break;
    default:
        break;
    }
}

void TColObject::SetReadonly(bool on)
{
    // The callback fires only on a real change.
    if (on == m_readonly)
        return;
    m_readonly = on;
    if (ReadonlyChanged)
        ReadonlyChanged(*this);
}

void TColObject::SetValutaStr(std::string_view text) { m_valutaStr = Trim(text).substr(0, 3); }

int TColObject::MaxTypeLength() const { return std::max(EffectiveMaxKars(), m_maxIntikLengte); }

int TColObject::TekenKars() const
{
    const int display = DisplayWidth(m_validatie, m_valutaDisp != vdGeen, ShownCurrency(), m_decs, EffectiveMaxKars());
    // A long header widens the column. A header of 12 characters with a display width of 8 gives
    // 11.
    return std::max(display, static_cast<int>(m_kopRegel.size()) - 1);
}

int TColObject::CellWidthChars() const { return std::max(TekenKars(), MaxTypeLength()); }

std::string TColObject::ShownCurrency() const
{
    switch (m_valutaDisp) {
    case vdNormaal:
        return CurrencyText;
    case vdSpeciaal:
        return m_valutaStr;
    case vdGeen:
        break;
    }
    return {};
}
