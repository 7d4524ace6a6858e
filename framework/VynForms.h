#pragma once

#include "gui/GridContract.h"

#include <QImage>

#include <string>
#include <string_view>

class IniFile;
class QPainter;
class QPrinter;
class QWidget;

// Utilities the framework's forms share: the check of a new document name, window positions in the settings,
// the font size that keeps a line of digits within its designed width, the font and colour walk, and printing
// a form's image. Tested in tests/framework/vynforms_test.cpp.

// False (after a warning box) for an empty name or a name with a dot in its last part; a dot in a folder part
// is allowed. The name comes without extension.
bool CheckNewFileName(std::string_view fileName);

// Keys "WindowsState" ("Normaal"/"Maximaal"), "Breedte", "Hoogte", "PosX", "PosY" in the section. A maximised
// window writes only its state. A failed write shows "Fout bij schrijven naar <file>" (error box) and goes on.
void SaveFormPosition(QWidget* form, IniFile& settings, std::string_view section);
// Only for a window in its normal state: the saved bounds, kept within the screen's available area with room for
// the window's frame (width and height at least 30; the whole window, title bar included, visible); "Maximaal"
// maximises it.
void RestoreFormPosition(QWidget* form, IniFile& settings, std::string_view section);
// The window at its own size, made smaller where it and its frame would not fit, centred in the screen's
// available area.
void CentreFormOnScreen(QWidget* form);

// The point size at which "9999999999" in the font is no wider than it was designed at `size` (measured in
// "Arial", or "Courier New" for that font, at 9 points); at least 1. A failure is shown and gives `size`.
[[nodiscard]] int CalcFontSize(int size, const std::string& fontName);
// CalcFontSize with a cache of the last request.
[[nodiscard]] int CachedFontSize(int size, const std::string& fontName);

// A control that applies its own row of the font and colour walk (the program's labels, radio groups, check
// boxes, fill areas, lines, check lists, rounded buttons, list boxes, spin edits, arrows and card boxes).
class IFontColourStyled
{
public:
    virtual ~IFontColourStyled() = default;
    // `size` is the cached font size of the walk.
    virtual void ApplyFontAndColours(int size, const std::string& fontName) = 0;
};

// A label whose font colour can be read and set: the contents search blinks a found label by switching its font
// colour to its background and back.
class IFontColoured
{
public:
    virtual ~IFontColoured() = default;
    [[nodiscard]] virtual TColor FontColour() const = 0;
    virtual void SetFontColour(TColor colour) = 0;
};

// The font and colour walk over the direct children of the control: program controls style themselves
// (IFontColourStyled), typed grids get StyleGrid, plain buttons, check boxes, combo boxes, spin boxes and group
// boxes their font and palette colours; notebook pages, forms, notebooks, panels, group boxes and scroll areas
// are walked the same way.
void ApplyFontToControls(QWidget* control, int size, const std::string& fontName);
// The grid's fonts (fixed cells in the font name at 8, cells in their own family at 9, both in PaletteText), a
// grey border and its grid colour, then SetSizeGridGoed. The grid reads the fixed-cell font and the grid colour
// (a platform colour, uint: the background of its scrollable cells, black in the dark schemes) from these
// dynamic properties when it paints.
inline constexpr char kFixedFontNameProperty[] = "FixedFontName";
inline constexpr char kFixedFontSizeProperty[] = "FixedFontSize";
inline constexpr char kGridColourProperty[] = "GridColour";
void StyleGrid(QWidget* grid, const std::string& fontName);
// Only the fixed-cell font of StyleGrid: a grid given it before its first sizing is measured in the font it is drawn
// in, and the walk's StyleGrid later finds nothing to measure anew.
void SetGridFixedFont(QWidget* grid, const std::string& fontName);

// A control with more to scale than its frame (a grid's rows and font): ScaleFormBy tells it afterwards.
class IFormScaled
{
public:
    virtual ~IFormScaled() = default;
    virtual void FormScaled() = 0;
};

// Scales the form's size and every child's geometry by num/den (a child in a layout follows its layout).
void ScaleFormBy(QWidget* form, int num, int den);
// The same for the form's children only: the form keeps its size (a notebook page its notebook lays out).
void ScaleChildrenBy(QWidget* form, int num, int den);

// The smaller of page height x 0.8 / bitmap height and page width x 0.8 / bitmap width, times the square root
// of percentage / 100: at 100 % an image fills at most 80 % of the page either way. 0 for an empty bitmap.
[[nodiscard]] double CalcPrintScale(int pageWidth, int pageHeight, int bitmapWidth, double percentage,
                                    int bitmapHeight);
// Draws the image scaled (sizes truncated after adding 1e-8) at left/top; -1 centres it on the page in that
// direction. Throws EVynFouten "Fout bij Afdrukken" when the painter cannot draw.
void PrintBitmapCentred(QPainter& painter, const QImage& image, int left, int top, double scale);
// Prints the image on one page of the printer at the top left at 100 % (wait cursor meanwhile; the job ends
// also on failure, and the failure goes on).
void PrintFormImage(const QImage& image, QPrinter& printer);
// On the default printer; false when there is none.
bool PrintFormImage(const QImage& image);
