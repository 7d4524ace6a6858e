#pragma once

#include "framework/VynDlgForm.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsItem;
class QLineSeries;
class QObject;
class QScatterSeries;
class QValueAxis;
class QWidget;
class TChartHeader;
class TDepthLayer;
class TSpecBtn;
class TVynCheckBox;
class TVynPanel;
class TVynSpinEdit;

// What every chart window shares: the window (chart on top, a choice panel beside it, a control panel along the
// bottom), the chart set-up, the axis pair, the marker images, the depth view, the spin-field rules and the two
// prints. The testament-forms chart, the scenario charts and the interest chart derive from TChartDlgForm.
// Tested in tests/app/charts/.

enum class TMarker : std::uint8_t { Rectangle, Circle, Triangle, Cross, DiagonalCross, Star, Diamond, DownTriangle };

struct TLineLook
{
    const char* Title; // cp1252
    QColor Colour;
    TMarker Marker;
};

// The colours of the seven testament forms and of the eight scenarios (red, maroon, teal, fuchsia, green,
// blue, gray, yellow); index 1..8.
[[nodiscard]] QColor ChartPaletteColour(int index);
// A marker picture of `size` pixels: the shape filled with `fill`, outlined in `outline`.
[[nodiscard]] QImage MarkerImage(TMarker marker, const QColor& fill, const QColor& outline, int size = 9);
// The rule of the spin fields: an empty field gives `emptyValue`, otherwise the value within low..high.
[[nodiscard]] int ClampSpinValue(bool empty, int value, int emptyValue, int low, int high);
// The distance between the labels of a vertical axis over `span`: 1, 2, 2,5 or 5 times a power of ten, giving
// about eight steps; never below 1 (0,5 for a span up to 2).
[[nodiscard]] qreal NiceTickInterval(qreal span);
// The depth of the 3D view in pixels: `percent` of half the chart's width.
[[nodiscard]] qreal DepthPixels(int percent, qreal chartWidth);
// Black or white, whichever reads on `background`.
[[nodiscard]] QColor ReadableTextColour(const QColor& background);
// The marks of the points left out because their amounts did not fit: red down triangles whose legend entry is
// "Buiten rekenbereik (bedrag te groot)".
[[nodiscard]] QScatterSeries* NewPointsTooLargeSeries(QObject* parent);
// The height of those marks: just inside the top edge of the drawn range, so the whole mark shows.
[[nodiscard]] qreal PointsTooLargeHeight(std::int64_t bottom, std::int64_t top);

class TChartDlgForm : public TVynDlgForm
{
    Q_OBJECT

public:
    // A chart window captioned `caption` (cp1252); `choices` adds the panel "Tonen:" for tick boxes.
    TChartDlgForm(const TwoPhaseKey& key, QWidget* owner, const char* caption, bool choices);
    ~TChartDlgForm() override;

    void SetHelpKeyword() override;

    QChartView* Chart1 = nullptr;
    QChart* Chart = nullptr;
    QValueAxis* AxisBottom = nullptr;
    QValueAxis* AxisLeft = nullptr;
    QValueAxis* AxisRight = nullptr;
    TVynPanel* pnlKiezen = nullptr;
    TVynPanel* pnlControls = nullptr;
    TVynCheckBox* chkBox3D = nullptr;
    TVynSpinEdit* spEd3D = nullptr;
    TVynSpinEdit* spEdLijnDik = nullptr;
    TSpecBtn* spbHuwVoorw = nullptr;
    TSpecBtn* spbGemVanGoed = nullptr;
    TSpecBtn* spbMooiAfdruk = nullptr;
    TSpecBtn* spbKladAfdruk = nullptr;
    TSpecBtn* spbSluiten = nullptr;

