#pragma once

#include "app/chartapi/ChartInterface.h"

#include <QChartView>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QScatterSeries;
class QStackedBarSeries;
class QValueAxis;

// The chart module's drawing: a picture of plain data drawn with Qt Charts, with the title and legend above the
// plot, an optional depth view, and the print colours. Only the module and the tests see this header; the program
// sees chartapi::IView. Tested through the chart windows in tests/app/charts/ and loaded as the program loads it in
// tests/app/chartmodule/.
namespace chartmodule {

class TChartHeader;
class TDepthLayer;

// A marker picture of `size` pixels: the shape filled with `fill`, outlined in `outline`.
[[nodiscard]] QImage MarkerImage(chartapi::Marker marker, const QColor& fill, const QColor& outline, int size = 9);
// The depth of the 3D view in pixels: `percent` of half the chart's width.
[[nodiscard]] qreal DepthPixels(int percent, qreal chartWidth);
// The axis's labels in `family`, at the size Qt Charts gives them (its theme asks for a family of its own).
void LabelsInFamily(QAbstractAxis& axis, const QString& family);
// Black or white, whichever reads on `background`.
[[nodiscard]] QColor ReadableTextColour(const QColor& background);

class ChartCanvas final : public QChartView, public chartapi::IView
{
    Q_OBJECT

public:
    // The texts are drawn in `family`.
    ChartCanvas(QWidget* parent, const QString& family);
    ~ChartCanvas() override;

    QWidget* Widget() override { return this; }
    void Draw(const chartapi::Picture& picture) override;
    void SetDepth(int percent) override;
    void SetLineWidth(int pixels) override;
    void SetPrintColours(bool on) override;
    void Render(QPainter& painter, const QRectF& target) override;
    QImage Image() override;
    QString Title() const override;
    QStringList LegendTexts() const override;

    QChart* Chart = nullptr;
    QValueAxis* AxisBottom = nullptr; // a category axis in the bar charts
    QValueAxis* AxisLeft = nullptr;
    QValueAxis* AxisRight = nullptr;
    // Kind::Bars: the bars, and those beside them (attached only when there are any).
    QStackedBarSeries* Bars = nullptr;
    QStackedBarSeries* SurvivorBars = nullptr;
    // Kind::GroupedBars
    QBarSeries* Series = nullptr;
    std::vector<QBarSet*> Sets;

    [[nodiscard]] const std::vector<QLineSeries*>& Lines() const { return m_lines; }
    // The loose marks (null before the first line picture).
    [[nodiscard]] QScatterSeries* PointsTooLarge() const { return m_loose; }
    [[nodiscard]] int Depth() const { return m_depth; }
    // The pixel rectangles of the grouped bars, per category and set, as the chart lays them out.
    [[nodiscard]] std::vector<std::pair<QRectF, QColor>> BarRects() const;
    // Every text of the picture (figures for the labels) in the font the chart draws it in, starting at each quarter
    // of a pixel, as a glyph's image is made per quarter: a chart painted after it makes no glyph of them anew.
    void DrawTexts(QPainter& painter) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UseCategoryAxis();
    void DetachAll();
    void Attach(QAbstractSeries* series);
    void StyleLines();
    void DrawLines(const chartapi::Picture& picture);
    void DrawBars(const chartapi::Picture& picture);
    void DrawGroupedBars(const chartapi::Picture& picture);
    void SetCategories(const chartapi::Picture& picture);
    void PrintGrid();
    void UpdateValueLabels();
    // Widens the axis on the right so that the depth of the last grouped bar stays inside the plot.
    void FitDepthIntoPlot();
    void Relayout();
    [[nodiscard]] QFont ChartFont(int points, bool bold) const;

    QString m_family;
    chartapi::Picture m_picture;
    std::vector<QLineSeries*> m_lines;
    QScatterSeries* m_loose = nullptr;
    QCategoryAxis* m_labels = nullptr;
    QPointer<TDepthLayer> m_walls;
    QPointer<TDepthLayer> m_ribbons;
    QPointer<TChartHeader> m_header;
    std::function<std::vector<std::pair<QRectF, QColor>>()> m_depthBars;
    int m_depth = 0;
    int m_lineWidth = 1;
    bool m_print = false;
    bool m_fitting = false;
};

} // namespace chartmodule
