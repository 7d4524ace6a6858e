/*
 * Shows a print engine's page image in a scrollable dialog, with buttons, keys and the wheel for
 * paging, zoom and printing. TfrmSchermAf owns the engine through m_writer, which Writer() creates
 * on first use. The first real show switches the engine to preview output at page 1 and calls
 * ShowPage, and each later action changes PreviewPage, the scale or the current document before
 * calling ShowPage again. While the engine's ReportOpen is set, every action and closing are
 * refused. TfrmTmSchermAf pages across the selected report sections, running each through a
 * printing object that supplies the engine and takes it back on destruction.
 */
#include "printing/SchermAf.h"

#include "base/ScopeGuard.h"
#include "framework/VynMainLink.h"
#include "platform/DialogPlacement.h"
#include "platform/Fonts.h"
#include "printing/ProgramPrinting.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/TmAfdruk.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The object name lets TfrmTmSchermAf::showEvent find the label again by name; the given
// horizontal alignment is always combined with vertical centring.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

// Only the first call does the work. The 1×1 image at 3780 dots per metre works out to about 96
// dots per inch (3780 × 0.0254 ≈ 96.01), the preview's pixel density.
void PreparePreview()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The report's standard font measured as the preview measures it, so its font engine is there before the user
    // asks. The preview asks no printer (PreviewPage): nothing of the printing support is loaded here.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    (void)QFontMetrics(MakeQFont(ReportFont{}), &screen).horizontalAdvance(QStringLiteral("88"));
}

