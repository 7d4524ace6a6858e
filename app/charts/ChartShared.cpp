#include "app/charts/ChartShared.h"

#include "app/charts/ChartData.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "framework/VynMainLink.h"
#include "gui/PrintForm.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsObject>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QColor kGridGray(192, 192, 192);
const QColor kSilver(192, 192, 192);

QFont ChartFont(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The depth view: Qt Charts draws flat, so the walls and floor (behind the grid) and the extruded ribbons and bar
// boxes (behind the series) are painted here from the chart's own mapping.
class TDepthLayer final : public QGraphicsObject
{
public:
    enum Kind { Walls, Ribbons };
    TDepthLayer(QChart* chart, Kind kind, std::function<qreal()> depth,
                std::function<std::vector<std::pair<QRectF, QColor>>()>* bars)
        : QGraphicsObject(chart), m_chart(chart), m_kind(kind), m_depth(std::move(depth)), m_bars(bars)
    {
        // Between the plot area (0) and the grid (2) for the walls; below the axes (3), so their labels stay readable,
        // for the ribbons and boxes.
        setZValue(kind == Walls ? 0.5 : 2.5);
    }

    [[nodiscard]] QRectF boundingRect() const override { return m_chart->rect(); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const qreal d = m_depth();
        if (d <= 0)
            return;
        const QPointF off(d, -d);
        const QRectF plot = m_chart->plotArea();
        painter->setRenderHint(QPainter::Antialiasing, false);
        if (m_kind == Walls) {
            paintWalls(painter, plot, off);
            return;
        }
        painter->save();
        painter->setClipRect(plot.adjusted(0, -d, d, 0));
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

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

private:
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
    explicit TChartHeader(QChart* chart) : QGraphicsObject(chart), m_chart(chart) { setZValue(11); }

    QString Title;
    QFont TitleFont = ChartFont(11, true);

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
        m_rowHeight = std::max<qreal>(metrics.height(), 11) + 4;
        m_rows.clear();
        qreal rowWidth = 0;
        std::vector<int> row;
        for (int i = 0; i < static_cast<int>(m_entries.size()); ++i) {
            const qreal w = EntryWidth(metrics, m_entries[static_cast<std::size_t>(i)]);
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
        m_height = 4 + m_titleHeight + 4 + static_cast<qreal>(m_rows.size()) * m_rowHeight;
        update();
        return m_height;
    }

    [[nodiscard]] QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }

    [[nodiscard]] QStringList Texts() const
    {
        QStringList texts;
        for (const Entry& e : m_entries)
            texts.append(e.Text);
        return texts;
    }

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
                const QRectF mark(x, y + (m_rowHeight - 9) / 2, 9, 9);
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
                x += EntryWidth(metrics, e);
            }
            y += m_rowHeight;
        }
    }

private:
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
        bool drawn = false;
        for (int i = 0; i < set.count() && !drawn; ++i)
            drawn = set.at(i) != 0;
        if (!drawn)
            return;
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

    static qreal EntryWidth(const QFontMetricsF& metrics, const Entry& e)
    {
        return 14 + metrics.horizontalAdvance(e.Text) + 14;
    }

    QChart* m_chart;
    QFont m_font = ChartFont(8, false);
    std::vector<Entry> m_entries;
    std::vector<std::pair<std::vector<int>, qreal>> m_rows;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_titleHeight = 0;
    qreal m_rowHeight = 0;
};

QColor ChartPaletteColour(int index)
{
    static const QColor colours[] = {QColor(255, 0, 0),   QColor(255, 0, 0),     QColor(128, 0, 0),
                                     QColor(0, 128, 128), QColor(255, 0, 255),   QColor(0, 128, 0),
                                     QColor(0, 0, 255),   QColor(128, 128, 128), QColor(255, 255, 0)};
    return colours[std::clamp(index, 1, 8)];
}

