/*
 * Draws a chartapi::Picture with Qt Charts inside a QChartView. Draw copies the picture, detaches
 * every series, switches the bottom axis to a category axis for the bar kinds, sets titles and the
 * shared vertical range, then fills and attaches the series for the picture's kind. Relayout runs
 * last and sets the chart's margins from the header height and the depth. Series, bar sets and
 * axes are made on first need and reused by later draws; the canvas owns them, including while
 * they are detached. Two TDepthLayer items paint the depth from the chart's own point mapping,
 * TChartHeader stands in for Qt's hidden legend, and the plotAreaChanged handler keeps both in
 * step with the layout.
 */
#include "app/chartmodule/ChartCanvas.h"

#include <QAbstractBarSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsObject>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chartmodule {

namespace {

// Grid line colour when print colours are off (see PrintGrid).
const QColor kGridGray(192, 192, 192);
// Marker fill for line series when print colours are on (see StyleLines).
const QColor kSilver(192, 192, 192);
// The width of a category's group of bars, in categories.
constexpr qreal kGroupWidth = 0.8;

// A font of the given family, size and weight; used for the header title (11 bold), the legend
// entries (8) and the axis titles (10).
QFont FamilyFont(const QString& family, int points, bool bold)
{
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Clears a flag when it goes out of scope, also when what it guards throws.
class FlagScope
{
public:
    // Sets the flag for the scope's lifetime. FitDepthIntoPlot uses it so that a nested call made
    // while it runs returns at once.
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    // Held by reference, so the scope must not outlive the flag it guards.
    bool& m_flag;
};

} // namespace

// The depth view: Qt Charts draws flat, so the walls and floor (behind the grid) and the extruded ribbons and bar
// boxes (behind the series) are painted here from the chart's own mapping.
class TDepthLayer final : public QGraphicsObject
{
public:
    // Walls paints the left wall, floor and back wall; Ribbons paints line ribbons and bar boxes.
    enum Kind { Walls, Ribbons };
    // `depth` is called on every paint, so the offset follows the chart's current width. `bars`
    // points at a function the canvas owns and is not owned here; it is null for the walls and
    // stays empty until grouped bars are first drawn.
    TDepthLayer(QChart* chart, Kind kind, std::function<qreal()> depth,
                std::function<std::vector<std::pair<QRectF, QColor>>()>* bars)
        : QGraphicsObject(chart), m_chart(chart), m_kind(kind), m_depth(std::move(depth)), m_bars(bars)
    {
        // Between the plot area (0) and the grid (2) for the walls; below the axes (3), so their labels stay readable,
        // for the ribbons and boxes.
        setZValue(kind == Walls ? 0.5 : 2.5);
    }

    // The whole chart rect, because the painting reaches past the plot area by the depth offset.
    [[nodiscard]] QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // A depth of 0 or less paints nothing, leaving the flat chart as Qt Charts draws it.
        const qreal d = m_depth();
        if (d <= 0)
            return;
        // Screen y grows downward, so the offset moves a point right and up. For example, d = 20
        // turns (100, 300) into (120, 280).
        const QPointF off(d, -d);
        const QRectF plot = m_chart->plotArea();
        painter->setRenderHint(QPainter::Antialiasing, false);
        if (m_kind == Walls) {
            paintWalls(painter, plot, off);
            return;
        }
        painter->save();
        // The clip grows by d above and to the right, so ribbons reaching behind the top and right
        // edges show, while nothing spills left of or below the plot.
        painter->setClipRect(plot.adjusted(0, -d, d, 0));
        // Each segment between consecutive points of a visible line series becomes a parallelogram
        // a, b, b+off, a+off. A series with fewer than two points gives none, and the scatter
        // series of loose marks fails the cast and gets no ribbon.
        for (QAbstractSeries* s : m_chart->series()) {
            auto* line = qobject_cast<QLineSeries*>(s);
            if (line == nullptr || !line->isVisible())
                continue;
            const QList<QPointF> points = line->points();
            const QColor colour = line->color();
            painter->setPen(QPen(colour.darker(130), 1));
            painter->setBrush(colour.lighter(150));
            for (qsizetype i = 1; i < points.size(); ++i) {
                const QPointF a = m_chart->mapToPosition(points[i - 1], line);
                const QPointF b = m_chart->mapToPosition(points[i], line);
                painter->drawPolygon(QPolygonF({a, b, b + off, a + off}));
            }
        }
        // For each bar rectangle, the top face is drawn shaded 115 and the right side face shaded
        // 140, both shifted back by the offset.
        if (m_bars != nullptr && *m_bars) {
            for (const auto& [r, colour] : (*m_bars)()) {
                painter->fillRect(r, Qt::white); // behind a hatched bar, in place of the floor
                painter->setPen(QPen(colour.darker(160), 1));
                painter->setBrush(colour.darker(115));
                painter->drawPolygon(QPolygonF({r.topLeft(), r.topRight(), r.topRight() + off, r.topLeft() + off}));
                painter->setBrush(colour.darker(140));
                painter->drawPolygon(
                    QPolygonF({r.topRight(), r.bottomRight(), r.bottomRight() + off, r.topRight() + off}));
            }
        }
        painter->restore();
    }