// Builds a dark scroll area holding a background widget with a white framed page (m_image) and the
// picture label, and below it a bar with the page labels, zoom buttons, paging buttons, print
// buttons and Back.
TfrmSchermAf::TfrmSchermAf(const TwoPhaseKey& key, QWidget* owner) : TVynDlgForm(key, owner)
{
    setObjectName(QStringLiteral("frmSchermAf"));
    setWindowTitle(QStringLiteral("Afdrukvoorbeeld"));
    setFont(DrawingFont(QStringLiteral("Arial"), 9));
    setMinimumSize(620, 460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Not resizable: the background keeps the size PreviewPageSize gives it, so a page larger than
    // the viewport brings scroll bars.
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_background = new QWidget;
    m_background->setObjectName(QStringLiteral("pBackGround"));
    m_background->setAutoFillBackground(true);
    m_background->setBackgroundRole(QPalette::Dark);
    m_image = new QFrame(m_background);
    m_image->setObjectName(QStringLiteral("pImage"));
    m_image->setFrameShape(QFrame::Box);
    m_image->setAutoFillBackground(true);
    QPalette white = m_image->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_image->setPalette(white);
    m_pictureLabel = new QLabel(m_image);
    m_pictureLabel->setObjectName(QStringLiteral("imVoorbeeld"));
    // A placeholder size until PreviewPageSize sets the page's size.
    m_background->setGeometry(0, 0, 100, 100);
    m_scroll->setWidget(m_background);
    // Wheel events on the viewport go to eventFilter and WheelTurned instead of the scroll area's
    // own scrolling.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("pOnder"));
    m_bottom->setAutoFillBackground(true);
    m_bottom->setBackgroundRole(QPalette::Button);
    auto* bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(8, 4, 8, 4);
    auto* labels = new QGridLayout;
    labels->setHorizontalSpacing(20);
    m_currentText = MakeLabel(m_bottom, "LHuidigeTxt", QStringLiteral("Huidige pagina:"));
    m_lastText = MakeLabel(m_bottom, "LLaatsteTxt", QStringLiteral("Laatste pagina:"));
    m_currentNum = MakeLabel(m_bottom, "LHuidigNum", QStringLiteral("#"), Qt::AlignRight);
    m_lastNum = MakeLabel(m_bottom, "LLaatsteNum", QStringLiteral("#"), Qt::AlignRight);
    labels->addWidget(m_currentText, 0, 0);
    labels->addWidget(m_currentNum, 0, 1);
    labels->addWidget(m_lastText, 1, 0);
    labels->addWidget(m_lastNum, 1, 1);
    bottom->addLayout(labels);
    bottom->addSpacing(16);

    auto* zoom = new QHBoxLayout;
    zoom->setSpacing(2);
    auto* bigger = MakeToolButton(m_bottom, "spbVergroten", QStringLiteral("+"), QStringLiteral("Vergroten"));
    // The middle button shows the zoom; a click returns to 100 %.
    auto* normal = MakeToolButton(m_bottom, "spbSchaal100", QStringLiteral("100 %"), QStringLiteral("Defaultgrootte"));
    // WritePagingState writes the current scale into this button.
    m_zoom = normal;
    auto* smaller = MakeToolButton(m_bottom, "spbVerkleinen", QStringLiteral("-"), QStringLiteral("Verkleinen"));
    // Wide enough for "1000 %" plus 12 px, so the button does not grow as the percentage does.
    normal->setMinimumWidth(normal->fontMetrics().horizontalAdvance(QStringLiteral("1000 %")) + 12);
    for (QToolButton* b : {bigger, normal, smaller}) {
        // At least 28 × 24; the middle button keeps its wider minimum.
        b->setMinimumSize(std::max(28, b->minimumWidth()), 24);
        b->setFocusPolicy(Qt::NoFocus);
        zoom->addWidget(b);
    }
    // The arguments 2, 1 and 0 choose larger, 100 % and smaller in spbSchalenClick.
    connect(bigger, &QToolButton::clicked, this, [this] { spbSchalenClick(2); });
    connect(normal, &QToolButton::clicked, this, [this] { spbSchalenClick(1); });
    connect(smaller, &QToolButton::clicked, this, [this] { spbSchalenClick(0); });
    bottom->addLayout(zoom);
    bottom->addSpacing(16);

    auto* paging = new QWidget(m_bottom);
    paging->setObjectName(QStringLiteral("pBladeren"));
    auto* pagingLayout = new QHBoxLayout(paging);
    pagingLayout->setContentsMargins(0, 0, 0, 0);
    pagingLayout->setSpacing(4);
    m_previous = MakeToolButton(paging, "spbVorige", QStringLiteral("<"), QStringLiteral("Vorige pagina (Pg Up)"));
    m_next = MakeToolButton(paging, "spbVolgende", QStringLiteral(">"), QStringLiteral("Volgende pagina (Pg Dn)"));
    for (QToolButton* b : {m_previous, m_next}) {
        b->setMinimumHeight(24);
        b->setFocusPolicy(Qt::NoFocus);
        pagingLayout->addWidget(b);
    }
    connect(m_previous, &QToolButton::clicked, this, [this] { spbVorigeClick(); });
    connect(m_next, &QToolButton::clicked, this, [this] { spbVolgendeClick(); });
    bottom->addWidget(paging);
    bottom->addStretch();

    auto* printButtons = new QVBoxLayout;
    printButtons->setSpacing(2);
    m_print2 = new QPushButton(QStringLiteral("&Document afdrukken"), m_bottom);
    m_print2->setObjectName(QStringLiteral("Printen2"));
    // Hidden until TfrmTmSchermAf::SetDocuments finds two or more documents.
    m_print2->setVisible(false);
    m_print2->setEnabled(false);
    m_print1 = new QPushButton(QStringLiteral("&Afdrukken"), m_bottom);
    m_print1->setObjectName(QStringLiteral("Printen1"));
    m_print1->setToolTip(QStringLiteral("Afdrukken van het document"));
    printButtons->addWidget(m_print2);
    printButtons->addWidget(m_print1);
    connect(m_print1, &QPushButton::clicked, this, [this] { Printen1Click(); });
    connect(m_print2, &QPushButton::clicked, this, [this] { Printen2Click(); });
    bottom->addLayout(printButtons);
    m_back = new QPushButton(QStringLiteral("&Terug"), m_bottom);
    m_back->setObjectName(QStringLiteral("ButPrnAnnuleer"));
    m_back->setToolTip(QStringLiteral("Terug naar het printmenu"));
    // Goes through done, which refuses to close while a run is open.
    connect(m_back, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    bottom->addWidget(m_back, 0, Qt::AlignBottom);
    layout->addWidget(m_bottom);
}

// Leaves no pointer to this window in the engine.
TfrmSchermAf::~TfrmSchermAf()
{
    if (m_writer && m_writer->PreviewWindow == this)
        m_writer->PreviewWindow = nullptr;
    // The page images are the largest blocks of a run. Freed, they would stay in the heap and the next preview's
    // would land beside them: free them now and give the free pages back to the system.
    m_picture = QImage();
    if (m_pictureLabel != nullptr)
        m_pictureLabel->clear();
#if defined(__GLIBC__)
    // glibc only: malloc_trim(0) hands free heap memory back to the system.
    malloc_trim(0);
#endif
}

// Takes ownership, replacing any earlier engine.
void TfrmSchermAf::SetWriter(std::unique_ptr<TPrintEngine> writer) { m_writer = std::move(writer); }

// Every caller gets an engine: a default one is made on first use.
TPrintEngine& TfrmSchermAf::Writer()
{
    if (!m_writer)
        m_writer = std::make_unique<TPrintEngine>();
    return *m_writer;
}

// Clears the back-pointer before handing the engine away; m_writer is then empty, so a later
// Writer() would make a new engine.
std::unique_ptr<TPrintEngine> TfrmSchermAf::ReleaseWriter()
{
    if (m_writer && m_writer->PreviewWindow == this)
        m_writer->PreviewWindow = nullptr;
    return std::move(m_writer);
}

void TfrmSchermAf::showEvent(QShowEvent* event)
{
    TVynDlgForm::showEvent(event);
    // Only the first show the program asks for sets up the engine; shows from the window system,
    // and later shows, pass through.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    TPrintEngine& engine = Writer();
    engine.PrintOutputKind = OutputPreview;
    engine.PreviewWindow = this;
    engine.PreviewPage = 1;
    ShowPage();
}

bool TfrmSchermAf::event(QEvent* event)
{
    // Each activation fits the window to the page again.
    if (event->type() == QEvent::WindowActivate)
        FitToWorkArea();
    return TVynDlgForm::event(event);
}

// An open run lets events through after every line: the preview waits for it to end.
void TfrmSchermAf::done(int result)
{
    if (Writer().ReportOpen) {
        QApplication::beep();
        return;
    }
    TVynDlgForm::done(result);
}

// The background is the page plus a 10 px margin on each side, fixed so the scroll area scrolls
// over it; a 794 × 1123 page gives 814 × 1143.
void TfrmSchermAf::PreviewPageSize(int width, int height)
{
    m_background->setGeometry(0, 0, width + 20, height + 20);
    m_background->setFixedSize(width + 20, height + 20);
    m_image->setGeometry(10, 10, width, height);
}

void TfrmSchermAf::ShowPicture()
{
    m_pictureLabel->setPixmap(QPixmap::fromImage(m_picture));
    m_pictureLabel->resize(m_picture.size());
    // Centred in the frame; a picture larger than the frame clamps to 0 and sits at the top left.
    // Frame 800 wide, picture 780: x = 10.
    m_pictureLabel->move(std::max(0, (m_image->width() - m_picture.width()) / 2),
                         std::max(0, (m_image->height() - m_picture.height()) / 2));
}

void TfrmSchermAf::WritePagingState()
{
    const TPrintEngine& engine = Writer();
    // Paging buttons stay enabled at the ends of a run when a neighbouring document exists.
    m_previous->setEnabled(engine.PreviewPage > 1 || HasPreviousDocument());
    m_next->setEnabled(engine.PreviewPage < engine.PageCountOfLastRun || HasNextDocument());
    m_currentNum->setText(QString::number(engine.PreviewPage));
    m_lastNum->setText(QString::number(engine.PageCountOfLastRun));
    m_zoom->setText(QStringLiteral("%1 %").arg(engine.PreviewScaleInt));
}

void TfrmSchermAf::ShowPage()
{
    // With printer output no picture is shown, only the labels and buttons are updated.
    if (Writer().PrintOutputKind == OutputPreview)
        ShowPicture();
    WritePagingState();
}

void TfrmSchermAf::spbVolgendeClick()
{
    TPrintEngine& engine = Writer();
    if (engine.ReportOpen)
        return;
    // Each page turn starts at the top left of the page.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    // Forward within the run first, then to the next document; at the last page of the last
    // document nothing happens.
    if (engine.PreviewPage < engine.PageCountOfLastRun) {
        ++engine.PreviewPage;
        ShowPage();
    } else if (HasNextDocument()) {
        NextDocument();
        ShowPage();
    }
}

void TfrmSchermAf::spbVorigeClick()
{
    TPrintEngine& engine = Writer();
    if (engine.ReportOpen)
        return;
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
    if (engine.PreviewPage > 1) {
        --engine.PreviewPage;
        ShowPage();
    } else if (HasPreviousDocument()) {
        PreviousDocument();
        ShowPage();
    }
}

void TfrmSchermAf::spbSchalenClick(int which)
{
    TPrintEngine& engine = Writer();
    if (engine.ReportOpen)
        return;
    // which 2 multiplies by 1.1111, 0 by 0.9, 1 resets. Up then down is not a round trip: 100 →
    // 111 (111.11 truncated) → 99 (99.9 truncated).
    const double factor = which == 2 ? 1.1111 : which == 0 ? 0.9 : 1.0;
    const int size = engine.StandardFont.size;
    // The scale the standard font has now; a run leaves the scale of the last font it drew.
    ApplyPreviewFontSize(engine, size);
    const double before = engine.PreviewScale;
    auto step = [&engine, factor] {
        // Truncates toward zero; the 1e-9 keeps a product that lands a hair below a whole number
        // from dropping one.
        engine.PreviewScaleInt = static_cast<int>(engine.PreviewScaleInt * factor + 1e-9);
    };
    if (which == 1)
        engine.PreviewScaleInt = 100;
    else
        step();
    ApplyPreviewFontSize(engine, size);
    // Font sizes are whole points: where the step left the font as it was, take one more so every click shows.
    if (std::fabs(engine.PreviewScale - before) < 0.0001 && engine.PreviewScaleInt != 100) {
        step();
        ApplyPreviewFontSize(engine, size);
    }
    ShowPage();
}

// Printer output lasts for this ShowPage only; the ScopeExit puts preview back when the function
// leaves, however it leaves.
void TfrmSchermAf::Printen1Click()
{
    TPrintEngine& engine = Writer();
    if (engine.ReportOpen)
        return;
    engine.PrintOutputKind = OutputPrinter;
    const ScopeExit back([&engine] { engine.PrintOutputKind = OutputPreview; });
    ShowPage();
}

void TfrmSchermAf::Printen2Click()
{
    TPrintEngine& engine = Writer();
    if (engine.ReportOpen)
        return;
    engine.PrintOutputKind = OutputPrinter;
    const ScopeExit back([&engine] { engine.PrintOutputKind = OutputPreview; });
    // In TfrmTmSchermAf, PrintDocument prints only the current document, where Printen1 prints all
    // selected ones.
    PrintDocument();
}

// Page and arrow keys are handled before the base class sees them. The zoom keys come after it:
// keypad or shifted plus enlarges, space or unshifted '=' resets, minus shrinks.
bool TfrmSchermAf::PreviewKey(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TVynDlgForm::PreviewKey(event);
    // Only Shift, Ctrl and Alt count here; the keypad flag is read separately below.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        spbVorigeClick();
        return true;
    case Qt::Key_PageDown:
        spbVolgendeClick();
        return true;
    case Qt::Key_Left:
        // The arrows scroll by one single step of the scroll bar.
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    default:
        break;
    }
    if (TVynDlgForm::PreviewKey(event))
        return true;
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    const int key = event->key();
    if ((key == Qt::Key_Plus && keypad) || (key == Qt::Key_Plus && (mods & Qt::ShiftModifier) != 0)) {
        spbSchalenClick(2);
        return true;
    }
    if (key == Qt::Key_Space || (key == Qt::Key_Equal && (mods & Qt::ShiftModifier) == 0)) {
        spbSchalenClick(1);
        return true;
    }
    if (key == Qt::Key_Minus) {
        spbSchalenClick(0);
        return true;
    }
    // Every other key stops here; the buttons' Alt letters still work.
    return (mods & Qt::AltModifier) == 0;
}

// The wheel event is consumed so the scroll area does not scroll a second time.
bool TfrmSchermAf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        WheelTurned(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return TVynDlgForm::eventFilter(watched, event);
}

bool TfrmSchermAf::WheelTurned(int delta)
{
    QScrollBar* v = m_scroll->verticalScrollBar();
    const int before = v->value();
    // One step per 40 units: a standard notch of 120 moves three single steps, upward for a
    // positive delta.
    v->setValue(before - (delta / 40) * v->singleStep());
    // A page is turned only when scrolling could not move, that is, at the top or the bottom edge.
    if (v->value() != before || delta == 0)
        return true;
    const TPrintEngine& engine = Writer();
    if (delta > 0) {
        if (engine.PreviewPage > 1 || HasPreviousDocument()) {
            spbVorigeClick();
            // The foot of the page now shown.
            v->setValue(m_background->height());
        }
    } else if (engine.PreviewPage < engine.PageCountOfLastRun || HasNextDocument()) {
        spbVolgendeClick();
    }
    return true;
}

// Wanted outer size: the window's frame, a scroll bar's width, the background (page + 20) and 2
// px, plus the bottom bar for the height; it is capped at the work area, and PlacedFrame chooses
// the place.
void TfrmSchermAf::FitToWorkArea()
{
    const QRect work = WorkArea(this);
    const QRect frame = frameGeometry();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int wantedW = frame.width() - width() + extent + m_background->width() + 2;
    const int wantedH = frame.height() - height() + extent + m_bottom->sizeHint().height() + m_background->height() + 2;
    // As large as the page needs, within the work area, centred over the window it belongs to.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QRect placed = PlacedFrame({std::min(wantedW, work.width()), std::min(wantedH, work.height())},
                                     owner != nullptr && owner->isVisible() ? owner->frameGeometry() : QRect(), work);
    const int w = placed.width();
    const int h = placed.height();
    const int left = placed.left();
    const int top = placed.top();
    const int frameW = frame.width() - width();
    const int frameH = frame.height() - height();
    // Back from frame to client rectangle, taking the side border as half the frame width. Frame
    // 820 × 640 around 804 × 600: frameW 16, frameH 40, client offset 8 left and 32 down.
    setGeometry(left + frameW / 2, top + frameH - frameW / 2, std::max(minimumWidth(), w - frameW),
                std::max(minimumHeight(), h - frameH));
}

