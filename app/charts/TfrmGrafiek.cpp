/*
 * Builds the testament-forms chart. TfrmGrafiek holds one tick box per testament form and the
 * chosen marriage regime, and each redraw hands both to TestamentChartPicture. That function calls
 * EnsureChartPoints on the document's record before reading anything, then turns the seven forms'
 * points into lines of a chartapi::Picture. The form fills ToonVorm in ShowSetUp, binds the boxes
 * in InitVarList and redraws through btnGrafiekClick, which CalcPagina calls with the form as
 * sender.
 */
#include "app/charts/TfrmGrafiek.h"

#include "app/charts/ChartData.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "controls/VynKoppel.h"
#include "platform/QtText.h"
#include "programcase/ProgramCaseDocument.h"

namespace {

// The order matches kFormBoxes, so line f - 1 and box f are the same testament form. The vector is
// built once and shared by every redraw.
const std::vector<TLineLook>& FormLooks()
{
    static const std::vector<TLineLook> looks = {
        {"Wettelijke verdeling", ChartPaletteColour(1), chartapi::Marker::Rectangle},
        {"Gelijke erfdelen", ChartPaletteColour(2), chartapi::Marker::Circle},
        {"Ouderlijke boedelverdeling en kindsdeel", ChartPaletteColour(3), chartapi::Marker::Triangle},
        {"Ouderlijke boedelverdeling met %", ChartPaletteColour(4), chartapi::Marker::Cross},
        {"Vruchtgebruik (alles)", ChartPaletteColour(5), chartapi::Marker::DiagonalCross},
        {"Vruchtgebruik met %", ChartPaletteColour(6), chartapi::Marker::Star},
        {"Ik-vader-testament", ChartPaletteColour(7), chartapi::Marker::Diamond},
    };
    return looks;
}

struct TickBox
{
    const char* Name;
    const char* Caption;
};

// Box f of the form uses entry f - 1.
constexpr TickBox kFormBoxes[] = {
    {"cbxWev", "Wettelijke verdeling"},
    {"cbxWevPerc", "Gelijke erfdelen"},
    {"cbxObv", "Ouderlijke boedelverdeling en kindsdeel"},
    {"cbxObvPerc", "Ouderlijke boedelverdeling met %"},
    {"cbxVrg", "Vruchtgebruik (alles)"},
    {"cbxVrgPerc", "Vruchtgebruik met %"},
    {"cbxIkPa", "Ik-vader-testament"},
};

} // namespace

TfrmGrafiek::TfrmGrafiek(const TwoPhaseKey& key, QWidget* owner, ProgramCaseDocument& document)
    : TChartDlgForm(key, owner, "Grafiek", true), m_document(document)
{
    setObjectName(QStringLiteral("frmGrafiek"));
    for (int f = 1; f <= kForms; ++f)
        cbxVorm[static_cast<std::size_t>(f)] = AddTickBox(pnlKiezen, kFormBoxes[f - 1].Name, kFormBoxes[f - 1].Caption);
    Add3DControls(1, 2, 1);
    AddLineWidthControl();
    AddRegimeButtons();
    AddPrintAndCloseButtons();
    spbHuwVoorw->OnClick = [this] { btnGrafiekClick(spbHuwVoorw); };
    spbGemVanGoed->OnClick = [this] { btnGrafiekClick(spbGemVanGoed); };
    spbSluiten->OnClick = [this] { close(); };
}

void TfrmGrafiek::ShowSetUp()
{
    // The case's own marriage regime first: a community-of-property case opens on that regime.
    m_regime = m_document.Record().Kar1[kar1::Huwelijksregime] == "g" ? 1 : 0;
    // All seven forms again once per show (not per registration, which a message box repeats).
    for (int f = 1; f <= kForms; ++f)
        ToonVorm[static_cast<std::size_t>(f)] = "j";
    (m_regime == 1 ? spbGemVanGoed : spbHuwVoorw)->SetDown(true);
}

void TfrmGrafiek::InitVarList()
{
    TChartDlgForm::InitVarList();
    for (int f = 1; f <= kForms; ++f)
        KoppelCheckBoxStr(cbxVorm[static_cast<std::size_t>(f)], ToonVorm[static_cast<std::size_t>(f)]);
}

void TfrmGrafiek::CalcPagina() { btnGrafiekClick(this); }

void TfrmGrafiek::btnGrafiekClick(const QObject* sender)
{
    if (sender != nullptr && sender->objectName() == QLatin1String("spbHuwVoorw"))
        m_regime = 0;
    else if (sender != nullptr && sender->objectName() == QLatin1String("spbGemVanGoed"))
        m_regime = 1;
    // A form is shown only if its flag is exactly "j"; slot [0] stays false.
    std::array<bool, kForms + 1> shown{};
    for (int f = 1; f <= kForms; ++f)
        shown[static_cast<std::size_t>(f)] = ToonVorm[static_cast<std::size_t>(f)] == "j";
    DrawPicture(TestamentChartPicture(m_document, m_regime, shown));
}

chartapi::Picture TestamentChartPicture(ProgramCaseDocument& document, int regime,
                                        const std::array<bool, kForms + 1>& shown)
{
    TMvarsData& record = document.Record();
    // This runs on the document's record and context before any range or point is read, so those
    // reads see whatever it leaves in the record.
    EnsureChartPoints(record, document.Context());
    chartapi::Picture picture;
    const ChartRange range = TestamentFormRange(record, regime);
    picture.Vertical = ChartValueAxis(range.Bottom, range.Top);
    // The axis spans GrafiekMidden ± 10 years. For example, a middle of 15 gives 5..25.01, which
    // places the maximum just past 25. Eleven ticks over the 20-year span fall every 2 years.
    picture.Bottom.Min = static_cast<qreal>(record.GrafiekMidden - 10);
    picture.Bottom.Max = static_cast<qreal>(record.GrafiekMidden + 10) + 0.01;
    picture.Bottom.TickCount = 11;
    picture.Lines = LinesOf(FormLooks());
    // Points whose amounts passed the limit are left out of their lines and marked on the top edge; the legend
    // entry says what the marks mean.
    picture.Loose = PointsTooLargeMarks();
    const qreal top = PointsTooLargeHeight(range.Bottom, range.Top);
    // Every form's points are added, but only a ticked form's line is visible, and only ticked
    // forms add too-large marks on the top edge.
    for (int f = 1; f <= kForms; ++f) {
        chartapi::Line& line = picture.Lines[f - 1];
        for (const ChartPoint& p : TestamentFormPoints(record, regime, f))
            line.Points.append(QPointF(static_cast<qreal>(p.X), static_cast<qreal>(p.Y)));
        line.Shown = shown[static_cast<std::size_t>(f)];
        if (line.Shown)
            for (const Ext x : TestamentFormPointsTooLarge(record, regime, f))
                picture.Loose.Points.append(QPointF(static_cast<qreal>(x), top));
    }
    picture.Title = QtFromCp1252(TestamentFormTitle(record, regime));
    picture.TitlePoints = 11;
    picture.BottomTitle = QStringLiteral("Aantal jaar na eerste overlijden (dat tweede overlijden plaatsvindt)");
    picture.LeftTitle = QStringLiteral("% van vermogen");
    return picture;
}
