/*
 * Shared helpers for the framework's forms. They check a new file name, and save and restore
 * window bounds in an IniFile section, with placement clamped to the screen's available area. They
 * find a point size whose ten-digit width matches the width designed at a given size, and walk a
 * control's children to apply fonts and palette colours by control kind. They also scale child
 * geometry by a ratio and print a form image scaled to a page. The font walk asks CachedFontSize,
 * which keeps only the last request, so repeated walks at the same size and font name measure
 * once.
 */
#include "framework/VynForms.h"

#include "base/ScopeGuard.h"

#include "base/ExtFunc.h"
#include "base/IniFile.h"
#include "base/MessageBox.h"
#include "base/VynErrors.h"
#include "base/wtAlg32.h"
#include "framework/VynMainLink.h"
#include "framework/VynPalette.h"
#include "gui/ControlWalk.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllColours.h"
#include "platform/Fonts.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QMargins>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Windows' MulDiv: a x b / c rounded half away from zero.
int mulDiv(int a, int b, int c)
{
    // The product is taken in long long so that a x b cannot overflow int. Adding or subtracting
    // half of c rounds half away from zero: mulDiv(5, 1, 2) gives (5 + 1) / 2 = 3, and mulDiv(-5,
    // 1, 2) gives (-5 - 1) / 2 = -3.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Copies the widget's palette, changes one role and sets the whole palette back, because a palette
// is set as a whole.
void setColour(QWidget* w, QPalette::ColorRole role, TColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, ToQColor(colour));
    w->setPalette(pal);
}

// Both roles in one change: each change of a palette is sent on to every child of the widget.
void setColours(QWidget* w, QPalette::ColorRole first, QPalette::ColorRole second, TColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(first, ToQColor(colour));
    pal.setColor(second, ToQColor(colour));
    w->setPalette(pal);
}

// An empty font name keeps the current family, and a size of 0 or less keeps the current point
// size.
void setFont(QWidget* w, const std::string& fontName, int size)
{
    QFont font = w->font();
    if (!fontName.empty())
        font.setFamily(DrawingFamily(QtFromCp1252(fontName)));
    if (size > 0)
        font.setPointSize(size);
    w->setFont(font);
}

// A 1x1 image with its dots per metre taken from ppi makes QFontMetrics measure at that resolution
// instead of the screen's. At 96 ppi, 96 / 0.0254 = 3779.5, which lround makes 3780.
int measureDigits(const QString& family, int pointSize, int ppi)
{
    QImage canvas(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(ppi / 0.0254));
    canvas.setDotsPerMeterX(dotsPerMeter);
    canvas.setDotsPerMeterY(dotsPerMeter);
    QFont font = DrawingFont(family);
    font.setPointSize(pointSize);
    return QFontMetrics(font, &canvas).horizontalAdvance(QStringLiteral("9999999999"));
}

// The single cache entry of CachedFontSize: the last size and font name asked for and their
// result. Size starts at -1, so the first real request misses.
struct FontSizeCache
{
    int size = -1;
    std::string fontName;
    int result = 0;
};
FontSizeCache s_fontCache;

} // namespace