// --- TfrmTmSchermAf ---

TfrmTmSchermAf::TfrmTmSchermAf(const TwoPhaseKey& key, QWidget* owner) : TfrmSchermAf(key, owner)
{
    // Starts without documents or printing object until Initialiseer supplies them.
    setObjectName(QStringLiteral("frmTmSchermAf"));
    m_currentText->setText(QStringLiteral("Pagina:"));
    m_lastText->setText(QStringLiteral("Document:"));
    QFont small = DrawingFont(QStringLiteral("Arial"), 8);
    small.setBold(true);
    m_next->setFont(small);
    m_next->setText(QStringLiteral("volgende >"));
    m_next->setFixedWidth(66);
    m_previous->setFont(small);
    m_previous->setText(QStringLiteral("< vorige"));
    m_previous->setFixedWidth(50);
    SetDocuments({});
}

// Hands the engine back to the printing object; this runs before the base destructor, which then
// finds m_writer empty.
TfrmTmSchermAf::~TfrmTmSchermAf()
{
    if (m_printing != nullptr)
        m_printing->EndWriter(ReleaseWriter());
}

// A non-zero param is read as the address of a TPreviewDocuments.
void TfrmTmSchermAf::Initialiseer(std::intptr_t param)
{
    TfrmSchermAf::Initialiseer(param);
    if (param != 0)
        SetDocuments(*reinterpret_cast<const TPreviewDocuments*>(param));
}