    // prepareGeometryChange comes first because the bounding rect follows the chart rect, which
    // may have changed size.
    void refresh()
    {
        prepareGeometryChange();
        update();
    }

private:
    // The walls are drawn in order so the back wall, which the grid lies on, covers the seams of
    // the other two.
    void paintWalls(QPainter* painter, const QRectF& plot, const QPointF& off)
    {
        painter->setPen(QPen(QColor(128, 128, 128), 1));
        // Left wall, floor, then the back wall that the grid lies on.
        painter->setBrush(QColor(224, 224, 224));
        painter->drawPolygon(
            QPolygonF({plot.topLeft(), plot.topLeft() + off, plot.bottomLeft() + off, plot.bottomLeft()}));
        painter->setBrush(QColor(200, 200, 200));
        painter->drawPolygon(
            QPolygonF({plot.bottomLeft(), plot.bottomLeft() + off, plot.bottomRight() + off, plot.bottomRight()}));
        painter->setBrush(QColor(248, 248, 248));
        painter->drawRect(plot.translated(off));
    }

    // The chart that owns this item as its parent.
    QChart* m_chart;
    Kind m_kind;
    std::function<qreal()> m_depth;
    std::function<std::vector<std::pair<QRectF, QColor>>()>* m_bars;
};

// The title and the legend above the plot. Qt's legend keeps all entries on one line and cuts their names; this
// one wraps them into rows under the title, as many as the names need.
class TChartHeader final : public QGraphicsObject
{
public:
    // The title defaults to 11 points bold and entries use 8 points. Z value 11 keeps the header
    // above the chart's own items.
    TChartHeader(QChart* chart, const QString& family)
        : QGraphicsObject(chart), TitleFont(FamilyFont(family, 11, true)), m_chart(chart),
          m_font(FamilyFont(family, 8, false))
    {
        setZValue(11);
    }

    // Set by Draw before Layout runs; paint and Title() read it.
    QString Title;
    QFont TitleFont;

