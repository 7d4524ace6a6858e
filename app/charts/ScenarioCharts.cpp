#include "app/charts/ScenarioCharts.h"

#include "app/TmMainLink.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/wtAlg32.h"
#include "casecalc/TmCalc.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "controls/VynKoppel.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"
#include "printing/ReportCase.h"
#include "printing/core/TmAfdruk.h"
#include "programcase/ProgramCase.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr const char* kScenarioCaptions[] = {"",           "Scenario 1", "Scenario 2", "Scenario 3", "Scenario 4",
                                             "Scenario 5", "Scenario 6", "Scenario 7", "Scenario 8"};

std::size_t Idx(int s) { return static_cast<std::size_t>(s); }

void AddScenarioBoxes(TChartDlgForm& form, TVynPanel* panel, std::array<TVynCheckBox*, 9>& boxes,
                      TVynCheckBox* (TChartDlgForm::*add)(TVynPanel*, const char*, const char*))
{
    for (int s = 1; s <= 8; ++s) {
        const std::string name = "cbxScenario" + std::to_string(s);
        boxes[Idx(s)] = (form.*add)(panel, name.c_str(), kScenarioCaptions[s]);
    }
}

// Scenarios in use "j", the others "n".
void FillScenarioFlags(std::array<ShortStr<255>, 9>& flags)
{
    for (int s = 1; s <= 8; ++s)
        flags[Idx(s)] = ScenarioInGebruik(s) ? "j" : "n";
}

// Binds the box of every flagged scenario and shows it; hides the others, unticked and unbound.
void BindScenarioBoxes(std::array<ShortStr<255>, 9>& flags, std::array<TVynCheckBox*, 9>& boxes)
{
    for (int s = 1; s <= 8; ++s) {
        TVynCheckBox* box = boxes[Idx(s)];
        if (flags[Idx(s)] != "n") {
            KoppelCheckBoxStr(box, flags[Idx(s)]);
            box->setVisible(true);
        } else {
            box->setChecked(false);
            box->setVisible(false);
        }
    }
}

