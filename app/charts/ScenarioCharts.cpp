/*
 * Builds the modal charts of the scenario results: the first-death and second-death bar charts,
 * which share TScenarioBarForm; a grouped bar chart of both deaths that can export its image for
 * the conclusions report; and the timeline line chart. Each form fills its "j"/"n" scenario flags
 * in ShowSetUp, binds its tick boxes to them in InitVarList and redraws in btnGrafiekClick, which
 * CalcPagina calls. The bars, ranges and points all come from helper functions over the case
 * record. The forms only turn them into a chartapi::Picture for DrawChart and hold no tax figures
 * of their own.
 */
#include "app/charts/ScenarioCharts.h"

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
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCaseDocument.h"

#include <QBuffer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Indexed by scenario number 1..8, so entry 0 is a placeholder that lets the 1-based loops use
// kScenarioCaptions[s] directly.
constexpr const char* kScenarioCaptions[] = {"",           "Scenario 1", "Scenario 2", "Scenario 3", "Scenario 4",
                                             "Scenario 5", "Scenario 6", "Scenario 7", "Scenario 8"};

// The scenario arrays have kScenarios + 1 slots with [0] unused, so a 1-based scenario number is
// used as the index unchanged.
std::size_t Idx(int s) { return static_cast<std::size_t>(s); }

// The add function is passed as a member pointer so both form classes can share this helper. Box s
// is named "cbxScenario" plus s and is stored at boxes[s], so boxes[0] stays null.
void AddScenarioBoxes(TChartDlgForm& form, TVynPanel* panel, std::array<TVynCheckBox*, kScenarios + 1>& boxes,
                      TVynCheckBox* (TChartDlgForm::*add)(TVynPanel*, const char*, const char*))
{
    for (int s = 1; s <= kScenarios; ++s) {
        const std::string name = "cbxScenario" + std::to_string(s);
        boxes[Idx(s)] = (form.*add)(panel, name.c_str(), kScenarioCaptions[s]);
    }
}

// Scenarios in use "j", the others "n".
void FillScenarioFlags(const TMvarsData& record, std::array<ShortStr<255>, kScenarios + 1>& flags)
{
    for (int s = 1; s <= kScenarios; ++s)
        flags[Idx(s)] = ScenarioInGebruik(record, s) ? "j" : "n";
}

// Binds the box of every flagged scenario and shows it; hides the others, unticked and unbound.
void BindScenarioBoxes(std::array<ShortStr<255>, kScenarios + 1>& flags,
                       std::array<TVynCheckBox*, kScenarios + 1>& boxes)
{
    for (int s = 1; s <= kScenarios; ++s) {
        TVynCheckBox* box = boxes[Idx(s)];
        // Only an exact "n" hides a box; any other flag value binds the box and shows it.
        if (flags[Idx(s)] != "n") {
            KoppelCheckBoxStr(box, flags[Idx(s)]);
            box->setVisible(true);
        } else {
            // The box is unticked as well as hidden, so the box of a scenario not in use keeps no
            // tick left over from an earlier show.
            box->setChecked(false);
            box->setVisible(false);
        }
    }
}

