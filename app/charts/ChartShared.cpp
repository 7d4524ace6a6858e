/*
 * Builds the window every chart shares and the helpers its charts use to turn amounts into axes,
 * lines and marks. The constructor loads the chart module, throws when it cannot, and lays out the
 * chart area, an optional choice panel and a bottom control panel; derived windows then add their
 * controls through the Add methods, which place them against the panels' trailing stretches. The
 * depth and line-width fields pass typed text through ApplySpinRule into the module's view, with
 * m_clamping stopping the write-back from re-entering. FormShown runs ShowSetUp once per show and
 * saves DocumentModified, which hideEvent puts back.
 */
#include "app/charts/ChartShared.h"

#include "app/charts/ChartData.h"
#include "app/charts/ChartModule.h"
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
#include "platform/WindowMemory.h"
#include "printing/WinPrInsOutput.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

QColor ChartPaletteColour(int index)
{
    // Entry 0 repeats red and is never read, since the index is clamped to 1..8: index 0 or below
    // gives red, 9 or above gives yellow.
    static const QColor colours[] = {QColor(255, 0, 0),   QColor(255, 0, 0),     QColor(128, 0, 0),
                                     QColor(0, 128, 128), QColor(255, 0, 255),   QColor(0, 128, 0),
                                     QColor(0, 0, 255),   QColor(128, 128, 128), QColor(255, 255, 0)};
    return colours[std::clamp(index, 1, 8)];
}

namespace {

// The heap a chart drew in goes back once no chart has been up for a second: a chart asked for right after another
// finds its pages still in place, and a day's charts do not keep them. Null without an application object.
QTimer* ChartHeapPause()
{
    // A QPointer, so a timer destroyed with the application object reads as null and a new one is
    // made when an application exists again.
    static QPointer<QTimer> pause;
    if (pause.isNull() && QCoreApplication::instance() != nullptr) {
        pause = new QTimer(QCoreApplication::instance());
        pause->setSingleShot(true);
        pause->setInterval(1000);
        QObject::connect(pause, &QTimer::timeout, [] { GiveBackFreeMemoryWhenIdle(); });
    }
    return pause;
}

} // namespace

// An empty field wins over the value: ClampSpinValue(false, 25, 1, 1, 20) gives 20,
// ClampSpinValue(true, 25, 1, 1, 20) gives 1.
int ClampSpinValue(bool empty, int value, int emptyValue, int low, int high)
{
    if (empty)
        return emptyValue;
    return std::clamp(value, low, high);
}

qreal NiceTickInterval(qreal span)
{
    // Written as !(span > 0) so a NaN span also gives 1, as zero and negative spans do.
    if (!(span > 0))
        return 1;
    // Example: span 1000 gives raw 125 and magnitude 100; step 1 gives 100, below 125, and step 2
    // gives 200, which is returned. Span 1,5 gives raw 0,1875 and 0,2, raised to the floor 0,5.
    const qreal raw = span / 8;
    const qreal magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const qreal step : {1.0, 2.0, 2.5, 5.0})
        if (step * magnitude >= raw)
            return std::max<qreal>(step * magnitude, span <= 2 ? 0.5 : 1.0);
    // Reached when raw lies above 5 times its magnitude, e.g. raw 7 gives 10.
    return std::max<qreal>(10 * magnitude, 1.0);
}

chartapi::Axis ChartValueAxis(std::int64_t bottom, std::int64_t top)
{
    // The axis spans the range DrawnRange makes of bottom..top, not bottom..top itself, and its
    // interval follows that drawn span.
    const ChartRange drawn = DrawnRange({bottom, top});
    chartapi::Axis axis;
    axis.Min = static_cast<qreal>(drawn.Bottom);
    axis.Max = static_cast<qreal>(drawn.Top);
    axis.TickInterval = NiceTickInterval(static_cast<qreal>(drawn.Top - drawn.Bottom));
    // NiceTickInterval only falls below 1 as 0,5, so one decimal is enough for those labels.
    axis.LabelFormat = axis.TickInterval < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f");
    return axis;
}

QList<chartapi::Line> LinesOf(const std::vector<TLineLook>& looks)
{
    QList<chartapi::Line> lines;
    for (const TLineLook& look : looks)
        lines.append({QtFromCp1252(look.Title), look.Colour, look.Marker, {}, true});
    return lines;
}

chartapi::Marks PointsTooLargeMarks()
{
    return {QtFromCp1252(kPointsTooLargeCaption), QColor(200, 0, 0), chartapi::Marker::DownTriangle, 11, {}};
}