// Runs an action after every key press a control receives (the control handles the key first).
class TKeyDownHook final : public QObject
{
public:
    TKeyDownHook(QWidget* control, std::function<void()> action) : QObject(control), m_action(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            QTimer::singleShot(0, this, Guarded("Chart.cbxBedragIpvPercKeyDown", [this] { m_action(); }));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// The bottom axis of the bar charts: the scenario labels at the bars' positions.
QCategoryAxis* NewLabelAxis(QChart* chart)
{
    auto* axis = new QCategoryAxis(chart);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Eight "Scenario 8" labels side by side in a window that fits a 1024 x 768 screen: a smaller font keeps each
    // whole instead of cutting all to "Scenari...".
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    axis->setLabelsFont(font);
    axis->setGridLineVisible(false);
    return axis;
}

void SetLabels(QCategoryAxis* axis, qreal low, qreal high, const std::vector<std::pair<qreal, std::string>>& labels)
{
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    axis->setStartValue(low);
    axis->setRange(low, high);
    for (const auto& [x, label] : labels)
        axis->append(QtFromCp1252(label), x);
}

} // namespace

// --- First-death and second-death bar charts ---

TScenarioBarForm::TScenarioBarForm(const TwoPhaseKey& key, QWidget* owner, const char* caption, TBarChart chart)
    : TChartDlgForm(key, owner, caption, true), m_chart(chart)
{
    AddScenarioBoxes(*this, pnlKiezen, cbxScenario, &TScenarioBarForm::AddTickBox);
    AddPrintAndCloseButtons();
    spbSluiten->OnClick = [this] { close(); };
    m_labels = NewLabelAxis(Chart);
    ReplaceBottomAxis(m_labels);
    Bars = new QStackedBarSeries(this);
    Bars->setObjectName(QStringLiteral("Bars"));
    SurvivorBars = new QStackedBarSeries(this);
    SurvivorBars->setObjectName(QStringLiteral("SurvivorBars"));
}

void TScenarioBarForm::ShowSetUp()
{
    // The flags are filled once per show: a registration repeated after a message box keeps the ticks.
    FillScenarioFlags(ToonScenario);
}

void TScenarioBarForm::InitVarList()
{
    TChartDlgForm::InitVarList();
    BindScenarioBoxes(ToonScenario, cbxScenario);
}

void TScenarioBarForm::CalcPagina() { btnGrafiekClick(); }

ScenarioFlags TScenarioBarForm::Shown() const
{
    ScenarioFlags shown{};
    for (int s = 1; s <= 8; ++s)
        shown[Idx(s)] = ScenarioInGebruik(s) && ToonScenario[Idx(s)] == "j";
    return shown;
}

std::vector<BarPoint> TScenarioBarForm::CurrentBars() const
{
    return m_chart == TBarChart::EersteOverlijden ? FirstDeathBars(Shown()) : SecondDeathBars(Shown());
}

void TScenarioBarForm::btnGrafiekClick()
{
    DetachAll();
    Bars->clear();
    SurvivorBars->clear();
    if (m_chart == TBarChart::EersteOverlijden)
        SetTitles(FirstDeathTitle(), 10, "Scenarios eerste overlijden", "Belasting eerste overlijden (in euro's)");
    else
        SetTitles(SecondDeathTitle(), 10, "Uitwerking tweede overlijden",
                  "Belasting van alleen tweede overlijden (in euro's)");
    const ChartRange range = BarRange(m_chart);
    SetVerticalRange(range.Bottom, range.Top);

    // A bar set has one colour, so each bar is a set of its own with 0 at every other position.
    std::vector<std::pair<qreal, std::string>> labels;
    for (const BarPoint& bar : CurrentBars()) {
        auto* set = new QBarSet(QtFromCp1252(bar.Label));
        set->setColor(ChartPaletteColour(bar.Scenario));
        set->setBorderColor(Qt::black);
        for (int x = 0; x <= 8; ++x)
            set->append(x == bar.X ? static_cast<qreal>(bar.Value) : 0.0);
        (bar.Survivor ? SurvivorBars : Bars)->append(set);
        if (!bar.Survivor)
            labels.emplace_back(static_cast<qreal>(bar.X), bar.Label);
    }
    // The axis spans the scenarios drawn, so a few bars spread over the plot instead of keeping the places of
    // all eight.
    qreal low = 0.5;
    qreal high = 8.5;
    if (!labels.empty()) {
        low = labels.front().first - 0.5;
        high = labels.back().first + 0.5;
    }
    SetLabels(m_labels, low, high, labels);
    AttachSeries(Bars);
    if (SurvivorBars->count() > 0)
        AttachSeries(SurvivorBars);
}

TfrmStaafDiagramOvl1::TfrmStaafDiagramOvl1(const TwoPhaseKey& key, QWidget* owner)
    : TScenarioBarForm(key, owner, "Erfbelasting bij eerste overlijden", TBarChart::EersteOverlijden)
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl1"));
}

TfrmStaafDiagramOvl2::TfrmStaafDiagramOvl2(const TwoPhaseKey& key, QWidget* owner)
    : TScenarioBarForm(key, owner, "Erfbelasting bij tweede overlijden", TBarChart::TweedeOverlijden)
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl2"));
}

// --- Both deaths ---

namespace {

constexpr qreal kCombinedBarWidth = 0.8;

} // namespace