    // The chart is drawn with depth, and the depth in percent.
    [[nodiscard]] bool Is3D() const { return m_3d; }
    [[nodiscard]] int DepthPercent() const { return m_depth; }
    void Set3D(bool on);
    void SetDepthPercent(int percent);
    [[nodiscard]] int LineWidth() const { return m_lineWidth; }
    [[nodiscard]] const std::vector<QLineSeries*>& Lines() const { return m_lines; }
    // The chart's title as drawn above the legend.
    [[nodiscard]] QString ChartTitle() const;
    // The legend's entries, in the order drawn.
    [[nodiscard]] QStringList LegendTexts() const;
    // "3D" ticked or unticked (also "Printen op conclusie"): the depth field shown and the chart drawn with depth
    // while ticked, the depth field set to its start value.
    void chkBox3DClick();

    // The DocumentModified found when the window was shown; written back when it is hidden.
    [[nodiscard]] bool SavedDocumentModified() const { return m_savedModified; }

    // "Afdruk (fijn)": the chart into the page of a landscape job on the default printer, job title "Chart1".
    // No printer: an information box. True when printed.
    bool PrintChart();
    // "Afdruk (grof)": with "3D" the window without its panels through the form print; otherwise the chart in
    // its print colours. Colours and panels are restored also when printing throws.
    bool PrintCoarse();

protected:
    // Once per show, before the first rebuild: what the window does "on activation". Qt activates a window again
    // after every message box, so the framework's activations cannot carry it.
    virtual void ShowSetUp() {}
    // The print colours (black grid, black lines, silver marker fills) on or off.
    virtual void PrintColours(bool on);

    // Controls of the bottom panel, in the order they are added.
    void Add3DControls(int low, int step, int initial);
    void AddLineWidthControl();
    void AddRegimeButtons();
    void AddPrintAndCloseButtons();
    TVynCheckBox* AddTickBox(TVynPanel* panel, const char* name, const char* caption);
    TSpecBtn* AddButton(const char* name, const char* caption, const char* hint = nullptr);

    // Puts `axis` in place of the bottom axis (a category axis for bar labels).
    void ReplaceBottomAxis(QValueAxis* axis);
    // Empties the chart: every series detached (not deleted) and the axes kept.
    void DetachAll();
    // Attaches a series on the bottom axis and both vertical axes.
    void AttachSeries(QAbstractSeries* series);
    void SetTitles(const std::string& title, int titlePoints, const std::string& bottom, const std::string& left);
    // Both vertical axes get the range as drawn (DrawnRange).
    void SetVerticalRange(std::int64_t bottom, std::int64_t top);

    // The line series of the window, made once and restyled from `looks`.
    void MakeLines(const std::vector<TLineLook>& looks);
    void StyleLines(const std::vector<TLineLook>& looks, bool print);

    // The bars the depth view extrudes (pixel rectangles and colours); none by default.
    std::function<std::vector<std::pair<QRectF, QColor>>()> DepthBars;

    // The rule of the depth field: empty and minimum values.
    int m_depthEmpty = 1;
    int m_depthLow = 1;
    int m_depthSet = 3; // what ticking "3D" sets
    bool m_3dOnShow = false;

    void FormShown() override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void depthChanged();
    void lineWidthChanged();
    void Relayout();

    std::vector<QLineSeries*> m_lines;
    QWidget* m_chartArea = nullptr;
    QPointer<TDepthLayer> m_walls;
    QPointer<TDepthLayer> m_ribbons;
    QPointer<TChartHeader> m_header;
    bool m_3d = false;
    int m_depth = 1;
    int m_lineWidth = 1;
    bool m_shownSetUp = false;
    bool m_savedModified = false;
    bool m_clamping = false;
};

// Draws a small chart once off the screen, as the chart windows draw theirs (plot, axes with their titles and
// labels, a line, the title's and labels' fonts), so that the first chart a user asks for finds the charting code
// and its fonts ready. The program calls it while it is idle; nothing stays on the screen or in the case.
void PrepareChartDrawing();