qreal PointsTooLargeHeight(std::int64_t bottom, std::int64_t top)
{
    const ChartRange drawn = DrawnRange({bottom, top});
    // 2% of the drawn height below its top: a drawn range of 0..1000 puts the marks at 980.
    return static_cast<qreal>(drawn.Top) - static_cast<qreal>(drawn.Top - drawn.Bottom) * 0.02;
}

// --- The window ---

TChartDlgForm::TChartDlgForm(const TwoPhaseKey& key, QWidget* owner, const char* caption, bool choices)
    : TVynDlgForm(key, owner)
{
    // While any chart window exists the heap is kept; the destructor starts the one-second pause
    // again.
    if (QTimer* pause = ChartHeapPause())
        pause->stop();
    setWindowTitle(QtFromCp1252(caption));
    setSizeGripEnabled(true);
    resize(900, 600);

    // The chart buttons load the module before they open a window.
    std::string error;
    // Throws before any widget is built, so no chart window exists without a view.
    chartapi::IFactory* charts = ChartModule(error);
    if (charts == nullptr)
        throw std::runtime_error("chart module not loaded: " + error);
    // The view is made with this window as its parent; Chart1 is its widget, placed in the chart
    // area.
    m_view = charts->Create(this, ChartFamily());
    Chart1 = m_view->Widget();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_chartArea = new QWidget(this);
    auto* top = new QHBoxLayout(m_chartArea);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Stretch 1 gives the chart all spare width; the choice panel keeps its own width.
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
        // The column ends in a stretch: AddTickBox inserts before it, so tick boxes stack at the
        // top in the order added.
        col->addStretch(1);
        top->addWidget(pnlKiezen, 0);
    }
    outer->addWidget(m_chartArea, 1);
    pnlControls = new TVynPanel(this);
    pnlControls->setObjectName(QStringLiteral("pnlControls"));
    auto* row = new QHBoxLayout(pnlControls);
    row->setContentsMargins(6, 4, 6, 4);
    // The row starts with a stretch: AddButton appends after it, so buttons sit on the right,
    // while the 3D and line-width controls insert before it and sit on the left.
    row->addStretch(1);
    outer->addWidget(pnlControls, 0);
}

TChartDlgForm::~TChartDlgForm()
{
    if (QTimer* pause = ChartHeapPause())
        pause->start();
}

TVynCheckBox* TChartDlgForm::AddTickBox(TVynPanel* panel, const char* name, const char* caption)
{
    auto* box = new TVynCheckBox(panel);
    box->setObjectName(QString::fromLatin1(name));
    box->setText(QtFromCp1252(caption));
    // The panel must carry a box layout ending in a stretch, as pnlKiezen does; pnlKiezen exists
    // only when the window was built with choices.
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
    // At least 90 pixels, otherwise the caption's width plus 24 for the rounded edge.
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
    // m_depth starts at the field's value, so unticking and ticking "3D" draws the depth the field
    // shows.
    m_depth = initial;
    layout->insertWidget(layout->count() - 1, spEd3D);
    // The line edit's textChanged, not the spin's value signal, so every edit, an empty field
    // included, goes through the field's rule.
    connect(spEd3D->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            Guarded("Chart.spEd3DChange", [this](auto&&...) { depthChanged(); }));
    connect(chkBox3D, &QCheckBox::toggled, this,
            Guarded("Chart.chkBox3DClick", [this](auto&&...) { chkBox3DClick(); }));
}

void TChartDlgForm::chkBox3DClick()
{
    // Set3D draws with the old depth first; the field and the chart then both take m_depthSet,
    // with m_clamping keeping depthChanged from applying the field's change a second time.
    Set3D(chkBox3D->isChecked());
    {
        m_clamping = true;
        ScopeExit done([this] { m_clamping = false; });
        spEd3D->setValue(m_depthSet);
    }
    SetDepthPercent(m_depthSet);
}

void TChartDlgForm::AddLineWidthControl()
{
    auto* layout = qobject_cast<QBoxLayout*>(pnlControls->layout());
    auto* label = new QLabel(QStringLiteral("Lijndikte"), pnlControls);
    label->setObjectName(QStringLiteral("lblLijndikte"));
    layout->insertWidget(layout->count() - 1, label);
    spEdLijnDik = new TVynSpinEdit(pnlControls);
    spEdLijnDik->setObjectName(QStringLiteral("spEdLijnDik"));
    // Wider than the rule's 1..4 for the same reason as the depth field: typed values reach
    // lineWidthChanged, which clamps them.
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
    // "Sluiten" gets no action here; each window sets its own.
    spbMooiAfdruk->OnClick = [this] { PrintChart(); };
    spbKladAfdruk->OnClick = [this] { PrintCoarse(); };
}

