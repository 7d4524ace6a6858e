#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The screen metrics of the main window and its pages: the smallest main window (which is also the largest
// dialog), the size of a page form, the default width of the navigation tree, and the form font. Set once at
// start-up by SetScreenMetrics; pages, dialogs and the main window's resizing read them.
struct TScreenMetrics
{
    int MinWindowWidth = 760;
    int MinWindowHeight = 586;
    int PageFormWidth = 660;
    int PageFormHeight = 426;
    int TreeWidth = 90;
    int FontSize = 9;
    std::string FontName = "Arial";
    bool ScaleMainWindow = false; // screen class 0: the main window is scaled to 84 %
};

extern TScreenMetrics ScreenMetrics;

// Shown when the screen is narrower than the smallest main window (warning box, OK).
inline constexpr std::string_view kResolutionWarning =
    "Uw computer is ingesteld op een schermresolutie\r\nwaarbij dit programma niet functioneert. Ga naar\r\n"
    "Instellingen/configuratiescherm/beeldscherm/instellingen\r\nen kies voor \"kleine lettertypen\"";

// Adjusts the metrics for the screen: screen class 0 (below 800 x 600) takes the small sizes, a screen of more
// than 96 pixels per inch the large ones; a screen narrower than the resulting minimum window width gets the
// resolution warning. Returns whether the warning was shown.
bool SetScreenMetrics(TScreenMetrics& metrics, std::uint8_t screenClass, int ppi, int screenWidth);