// Replaces the engine with one from the printing object set to the chosen printer. It then counts
// the selected sections in 1..kReportSections; index 0 is not counted.
void TfrmTmSchermAf::SetDocuments(const TPreviewDocuments& documents)
{
    m_printing = documents.Printing;
    if (m_printing != nullptr) {
        std::unique_ptr<TPrintEngine> writer = m_printing->NewWriter();
        writer->ChosenPrinter = documents.Printer;
        SetWriter(std::move(writer));
    }
    m_sections = documents.Sections;
    DocumentIndex = 1;
    DocumentCount = 0;
    for (int s = 1; s <= kReportSections; ++s)
        DocumentCount += m_sections.Selected[static_cast<std::size_t>(s)] != 0 ? 1 : 0;
    // One document: a single 24 px Print button; more: two 20 px buttons stacked in the same
    // height.
    if (DocumentCount < 2) {
        m_print1->setToolTip(QStringLiteral("Afdrukken van het document"));
        m_print1->setText(QStringLiteral("&Printen"));
        m_print1->setFixedHeight(24);
        m_print2->setVisible(false);
        m_print2->setEnabled(false);
    } else {
        m_print1->setToolTip(QStringLiteral("Afdrukken van alle documenten"));
        m_print1->setText(QStringLiteral("alles &Printen"));
        m_print1->setFixedHeight(20);
        m_print2->setVisible(true);
        m_print2->setEnabled(true);
        m_print2->setFixedHeight(20);
    }
}