// Runs an action after every key press a control receives (the control handles the key first).
class TKeyDownHook final : public QObject
{
public:
    // The hook is parented to the control, so Qt deletes it together with the control; this is why
    // the timeline form can create one with a bare new and keep no pointer.
    TKeyDownHook(QWidget* control, std::function<void()> action) : QObject(control), m_action(std::move(action))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The zero-delay timer runs the action from the event loop after the key press has been
        // delivered. Because the timer's context is the hook, the call is dropped if the hook is
        // destroyed first. The filter returns the base result, so the key is not swallowed.
        if (event->type() == QEvent::KeyPress)
            QTimer::singleShot(0, this, Guarded("Chart.cbxBedragIpvPercKeyDown", [this] { m_action(); }));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// --- First-death and second-death bar charts ---

TScenarioBarForm::TScenarioBarForm(const TwoPhaseKey& key, QWidget* owner, const TMvarsData& record,
                                   const char* caption, TBarChart chart)
    : TChartDlgForm(key, owner, caption, true), m_record(record), m_chart(chart)
{
    // The scenario boxes go on pnlKiezen. Sluiten on these two charts only closes the window,
    // because there is nothing to export.
    AddScenarioBoxes(*this, pnlKiezen, cbxScenario, &TScenarioBarForm::AddTickBox);
    AddPrintAndCloseButtons();
    spbSluiten->OnClick = [this] { close(); };
}

void TScenarioBarForm::ShowSetUp()
{
    // The flags are filled once per show: a registration repeated after a message box keeps the ticks.
    FillScenarioFlags(m_record, ToonScenario);
}

// The base list is set up first, then each scenario box is bound to its ToonScenario flag.
void TScenarioBarForm::InitVarList()
{
    TChartDlgForm::InitVarList();
    BindScenarioBoxes(ToonScenario, cbxScenario);
}

void TScenarioBarForm::CalcPagina() { btnGrafiekClick(); }

// A scenario counts only if the record still uses it and its flag is exactly "j", so a "j" left
// over from an earlier show cannot bring back a scenario the record dropped. Slot [0] stays false.
ScenarioFlags TScenarioBarForm::Shown() const
{
    ScenarioFlags shown{};
    for (int s = 1; s <= kScenarios; ++s)
        shown[Idx(s)] = ScenarioInGebruik(m_record, s) && ToonScenario[Idx(s)] == "j";
    return shown;
}

std::vector<BarPoint> TScenarioBarForm::CurrentBars() const
{
    // The chart kind chosen at construction decides which bar builder reads the record.
    return m_chart == TBarChart::EersteOverlijden ? FirstDeathBars(m_record, Shown())
                                                  : SecondDeathBars(m_record, Shown());
}

void TScenarioBarForm::btnGrafiekClick()
{
    chartapi::Picture picture;
    picture.Type = chartapi::Kind::Bars;
    const ChartRange range = BarRange(m_record, m_chart);
    picture.Vertical = ChartValueAxis(range.Bottom, range.Top);
    picture.BarPositions = 9;
    for (const BarPoint& bar : CurrentBars()) {
        // Each bar takes its scenario's palette colour and carries its survivor flag. Survivor
        // bars get no category label, so only scenario bars name positions on the axis.
        picture.Bars.append({bar.X, static_cast<qreal>(bar.Value), QtFromCp1252(bar.Label),
                             ChartPaletteColour(bar.Scenario), QColor(Qt::black), bar.Survivor});
        if (!bar.Survivor)
            picture.Categories.append({static_cast<qreal>(bar.X), QtFromCp1252(bar.Label)});
    }
    // The axis spans the scenarios drawn, so a few bars spread over the plot instead of keeping the places of
    // all eight.
    picture.CategoryLow = 0.5;
    picture.CategoryHigh = 8.5;
    // With labelled bars, the axis runs from half a position before the first appended label to
    // half after the last. For example, labels at 2 and 5 give 1.5..5.5. With no labelled bars the
    // full 0.5..8.5 span stays.
    if (!picture.Categories.isEmpty()) {
        picture.CategoryLow = picture.Categories.front().At - 0.5;
        picture.CategoryHigh = picture.Categories.back().At + 0.5;
    }
    // The title comes from the record, and the axis texts depend on which death the chart shows.
    if (m_chart == TBarChart::EersteOverlijden)
        DrawChart(std::move(picture), FirstDeathTitle(m_record), 10, "Scenarios eerste overlijden",
                  "Belasting eerste overlijden (in euro's)");
    else
        DrawChart(std::move(picture), SecondDeathTitle(m_record), 10, "Uitwerking tweede overlijden",
                  "Belasting van alleen tweede overlijden (in euro's)");
}

// The form keeps a reference to the document's record rather than a copy, so the document must
// outlive the window.
TfrmStaafDiagramOvl1::TfrmStaafDiagramOvl1(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TScenarioBarForm(key, owner, document.Record(), "Erfbelasting bij eerste overlijden", TBarChart::EersteOverlijden)
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl1"));
}

TfrmStaafDiagramOvl2::TfrmStaafDiagramOvl2(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TScenarioBarForm(key, owner, document.Record(), "Erfbelasting bij tweede overlijden", TBarChart::TweedeOverlijden)
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl2"));
}

// --- Both deaths ---

TfrmStaafDiagramOvl1Ovl2enOvl12::TfrmStaafDiagramOvl1Ovl2enOvl12(const TwoPhaseKey& key, QWidget* owner,
                                                                 ProgramCaseDocument& document)
    : TChartDlgForm(key, owner, "Totaal belasting na twee overlijdens", false), m_record(document.Record())
{
    setObjectName(QStringLiteral("frmStaafDiagramOvl1Ovl2enOvl12"));
    m_depthEmpty = 5;
    m_depthLow = 5;
    m_depthSet = 10;
    m_3dOnShow = true;
    Add3DControls(1, 3, 10);
    chkBoxPrinten = AddTickBox(pnlControls, "chkBoxPrinten", "Printen op conclusie");
    // Toggling "Printen op conclusie" runs the same handler as the 3D box.
    connect(chkBoxPrinten, &QCheckBox::toggled, this,
            Guarded("Chart.chkBox3DClick", [this](auto&&...) { chkBox3DClick(); }));
    AddPrintAndCloseButtons();
    // Sluiten goes through spbSluitenClick, which may write the export before closing.
    spbSluiten->OnClick = [this] { spbSluitenClick(); };
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::ShowSetUp()
{
    // The 3D box is ticked under a signal blocker so that setChecked does not fire its handler.
    // chkBox3DClick is then called once explicitly.
    FillScenarioFlags(m_record, ToonScenario);
    {
        const QSignalBlocker block(chkBox3D);
        chkBox3D->setChecked(true);
    }
    chkBox3DClick();
}

// This chart has no scenario tick boxes, so nothing is bound beyond the base list; its flags come
// only from ShowSetUp.
void TfrmStaafDiagramOvl1Ovl2enOvl12::InitVarList() { TChartDlgForm::InitVarList(); }

void TfrmStaafDiagramOvl1Ovl2enOvl12::CalcPagina() { btnGrafiekClick(); }

void TfrmStaafDiagramOvl1Ovl2enOvl12::btnGrafiekClick()
{
    chartapi::Picture picture;
    picture.Type = chartapi::Kind::GroupedBars;
    const ChartRange range = BarRange(m_record, TBarChart::Totaal);
    picture.Vertical = ChartValueAxis(range.Bottom, range.Top);
    // Only the flags decide here, with no in-use check as in Shown(). FillScenarioFlags already
    // writes "n" for a scenario not in use, and no box can change the flags on this form.
    ScenarioFlags flags{};
    for (int s = 1; s <= kScenarios; ++s)
        flags[Idx(s)] = ToonScenario[Idx(s)] == "j";
    // The bars are kept in m_bars so that CurrentBars returns exactly what was last drawn.
    m_bars = CombinedBars(m_record, flags);
    // The first death's bars hatched in cyan, the second's green, both deaths' blue.
    picture.Sets = {{QStringLiteral("Ovl 1"), QColor(0, 255, 255), true, QColor(0, 160, 160), {}},
                    {QStringLiteral("Ovl 2"), QColor(0, 128, 0), false, QColor(Qt::black), {}},
                    {QStringLiteral("Ovl 1 + Ovl 2"), QColor(0, 0, 255), false, QColor(Qt::black), {}}};
    // Bar i becomes category i, and each of the three series gets its value at the same index, so
    // the groups line up.
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        picture.Sets[0].Values.append(static_cast<qreal>(m_bars[i].Ovl1));
        picture.Sets[1].Values.append(static_cast<qreal>(m_bars[i].Ovl2));
        picture.Sets[2].Values.append(static_cast<qreal>(m_bars[i].Beide));
        picture.Categories.append({static_cast<qreal>(i), QtFromCp1252(m_bars[i].Label)});
    }
    picture.CategoryLow = -0.5;
    // For example, 3 bars sit at 0..2 and give an axis of -0.5..2.5. With no bars the max with 0.5
    // still leaves the axis -0.5..0.5 instead of an empty span.
    picture.CategoryHigh = std::max<qreal>(static_cast<qreal>(m_bars.size()) - 0.5, 0.5);
    DrawChart(std::move(picture), "Te betalen belasting bij Ovl1, bij Ovl2 en opgeteld Ovl1 + Ovl2", 10,
              "Uitwerking na twee overlijdens", "Totaal belasting na twee overlijdens (in euro's)");
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::Initialiseer(std::intptr_t param)
{
    TChartDlgForm::Initialiseer(param);
    // The start parameter is read as the report builder's state. A zero parameter leaves m_report
    // null, so Sluiten only closes.
    m_report = reinterpret_cast<TReportBuilderState*>(param);
}

void TfrmStaafDiagramOvl1Ovl2enOvl12::spbSluitenClick()
{
    if (m_report == nullptr) {
        close();
        return;
    }
    TReportBuilderState& report = *m_report;
    // The flag is cleared before anything else, so any path without a written export, a failed
    // write included, leaves the report without the chart.
    report.ChartInConclusionsFlag = false;
    if (chkBoxPrinten->isChecked()) {
        // The main window keeps the report's texts folder its own.
        std::string folder = report.TextsFolder;
        // A non-empty folder gets a trailing slash before the file name is appended; an empty
        // folder leaves the file name relative.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        const std::string file = folder + report.ChartExportFileName;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded as BMP into memory first, so the file is written in a single call
        // with the whole byte string.
        ChartImage().save(&buffer, "BMP");
        std::string error;
        // A fresh install has no texts folder yet.
        if ((!folder.empty() && !OKdir(folder, error, false, false)) ||
            !WriteFileAtomically(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 &error)) {
            // The return skips close(), so the window stays open and the report's flag stays
            // false.
            ShowMessageBox("Fout bij opslaan van " + file + ": " + error, TMsgDlgType::mtError, mbOK, 0);
            return;
        }
        // The report reads the export from its own folder setting.
        report.TextsFolder = folder;
        // The flag is set only after the folder check and the write have both succeeded.
        report.ChartInConclusionsFlag = true;
    }
    close();
}

// --- Timeline ---

namespace {

// The looks follow scenario order, so Lines[s - 1] is scenario s. The vector is built once and
// shared by every timeline redraw.
const std::vector<TLineLook>& ScenarioLooks()
{
    static const std::vector<TLineLook> looks = {
        {"Scenario 1", ChartPaletteColour(1), chartapi::Marker::Rectangle},
        {"Scenario 2", ChartPaletteColour(2), chartapi::Marker::Circle},
        {"Scenario 3", ChartPaletteColour(3), chartapi::Marker::Triangle},
        {"Scenario 4", ChartPaletteColour(4), chartapi::Marker::Cross},
        {"Scenario 5", ChartPaletteColour(5), chartapi::Marker::DiagonalCross},
        {"Scenario 6", ChartPaletteColour(6), chartapi::Marker::Star},
        {"Scenario 7", ChartPaletteColour(7), chartapi::Marker::Diamond},
        {"Scenario 8", ChartPaletteColour(8), chartapi::Marker::DownTriangle},
    };
    return looks;
}

} // namespace

namespace {

// This caption is used when the case has a second parent; the constructor starts with it, and
// ShowSetUp switches to the one-death caption when there is no partner.
constexpr const char* kTimelineTwoDeaths = "Belasting na twee overlijdens in de loop van de tijd";
constexpr const char* kTimelineOneDeath = "Belasting na overlijden in de loop van de tijd";

} // namespace

TfrmGrafisch::TfrmGrafisch(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TChartDlgForm(key, owner, kTimelineTwoDeaths, true), m_record(document.Record())
{
    setObjectName(QStringLiteral("frmGrafisch"));
    AddScenarioBoxes(*this, pnlKiezen, cbxScenario, &TfrmGrafisch::AddTickBox);
    cbxBedragIpvPerc = AddTickBox(pnlKiezen, "cbxBedragIpvPerc", "bedragen (ipv %)");
    // The hook is not stored because the box owns it. Every key press on the amounts box also
    // triggers a redraw.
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
    // A zero parameter leaves m_swept null, so Swept() falls back to the case record.
    m_swept = reinterpret_cast<const TMvarsData*>(param);
}

const TMvarsData& TfrmGrafisch::Swept() const { return m_swept != nullptr ? *m_swept : m_record; }

void TfrmGrafisch::ShowSetUp()
{
    // Every show starts on regime 1 with its button pressed, and in amounts mode.
    m_regime = 1;
    spbGemVanGoed->SetDown(true);
    // Without a partner there is one death and no marital property regime to choose.
    const bool partner = HasSecondParent(m_record);
    setWindowTitle(QtFromCp1252(partner ? kTimelineTwoDeaths : kTimelineOneDeath));
    spbHuwVoorw->setVisible(partner);
    spbGemVanGoed->setVisible(partner);
    ToonBedrag = "j";
    FillScenarioFlags(m_record, ToonScenario);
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
    // The amounts setting is read once, so the range, the points and the left title of one redraw
    // all use the same mode.
    const bool amounts = Amounts();
    // Only the two regime buttons, matched by object name, change m_regime. CalcPagina passes the
    // form itself, which keeps the current regime.
    if (sender != nullptr && sender->objectName() == QLatin1String("spbHuwVoorw"))
        m_regime = 0;
    else if (sender != nullptr && sender->objectName() == QLatin1String("spbGemVanGoed"))
        m_regime = 1;
    chartapi::Picture picture;
    // The range, the point count and the points come from Swept(), while the titles come from
    // m_record.
    const ChartRange range = TimelineRange(Swept(), amounts);
    picture.Vertical = ChartValueAxis(range.Bottom, range.Top);
    const int count = TimelineCount(Swept());
    picture.Bottom.Min = 1;
    // The axis runs from 1 to the point count, but at least to 2, so a single point still gets a
    // span of 1..2. Ticks come every 5 above 20 points; for example, 40 points show 5, 10 and so
    // on.
    picture.Bottom.Max = std::max(count, 2);
    picture.Bottom.TickInterval = count > 20 ? 5 : 1;
    picture.Lines = LinesOf(ScenarioLooks());
    // As in the testament chart: a point whose amounts passed the limit leaves its line and is marked on the top
    // edge, with its own legend entry.
    picture.Loose = PointsTooLargeMarks();
    const qreal top = PointsTooLargeHeight(range.Bottom, range.Top);
    for (int s = 1; s <= kScenarios; ++s) {
        // The points of every scenario are added, but only a shown scenario's line is visible, and
        // only shown scenarios add too-large marks at the height top.
        chartapi::Line& line = picture.Lines[s - 1];
        for (const ChartPoint& p : TimelinePoints(Swept(), s, amounts))
            line.Points.append(QPointF(static_cast<qreal>(p.X), static_cast<qreal>(p.Y)));
        line.Shown = ToonScenario[Idx(s)] == "j";
        if (line.Shown)
            for (const Ext x : TimelinePointsTooLarge(Swept(), s))
                picture.Loose.Points.append(QPointF(static_cast<qreal>(x), top));
    }
    DrawChart(std::move(picture), TimelineTitle(m_record), 11, GrafiekTitel.str(),
              TimelineLeftTitle(m_record, amounts));
}
