#include "app/tools/TmRente.h"

#include "app/tools/ToolLayout.h"
#include "base/ScopeGuard.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/gui/PrintForm.h"
#include "casecalc/CalcError.h"
#include "casecalc/ZulCalc.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "framework/wtAlg32VarList.h"
#include "platform/EventGuard.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

ShortStr<8> RenteStartDatum;
ShortStr<8> RenteEindDatum;
Ext RenteLooptijd = 0;
Ext RentePerc = 0;
ShortStr<1> RenteSoortTool;
Ext RenteResultaat = 0;
std::int32_t GrafiekJaren = 0;
Ext GrafiekEnkelvoudig = 0;
Ext GrafiekSamengesteld = 0;

namespace {

constexpr Ext kSmallest = 1e-8L;

bool compoundEntered() { return LowerCaseAscii(RenteSoortTool.view()) == "s"; }

const QColor kRed(255, 0, 0);
const QColor kMaroon(128, 0, 0);

// A point marker drawn as the series shows it: a rectangle or a circle.
QImage marker(bool circle, const QColor& brush)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, circle);
    p.setPen(Qt::black);
    p.setBrush(brush);
    if (circle)
        p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
    else
        p.drawRect(QRectF(0.5, 0.5, 8, 8));
    return image;
}

QString rateTitle(const char* prefix, Ext rate)
{
    return QString::fromLatin1(prefix) + QtFromCp1252(TrimSpaces(FormatAmount(rate, 5, 2))) + QLatin1Char('%');
}

} // namespace

InterestChartData InterestChartPoints(std::int32_t years, Ext simple, Ext compound)
{
    InterestChartData data;
    years = std::clamp<std::int32_t>(years, 0, kMaxGrafiekJaren);
    const auto n = static_cast<std::int32_t>(std::trunc(1.2L * years)) + 2;
    Ext simpleFactor = 1;
    Ext compoundFactor = 1;
    for (std::int32_t k = 1; k <= n; ++k) {
        simpleFactor += simple / 100;
        compoundFactor *= 1 + compound / 100;
        data.Simple.push_back(simpleFactor - 1);
        data.Compound.push_back(compoundFactor - 1);
    }
    // The top in the unit of the values, so it stands just above the largest one.
    const Ext top = std::trunc(std::pow(1 + compound / 100, static_cast<Ext>(n)) - 1 + 0.9999L);
    data.AxisTop = std::isfinite(top) && top < 2e9L ? static_cast<std::int32_t>(std::max<Ext>(top, 0)) : 0;
    return data;
}

// --- The interest tool ---

TfRenteEnkelvSameng::TfRenteEnkelvSameng(const TwoPhaseKey& key, QWidget* owner) : TToolDialog(key, owner)
{
    setObjectName(QStringLiteral("fRenteEnkelvSameng"));
    setWindowTitle(QStringLiteral("Renteberekening: enkelvoudig naar en van samengesteld"));
    ToolLayout t(this);
    t.Caption("lStartDatum", "Startdatum");
    m_start = t.Cell("kgStartDatum", valDatumEE, 8);
    t.NextRow();
    t.Caption("lEinddatum", "Einddatum");
    m_eind = t.Cell("kgEinddatum", valDatumEE, 8);
    t.NextRow();
    t.Caption("lLooptijd", "Looptijd (in jaren)");
    m_looptijd = t.Cell("kgLooptijd", valPosExt, 6);
    m_looptijd->Column(0).SetDecs(4);
    t.NextRow();
    t.Caption("lRentePerc", "Rentepercentage");
    m_perc = t.Cell("kgRentePerc", valPercExt, 3);
    m_perc->Column(0).SetDecs(3);
    t.NextRow();
    t.Caption("lEnkelvSameng", "Enkelvoudig / samengesteld (e/s)");
    m_soort = t.Cell("kgEnkelvSameng", val1KarStr, 1);
    m_soort->Column(0).SetSpecStr("EeSs");
    t.NextRow();
    m_resultLabel = t.Caption("lblRenteResult", "Samengesteld rentepercentage");
    m_result = t.Amount("clRenteresult", valPosExt);
    m_result->SetDecimalen(3);
    m_result->SetMaxLength(7);
    t.NextRow();
    m_panel = t.ButtonPanel("pnlKnop");
    QPushButton* grafiek = t.Button("spbGrafiek", "Grafiek", "Deze dialoog sluiten");
    QPushButton* terug = t.Button("spbTerug", "Terug", "Deze dialoog sluiten");
    m_grafiek = grafiek;
    connect(grafiek, &QPushButton::clicked, this,
            Guarded("TfRenteEnkelvSameng.spbGrafiekClick", [this](auto&&...) { spbGrafiekClick(); }));
    connect(terug, &QPushButton::clicked, this, &QDialog::accept);
    t.Finish();
}