// An empty name fails first, with its own warning box, before any dot is looked for.
bool CheckNewFileName(std::string_view fileName)
{
    if (fileName.empty()) {
        ShowMessageBox("U heeft geen bestandsnaam opgegeven", TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    // Finds the last dot, colon, backslash or slash. Only a dot there means the final part has
    // one: "map.x\\naam" passes, "map\\naam.x" is refused.
    const std::size_t last = fileName.find_last_of(".:\\/");
    if (last != std::string_view::npos && fileName[last] == '.') {
        ShowMessageBox("U kunt geen punten in de bestandsnaam gebruiken", TMsgDlgType::mtWarning, mbOK, 0);
        return false;
    }
    return true;
}

void SaveFormPosition(QWidget* form, IniFile& settings, std::string_view section)
{
    // Only std::exception from the IniFile writes is caught; the user sees an error box and the
    // function returns normally.
    try {
        // A maximised window leaves the earlier saved bounds in place, so restoring it to normal
        // later still finds its last normal size.
        if (form->isMaximized()) {
            settings.WriteString(section, "WindowsState", "Maximaal");
        } else {
            settings.WriteString(section, "WindowsState", "Normaal");
            settings.WriteInteger(section, "Breedte", form->width());
            settings.WriteInteger(section, "Hoogte", form->height());
            settings.WriteInteger(section, "PosX", form->x());
            settings.WriteInteger(section, "PosY", form->y());
        }
    } catch (const std::exception&) {
        ErrorMessage("Fout bij schrijven naar " + settings.FileName() + "\n\r" +
                         "Is het bestand soms Alleen-lezen (Read-only)?",
                     TMsgDlgType::mtError, mbOK, false, WindowData().FileHelpContext());
    }
}

namespace {

// Room for the window manager's frame while it is not known yet (a window not shown): a title bar and borders.
constexpr QMargins kFrameEstimate(8, 32, 8, 8);
constexpr int kMinFormSize = 30;

// Uses the real frame only when the window is visible and has a title bar above its client area. A
// window not shown yet reports no frame, so kFrameEstimate is used instead.
QMargins frameMargins(const QWidget* form)
{
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    const QMargins known(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
    return form->isVisible() && known.top() > 0 ? known : kFrameEstimate;
}

struct Placement
{
    QPoint frameTopLeft;
    QSize size;
};

// The client area at `size` and the frame at `wanted` (or centred), all of it, frame included, within the area of
// the screen windows may use: too large is made smaller, off the area is moved back onto it.
Placement fitOnScreen(const QWidget* form, QPoint wanted, QSize size, bool centred)
{
    const ScreenArea area = AvailableArea(CurrentScreenInfo());
    const QMargins frame = frameMargins(form);
    // The client width is capped at the area width minus the side frames, then raised to at least
    // kMinFormSize. With an area 1280 wide, 8-pixel sides and a wanted width of 1400, the result
    // is 1264.
    const int width = std::max(std::min(size.width(), area.width - frame.left() - frame.right()), kMinFormSize);
    const int height = std::max(std::min(size.height(), area.height - frame.top() - frame.bottom()), kMinFormSize);
    const int outerWidth = width + frame.left() + frame.right();
    const int outerHeight = height + frame.top() + frame.bottom();
    // When centring, the wanted point is replaced by one that centres the outer frame, so the
    // position passed in is ignored.
    if (centred)
        wanted = {area.left + (area.width - outerWidth) / 2, area.top + (area.height - outerHeight) / 2};
    // The frame is first pulled left so its right edge fits, then pushed right so it does not
    // start before area.left; the max wins when the window cannot fit at all. Example: area from 0
    // with width 1280, outer width 300, wanted x 1100 gives min(1100, 980) = 980.
    const int left = std::max(std::min(wanted.x(), area.left + area.width - outerWidth), area.left);
    const int top = std::max(std::min(wanted.y(), area.top + area.height - outerHeight), area.top);
    return {{left, top}, {width, height}};
}

// Before the window first shows, move() has the window manager put the frame at the point; should the window be
// resized once it is made, the client area goes there instead, and the room kept for the frame keeps the title
// bar on the screen.
void placeOnScreen(QWidget* form, QPoint wanted, QSize size, bool centred)
{
    const Placement placement = fitOnScreen(form, wanted, size, centred);
    // The size is set before the move so the window is sized before it is positioned.
    form->resize(placement.size);
    form->move(placement.frameTopLeft);
}

} // namespace

// The current position is passed only to fill the argument; centred placement replaces it.
void CentreFormOnScreen(QWidget* form) { placeOnScreen(form, form->pos(), form->size(), true); }

void RestoreFormPosition(QWidget* form, IniFile& settings, std::string_view section)
{
    // A maximised or minimised window is left as it is, and the saved state is not applied either.
    if (form->isMaximized() || form->isMinimized())
        return;
    // Each key read defaults to the form's current value, so a section without keys keeps the
    // window where it is and only fits it on screen.
    const std::string state = settings.ReadString(section, "WindowsState", "Normaal");
    const QSize size(settings.ReadInteger(section, "Breedte", form->width()),
                     settings.ReadInteger(section, "Hoogte", form->height()));
    const QPoint frameTopLeft(settings.ReadInteger(section, "PosX", form->x()),
                              settings.ReadInteger(section, "PosY", form->y()));
    // The position is the frame's, as SaveFormPosition reads it (x(), y()); the size is the client area's.
    placeOnScreen(form, frameTopLeft, size, false);
    // Maximising comes after the normal bounds are placed, so leaving the maximised state returns
    // to the restored bounds.
    if (state == "Maximaal")
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
}

int CalcFontSize(int size, const std::string& fontName)
{
    try {
        const int ppi = CurrentScreenInfo().ppi;
        // Only the exact name "Courier New" is measured against itself; every other font is
        // compared against Arial.
        const QString measureFamily =
            fontName == "Courier New" ? QStringLiteral("Courier New") : QStringLiteral("Arial");
        const QString family = QtFromCp1252(fontName);
        // A font drawn as the measure's own at 9 points on a 96 ppi screen is its own target: 9, unmeasured.
        const bool drawnAsMeasure = DrawingFamily(family) == DrawingFamily(measureFamily);
        if (drawnAsMeasure && size == 9 && ppi == 96)
            return 9;
        const int measured = measureDigits(measureFamily, 9, ppi);
        int width = measured;
        // The target loses one pixel except at 96 ppi with a size of 9 or less.
        if (ppi != 96 || size > 9)
            width -= 1;
        // The target width scales the 9-point width to the asked size. Example at 96 ppi, size 10,
        // measured 70: width becomes 69 and the target is mulDiv(69, 10, 9) = 694 / 9 = 77.
        const int target = mulDiv(width, size, 9);
        // The search starts at the asked size, never above it, and steps down one point while the
        // digits are wider than the target, stopping at 1. At 9 points in the measure's own family
        // it reuses the width already measured.
        int candidate = std::max(size, 1);
        while (candidate > 1 &&
               (drawnAsMeasure && candidate == 9 ? measured : measureDigits(family, candidate, ppi)) > target)
            --candidate;
        return candidate;
    } catch (const std::exception& e) {
        ShowErrorMessageFrom("CalcFontSize", std::string("De lettergrootte kan niet worden bepaald:\r\n") + e.what());
        return size;
    }
}

int CachedFontSize(int size, const std::string& fontName)
{
    // A change in either the size or the font name recomputes the result; repeating the same
    // request returns the stored result without measuring.
    if (s_fontCache.size != size || s_fontCache.fontName != fontName) {
        s_fontCache.result = CalcFontSize(size, fontName);
        s_fontCache.size = size;
        s_fontCache.fontName = fontName;
    }
    return s_fontCache.result;
}

void SetGridFixedFont(QWidget* grid, const std::string& fontName)
{
    // Nothing is drawn here: the grid reads these two properties when it paints.
    grid->setProperty(kFixedFontNameProperty, QtFromCp1252(fontName));
    grid->setProperty(kFixedFontSizeProperty, 8);
}

void StyleGrid(QWidget* grid, const std::string& fontName)
{
    // A widget that is not an IKolomGrid is left untouched.
    auto* kolomGrid = dynamic_cast<IKolomGrid*>(grid);
    if (kolomGrid == nullptr)
        return;
    // The cells keep their own family at 9 points (8 on a small screen, as the smaller form scaled them); the fixed
    // cells take the walk's font name at 8 points.
    QFont font = grid->font();
    font.setPointSize(ScreenClass == 0 ? 8 : 9);
    grid->setFont(font);
    SetGridFixedFont(grid, fontName);
    setColours(grid, QPalette::Text, QPalette::WindowText, PaletteText);
    kolomGrid->SetBorderColor(0x808080);
    // Without a main window the colour scheme counts as 'A'.
    const char scheme = TheMainWindow != nullptr ? TheMainWindow->ColourScheme() : 'A';
    // Schemes 'B' and 'Z' give a black grid colour; every other scheme gives white.
    grid->setProperty(kGridColourProperty, static_cast<uint>(scheme == 'B' || scheme == 'Z' ? 0x000000 : 0xFFFFFF));
    kolomGrid->SetSizeGridGoed();
}

void ApplyFontToControls(QWidget* control, int size, const std::string& fontName)
{
    if (control == nullptr)
        return;
    // The point size is resolved once for this level of the walk. Nested containers pass the same
    // size and name back in and hit the cache.
    const int pointSize = CachedFontSize(size, fontName);
    for (QWidget* child : WalkChildrenOf(control)) {
        // The order of the checks matters. A program control that styles itself is handled first,
        // even if it is also a grid or a button, and grids come before the plain Qt kinds.
        if (auto* styled = dynamic_cast<IFontColourStyled*>(child)) {
            styled->ApplyFontAndColours(pointSize, fontName);
        } else if (dynamic_cast<IKolomGrid*>(child) != nullptr) {
            StyleGrid(child, fontName);
        } else if (qobject_cast<QPushButton*>(child) != nullptr || qobject_cast<QToolButton*>(child) != nullptr) {
            QFont font = child->font();
            font.setFamily(DrawingFamily(QtFromCp1252(fontName)));
            // A bold button is set one point below the walk's size, at least 1. Any other button
            // only shrinks when its font is larger and never grows.
            if (font.bold())
                font.setPointSize(std::max(pointSize - 1, 1));
            else if (font.pointSize() > pointSize)
                font.setPointSize(pointSize);
            child->setFont(font);
            // Only auto-raise tool buttons get the text colour, because they show the form's
            // background behind their text.
            if (auto* tool = qobject_cast<QToolButton*>(child); tool != nullptr && tool->autoRaise())
                setColour(child, QPalette::ButtonText, PaletteText);
        } else if (qobject_cast<QCheckBox*>(child) != nullptr) {
            setColour(child, QPalette::WindowText, PaletteText);
            setFont(child, fontName, pointSize);
        } else if (qobject_cast<QComboBox*>(child) != nullptr) {
            setColour(child, QPalette::Base, PaletteInput);
            setColour(child, QPalette::Text, PaletteText);
            setFont(child, fontName, pointSize);
        } else if (qobject_cast<QGroupBox*>(child) != nullptr) {
            setColour(child, QPalette::WindowText, PaletteText);
            // A group box keeps its family and takes only the size, then its own children are
            // walked.
            setFont(child, {}, pointSize);
            ApplyFontToControls(child, size, fontName);
        } else if (qobject_cast<QAbstractSpinBox*>(child) != nullptr) {
            setColour(child, QPalette::Base, PaletteInput);
            setColour(child, QPalette::Text, PaletteText);
            setFont(child, {}, pointSize);
        } else {
            // Containers are not restyled themselves; the walk continues into their children with
            // the original size and name.
            switch (WalkKindOf(child)) {
            case WalkKind::NotebookPage:
            case WalkKind::Form:
            case WalkKind::Notebook:
            case WalkKind::Panel:
            case WalkKind::ScrollBox:
                ApplyFontToControls(child, size, fontName);
                break;
            default:
                break;
            }
        }
    }
}

void ScaleChildrenBy(QWidget* form, int num, int den)
{
    // A null form or a zero denominator leaves everything as it is.
    if (form == nullptr || den == 0)
        return;
    // findChildren returns every descendant, not only direct children, so nested widgets are
    // scaled in the same pass.
    for (QWidget* child : form->findChildren<QWidget*>()) {
        // Separate windows owned by the form, such as dialogs, keep their own geometry.
        if (child->isWindow())
            continue;
        const QLayout* layout = child->parentWidget() != nullptr ? child->parentWidget()->layout() : nullptr;
        // A widget placed by its parent's layout is skipped; the layout positions it.
        if (layout != nullptr && layout->indexOf(child) >= 0)
            continue;
        const QRect g = child->geometry();
        // A child never given a size takes its natural one when shown: fixing its default size would shrink it.
        if (!child->testAttribute(Qt::WA_Resized)) {
            child->move(mulDiv(g.x(), num, den), mulDiv(g.y(), num, den));
            continue;
        }
        // Each coordinate is rounded separately. At 84/100, x 50 becomes (4200 + 50) / 100 = 42
        // and width 125 becomes (10500 + 50) / 100 = 105.
        child->setGeometry(mulDiv(g.x(), num, den), mulDiv(g.y(), num, den), mulDiv(g.width(), num, den),
                           mulDiv(g.height(), num, den));
    }
    // A grid's rows and font follow the smaller form too, not only its frame.
    for (QWidget* grid : form->findChildren<QWidget*>())
        if (auto* scaled = dynamic_cast<IFormScaled*>(grid); scaled != nullptr && !grid->isWindow())
            scaled->FormScaled();
}

void ScaleFormBy(QWidget* form, int num, int den)
{
    if (form == nullptr || den == 0)
        return;
    // The children are scaled from their current geometry before the form itself is resized.
    ScaleChildrenBy(form, num, den);
    form->resize(mulDiv(form->width(), num, den), mulDiv(form->height(), num, den));
}

double CalcPrintScale(int pageWidth, int pageHeight, int bitmapWidth, double percentage, int bitmapHeight)
{
    // An empty bitmap or a negative percentage gives 0.
    if (bitmapWidth <= 0 || bitmapHeight <= 0 || percentage < 0)
        return 0;
    const double byHeight = pageHeight * 0.8 / bitmapHeight;
    const double byWidth = pageWidth * 0.8 / bitmapWidth;
    // The square root makes the image's area follow the percentage. Example: a page 1000 x 1400
    // and a bitmap 500 x 500 give min(2.24, 1.6) = 1.6 at 100 %, and 3.2 at 400 %.
    return std::min(byHeight, byWidth) * std::sqrt(percentage / 100.0);
}

void PrintBitmapCentred(QPainter& painter, const QImage& image, int left, int top, double scale)
{
    if (!painter.isActive() || painter.device() == nullptr || image.isNull())
        throw EVynFouten("Fout bij Afdrukken");
    const int width = TruncToInt(static_cast<Ext>(image.width()) * scale);
    const int height = TruncToInt(static_cast<Ext>(image.height()) * scale);
    const int pageWidth = painter.device()->width();
    const int pageHeight = painter.device()->height();
    // -1 in either direction centres the image on the device in that direction; any other value is
    // used as given.
    if (left == -1)
        left = (pageWidth - width) / 2;
    if (top == -1)
        top = (pageHeight - height) / 2;
    painter.drawImage(QRect(left, top, width, height), image);
}

void PrintFormImage(const QImage& image, QPrinter& printer)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The ScopeExit restores the cursor on every way out, including the exceptions thrown below.
    ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    QPainter painter;
    // A printer that cannot be opened throws before any drawing is done.
    if (!painter.begin(&printer))
        throw EVynFouten("Fout bij Afdrukken");
    try {
        const double scale =
            CalcPrintScale(painter.device()->width(), painter.device()->height(), image.width(), 100, image.height());
        PrintBitmapCentred(painter, image, 0, 0, scale);
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
}

bool PrintFormImage(const QImage& image)
{
    // The printer service hands over ownership; without a default printer nothing is printed and
    // false is returned.
    const std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::ScreenResolution);
    if (!printer)
        return false;
    PrintFormImage(image, *printer);
    return true;
}