    // Lays the title and the entries of the attached series out over `width`; the height they take.
    qreal Layout(qreal width)
    {
        prepareGeometryChange();
        m_width = width;
        m_entries.clear();
        for (QAbstractSeries* s : m_chart->series()) {
            if (auto* line = qobject_cast<QXYSeries*>(s)) {
                m_entries.push_back({line->name(), line->pen().color(), QBrush(), line->lightMarker()});
            } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(s)) {
                for (QBarSet* set : bars->barSets())
                    AddBarEntry(*set);
            }
        }
        const QFontMetricsF titleMetrics(TitleFont);
        m_titleHeight =
            Title.isEmpty()
                ? 0.0
                : titleMetrics.boundingRect(QRectF(0, 0, width - 8, 1000), Qt::AlignHCenter | Qt::TextWordWrap, Title)
                      .height();
        const QFontMetricsF metrics(m_font);
        // At least 11 + 4 = 15 pixels, so the 9-pixel mark always fits in a row.
        m_rowHeight = std::max<qreal>(metrics.height(), 11) + 4;
        m_rows.clear();
        qreal rowWidth = 0;
        std::vector<int> row;
        for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
            const qreal w = EntryWidth(metrics, m_entries[static_cast<std::size_t>(i)]);
            // Greedy rows within width less 16 (8 each side), with at least one entry per row even
            // when it is too wide. For example, at width 400 (limit 384), entries of 150, 150 and
            // 150 give rows of 300 and 150.
            if (!row.empty() && rowWidth + w > width - 16) {
                m_rows.push_back({row, rowWidth});
                row.clear();
                rowWidth = 0;
            }
            row.push_back(i);
            rowWidth += w;
        }
        if (!row.empty())
            m_rows.push_back({row, rowWidth});
        // 4 above the title, the title, 4 below it, then the rows. A title of 20 with two rows of
        // 15 gives 4 + 20 + 4 + 30 = 58.
        m_height = 4 + m_titleHeight + 4 + static_cast<qreal>(m_rows.size()) * m_rowHeight;
        update();
        return m_height;
    }

    [[nodiscard]] QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }

    // The entry texts after sets sharing a name have been merged, in legend order.
    [[nodiscard]] QStringList Texts() const
    {
        QStringList texts;
        for (const Entry& e : m_entries)
            texts.append(e.Text);
        return texts;
    }

    // Each row is centred but starts at least 8 from the left. For example, a row of 300 at width
    // 400 starts at 50.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setPen(Qt::black);
        painter->setFont(TitleFont);
        painter->drawText(QRectF(4, 4, m_width - 8, m_titleHeight), Qt::AlignHCenter | Qt::TextWordWrap, Title);
        painter->setFont(m_font);
        const QFontMetricsF metrics(m_font);
        qreal y = 4 + m_titleHeight + 4;
        for (const auto& [indexes, rowWidth] : m_rows) {
            qreal x = std::max<qreal>(8, (m_width - rowWidth) / 2);
            for (int i : indexes) {
                const Entry& e = m_entries[static_cast<std::size_t>(i)];
                // A 9 by 9 mark, centred vertically in its row.
                const QRectF mark(x, y + (m_rowHeight - 9) / 2, 9, 9);
                // A null marker image means a bar entry. A line entry gets a short stroke in its
                // colour across the mark under its marker; a bar entry gets its brush on white, so
                // a hatch pattern shows as it does on the bar.
                if (!e.Marker.isNull()) {
                    painter->setPen(QPen(e.Colour, 2));
                    painter->drawLine(QPointF(x - 2, mark.center().y()), QPointF(x + 11, mark.center().y()));
                    painter->drawImage(mark.topLeft(), e.Marker);
                } else {
                    painter->fillRect(mark, Qt::white);
                    painter->fillRect(mark, e.Brush);
                    painter->setPen(QPen(e.Colour, 1));
                    painter->drawRect(mark);
                }
                painter->setPen(Qt::black);
                painter->drawText(QRectF(x + 14, y, m_width, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, e.Text);
                // The same width as Layout measured, so the drawn rows match the wrapping.
                x += EntryWidth(metrics, e);
            }
            y += m_rowHeight;
        }
    }

private:
    // Marker holds the marker image for line entries and is null for bar entries.
    struct Entry
    {
        QString Text;
        QColor Colour;
        QBrush Brush;
        QImage Marker;
    };

    // A set without a bar (all values 0) gets no entry; sets of one name share an entry, drawn neutral when
    // their colours differ (each bar then shows its scenario's colour).
    void AddBarEntry(QBarSet& set)
    {
        // The set is checked for a nonzero value; one with none is skipped.
        bool drawn = false;
        for (int i = 0; i < set.count() && !drawn; ++i)
            drawn = set.at(i) != 0;
        if (!drawn)
            return;
        // Only bar entries, those with a null marker, can merge with a set of the same label.
        for (Entry& e : m_entries) {
            if (e.Text != set.label() || !e.Marker.isNull())
                continue;
            if (e.Brush != set.brush() || e.Colour != set.borderColor()) {
                e.Brush = QBrush(Qt::white);
                e.Colour = Qt::black;
            }
            return;
        }
        m_entries.push_back({set.label(), set.borderColor(), set.brush(), QImage()});
    }

    // 14 pixels for the mark and the gap before the text, then 14 after it before the next entry.
    static qreal EntryWidth(const QFontMetricsF& metrics, const Entry& e)
    {
        return 14 + metrics.horizontalAdvance(e.Text) + 14;
    }

    QChart* m_chart;
    QFont m_font;
    std::vector<Entry> m_entries;
    // For each row, the indexes of its entries in m_entries and their summed width.
    std::vector<std::pair<std::vector<int>, qreal>> m_rows;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_titleHeight = 0;
    qreal m_rowHeight = 0;
};