namespace {

// Applies the rule of a spin field to what was typed: the value to use, written back when it differs.
int ApplySpinRule(TVynSpinEdit* spin, int emptyValue, int low, int high)
{
    // Non-numeric or empty text counts as empty and gives emptyValue.
    const QString text = spin->cleanText().trimmed();
    bool ok = false;
    const int typed = text.toInt(&ok);
    const int value = ClampSpinValue(text.isEmpty() || !ok, typed, emptyValue, low, high);
    // Written back only when the text did not parse or was clamped: typing 25 in the depth field
    // sets it to 20. The write-back fires textChanged again, which the callers' m_clamping turns
    // away.
    if (!ok || value != typed) {
        spin->setValue(value);
        spin->findChild<QLineEdit*>()->setText(QString::number(value));
    }
    return value;
}

} // namespace

void TChartDlgForm::depthChanged()
{
    // Returns for changes made by ApplySpinRule's write-back and by chkBox3DClick.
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
        // The line width is kept to 1..4; an empty field gives 1.
        value = ApplySpinRule(spEdLijnDik, 1, 1, 4);
    }
    m_lineWidth = value;
    m_view->SetLineWidth(value);
}

void TChartDlgForm::Set3D(bool on)
{
    m_3d = on;
    if (spEd3D != nullptr)
        spEd3D->setVisible(on);
    // Depth 0 draws flat; m_depth is kept for when "3D" is ticked again.
    m_view->SetDepth(m_3d ? m_depth : 0);
}

void TChartDlgForm::SetDepthPercent(int percent)
{
    m_depth = percent;
    m_view->SetDepth(m_3d ? m_depth : 0);
}

void TChartDlgForm::FormShown()
{
    TVynDlgForm::FormShown();
    // FormShown may come more than once per show; m_shownSetUp, cleared in hideEvent, limits the
    // set-up to the first.
    if (m_shownSetUp)
        return;
    m_shownSetUp = true;
    PrefaultBackingStore(*this);
    // Whatever the chart's set-up and rebuilds do to DocumentModified while shown is undone when
    // the window hides.
    m_savedModified = DocumentModified;
    // 3D state is applied before ShowSetUp, so a derived set-up draws with it already in place.
    Set3D(m_3dOnShow);
    ShowSetUp();
}

void TChartDlgForm::hideEvent(QHideEvent* event)
{
    TVynDlgForm::hideEvent(event);
    // A hide without a set-up show leaves DocumentModified alone.
    if (!m_shownSetUp)
        return;
    m_shownSetUp = false;
    DocumentModified = m_savedModified;
}

void TChartDlgForm::DrawChart(chartapi::Picture picture, const std::string& title, int titlePoints,
                              const std::string& bottom, const std::string& left)
{
    picture.Title = QtFromCp1252(title);
    picture.TitlePoints = titlePoints;
    picture.BottomTitle = QtFromCp1252(bottom);
    picture.LeftTitle = QtFromCp1252(left);
    DrawPicture(picture);
}

void TChartDlgForm::DrawPicture(const chartapi::Picture& picture) { m_view->Draw(picture); }

void TChartDlgForm::PrintColours(bool on) { m_view->SetPrintColours(on); }

bool TChartDlgForm::PrintChart()
{
    std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!printer) {
        ShowMessageBox("Er is geen printer ge\xEFnstalleerd.", TMsgDlgType::mtInformation, mbOK, 0);
        return false;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    // Declared after the printer, so the orientation goes back to portrait before the printer is
    // released, also when rendering throws.
    ScopeExit portrait([&printer] { printer->setPageOrientation(QPageLayout::Portrait); });
    printer->setDocName(QStringLiteral("Chart1"));
    QPainter painter;
    if (!painter.begin(printer.get())) {
        ShowMessageBox("Afdrukken is niet gelukt: de printer kan de afdruk niet beginnen.", TMsgDlgType::mtError, mbOK,
                       0);
        return false;
    }
    // Minus one pixel so the chart stays inside the printable page.
    m_view->Render(painter, QRectF(0, 0, printer->width() - 1, printer->height() - 1));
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
    // The print colours go off again also when PrintChart fails or throws.
    ScopeExit colours([this] { PrintColours(false); });
    PrintColours(true);
    return PrintChart();
}

QString TChartDlgForm::ChartTitle() const { return m_view->Title(); }

QStringList TChartDlgForm::LegendTexts() const { return m_view->LegendTexts(); }

QImage TChartDlgForm::ChartImage() const { return m_view->Image(); }

void TChartDlgForm::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Quilvaart__Grafieken"); }
