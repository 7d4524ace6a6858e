/*
 * Adjusts the screen metrics to the screen at start-up: screen class 0 takes the small sizes and
 * font, then a screen above 96 pixels per inch takes the large sizes, and a screen narrower than
 * the resulting minimum width gets the warning box.
 */
#include "framework/FormMetrics.h"

#include "base/MessageBox.h"

TScreenMetrics ScreenMetrics;

bool SetScreenMetrics(TScreenMetrics& metrics, std::uint8_t screenClass, int ppi, int screenWidth)
{
    if (screenClass == 0) {
        metrics.MinWindowWidth = 640;
        metrics.MinWindowHeight = 480;
        metrics.PageFormWidth = 554;
        metrics.PageFormHeight = 354;
        // A tree width of zero or less is left as it is; only a positive width takes the new
        // default.
        if (metrics.TreeWidth > 0)
            metrics.TreeWidth = 64;
        metrics.FontSize = 8;
        metrics.FontName = "MS Sans Serif";
        metrics.ScaleMainWindow = true;
    }
    // Checked after the class-0 step, so a class-0 screen above 96 ppi ends with the large sizes
    // but keeps the class-0 font name and main-window scaling.
    if (ppi > 96) {
        metrics.MinWindowWidth = 865;
        metrics.MinWindowHeight = 660;
        metrics.PageFormWidth = 825;
        metrics.PageFormHeight = 490;
        if (metrics.TreeWidth > 0)
            metrics.TreeWidth = 105;
        metrics.FontSize = 9;
    }
    // Compared with the width just set: 800 wide at 120 ppi gives a minimum of 865, so the warning
    // shows and true is returned.
    if (screenWidth < metrics.MinWindowWidth) {
        ShowMessageBox(kResolutionWarning, TMsgDlgType::mtWarning, mbOK, 0);
        return true;
    }
    return false;
}