// The shapes fill a size by size transparent image, inset to size - 1 so the one-pixel outline
// stays inside. Cross and DiagonalCross are strokes 3 wide in the fill colour and do not use the
// outline. For example, at size 9, m = 8 and c = 4.
QImage MarkerImage(chartapi::Marker marker, const QColor& fill, const QColor& outline, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    const qreal m = size - 1;
    const qreal c = m / 2;
    switch (marker) {
    case chartapi::Marker::Rectangle:
        p.drawRect(QRectF(0, 0, m, m));
        break;
    case chartapi::Marker::Circle:
        p.drawEllipse(QRectF(0, 0, m, m));
        break;
    case chartapi::Marker::Triangle:
        p.drawPolygon(QPolygonF({QPointF(c, 0), QPointF(m, m), QPointF(0, m)}));
        break;
    case chartapi::Marker::DownTriangle:
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(m, 0), QPointF(c, m)}));
        break;
    case chartapi::Marker::Diamond:
        p.drawPolygon(QPolygonF({QPointF(c, 0), QPointF(m, c), QPointF(c, m), QPointF(0, c)}));
        break;
    case chartapi::Marker::Cross:
        p.setPen(QPen(fill, 3));
        p.drawLine(QPointF(c, 0), QPointF(c, m));
        p.drawLine(QPointF(0, c), QPointF(m, c));
        break;
    case chartapi::Marker::DiagonalCross:
        p.setPen(QPen(fill, 3));
        p.drawLine(QPointF(0, 0), QPointF(m, m));
        p.drawLine(QPointF(0, m), QPointF(m, 0));
        break;
    case chartapi::Marker::Star: {
        QPolygonF star;
        // Ten vertices alternating between radius c and 0.45c, starting at the top (-pi/2) and
        // stepping 36 degrees. At size 9 that gives an outer radius of 4 and an inner one of 1.8.
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2 == 0) ? c : c * 0.45;
            const qreal a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << QPointF(c + r * std::cos(a), c + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    }
    return image;
}

// Percent of half the chart width. For example, 10 percent at width 800 gives 40 pixels.
qreal DepthPixels(int percent, qreal chartWidth) { return chartWidth * 0.5 * percent / 100.0; }

