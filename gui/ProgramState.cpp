/*
 * Defines the program-wide state variables with their start-up values, the status hint texts, the
 * screen size classes, and the conversion of amount texts between guilders and euros.
 */
#include "gui/ProgramState.h"

#include "base/StrTypes.h"

#include <cmath>
#include <exception>
#include <utility>

bool AutoRecalc = true;
bool DocumentModified = false;
std::uint8_t FocusDirection = kFocusNone;
std::uint8_t ScreenClass = 5;
std::string CurrencyText = "e";
int FrameWidth = 0;

const std::array<std::string_view, 11> StatusTexts = {
    "",
    "Archief",
    "Ter informatie",
    "In orde",
    "Rubriek is niet ingevuld",
    "Rubriek is ingevuld",
    "Geconverteerde gegevens zijn nog niet op het scherm getoond",
    "Ongebruikelijke situatie",
    "Waarschuwing",
    "Fout",
    "Geen toegang tot deze pagina",
};

std::uint8_t ScreenClassFor(int width, int height)
{
    // Each test fails on either dimension, so the smaller axis decides: 1280 x 720 gives class 1
    // because 720 is under 768.
    if (width < 800 || height < 600)
        return 0;
    if (width < 1024 || height < 768)
        return 1;
    if (width < 1152 || height < 864)
        return 2;
    if (width < 1280 || height < 1024)
        return 3;
    if (width < 1600 || height < 1200)
        return 4;
    return 5;
}

std::string Valutacoversie(std::string_view amount, int decimals, long double factor)
{
    try {
        // Any exception from parsing or formatting, and an infinite or NaN product, give the input
        // text back unchanged.
        const Ext product = DutchStrToFloat(amount) * factor;
        if (!std::isfinite(product))
            return std::string(amount);
        // The decimals are clamped to 0..18 before formatting: -2 formats with none, and 25
        // formats with 18.
        return FormatFixed(product, decimals < 0 ? 0 : (decimals > 18 ? 18 : decimals), ',');
    } catch (const std::exception&) {
        return std::string(amount);
    }
}

std::string EuroToGulden(std::string_view amount, int decimals)
{
    return Valutacoversie(amount, decimals, kGuldensPerEuro);
}

std::string GuldenToEuro(std::string_view amount, int decimals)
{
    return Valutacoversie(amount, decimals, kEurosPerGulden);
}

void DebugMessage(std::string_view) {}

void SetDocumentModified(bool modified) { DocumentModified = modified; }