void TfrmTmSchermAf::showEvent(QShowEvent* event)
{
    TfrmSchermAf::showEvent(event);
    const QColor text = palette().color(QPalette::WindowText);
    // After the base show, the named buttons and labels take the window's text colour.
    for (const char* name : {"Printen1", "ButPrnAnnuleer", "LHuidigeTxt", "LLaatsteTxt", "LHuidigNum", "LLaatsteNum"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, text);
            p.setColor(QPalette::ButtonText, text);
            w->setPalette(p);
        }
}

bool TfrmTmSchermAf::HasNextDocument() const
{
    // The s >= 1 test lets Current be below 1 and still find section 1.
    for (int s = m_sections.Current + 1; s <= kReportSections; ++s)
        if (s >= 1 && m_sections.Selected[static_cast<std::size_t>(s)] != 0)
            return true;
    return false;
}

bool TfrmTmSchermAf::HasPreviousDocument() const
{
    // Starting at min(Current - 1, kReportSections) keeps the index inside the sections when
    // Current lies past them.
    for (int s = std::min(m_sections.Current - 1, kReportSections); s >= 1; --s)
        if (m_sections.Selected[static_cast<std::size_t>(s)] != 0)
            return true;
    return false;
}

void TfrmTmSchermAf::NextDocument()
{
    // The page is reset to 1 even when no next selected section exists; Current and DocumentIndex
    // then stay.
    Writer().PreviewPage = 1;
    for (int s = m_sections.Current + 1; s <= kReportSections; ++s)
        if (s >= 1 && m_sections.Selected[static_cast<std::size_t>(s)] != 0) {
            m_sections.Current = s;
            ++DocumentIndex;
            return;
        }
}

