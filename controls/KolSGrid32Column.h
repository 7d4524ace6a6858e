#pragma once

#include "base/ValType.h"
#include "base/numeric.h"
#include "base/wtAlgAll.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One column of the typed grid: its value type, widths, bounds, read-only state and display rules. Plain code;
// the grid hears of a change of Readonly through the callback. Tested in tests/controls/KolSGrid32Rules_test.cpp.
class TColObject
{
public:
    explicit TColObject(int columnIndex = 0);

    [[nodiscard]] int ColumnIndex() const { return m_columnIndex; }
    // Called after Readonly changed (the grid moves the tab stop and recomputes its read-only state).
    std::function<void(TColObject&)> ReadonlyChanged;

    [[nodiscard]] TvalType Validatie() const { return m_validatie; }
    // Changing the type resets what does not fit the new type (decimals, width, bounds, currency, zero display).
    void SetValidatie(TvalType type);
    [[nodiscard]] std::uint8_t Decs() const { return m_decs; }
    void SetDecs(std::uint8_t decs) { m_decs = decs; }
    [[nodiscard]] const std::string& KopRegel() const { return m_kopRegel; }
    void SetKopRegel(std::string_view text) { m_kopRegel = std::string(text); }
    [[nodiscard]] int MaxKars() const { return m_maxKars; }
    void SetMaxKars(int maxKars);
    [[nodiscard]] int MaxIntikLengte() const { return m_maxIntikLengte; }
    void SetMaxIntikLengte(int length);
    [[nodiscard]] const std::string& SpecStr() const { return m_specStr; }
    void SetSpecStr(std::string_view chars);
    // Bounds as typed ('' = the type's default); a text that is no number leaves the bound in force.
    [[nodiscard]] const std::string& MinValueStr() const { return m_minValueStr; }
    [[nodiscard]] const std::string& MaxValueStr() const { return m_maxValueStr; }
    void SetMinValueStr(std::string_view text);
    void SetMaxValueStr(std::string_view text);
    [[nodiscard]] Ext MinValue() const { return m_minValue; }
    [[nodiscard]] Ext MaxValue() const { return m_maxValue; }
    [[nodiscard]] bool Readonly() const { return m_readonly; }
    void SetReadonly(bool on);
    [[nodiscard]] bool DisplayNul() const { return m_displayNul; }
    void SetDisplayNul(bool on) { m_displayNul = on; }
    [[nodiscard]] TValutaDisp ValutaDisp() const { return m_valutaDisp; }
    void SetValutaDisp(TValutaDisp disp) { m_valutaDisp = disp; }
    [[nodiscard]] const std::string& ValutaStr() const { return m_valutaStr; }
    void SetValutaStr(std::string_view text); // first 3 characters, outer blanks removed
    [[nodiscard]] std::int32_t ItemBase() const { return 0; }

    // Widths in characters.
    [[nodiscard]] int EffectiveMaxKars() const { return DefaultMaxKars(m_maxKars, m_validatie); }
    [[nodiscard]] int MaxTypeLength() const;
    [[nodiscard]] int TekenKars() const;
    [[nodiscard]] int CellWidthChars() const;
    // '' for vdGeen, CurrencyText for vdNormaal, ValutaStr for vdSpeciaal.
    [[nodiscard]] std::string ShownCurrency() const;

private:
    void assignBound(std::string_view text, bool maximum);
    void clampBounds();
    void fitIntikLengte();

    int m_columnIndex;
    TvalType m_validatie = valInt;
    std::uint8_t m_decs = 0;
    std::string m_kopRegel;
    int m_maxKars = 0;
    int m_maxIntikLengte = 0;
    std::string m_specStr;
    std::string m_minValueStr;
    std::string m_maxValueStr;
    Ext m_minValue = -2147483647.0L;
    Ext m_maxValue = 2147483647.0L;
    bool m_readonly = false;
    bool m_displayNul = false;
    TValutaDisp m_valutaDisp = vdGeen;
    std::string m_valutaStr;
};

// Value types whose bounds a column keeps (years and numbers).
[[nodiscard]] bool HasBounds(TvalType type);
// valJaarInt..valInt, valPercExt, valPosExt..valInt64.
[[nodiscard]] bool IsGridNumeric(TvalType type);
