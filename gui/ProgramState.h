#pragma once

#include "base/ScopedOverride.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Program-wide state through which the framework, the controls and the grids cooperate. Used from the
// user-interface thread only. Tested in tests/gui/ProgramState_test.cpp.

// While false, a commit writes its values without recalculating (a block edit turns it off and recalculates
// once).
extern bool AutoRecalc;
// The open case differs from its file; an edit sets it once it has landed.
extern bool DocumentModified;
void SetDocumentModified(bool modified);

// How the focus last moved between bound controls.
inline constexpr std::uint8_t kFocusNone = 0;
inline constexpr std::uint8_t kFocusForward = 1;
inline constexpr std::uint8_t kFocusBackward = 2;
extern std::uint8_t FocusDirection;

// The size class 0..5 of the screen, fixed at start-up (ScreenClassFor of the primary screen).
extern std::uint8_t ScreenClass;
// The currency text of fields that show the program-wide one: "e" until the main window sets a blank or the
// euro sign (cp1252 0x80) from its settings.
extern std::string CurrencyText;
// The system's sizing-frame width in pixels, set at start-up; places the results viewer beside a form.
extern int FrameWidth;

// 0 below 800 x 600 (width under 800 or height under 600), 1 below 1024 x 768, 2 below 1152 x 864,
// 3 below 1280 x 1024, 4 below 1600 x 1200, 5 otherwise.
[[nodiscard]] std::uint8_t ScreenClassFor(int width, int height);

// Hints of the status icons, index 0..10.
extern const std::array<std::string_view, 11> StatusTexts;

// Guilder conversion: 2.20371 guilders to the euro (fixed rate of 1 January 1999).
inline constexpr long double kGuldensPerEuro = 2.20371L;
inline constexpr long double kEurosPerGulden = 0.45378021609013890212L;

// The amount (a Dutch number text) times the factor, as fixed-point text with `decimals` decimals and ",".
// A text that is no number comes back unchanged (so the empty text stays empty).
[[nodiscard]] std::string Valutacoversie(std::string_view amount, int decimals, long double factor);
[[nodiscard]] std::string EuroToGulden(std::string_view amount, int decimals);
[[nodiscard]] std::string GuldenToEuro(std::string_view amount, int decimals);

// The diagnostic sink for internal consistency texts of the framework; it discards them.
void DebugMessage(std::string_view text);

// A platform colour: 00BBGGRR plain, 02BBGGRR palette-relative, FF0000nn a system colour.
using TColor = std::uint32_t;

// Saves the variables above and puts them back when it goes (tests change them).
struct ProgramStateSaver
{
    ScopedOverride<bool> autoRecalc{AutoRecalc};
    ScopedOverride<bool> documentModified{DocumentModified};
    ScopedOverride<std::uint8_t> focusDirection{FocusDirection};
    ScopedOverride<std::uint8_t> screenClass{ScreenClass};
    ScopedOverride<std::string> currencyText{CurrencyText};
    ScopedOverride<int> frameWidth{FrameWidth};
};