void TfrmTmSchermAf::PreviousDocument()
{
    Writer().PreviewPage = 1;
    for (int s = std::min(m_sections.Current - 1, kReportSections); s >= 1; --s)
        if (m_sections.Selected[static_cast<std::size_t>(s)] != 0) {
            m_sections.Current = s;
            --DocumentIndex;
            return;
        }
}

void TfrmTmSchermAf::RunDocument(int section)
{
    if (m_printing == nullptr)
        return;
    // Sections 1 to 7 are stored form sections, run through the builder's StoredFormSection;
    // others go to RunSection.
    if (section >= 1 && section <= 7) {
        m_printing->Builder().StoredFormSection = section;
        m_printing->RunStoredFormSection(Writer());
    } else {
        m_printing->RunSection(Writer(), section);
    }
}

void TfrmTmSchermAf::ShowPage()
{
    // Printer output runs every selected section in order; preview reruns only the current
    // section, and only when it lies in 1..11 and is selected.
    if (Writer().PrintOutputKind == OutputPrinter) {
        for (int s = 1; s <= kReportSections; ++s)
            if (m_sections.Selected[static_cast<std::size_t>(s)] != 0)
                RunDocument(s);
    } else if (m_sections.Current >= 1 && m_sections.Current <= 11 &&
               m_sections.Selected[static_cast<std::size_t>(m_sections.Current)] != 0) {
        RunDocument(m_sections.Current);
    }
    TfrmSchermAf::ShowPage();
    // Overwrites the numbers WritePagingState just wrote with "page/pages" and "document/count".
    WriteDocumentLabels();
}

void TfrmTmSchermAf::PrintDocument()
{
    if (Writer().PrintOutputKind == OutputPrinter) {
        int position = 0;
        for (int s = 1; s <= kReportSections; ++s) {
            if (m_sections.Selected[static_cast<std::size_t>(s)] == 0)
                continue;
            // Finds the DocumentIndex-th selected section: with sections 2, 5 and 9 selected and
            // DocumentIndex 2, section 5 is printed.
            if (++position == DocumentIndex) {
                RunDocument(s);
                break;
            }
        }
    }
    WritePagingState();
    WriteDocumentLabels();
}

void TfrmTmSchermAf::WriteDocumentLabels()
{
    const TPrintEngine& engine = Writer();
    m_currentText->setText(QStringLiteral("Pagina"));
    // For example "3/7": page 3 of a run of 7 pages.
    m_currentNum->setText(QStringLiteral("%1/%2").arg(engine.PreviewPage).arg(engine.PageCountOfLastRun));
    m_lastText->setText(QStringLiteral("Document"));
    m_lastNum->setText(QStringLiteral("%1/%2").arg(DocumentIndex).arg(DocumentCount));
}

void TfrmSchermAf::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword("Afdrukvoorbeeld"); }