QImage MarkerImage(TMarker marker, const QColor& fill, const QColor& outline, int size)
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
    case TMarker::Rectangle:
        p.drawRect(QRectF(0, 0, m, m));
        break;
    case TMarker::Circle:
        p.drawEllipse(QRectF(0, 0, m, m));
        break;
    case TMarker::Triangle:
        p.drawPolygon(QPolygonF({QPointF(c, 0), QPointF(m, m), QPointF(0, m)}));
        break;
    case TMarker::DownTriangle:
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(m, 0), QPointF(c, m)}));
        break;
    case TMarker::Diamond:
        p.drawPolygon(QPolygonF({QPointF(c, 0), QPointF(m, c), QPointF(c, m), QPointF(0, c)}));
        break;
    case TMarker::Cross:
        p.setPen(QPen(fill, 3));
        p.drawLine(QPointF(c, 0), QPointF(c, m));
        p.drawLine(QPointF(0, c), QPointF(m, c));
        break;
    case TMarker::DiagonalCross:
        p.setPen(QPen(fill, 3));
        p.drawLine(QPointF(0, 0), QPointF(m, m));
        p.drawLine(QPointF(0, m), QPointF(m, 0));
        break;
    case TMarker::Star: {
        QPolygonF star;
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

int ClampSpinValue(bool empty, int value, int emptyValue, int low, int high)
{
    if (empty)
        return emptyValue;
    return std::clamp(value, low, high);
}

qreal NiceTickInterval(qreal span)
{
    if (!(span > 0))
        return 1;
    const qreal raw = span / 8;
    const qreal magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const qreal step : {1.0, 2.0, 2.5, 5.0})
        if (step * magnitude >= raw)
            return std::max<qreal>(step * magnitude, span <= 2 ? 0.5 : 1.0);
    return std::max<qreal>(10 * magnitude, 1.0);
}

qreal DepthPixels(int percent, qreal chartWidth) { return chartWidth * 0.5 * percent / 100.0; }