void TfRenteEnkelvSameng::Initialiseer(std::intptr_t /*param*/) { UpdateTekst(); }

void TfRenteEnkelvSameng::InitVarList()
{
    TToolDialog::InitVarList();
    KoppelGridCelStr(0, 0, m_start, RenteStartDatum);
    KoppelGridCelStr(0, 0, m_eind, RenteEindDatum);
    KoppelGridCelExt(0, 0, m_looptijd, RenteLooptijd);
    KoppelGridCelExt(0, 0, m_perc, RentePerc);
    KoppelGridCelStr(0, 0, m_soort, RenteSoortTool);
    KoppelCalcLabelExt(m_result, RenteResultaat);
}

void TfRenteEnkelvSameng::CalcPagina()
{
    TToolDialog::CalcPagina();
    if (IsValidDateStr(RenteStartDatum.view()) && IsValidDateStr(RenteEindDatum.view()))
        RenteLooptijd = ExactAgeBetween(RenteStartDatum.view(), RenteEindDatum.view());
    RenteResultaat = 0;
    VarsNaarControls();
    m_grafiek->hide();
    if (RenteLooptijd < kSmallest || RentePerc < kSmallest)
        return;
    Ext result = 0;
    try {
        result = compoundEntered() ? CompoundToSimpleRate(RentePerc, RenteLooptijd)
                                   : SimpleToCompoundRate(RentePerc, RenteLooptijd);
    } catch (const CalcError&) {
        result = 0;
    }
    // A period and rate too large for the arithmetic give no result, as a period of nothing does.
    if (!std::isfinite(result) || result <= 0)
        return;
    RenteResultaat = result;
    m_grafiek->show();
    UpdateTekst();
    VarsNaarControls();
}

void TfRenteEnkelvSameng::UpdateTekst()
{
    TToolDialog::UpdateTekst();
    SetValueText(m_resultLabel, compoundEntered() ? "Enkelvoudig rentepercentage" : "Samengesteld rentepercentage");
}

void TfRenteEnkelvSameng::FormShown()
{
    TToolDialog::FormShown();
    FullRefresh();
    SetFontSize(m_result, 9);
    ColourByScheme(m_panel);
}

void TfRenteEnkelvSameng::spbGrafiekClick()
{
    const Ext years = std::trunc(RenteLooptijd + 0.5L);
    GrafiekJaren = years > kMaxGrafiekJaren ? kMaxGrafiekJaren : static_cast<std::int32_t>(years);
    if (compoundEntered()) {
        GrafiekEnkelvoudig = RenteResultaat;
        GrafiekSamengesteld = RentePerc;
    } else {
        GrafiekEnkelvoudig = RentePerc;
        GrafiekSamengesteld = RenteResultaat;
    }
    // Over this tool: the main window's host runs one modal dialog at a time.
    QPointer<TfrmGrafiekRente> chart;
    (void)DoeModaleDialoog(chart);
    accept();
}

void RenteberekeningCommand(TVynHoofdForm& main)
{
    QPointer<TfRenteEnkelvSameng> dialog;
    (void)main.DoeModaleDialoog(dialog);
}

// --- The interest chart ---