QColor ReadableTextColour(const QColor& background)
{
    // Perceived brightness (ITU-R 601 weights); mid-grey and lighter take black.
    const double luma = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    // Pure blue (0, 0, 255) has luma 29 and takes white; yellow (255, 255, 0) has luma 226 and
    // takes black.
    return luma < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// --- The canvas ---

namespace {

// Qt's legend is hidden because TChartHeader draws it. The Dutch locale with localized numbers
// makes axis labels use a decimal comma.
QChart* NewChart()
{
    auto* chart = new QChart();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->setMargins(QMargins(1, 1, 1, 1));
    chart->legend()->hide();
    chart->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    chart->setLocalizeNumbers(true);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    return chart;
}

} // namespace

// The bottom axis starts as a value axis; the first bar picture replaces it with the category
// axis. The header sits at y 1, matching the top margin of 1.
ChartCanvas::ChartCanvas(QWidget* parent, const QString& family)
    : QChartView(NewChart(), parent), Chart(chart()), m_family(family)
{
    setObjectName(QStringLiteral("Chart1"));
    setFrameShape(QFrame::NoFrame);

    AxisBottom = new QValueAxis(Chart);
    Chart->addAxis(AxisBottom, Qt::AlignBottom);
    AxisLeft = new QValueAxis(Chart);
    AxisRight = new QValueAxis(Chart);
    Chart->addAxis(AxisLeft, Qt::AlignLeft);
    Chart->addAxis(AxisRight, Qt::AlignRight);
    AxisLeft->setLabelFormat(QStringLiteral("%.0f"));
    AxisRight->setLabelFormat(QStringLiteral("%.0f"));
    for (QValueAxis* axis : {AxisBottom, AxisLeft, AxisRight})
        LabelsInFamily(*axis, m_family);

    // Reads m_depth and the chart's width at each call, so the layers' offset changes with
    // SetDepth and with resizing without being rebuilt.
    auto depth = [this] { return m_depth > 0 ? DepthPixels(m_depth, Chart->size().width()) : 0.0; };
    m_walls = new TDepthLayer(Chart, TDepthLayer::Walls, depth, nullptr);
    m_ribbons = new TDepthLayer(Chart, TDepthLayer::Ribbons, depth, &m_depthBars);
    m_header = new TChartHeader(Chart, m_family);
    m_header->setPos(0, 1);
    connect(Chart, &QChart::plotAreaChanged, this, [this] {
        if (m_walls)
            m_walls->refresh();
        if (m_ribbons)
            m_ribbons->refresh();
        // The depth of the last bar must stay inside the plot, off the right axis's labels.
        FitDepthIntoPlot();
    });
}

ChartCanvas::~ChartCanvas() = default;

// Only the family changes; the label size and weight stay as the axis had them.
void LabelsInFamily(QAbstractAxis& axis, const QString& family)
{
    QFont font = axis.labelsFont();
    font.setFamily(family);
    axis.setLabelsFont(font);
}

QFont ChartCanvas::ChartFont(int points, bool bold) const { return FamilyFont(m_family, points, bold); }

// Every text the chart can show is drawn in its font, four times at x offsets of 0, 0.25, 0.5 and
// 0.75, so its glyphs are rendered at each quarter-pixel position. The figures string covers the
// digits and separators of axis labels.
void ChartCanvas::DrawTexts(QPainter& painter) const
{
    const QString figures = QStringLiteral("0123456789 %,.-");
    const std::pair<QFont, QStringList> texts[] = {
        {m_header->TitleFont, {m_header->Title}},
        // The legend's entry for points out of range too, which another case may bring.
        {FamilyFont(m_family, 8, false), m_header->Texts() << m_picture.Loose.Name},
        {ChartFont(10, false), {m_picture.BottomTitle, m_picture.LeftTitle}},
        {AxisLeft->labelsFont(), {figures}},
        {AxisBottom->labelsFont(), {figures}},
    };
    for (const auto& [font, lines] : texts) {
        painter.setFont(font);
        for (const QString& line : lines)
            for (int quarter = 0; quarter < 4; ++quarter)
                painter.drawText(QPointF(quarter / 4.0, 20), line);
    }
}

// Runs once. The category axis replaces the value bottom axis for good, so later line pictures use
// it too. Draw detaches the series before this, so none is attached to the deleted axis.
void ChartCanvas::UseCategoryAxis()
{
    if (m_labels != nullptr)
        return;
    m_labels = new QCategoryAxis(Chart);
    m_labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Eight "Scenario 8" labels side by side in a window that fits a 1024 x 768 screen: a smaller font keeps each
    // whole instead of cutting all to "Scenari...".
    m_labels->setLabelsFont(ChartFont(7, false));
    m_labels->setGridLineVisible(false);
    Chart->removeAxis(AxisBottom);
    delete AxisBottom;
    AxisBottom = m_labels;
    Chart->addAxis(AxisBottom, Qt::AlignBottom);
}

// Afterwards the chart has no series; Draw attaches only what the new picture uses.
void ChartCanvas::DetachAll()
{
    for (QAbstractSeries* s : Chart->series()) {
        Chart->removeSeries(s);
        s->setParent(this); // removeSeries hands ownership back; the canvas keeps its series
    }
}

// Every series uses the bottom axis and both vertical axes, so the left and right labels, which
// Draw gives one range, match the same scale.
void ChartCanvas::Attach(QAbstractSeries* series)
{
    Chart->addSeries(series);
    series->attachAxis(AxisBottom);
    series->attachAxis(AxisLeft);
    series->attachAxis(AxisRight);
}

// m_picture is stored first because StyleLines, UpdateValueLabels, FitDepthIntoPlot and BarRects
// read it. Relayout comes last because the header's Layout reads the series just attached.
void ChartCanvas::Draw(const chartapi::Picture& picture)
{
    m_picture = picture;
    DetachAll();
    // The bar charts label their bars on a category axis, which takes the bottom axis's titles below.
    if (picture.Type != chartapi::Kind::Lines)
        UseCategoryAxis();
    m_header->Title = picture.Title;
    m_header->TitleFont = ChartFont(picture.TitlePoints, true);
    AxisBottom->setTitleText(picture.BottomTitle);
    AxisLeft->setTitleText(picture.LeftTitle);
    // Bottom and left titles in red; the right axis gets no title.
    for (QValueAxis* axis : {AxisBottom, AxisLeft}) {
        axis->setTitleFont(ChartFont(10, false));
        axis->setTitleBrush(QColor(255, 0, 0));
    }
    // Ticks anchored at 0. For example, Min 0, Max 100 and TickInterval 25 label 0, 25, 50, 75 and
    // 100.
    for (QValueAxis* axis : {AxisLeft, AxisRight}) {
        axis->setRange(picture.Vertical.Min, picture.Vertical.Max);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(picture.Vertical.TickInterval);
        axis->setLabelFormat(picture.Vertical.LabelFormat);
    }
    switch (picture.Type) {
    case chartapi::Kind::Lines:
        DrawLines(picture);
        break;
    case chartapi::Kind::Bars:
        DrawBars(picture);
        break;
    case chartapi::Kind::GroupedBars:
        DrawGroupedBars(picture);
        break;
    }
    Relayout();
}

// Line series only grow, named Series1, Series2 and so on. Series beyond the picture's lines stay
// detached. A line with Shown false is still filled but not attached, so it appears neither in the
// plot nor in the legend.
void ChartCanvas::DrawLines(const chartapi::Picture& picture)
{
    while (m_lines.size() < static_cast<std::size_t>(picture.Lines.size())) {
        auto* line = new QLineSeries(this);
        line->setObjectName(QStringLiteral("Series%1").arg(m_lines.size() + 1));
        m_lines.push_back(line);
    }
    // Runs after the growth, so newly made series are styled from m_picture too.
    StyleLines();
    const chartapi::Axis& bottom = picture.Bottom;
    AxisBottom->setRange(bottom.Min, bottom.Max);
    // Only a positive TickCount or TickInterval is applied; otherwise the axis keeps its present
    // tick settings.
    if (bottom.TickCount > 0)
        AxisBottom->setTickCount(bottom.TickCount);
    if (bottom.TickInterval > 0) {
        AxisBottom->setTickType(QValueAxis::TicksDynamic);
        AxisBottom->setTickAnchor(0);
        AxisBottom->setTickInterval(bottom.TickInterval);
    }
    AxisBottom->setLabelFormat(bottom.LabelFormat);
    for (qsizetype i = 0; i < picture.Lines.size(); ++i) {
        QLineSeries* line = m_lines[static_cast<std::size_t>(i)];
        line->clear();
        line->append(picture.Lines[i].Points);
        if (picture.Lines[i].Shown)
            Attach(line);
    }
    // The loose marks are drawn over the lines, with their own legend entry.
    if (m_loose == nullptr) {
        m_loose = new QScatterSeries(this);
        m_loose->setObjectName(QStringLiteral("PuntenTeGroot"));
    }
    const chartapi::Marks& marks = picture.Loose;
    m_loose->setName(marks.Name);
    m_loose->setMarkerSize(marks.Size);
    m_loose->setColor(marks.Colour);
    m_loose->setBorderColor(marks.Colour);
    // Fill and outline both use the mark colour, in an image of the marks' Size.
    m_loose->setLightMarker(MarkerImage(marks.Shape, marks.Colour, marks.Colour, marks.Size));
    m_loose->clear();
    m_loose->append(marks.Points);
    // Attached only with points, so an empty set of marks gets no legend entry.
    if (m_loose->count() > 0)
        Attach(m_loose);
}

// "Beside" bars go in a second stacked series, so they stack apart from the others.
void ChartCanvas::DrawBars(const chartapi::Picture& picture)
{
    if (Bars == nullptr) {
        Bars = new QStackedBarSeries(this);
        Bars->setObjectName(QStringLiteral("Bars"));
        SurvivorBars = new QStackedBarSeries(this);
        SurvivorBars->setObjectName(QStringLiteral("SurvivorBars"));
    }
    Bars->clear();
    SurvivorBars->clear();
    // A bar set has one colour, so each bar is a set of its own with 0 at every other position.
    for (const chartapi::Bar& bar : picture.Bars) {
        auto* set = new QBarSet(bar.Name);
        set->setColor(bar.Colour);
        set->setBorderColor(bar.Border);
        // For example, with BarPositions 4, a bar At 2 with Value 7 gives the set 0, 0, 7, 0.
        for (int x = 0; x < picture.BarPositions; ++x)
            set->append(x == bar.At ? bar.Value : 0.0);
        (bar.Beside ? SurvivorBars : Bars)->append(set);
    }
    // m_labels exists here because Draw calls UseCategoryAxis for every bar kind.
    SetCategories(picture);
    Attach(Bars);
    // The second series is attached only when some bar is marked Beside.
    if (SurvivorBars->count() > 0)
        Attach(SurvivorBars);
}

// The grouped series is made once; setting m_depthBars at that point makes the ribbons layer start
// drawing bar boxes. Sets only grow, and each draw renames, recolours and refills the first
// picture.Sets.size() of them.
void ChartCanvas::DrawGroupedBars(const chartapi::Picture& picture)
{
    if (Series == nullptr) {
        Series = new QBarSeries(this);
        Series->setObjectName(QStringLiteral("Series"));
        Series->setBarWidth(kGroupWidth);
        Series->setLabelsVisible(true);
        // Upright inside the bar's top: a label as wide as its figure would cross the neighbouring bars and the
        // depth's top faces, and one colour cannot read on all of them.
        Series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        Series->setLabelsAngle(-90);
        Series->setLabelsPrecision(15);
        m_depthBars = [this] { return BarRects(); };
    }
    while (Sets.size() < static_cast<std::size_t>(picture.Sets.size())) {
        Sets.push_back(new QBarSet(QString()));
        Series->append(Sets.back());
    }
    for (qsizetype j = 0; j < picture.Sets.size(); ++j) {
        const chartapi::BarSet& look = picture.Sets[j];
        QBarSet* set = Sets[static_cast<std::size_t>(j)];
        set->setLabel(look.Name);
        // Hatching draws Colour lines on a transparent background; the header and the depth layer
        // put white under it.
        if (look.Hatched)
            set->setBrush(QBrush(look.Colour, Qt::DiagCrossPattern));
        else
            set->setColor(look.Colour);
        set->setBorderColor(look.Border);
        // Old values are removed before appending, so a set holds exactly the picture's values.
        set->remove(0, set->count());
        set->append(look.Values);
    }
    SetCategories(picture);
    Attach(Series);
    // Runs after Attach, so the plot area used by the depth fit reflects the new series.
    UpdateValueLabels();
    FitDepthIntoPlot();
}

// Old labels are removed by name, then the range and labels are set from the picture. The start
// value at CategoryLow makes the first category's span begin there.
void ChartCanvas::SetCategories(const chartapi::Picture& picture)
{
    for (const QString& label : m_labels->categoriesLabels())
        m_labels->remove(label);
    m_labels->setStartValue(picture.CategoryLow);
    m_labels->setRange(picture.CategoryLow, picture.CategoryHigh);
    for (const chartapi::Category& category : picture.Categories)
        m_labels->append(category.Label, category.At);
}

// Each set's label colour is chosen for legibility on its colour. The loop stops at the shorter of
// the picture's sets and the existing sets.
void ChartCanvas::UpdateValueLabels()
{
    // A label stands on its bar's front face (a hatched face is its colour on white).
    QFont small(m_family);
    small.setPixelSize(9); // fits the figures of low bars too
    for (qsizetype j = 0; j < m_picture.Sets.size() && j < static_cast<qsizetype>(Sets.size()); ++j) {
        Sets[static_cast<std::size_t>(j)]->setLabelColor(ReadableTextColour(m_picture.Sets[j].Colour));
        Sets[static_cast<std::size_t>(j)]->setLabelFont(small);
    }
}

void ChartCanvas::FitDepthIntoPlot()
{
    if (m_fitting || m_picture.Type != chartapi::Kind::GroupedBars || m_labels == nullptr)
        return;
    const FlagScope fitting(m_fitting);
    const qreal count = std::max<qreal>(static_cast<qreal>(m_picture.Categories.size()), 1);
    const qreal plotWidth = Chart->plotArea().width();
    // Two pixels added to the depth as a margin against the right axis's labels.
    const qreal depth = m_depth > 0 ? DepthPixels(m_depth, Chart->size().width()) + 2 : 0;
    qreal pad = 0;
    if (plotWidth > 0 && depth > 0 && depth < plotWidth) {
        // The last bar ends 0,1 before the axis end; its side reaches `depth` pixels further, in axis units
        // depth x (count + pad) / plotWidth.
        const qreal share = depth / plotWidth;
        pad = std::max<qreal>(0, (share * count - (0.5 - kGroupWidth / 2)) / (1 - share));
    }
    const qreal high = count - 0.5 + pad;
    // Only a real change is written, so an unchanged max does not trigger another layout.
    if (std::abs(m_labels->max() - high) > 1e-6)
        m_labels->setMax(high);
}

// Empty unless the grouped series is attached, so after a line or stacked picture the ribbons
// layer draws no boxes. Set j in category i spans x0 to x0 + 0.8/n. For example, with two sets,
// set 1 of category 1 spans 1.0 to 1.4.
std::vector<std::pair<QRectF, QColor>> ChartCanvas::BarRects() const
{
    std::vector<std::pair<QRectF, QColor>> rects;
    if (Series == nullptr || !Chart->series().contains(Series) || Sets.empty())
        return rects;
    const qreal width = kGroupWidth / static_cast<qreal>(Sets.size());
    for (int i = 0; i < static_cast<int>(m_picture.Categories.size()); ++i) {
        for (int j = 0; j < static_cast<int>(Sets.size()); ++j) {
            const QBarSet* set = Sets[static_cast<std::size_t>(j)];
            if (i >= set->count())
                continue;
            const qreal x0 = i - kGroupWidth / 2 + j * width;
            const QPointF topLeft = Chart->mapToPosition(QPointF(x0, set->at(i)), Series);
            const QPointF bottomRight = Chart->mapToPosition(QPointF(x0 + width, 0), Series);
            // normalized() keeps a bar with a negative value, whose top maps below its base, a
            // valid rect.
            rects.emplace_back(QRectF(topLeft, bottomRight).normalized(), m_picture.Sets[j].Colour);
        }
    }
    return rects;
}

// Only series with a matching picture line are styled. In print mode the pen is black and markers
// are silver with a black outline; otherwise both use the line's colour.
void ChartCanvas::StyleLines()
{
    for (std::size_t i = 0; i < m_lines.size() && i < static_cast<std::size_t>(m_picture.Lines.size()); ++i) {
        QLineSeries* line = m_lines[i];
        const chartapi::Line& look = m_picture.Lines[static_cast<qsizetype>(i)];
        line->setName(look.Name);
        QPen pen(m_print ? QColor(Qt::black) : look.Colour);
        pen.setWidth(m_lineWidth);
        line->setPen(pen);
        line->setPointsVisible(true);
        line->setMarkerSize(9);
        line->setLightMarker(
            MarkerImage(look.Shape, m_print ? kSilver : look.Colour, m_print ? QColor(Qt::black) : look.Colour));
    }
}

void ChartCanvas::PrintGrid()
{
    for (QValueAxis* axis : {AxisBottom, AxisLeft, AxisRight})
        if (axis != nullptr)
            axis->setGridLineColor(m_print ? QColor(Qt::black) : kGridGray);
}

void ChartCanvas::SetPrintColours(bool on)
{
    m_print = on;
    PrintGrid();
    StyleLines();
}

// Keeps each pen's colour and records the width, so StyleLines applies it to later draws as well.
void ChartCanvas::SetLineWidth(int pixels)
{
    m_lineWidth = pixels;
    for (QLineSeries* line : m_lines) {
        QPen pen = line->pen();
        pen.setWidth(pixels);
        line->setPen(pen);
    }
}

// Relayout first, so the margins make room for the new depth before the labels and the axis max
// are fitted to it.
void ChartCanvas::SetDepth(int percent)
{
    m_depth = percent;
    Relayout();
    UpdateValueLabels();
    FitDepthIntoPlot();
}

// The top margin grows by the header height and the depth, and the right margin by the depth, so
// the up-right offset walls stay inside the chart. For example, width 800 at 10 percent gives d =
// 40; with a header of 58, the margins are 1, 99, 41, 1.
void ChartCanvas::Relayout()
{
    // The title and legend on top, then the depth, then the plot; margins of 1 elsewhere.
    const int d = m_depth > 0 ? static_cast<int>(std::ceil(DepthPixels(m_depth, Chart->size().width()))) : 0;
    const int header = m_header ? static_cast<int>(std::ceil(m_header->Layout(Chart->size().width()))) : 0;
    Chart->setMargins(QMargins(1, 1 + header + d, 1 + d, 1));
    if (m_walls)
        m_walls->refresh();
    if (m_ribbons)
        m_ribbons->refresh();
}

// The depth in pixels and the header's wrapping both depend on the width, so both are redone on
// every resize.
void ChartCanvas::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    Relayout();
}

void ChartCanvas::Render(QPainter& painter, const QRectF& target) { render(&painter, target); }

// Grabs the widget as it shows on screen now.
QImage ChartCanvas::Image() { return grab().toImage(); }

QString ChartCanvas::Title() const { return m_header ? m_header->Title : QString(); }

// A copy of the header's entry texts, empty when there is no header.
QStringList ChartCanvas::LegendTexts() const
{
    QStringList texts;
    if (m_header)
        for (const QString& text : m_header->Texts())
            texts.append(text);
    return texts;
}

} // namespace chartmodule