QColor ReadableTextColour(const QColor& background)
{
    // Perceived brightness (ITU-R 601 weights); mid-grey and lighter take black.
    const double luma = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luma < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QScatterSeries* NewPointsTooLargeSeries(QObject* parent)
{
    auto* marks = new QScatterSeries(parent);
    marks->setObjectName(QStringLiteral("PuntenTeGroot"));
    marks->setName(QtFromCp1252(kPointsTooLargeCaption));
    const QColor red(200, 0, 0);
    marks->setMarkerSize(11);
    marks->setColor(red);
    marks->setBorderColor(red);
    marks->setLightMarker(MarkerImage(TMarker::DownTriangle, red, red, 11));
    return marks;
}

qreal PointsTooLargeHeight(std::int64_t bottom, std::int64_t top)
{
    const ChartRange drawn = DrawnRange({bottom, top});
    return static_cast<qreal>(drawn.Top) - static_cast<qreal>(drawn.Top - drawn.Bottom) * 0.02;
}

QStringList TChartDlgForm::LegendTexts() const
{
    QStringList texts;
    if (m_header)
        for (const QString& text : m_header->Texts())
            texts.append(text);
    return texts;
}

// --- The window ---

TChartDlgForm::TChartDlgForm(const TwoPhaseKey& key, QWidget* owner, const char* caption, bool choices)
    : TVynDlgForm(key, owner)
{
    setWindowTitle(QtFromCp1252(caption));
    setSizeGripEnabled(true);
    resize(900, 600);

    Chart = new QChart();
    Chart->setBackgroundRoundness(0);
    Chart->setBackgroundBrush(Qt::white);
    Chart->setPlotAreaBackgroundBrush(Qt::white);
    Chart->setPlotAreaBackgroundVisible(true);
    Chart->setMargins(QMargins(1, 1, 1, 1));
    Chart->legend()->hide();
    Chart->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    Chart->setLocalizeNumbers(true);
    Chart->layout()->setContentsMargins(0, 0, 0, 0);
    Chart1 = new QChartView(Chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setFrameShape(QFrame::NoFrame);

    AxisBottom = new QValueAxis(Chart);
    Chart->addAxis(AxisBottom, Qt::AlignBottom);
    AxisLeft = new QValueAxis(Chart);
    AxisRight = new QValueAxis(Chart);
    Chart->addAxis(AxisLeft, Qt::AlignLeft);
    Chart->addAxis(AxisRight, Qt::AlignRight);
    AxisLeft->setLabelFormat(QStringLiteral("%.0f"));
    AxisRight->setLabelFormat(QStringLiteral("%.0f"));

    auto depth = [this] { return m_3d ? DepthPixels(m_depth, Chart->size().width()) : 0.0; };
    m_walls = new TDepthLayer(Chart, TDepthLayer::Walls, depth, nullptr);
    m_ribbons = new TDepthLayer(Chart, TDepthLayer::Ribbons, depth, &DepthBars);
    m_header = new TChartHeader(Chart);
    m_header->setPos(0, 1);
    connect(Chart, &QChart::plotAreaChanged, this, [this] {
        if (m_walls)
            m_walls->refresh();
        if (m_ribbons)
            m_ribbons->refresh();
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_chartArea = new QWidget(this);
    auto* top = new QHBoxLayout(m_chartArea);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(Chart1, 1);
    if (choices) {
        pnlKiezen = new TVynPanel(m_chartArea);
        pnlKiezen->setObjectName(QStringLiteral("pnlKiezen"));
        pnlKiezen->setFrameShape(QFrame::Box);
        auto* col = new QVBoxLayout(pnlKiezen);
        col->setContentsMargins(6, 6, 6, 6);
        auto* label = new QLabel(QStringLiteral("Tonen:"), pnlKiezen);
        label->setObjectName(QStringLiteral("lblTonen"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setStyleSheet(QStringLiteral("color: rgb(0,0,128)"));
        col->addWidget(label);
        col->addStretch(1);
        top->addWidget(pnlKiezen, 0);
    }
    outer->addWidget(m_chartArea, 1);
    pnlControls = new TVynPanel(this);
    pnlControls->setObjectName(QStringLiteral("pnlControls"));
    auto* row = new QHBoxLayout(pnlControls);
    row->setContentsMargins(6, 4, 6, 4);
    row->addStretch(1);
    outer->addWidget(pnlControls, 0);
}

TChartDlgForm::~TChartDlgForm() = default;

TVynCheckBox* TChartDlgForm::AddTickBox(TVynPanel* panel, const char* name, const char* caption)
{
    auto* box = new TVynCheckBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setText(QtFromCp1252(caption));
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    layout->insertWidget(layout->count() - 1, box);
    return box;
}

TSpecBtn* TChartDlgForm::AddButton(const char* name, const char* caption, const char* hint)
{
    auto* button = new TSpecBtn(pnlControls);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    button->SetRoundNess(8);
    const int width = std::max(90, QFontMetrics(button->font()).horizontalAdvance(QtFromCp1252(caption)) + 24);
    button->setFixedSize(width, 25);
    if (hint != nullptr)
        button->setToolTip(QtFromCp1252(hint));
    qobject_cast<QBoxLayout*>(pnlControls->layout())->addWidget(button);
    return button;
}

void TChartDlgForm::Add3DControls(int low, int step, int initial)
{
    auto* layout = qobject_cast<QBoxLayout*>(pnlControls->layout());
    chkBox3D = new TVynCheckBox(pnlControls);
    chkBox3D->setObjectName(QStringLiteral("chkBox3D"));
    chkBox3D->setText(QStringLiteral("3D"));
    layout->insertWidget(layout->count() - 1, chkBox3D);
    spEd3D = new TVynSpinEdit(pnlControls);
    spEd3D->setObjectName(QStringLiteral("spEd3D"));
    // Wider than the field's 1..20, so a typed value reaches the change rule that clamps it.
    spEd3D->setRange(low, 99);
    spEd3D->setSingleStep(step);
    spEd3D->setValue(initial);
    spEd3D->setVisible(false);
    m_depth = initial;
    layout->insertWidget(layout->count() - 1, spEd3D);
    connect(spEd3D->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            Guarded("Chart.spEd3DChange", [this](auto&&...) { depthChanged(); }));
    connect(chkBox3D, &QCheckBox::toggled, this,
            Guarded("Chart.chkBox3DClick", [this](auto&&...) { chkBox3DClick(); }));
}

void TChartDlgForm::chkBox3DClick()
{
    Set3D(chkBox3D->isChecked());
    {
        m_clamping = true;
        ScopeExit done([this] { m_clamping = false; });
        spEd3D->setValue(m_depthSet);
    }
    SetDepthPercent(m_depthSet);
}

void TChartDlgForm::ReplaceBottomAxis(QValueAxis* axis)
{
    Chart->removeAxis(AxisBottom);
    delete AxisBottom;
    AxisBottom = axis;
    Chart->addAxis(AxisBottom, Qt::AlignBottom);
}

void TChartDlgForm::AddLineWidthControl()
{
    auto* layout = qobject_cast<QBoxLayout*>(pnlControls->layout());
    auto* label = new QLabel(QStringLiteral("Lijndikte"), pnlControls);
    label->setObjectName(QStringLiteral("lblLijndikte"));
    layout->insertWidget(layout->count() - 1, label);
    spEdLijnDik = new TVynSpinEdit(pnlControls);
    spEdLijnDik->setObjectName(QStringLiteral("spEdLijnDik"));
    spEdLijnDik->setRange(1, 99);
    spEdLijnDik->setValue(1);
    layout->insertWidget(layout->count() - 1, spEdLijnDik);
    connect(spEdLijnDik->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            Guarded("Chart.spEdLijnDikChange", [this](auto&&...) { lineWidthChanged(); }));
}

void TChartDlgForm::AddRegimeButtons()
{
    spbHuwVoorw = AddButton("spbHuwVoorw", "Huwelijksvoorwaarden");
    spbGemVanGoed = AddButton("spbGemVanGoed", "Gemeenschap van Goederen");
    // The regime buttons latch; the print buttons stay out of the group, as a latched button clicked again
    // would only go up.
    for (TSpecBtn* button : {spbHuwVoorw, spbGemVanGoed}) {
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
    }
}

void TChartDlgForm::AddPrintAndCloseButtons()
{
    spbMooiAfdruk = AddButton("spbMooiAfdruk", "Afdruk (fijn)", "Op sommige printers onvolledig");
    spbKladAfdruk =
        AddButton("spbKladAfdruk", "Afdruk (grof)", "Te gebruiken als \"fijn-afdruk\" geen grijstinten weergeeft");
    spbSluiten = AddButton("spbSluiten", "Sluiten");
    spbMooiAfdruk->OnClick = [this] { PrintChart(); };
    spbKladAfdruk->OnClick = [this] { PrintCoarse(); };
}

namespace {

// Applies the rule of a spin field to what was typed: the value to use, written back when it differs.
int ApplySpinRule(TVynSpinEdit* spin, int emptyValue, int low, int high)
{
    const QString text = spin->cleanText().trimmed();
    bool ok = false;
    const int typed = text.toInt(&ok);
    const int value = ClampSpinValue(text.isEmpty() || !ok, typed, emptyValue, low, high);
    if (!ok || value != typed) {
        spin->setValue(value);
        spin->findChild<QLineEdit*>()->setText(QString::number(value));
    }
    return value;
}

} // namespace

void TChartDlgForm::depthChanged()
{
    if (m_clamping)
        return;
    m_clamping = true;
    ScopeExit done([this] { m_clamping = false; });
    SetDepthPercent(ApplySpinRule(spEd3D, m_depthEmpty, m_depthLow, 20));
}

void TChartDlgForm::lineWidthChanged()
{
    if (m_clamping)
        return;
    int value = 1;
    {
        m_clamping = true;
        ScopeExit done([this] { m_clamping = false; });
        value = ApplySpinRule(spEdLijnDik, 1, 1, 4);
    }
    m_lineWidth = value;
    for (QLineSeries* line : m_lines) {
        QPen pen = line->pen();
        pen.setWidth(value);
        line->setPen(pen);
    }
}

void TChartDlgForm::Set3D(bool on)
{
    m_3d = on;
    if (spEd3D != nullptr)
        spEd3D->setVisible(on);
    Relayout();
}

void TChartDlgForm::SetDepthPercent(int percent)
{
    m_depth = percent;
    Relayout();
}

void TChartDlgForm::Relayout()
{
    // The title and legend on top, then the depth, then the plot; margins of 1 elsewhere.
    const int d = m_3d ? static_cast<int>(std::ceil(DepthPixels(m_depth, Chart->size().width()))) : 0;
    const int header = m_header ? static_cast<int>(std::ceil(m_header->Layout(Chart->size().width()))) : 0;
    Chart->setMargins(QMargins(1, 1 + header + d, 1 + d, 1));
    if (m_walls)
        m_walls->refresh();
    if (m_ribbons)
        m_ribbons->refresh();
}

void TChartDlgForm::resizeEvent(QResizeEvent* event)
{
    TVynDlgForm::resizeEvent(event);
    Relayout();
}

void TChartDlgForm::FormShown()
{
    TVynDlgForm::FormShown();
    if (m_shownSetUp)
        return;
    m_shownSetUp = true;
    m_savedModified = DocumentModified;
    Set3D(m_3dOnShow);
    ShowSetUp();
}

void TChartDlgForm::hideEvent(QHideEvent* event)
{
    TVynDlgForm::hideEvent(event);
    if (!m_shownSetUp)
        return;
    m_shownSetUp = false;
    DocumentModified = m_savedModified;
}

void TChartDlgForm::DetachAll()
{
    for (QAbstractSeries* s : Chart->series()) {
        Chart->removeSeries(s);
        s->setParent(this); // removeSeries hands ownership back; the window keeps its series
    }
    Relayout();
}

void TChartDlgForm::AttachSeries(QAbstractSeries* series)
{
    Chart->addSeries(series);
    series->attachAxis(AxisBottom);
    series->attachAxis(AxisLeft);
    series->attachAxis(AxisRight);
    Relayout();
}

void TChartDlgForm::SetTitles(const std::string& title, int titlePoints, const std::string& bottom,
                              const std::string& left)
{
    m_header->Title = QtFromCp1252(title);
    m_header->TitleFont = ChartFont(titlePoints, true);
    AxisBottom->setTitleText(QtFromCp1252(bottom));
    AxisLeft->setTitleText(QtFromCp1252(left));
    for (QValueAxis* axis : {AxisBottom, AxisLeft}) {
        axis->setTitleFont(ChartFont(10, false));
        axis->setTitleBrush(QColor(255, 0, 0));
    }
    Relayout();
}

void TChartDlgForm::SetVerticalRange(std::int64_t bottom, std::int64_t top)
{
    const ChartRange drawn = DrawnRange({bottom, top});
    const qreal interval = NiceTickInterval(static_cast<qreal>(drawn.Top - drawn.Bottom));
    for (QValueAxis* axis : {AxisLeft, AxisRight}) {
        axis->setRange(static_cast<qreal>(drawn.Bottom), static_cast<qreal>(drawn.Top));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(interval);
        axis->setLabelFormat(interval < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
    }
}

void TChartDlgForm::MakeLines(const std::vector<TLineLook>& looks)
{
    if (m_lines.empty()) {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            auto* line = new QLineSeries(this);
            line->setObjectName(QStringLiteral("Series%1").arg(i + 1));
            m_lines.push_back(line);
        }
    }
    StyleLines(looks, false);
}

void TChartDlgForm::StyleLines(const std::vector<TLineLook>& looks, bool print)
{
    for (std::size_t i = 0; i < m_lines.size() && i < looks.size(); ++i) {
        QLineSeries* line = m_lines[i];
        const TLineLook& look = looks[i];
        line->setName(QtFromCp1252(look.Title));
        QPen pen(print ? QColor(Qt::black) : look.Colour);
        pen.setWidth(m_lineWidth);
        line->setPen(pen);
        line->setPointsVisible(true);
        line->setMarkerSize(9);
        line->setLightMarker(MarkerImage(look.Marker, print ? kSilver : look.Colour, print ? Qt::black : look.Colour));
    }
}

void TChartDlgForm::PrintColours(bool on)
{
    for (QValueAxis* axis : {AxisBottom, AxisLeft, AxisRight})
        if (axis != nullptr)
            axis->setGridLineColor(on ? QColor(Qt::black) : kGridGray);
}

bool TChartDlgForm::PrintChart()
{
    std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!printer) {
        ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    ScopeExit portrait([&printer] { printer->setPageOrientation(QPageLayout::Portrait); });
    printer->setDocName(QStringLiteral("Chart1"));
    QPainter painter;
    if (!painter.begin(printer.get())) {
        ShowMessageBox("Afdrukken is niet gelukt: de printer kan de afdruk niet beginnen.", TMsgDlgType::mtError, mbOK,
                       0);
        return false;
    }
    Chart1->render(&painter, QRectF(0, 0, printer->width() - 1, printer->height() - 1));
    painter.end();
    return true;
}

bool TChartDlgForm::PrintCoarse()
{
    if (chkBox3D != nullptr && chkBox3D->isChecked()) {
        // The screen print grabs the client area, so the border stays; the panels go for the print.
        const bool kiezen = pnlKiezen != nullptr && pnlKiezen->isVisible();
        ScopeExit panels([this, kiezen] {
            pnlControls->setVisible(true);
            if (pnlKiezen != nullptr)
                pnlKiezen->setVisible(kiezen);
            layout()->activate();
        });
        pnlControls->setVisible(false);
        if (pnlKiezen != nullptr)
            pnlKiezen->setVisible(false);
        // The chart takes the whole window before the picture is taken.
        layout()->activate();
        m_chartArea->layout()->activate();
        Chart1->repaint();
        return PrintForm(this);
    }
    ScopeExit colours([this] { PrintColours(false); });
    PrintColours(true);
    return PrintChart();
}

QString TChartDlgForm::ChartTitle() const { return m_header ? m_header->Title : QString(); }

void TChartDlgForm::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Grafieken"); }

void PrepareChartDrawing()
{
    auto* chart = new QChart(); // the view's
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(1, 1, 1, 1));
    chart->legend()->hide();
    chart->setLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    chart->setLocalizeNumbers(true);
    auto* bottom = new QValueAxis(chart);
    auto* left = new QValueAxis(chart);
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    for (QValueAxis* axis : {bottom, left}) {
        axis->setTitleFont(ChartFont(10, false));
        axis->setTitleText(QStringLiteral("Aantal jaar 0123456789 %"));
        axis->setLabelFormat(QStringLiteral("%.0f"));
    }
    chart->setTitleFont(ChartFont(11, true));
    chart->setTitle(QStringLiteral("Erfbelasting 0123456789"));
    auto* line = new QLineSeries(chart);
    line->append(0, 0);
    line->append(10, 10);
    chart->addSeries(line);
    line->attachAxis(bottom);
    line->attachAxis(left);
    QChartView view(chart);
    view.resize(900, 600);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.render(&painter);
    painter.setFont(ChartFont(8, false));
    painter.drawText(QPointF(4, 12), QStringLiteral("0123456789 %,.-"));
    painter.end();
}