TfrmGrafiekRente::TfrmGrafiekRente(const TwoPhaseKey& key, QWidget* owner)
    : TToolDialog(key, owner), m_chart(new QChart), m_bottom(new QValueAxis), m_left(new QValueAxis),
      m_right(new QValueAxis)
{
    setObjectName(QStringLiteral("frmGrafiekRente"));
    setWindowTitle(QStringLiteral("Rente grafiek"));
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("Chart1"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_chart->addAxis(m_bottom, Qt::AlignBottom);
    m_chart->addAxis(m_left, Qt::AlignLeft);
    m_chart->addAxis(m_right, Qt::AlignRight);

    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("pnlControls"));
    auto* row = new QHBoxLayout(m_controls);
    auto* fine = new QPushButton(QStringLiteral("Afdruk (fijn)"), m_controls);
    fine->setObjectName(QStringLiteral("spbMooiAfdruk"));
    fine->setToolTip(QStringLiteral("Op sommige printers onvolledig"));
    auto* rough = new QPushButton(QStringLiteral("Afdruk (grof)"), m_controls);
    rough->setObjectName(QStringLiteral("spbKladAfdruk"));
    rough->setToolTip(QStringLiteral("Te gebruiken als \"fijn-afdruk\" geen grijstinten weergeeft"));
    auto* close = new QPushButton(QStringLiteral("Sluiten"), m_controls);
    close->setObjectName(QStringLiteral("spbSluiten"));
    m_box3D = new QCheckBox(QStringLiteral("3D"), m_controls);
    m_box3D->setObjectName(QStringLiteral("chkBox3D"));
    m_depthEdit = new QSpinBox(m_controls);
    m_depthEdit->setObjectName(QStringLiteral("spEd3D"));
    m_depthEdit->setRange(0, 999);
    m_depthEdit->setSingleStep(2);
    m_depthEdit->setValue(1);
    auto* lineLabel = new QLabel(QStringLiteral("Lijndikte"), m_controls);
    m_lineWidthEdit = new QSpinBox(m_controls);
    m_lineWidthEdit->setObjectName(QStringLiteral("spEdLijnDik"));
    m_lineWidthEdit->setRange(0, 99);
    m_lineWidthEdit->setValue(1);
    for (QPushButton* b : {fine, rough, close})
        b->setAutoDefault(false);
    row->addWidget(fine);
    row->addWidget(rough);
    row->addWidget(m_box3D);
    row->addWidget(m_depthEdit);
    row->addWidget(lineLabel);
    row->addWidget(m_lineWidthEdit);
    row->addStretch(1);
    row->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_controls);
    resize(640, 460);

    connect(fine, &QPushButton::clicked, this,
            Guarded("TfrmGrafiekRente.spbMooiAfdrukClick", [this](auto&&...) { PrintChart(); }));
    connect(rough, &QPushButton::clicked, this,
            Guarded("TfrmGrafiekRente.spbKladAfdrukClick", [this](auto&&...) { PrintRough(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_box3D, &QCheckBox::clicked, this,
            Guarded("TfrmGrafiekRente.chkBox3DClick", [this](auto&&...) { Box3DClick(); }));
    connect(m_depthEdit, &QSpinBox::valueChanged, this,
            Guarded("TfrmGrafiekRente.spEd3DChange", [this](auto&&...) { DepthChanged(); }));
    connect(m_lineWidthEdit, &QSpinBox::valueChanged, this,
            Guarded("TfrmGrafiekRente.spEdLijnDikChange", [this](auto&&...) { LineWidthChanged(); }));
}

void TfrmGrafiekRente::InitVarList() { TToolDialog::InitVarList(); }

void TfrmGrafiekRente::FormShown()
{
    TToolDialog::FormShown();
    SetUpChart();
    FullRefresh();
}

void TfrmGrafiekRente::SetUpChart()
{
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->setMargins(QMargins(1, 1, 1, 1));
    m_box3D->setChecked(false);
    m_depthEdit->hide();
    delete m_simple;
    delete m_compound;
    m_simple = new QLineSeries(this);
    m_compound = new QLineSeries(this);
    m_simple->setName(rateTitle("Enkelvoudige rente ", GrafiekEnkelvoudig));
    m_compound->setName(rateTitle("Samengestelde rente ", GrafiekSamengesteld));
    m_simple->setPointsVisible(true);
    m_compound->setPointsVisible(true);
    SetPrintColours(false);
}

void TfrmGrafiekRente::CalcPagina()
{
    TToolDialog::CalcPagina();
    BuildChart();
}

void TfrmGrafiekRente::BuildChart()
{
    if (m_simple == nullptr)
        return;
    for (QLineSeries* s : {m_simple, m_compound})
        if (s->chart() != nullptr)
            m_chart->removeSeries(s);
    m_simple->clear();
    m_compound->clear();
    QFont axisFont = font();
    axisFont.setPointSize(10);
    m_bottom->setTitleText(QStringLiteral("jaren"));
    m_left->setTitleText(QStringLiteral("Rente"));
    for (QValueAxis* axis : {m_bottom, m_left}) {
        axis->setTitleFont(axisFont);
        axis->setTitleBrush(kRed);
    }
    QFont titleFont = font();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    m_chart->setTitleFont(titleFont);
    m_chart->setTitle(QStringLiteral("Verloop renteverschil enkelvoudig tov samengesteld"));

    const InterestChartData points = InterestChartPoints(GrafiekJaren, GrafiekEnkelvoudig, GrafiekSamengesteld);
    const auto n = static_cast<int>(points.Simple.size());
    for (int k = 1; k <= n; ++k) {
        m_simple->append(k, static_cast<double>(points.Simple[static_cast<std::size_t>(k - 1)]));
        m_compound->append(k, static_cast<double>(points.Compound[static_cast<std::size_t>(k - 1)]));
    }
    m_bottom->setRange(0, n + 1);
    m_bottom->setLabelFormat(QStringLiteral("%d"));
    for (QValueAxis* axis : {m_left, m_right})
        axis->setRange(0, points.AxisTop > 0 ? points.AxisTop : 1);
    for (QLineSeries* s : {m_simple, m_compound}) {
        m_chart->addSeries(s);
        s->attachAxis(m_bottom);
        s->attachAxis(m_left);
        s->attachAxis(m_right);
    }
    LineWidthChanged();
}

void TfrmGrafiekRente::SetPrintColours(bool print)
{
    const QColor simple = print ? QColor(Qt::black) : kRed;
    const QColor compound = print ? QColor(Qt::black) : kMaroon;
    const QColor grid = print ? QColor(Qt::black) : QColor(Qt::gray);
    for (QValueAxis* axis : {m_bottom, m_left, m_right})
        axis->setGridLineColor(grid);
    if (m_simple == nullptr)
        return;
    m_simple->setColor(simple);
    m_compound->setColor(compound);
    const QColor silver(192, 192, 192);
    m_simple->setLightMarker(marker(false, print ? silver : kRed));
    m_compound->setLightMarker(marker(true, print ? silver : kMaroon));
    LineWidthChanged();
}

void TfrmGrafiekRente::PrintChart()
{
    std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!printer)
        return;
    printer->setPageOrientation(QPageLayout::Landscape);
    const ScopeExit portrait([&printer] { printer->setPageOrientation(QPageLayout::Portrait); });
    QPainter painter;
    if (!painter.begin(printer.get()))
        return;
    const QRect page = painter.viewport();
    m_view->render(&painter, QRectF(0, 0, page.width() - 1, page.height() - 1));
    painter.end();
}

void TfrmGrafiekRente::PrintRough()
{
    if (m_box3D->isChecked()) {
        m_controls->hide();
        const ScopeExit restore([this] { m_controls->show(); });
        m_view->repaint();
        PrintForm(this);
        return;
    }
    SetPrintColours(true);
    const ScopeExit screen([this] { SetPrintColours(false); });
    PrintChart();
}

void TfrmGrafiekRente::Box3DClick()
{
    m_depthEdit->setVisible(m_box3D->isChecked());
    m_depthEdit->setValue(3);
}

void TfrmGrafiekRente::DepthChanged()
{
    if (m_depthEdit->text().trimmed().isEmpty() || m_depthEdit->value() < 1)
        m_depthEdit->setValue(1);
    else if (m_depthEdit->value() > 20)
        m_depthEdit->setValue(20);
    m_depth = m_depthEdit->value();
}

void TfrmGrafiekRente::LineWidthChanged()
{
    if (m_lineWidthEdit->text().trimmed().isEmpty() || m_lineWidthEdit->value() < 1)
        m_lineWidthEdit->setValue(1);
    else if (m_lineWidthEdit->value() > 4)
        m_lineWidthEdit->setValue(4);
    m_lineWidth = m_lineWidthEdit->value();
    for (QLineSeries* s : {m_simple, m_compound})
        if (s != nullptr) {
            QPen pen = s->pen();
            pen.setWidth(m_lineWidth);
            s->setPen(pen);
        }
}
