#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;
class QWidget;

// The one interface between the program and its chart module (Zorpa2022Charts.so, app/chartmodule/), a Qt plugin:
// the program computes what a chart shows (series, captions, axis texts and ranges, colours) and hands it over as
// plain data; the module draws it with Qt Charts in a widget under the program's window. Nothing else crosses, so
// the module needs Qt and this header only, and Qt Charts is loaded with the first chart instead of at the start.
// Any change to what is declared here (a type, a member, a function) raises the version in
// kChartFactoryInterface. The program loads only the module built with it (platform/CheckedPlugin.h), and refuses a
// module whose plugin names another version as well.
namespace chartapi {

enum class Marker : quint8 { Rectangle, Circle, Triangle, Cross, DiagonalCross, Star, Diamond, DownTriangle };

enum class Kind : quint8 {
    Lines, // lines with markers over a value axis
    Bars, // a bar per entry at its position, the entries marked "beside" stacked right of the others
    GroupedBars, // per category one bar of each set, side by side, with their values on them
};

// A value axis: TickCount > 0 gives that many evenly spread labels, TickInterval > 0 labels at multiples of it.
struct Axis
{
    qreal Min = 0;
    qreal Max = 1;
    int TickCount = 0;
    qreal TickInterval = 0;
    QString LabelFormat = QStringLiteral("%.0f");
};

struct Line
{
    QString Name;
    QColor Colour;
    Marker Shape = Marker::Rectangle;
    QList<QPointF> Points;
    bool Shown = true;
};

// Loose marks with a legend entry of their own, drawn over the lines (none when Points is empty).
struct Marks
{
    QString Name;
    QColor Colour;
    Marker Shape = Marker::DownTriangle;
    int Size = 11;
    QList<QPointF> Points;
};

struct Bar
{
    int At = 0; // position on the bottom axis, 0..Picture::BarPositions - 1
    qreal Value = 0;
    QString Name;
    QColor Colour;
    QColor Border;
    bool Beside = false;
};

struct BarSet
{
    QString Name;
    QColor Colour;
    bool Hatched = false; // diagonal cross hatching in Colour on white
    QColor Border;
    QList<qreal> Values; // one per category
};

struct Category
{
    qreal At = 0;
    QString Label;
};

struct Picture
{
    Kind Type = Kind::Lines;
    QString Title;
    int TitlePoints = 11;
    QString BottomTitle;
    QString LeftTitle;
    Axis Vertical; // the left and the right axis alike
    // Kind::Lines
    Axis Bottom;
    QList<Line> Lines;
    Marks Loose;
    // Kind::Bars and Kind::GroupedBars: the labels along the bottom over CategoryLow..CategoryHigh
    QList<Category> Categories;
    qreal CategoryLow = 0;
    qreal CategoryHigh = 1;
    QList<Bar> Bars;
    int BarPositions = 0;
    QList<BarSet> Sets;
};

// One chart, a widget made under the window that shows it (and destroyed with it).
class IView
{
public:
    [[nodiscard]] virtual QWidget* Widget() = 0;
    // Draws the picture in place of the one before.
    virtual void Draw(const Picture& picture) = 0;
    // Depth in percent of half the chart's width; 0 draws flat.
    virtual void SetDepth(int percent) = 0;
    virtual void SetLineWidth(int pixels) = 0;
    // Black lines and grid, silver marker fills (for a printer that shows no colours), or the colours back.
    virtual void SetPrintColours(bool on) = 0;
    // The chart scaled into `target` of a painter (a printer's page).
    virtual void Render(QPainter& painter, const QRectF& target) = 0;
    // The chart as it shows now.
    [[nodiscard]] virtual QImage Image() = 0;
    [[nodiscard]] virtual QString Title() const = 0;
    [[nodiscard]] virtual QStringList LegendTexts() const = 0;

protected:
    ~IView() = default;
};

// The module's plugin object.
class IFactory
{
public:
    // A chart under `parent`, which owns it, its texts drawn in `family`: an installed family, which the program
    // chooses (the module asks for no other, so no font fallback search runs for a chart).
    [[nodiscard]] virtual IView* Create(QWidget* parent, const QString& family) = 0;
    // Draws `picture` off the screen once in `family` as a chart window draws it, and the letters and figures in its
    // title's font (a case's names come in there), so the first chart a user asks for finds the code, the fonts and
    // the glyphs of its texts ready. Nothing stays on the screen.
    virtual void Prepare(const QString& family, const Picture& picture) = 0;

protected:
    ~IFactory() = default;
};

} // namespace chartapi

// The interface's identity and version, in the module's plugin metadata (Q_PLUGIN_METADATA) and asked for by the
// program.
#define ZORPA_CHART_FACTORY_IID "nl.zorpa.Zorpa2022.ChartFactory/1"
Q_DECLARE_INTERFACE(chartapi::IFactory, ZORPA_CHART_FACTORY_IID)
inline constexpr const char* kChartFactoryInterface = ZORPA_CHART_FACTORY_IID;