TfrmStaafDiagramOvl1Ovl2enOvl12::TfrmStaafDiagramOvl1Ovl2enOvl12(const TwoPhaseKey& key, QWidget* owner)
    : TChartDlgForm(key, owner, "Totaal belasting na twee overlijdens", false)
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl1Ovl2enOvl12"));
    m_depthEmpty = 5;
    m_depthLow = 5;
    m_depthSet = 10;
    m_3dOnShow = true;
    Add3DControls(1, 3, 10);
    chkBoxPrinten = AddTickBox(pnlControls, "chkBoxPrinten", "Printen op conclusie");
    connect(chkBoxPrinten, &QCheckBox::toggled, this,
            Guarded("Chart.chkBox3DClick", [this](auto&&...) { chkBox3DClick(); }));
    AddPrintAndCloseButtons();
    spbSluiten->OnClick = [this] { spbSluitenClick(); };
    m_labels = NewLabelAxis(Chart);
    ReplaceBottomAxis(m_labels);

    Series = new QBarSeries(this);
    Series->setObjectName(QStringLiteral("Series"));
    Series->setBarWidth(kCombinedBarWidth);
    Series->setLabelsVisible(true);
    // Upright inside the bar's top: a label as wide as its figure would cross the neighbouring bars and the
    // depth's top faces, and one colour cannot read on all of them.
    Series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    Series->setLabelsAngle(-90);
    Series->setLabelsPrecision(15);
    tbsOvl1 = new QBarSet(QStringLiteral("Ovl 1"));
    tbsOvl1->setBrush(QBrush(QColor(0, 255, 255), Qt::DiagCrossPattern));
    tbsOvl1->setBorderColor(QColor(0, 160, 160));
    tbsOvl2 = new QBarSet(QStringLiteral("Ovl 2"));
    tbsOvl2->setColor(QColor(0, 128, 0));
    tbsOvl2->setBorderColor(Qt::black);
    tbsOvl1en2 = new QBarSet(QStringLiteral("Ovl 1 + Ovl 2"));
    tbsOvl1en2->setColor(QColor(0, 0, 255));
    tbsOvl1en2->setBorderColor(Qt::black);
    Series->append({tbsOvl1, tbsOvl2, tbsOvl1en2});
    DepthBars = [this] { return BarRects(); };
    UpdateValueLabels();
    connect(chkBox3D, &QCheckBox::toggled, this, [this] {
        UpdateValueLabels();
        FitDepthIntoPlot();
    });
    // The depth of the last bar must stay inside the plot, off the right axis's labels.
    connect(Chart, &QChart::plotAreaChanged, this, [this] { FitDepthIntoPlot(); });
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::UpdateValueLabels()
{
    // A label stands on its bar's front face (the first set's hatching is cyan on white).
    const QColor faces[] = {QColor(0, 255, 255), tbsOvl2->color(), tbsOvl1en2->color()};
    QBarSet* sets[] = {tbsOvl1, tbsOvl2, tbsOvl1en2};
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9); // fits the figures of low bars too
    for (int j = 0; j < 3; ++j) {
        sets[j]->setLabelColor(ReadableTextColour(faces[j]));
        sets[j]->setLabelFont(small);
    }
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::FitDepthIntoPlot()
{
    if (m_fitting || m_labels == nullptr)
        return;
    m_fitting = true;
    ScopeExit done([this] { m_fitting = false; });
    const qreal count = std::max<qreal>(static_cast<qreal>(m_bars.size()), 1);
    const qreal plotWidth = Chart->plotArea().width();
    const qreal depth = Is3D() ? DepthPixels(DepthPercent(), Chart->size().width()) + 2 : 0;
    qreal pad = 0;
    if (plotWidth > 0 && depth > 0 && depth < plotWidth) {
        // The last bar ends 0,1 before the axis end; its side reaches `depth` pixels further, in axis units
        // depth x (count + pad) / plotWidth.
        const qreal share = depth / plotWidth;
        pad = std::max<qreal>(0, (share * count - (0.5 - kCombinedBarWidth / 2)) / (1 - share));
    }
    const qreal high = count - 0.5 + pad;
    if (std::abs(m_labels->max() - high) > 1e-6)
        m_labels->setMax(high);
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::ShowSetUp()
{
    FillScenarioFlags(ToonScenario);
    {
        const QSignalBlocker block(chkBox3D);
        chkBox3D->setChecked(true);
    }
    chkBox3DClick();
    UpdateValueLabels();
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::InitVarList() { TChartDlgForm::InitVarList(); }

void TfrmStaafDiagramOvl1Ovl2enOvl12::CalcPagina() { btnGrafiekClick(); }

void TfrmStaafDiagramOvl1Ovl2enOvl12::btnGrafiekClick()
{
    DetachAll();
    for (QBarSet* set : {tbsOvl1, tbsOvl2, tbsOvl1en2})
        set->remove(0, set->count());
    SetTitles("Te betalen belasting bij Ovl1, bij Ovl2 en opgeteld Ovl1 + Ovl2", 10, "Uitwerking na twee overlijdens",
              "Totaal belasting na twee overlijdens (in euro's)");
    const ChartRange range = BarRange(TBarChart::Totaal);
    SetVerticalRange(range.Bottom, range.Top);
    ScenarioFlags flags{};
    for (int s = 1; s <= 8; ++s)
        flags[Idx(s)] = ToonScenario[Idx(s)] == "j";
    m_bars = CombinedBars(flags);
    std::vector<std::pair<qreal, std::string>> labels;
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        tbsOvl1->append(static_cast<qreal>(m_bars[i].Ovl1));
        tbsOvl2->append(static_cast<qreal>(m_bars[i].Ovl2));
        tbsOvl1en2->append(static_cast<qreal>(m_bars[i].Beide));
        labels.emplace_back(static_cast<qreal>(i), m_bars[i].Label);
    }
    SetLabels(m_labels, -0.5, std::max<qreal>(static_cast<qreal>(m_bars.size()) - 0.5, 0.5), labels);
    AttachSeries(Series);
    UpdateValueLabels();
    FitDepthIntoPlot();
}

std::vector<std::pair<QRectF, QColor>> TfrmStaafDiagramOvl1Ovl2enOvl12::BarRects() const
{
    std::vector<std::pair<QRectF, QColor>> rects;
    if (!Chart->series().contains(Series))
        return rects;
    const QBarSet* sets[] = {tbsOvl1, tbsOvl2, tbsOvl1en2};
    const QColor colours[] = {QColor(0, 255, 255), tbsOvl2->color(), tbsOvl1en2->color()};
    const qreal width = kCombinedBarWidth / 3;
    for (int i = 0; i < static_cast<int>(m_bars.size()); ++i) {
        for (int j = 0; j < 3; ++j) {
            const qreal x0 = i - kCombinedBarWidth / 2 + j * width;
            const QPointF topLeft = Chart->mapToPosition(QPointF(x0, sets[j]->at(i)), Series);
            const QPointF bottomRight = Chart->mapToPosition(QPointF(x0 + width, 0), Series);
            rects.emplace_back(QRectF(topLeft, bottomRight).normalized(), colours[j]);
        }
    }
    return rects;
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::spbSluitenClick()
{
    TReportBuilderState& report = ReportBuilder();
    report.ChartInConclusionsFlag = false;
    if (chkBoxPrinten->isChecked()) {
        std::string folder = TmMain() != nullptr ? TmMain()->TextsFolder() : report.TextsFolder;
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        const std::string file = folder + report.ChartExportFileName;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Chart1->grab().toImage().save(&buffer, "BMP");
        std::string error;
        // A fresh install has no texts folder yet.
        if ((!folder.empty() && !OKdir(folder, error, false, false)) ||
            !WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 &error)) {
            ShowMessageBox("Fout bij opslaan van " + file + ": " + error, TMsgDlgType::mtError, mbOK, 0);
            return;
        }
        // The report reads the export from its own folder setting.
        report.TextsFolder = folder;
        report.ChartInConclusionsFlag = true;
    }
    close();
}

// --- Timeline ---

namespace {

const std::vector<TLineLook>& ScenarioLooks()
{
    static const std::vector<TLineLook> looks = {
        {"Scenario 1", ChartPaletteColour(1), TMarker::Rectangle},
        {"Scenario 2", ChartPaletteColour(2), TMarker::Circle},
        {"Scenario 3", ChartPaletteColour(3), TMarker::Triangle},
        {"Scenario 4", ChartPaletteColour(4), TMarker::Cross},
        {"Scenario 5", ChartPaletteColour(5), TMarker::DiagonalCross},
        {"Scenario 6", ChartPaletteColour(6), TMarker::Star},
        {"Scenario 7", ChartPaletteColour(7), TMarker::Diamond},
        {"Scenario 8", ChartPaletteColour(8), TMarker::DownTriangle},
    };
    return looks;
}

} // namespace

namespace {

constexpr const char* kTimelineTwoDeaths = "Belasting na twee overlijdens in de loop van de tijd";
constexpr const char* kTimelineOneDeath = "Belasting na overlijden in de loop van de tijd";

} // namespace

TfrmGrafisch::TfrmGrafisch(const TwoPhaseKey& key, QWidget* owner) : TChartDlgForm(key, owner, kTimelineTwoDeaths, true)
{
    setObjectName(QStringLiteral("frmGrafisch"));
    AddScenarioBoxes(*this, pnlKiezen, cbxScenario, &TfrmGrafisch::AddTickBox);
    cbxBedragIpvPerc = AddTickBox(pnlKiezen, "cbxBedragIpvPerc", "bedragen (ipv %)");
    new TKeyDownHook(cbxBedragIpvPerc, [this] { CalcPagina(); });
    Add3DControls(1, 2, 1);
    AddLineWidthControl();
    AddRegimeButtons();
    AddPrintAndCloseButtons();
    spbHuwVoorw->OnClick = [this] { btnGrafiekClick(spbHuwVoorw); };
    spbGemVanGoed->OnClick = [this] { btnGrafiekClick(spbGemVanGoed); };
    spbSluiten->OnClick = [this] { close(); };
}

void TfrmGrafisch::Initialiseer(std::intptr_t param)
{
    TChartDlgForm::Initialiseer(param);
    m_swept = reinterpret_cast<const TMvarsData*>(param);
}

const TMvarsData& TfrmGrafisch::Swept() const { return m_swept != nullptr ? *m_swept : Mvars; }

void TfrmGrafisch::ShowSetUp()
{
    m_regime = 1;
    spbGemVanGoed->SetDown(true);
    // Without a partner there is one death and no marital property regime to choose.
    const bool partner = HasSecondParent(Mvars);
    setWindowTitle(QtFromCp1252(partner ? kTimelineTwoDeaths : kTimelineOneDeath));
    spbHuwVoorw->setVisible(partner);
    spbGemVanGoed->setVisible(partner);
    ToonBedrag = "j";
    FillScenarioFlags(ToonScenario);
    MakeLines(ScenarioLooks());
}

void TfrmGrafisch::InitVarList()
{
    TChartDlgForm::InitVarList();
    BindScenarioBoxes(ToonScenario, cbxScenario);
    KoppelCheckBoxStr(cbxBedragIpvPerc, ToonBedrag);
}

void TfrmGrafisch::CalcPagina() { btnGrafiekClick(this); }

void TfrmGrafisch::btnGrafiekClick(const QObject* sender)
{
    if (Lines().empty())
        MakeLines(ScenarioLooks());
    DetachAll();
    for (QLineSeries* line : Lines())
        line->clear();
    const bool amounts = Amounts();
    SetTitles(TimelineTitle(), 11, GrafiekTitel.str(), TimelineLeftTitle(amounts));
    if (sender != nullptr && sender->objectName() == QLatin1String("spbHuwVoorw"))
        m_regime = 0;
    else if (sender != nullptr && sender->objectName() == QLatin1String("spbGemVanGoed"))
        m_regime = 1;
    const ChartRange range = TimelineRange(Swept(), amounts);
    SetVerticalRange(range.Bottom, range.Top);
    const int count = TimelineCount(Swept());
    AxisBottom->setRange(1, std::max(count, 2));
    AxisBottom->setLabelFormat(QStringLiteral("%.0f"));
    AxisBottom->setTickType(QValueAxis::TicksDynamic);
    AxisBottom->setTickAnchor(0);
    AxisBottom->setTickInterval(count > 20 ? 5 : 1);
    for (int s = 1; s <= 8; ++s) {
        QLineSeries* line = Lines()[Idx(s - 1)];
        for (const ChartPoint& p : TimelinePoints(Swept(), s, amounts))
            line->append(static_cast<qreal>(p.X), static_cast<qreal>(p.Y));
        if (ToonScenario[Idx(s)] == "j")
            AttachSeries(line);
    }
    ShowPointsTooLarge(range);
}

void TfrmGrafisch::ShowPointsTooLarge(const ChartRange& range)
{
    // As in the testament chart: a point whose amounts passed the limit leaves its line and is marked on the top
    // edge, with its own legend entry.
    if (m_tooLarge == nullptr)
        m_tooLarge = NewPointsTooLargeSeries(this);
    m_tooLarge->clear();
    const qreal top = PointsTooLargeHeight(range.Bottom, range.Top);
    for (int s = 1; s <= 8; ++s) {
        if (ToonScenario[Idx(s)] != "j")
            continue;
        for (const Ext x : TimelinePointsTooLarge(Swept(), s))
            m_tooLarge->append(static_cast<qreal>(x), top);
    }
    if (m_tooLarge->count() > 0)
        AttachSeries(m_tooLarge);
}

void TfrmGrafisch::PrintColours(bool on)
{
    TChartDlgForm::PrintColours(on);
    StyleLines(ScenarioLooks(), on);
}
