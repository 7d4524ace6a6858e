/*
 * Builds three dialogs and works out where they go on screen. The results viewer splits the
 * caller's lines, sizes itself to its text and centres on the monitor nearest its owner. The
 * choice dialog shows one radio button per option and is wrapped by MaakKeuze. The debug window is
 * created once and then reused through a guarded static pointer. Monitor lookup goes through a
 * replaceable function and falls back to the platform's screens when that function is empty.
 * ShowResults and MaakKeuze each build their dialog on the stack with the active window as parent,
 * call Prepare once and then exec.
 */
#include "framework/VynResults.h"

#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/StrTypesText.h"
#include "base/VynErrors.h"
#include "gui/StrTypesPrint.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A function-local static, so the override exists on first use. It starts empty, which makes
// MonitorNear use the platform lookup.
MonitorNearFn& monitorNearFn()
{
    static MonitorNearFn fn;
    return fn;
}

// Picks the screen with the smallest squared distance from the point to its geometry, where a
// point inside a screen scores 0. For example, point (2000,100) against a screen spanning x
// 0..1919 gives dx 81, dy 0 and distance 6561. On a tie the first listed screen wins. Without
// screens it falls back to the primary screen, and without that to a fixed rectangle.
QRect platformMonitorNear(const QPoint& point)
{
    QScreen* best = nullptr;
    qint64 bestDistance = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        // qint64 keeps the squared sum from overflowing int for points far off screen.
        const qint64 dx = point.x() < r.left() ? r.left() - point.x() : std::max(0, point.x() - r.right());
        const qint64 dy = point.y() < r.top() ? r.top() - point.y() : std::max(0, point.y() - r.bottom());
        const qint64 distance = dx * dx + dy * dy;
        if (best == nullptr || distance < bestDistance) {
            best = screen;
            bestDistance = distance;
        }
    }
    if (best == nullptr)
        best = QGuiApplication::primaryScreen();
    return best != nullptr ? best->availableGeometry() : QRect(0, 0, 800, 600);
}

// "Kopiëren naar klembord" in cp1252.
constexpr char kCopyCaption[] = "Kopi\xEBren naar klembord";
constexpr char kCopiedNotice[] = "De gehele tekst is gekopieerd naar het klembord. U kunt deze tekst \r\n"
                                 "plakken in een e-mail of ander tekstdocument (sneltoets: Ctrl+V)";

// The QPointer becomes null once the window is deleted, for example together with its owner, and
// then ShowDebugWindow makes a new one.
QPointer<TDebugDlg>& debugWindow()
{
    static QPointer<TDebugDlg> window;
    return window;
}

} // namespace

// Returns the previous function so that a caller can restore it. Passing an empty function brings
// back the platform lookup.
MonitorNearFn SetMonitorNear(MonitorNearFn fn) { return std::exchange(monitorNearFn(), std::move(fn)); }

QRect MonitorNear(const QPoint& point) { return monitorNearFn() ? monitorNearFn()(point) : platformMonitorNear(point); }

// --- results viewer ---

TfrmResults::TfrmResults(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmResults"));
    setWindowTitle(QStringLiteral("Resultaten "));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mResults"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The vertical scroll bar is always shown, so the width that Prepare computes can always
    // include its extent.
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = m_memo->palette();
    palette.setColor(QPalette::Base, QColor(255, 251, 240)); // cream
    m_memo->setPalette(palette);
    layout->addWidget(m_memo, 1);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("pOnder"));
    auto* buttons = new QHBoxLayout(m_bottom);
    auto* ok = new QPushButton(QStringLiteral("Ok"), m_bottom);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* print = new QPushButton(QStringLiteral("Afdrukken"), m_bottom);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* copy = new QPushButton(QtFromCp1252(kCopyCaption), m_bottom);
    copy->setObjectName(QStringLiteral("btnCopy"));
    buttons->addWidget(ok);
    buttons->addWidget(print);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    layout->addWidget(m_bottom);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(print, &QPushButton::clicked, this, &TfrmResults::PrintLines);
    connect(copy, &QPushButton::clicked, this, &TfrmResults::CopyToClipboard);
}

// The extra lines come first. Each caller line is cut at '\r', and every byte below a blank,
// including '\n' and tabs, is dropped. For example, "a\r\nb" gives "a" and "b". A line ending in
// '\r' adds an empty line, and an empty caller line stays as one empty line.
void TfrmResults::Prepare(const std::vector<std::string>& lines, const std::string& caption, const std::string& extra1,
                          const std::string& extra2)
{
    setWindowTitle(QtFromCp1252(caption));
    m_lines.clear();
    if (!extra1.empty())
        m_lines.push_back(extra1);
    if (!extra2.empty())
        m_lines.push_back(extra2);
    for (const std::string& line : lines) {
        std::string part;
        for (const char c : line) {
            // Read as unsigned so that cp1252 bytes above 127 pass the blank test and are kept as
            // text.
            const auto u = static_cast<unsigned char>(c);
            if (u == '\r') {
                m_lines.push_back(part);
                part.clear();
            } else if (u >= ' ') {
                part += c;
            }
        }
        m_lines.push_back(part);
    }
    QStringList texts;
    for (const std::string& line : m_lines)
        texts << QtFromCp1252(line);
    m_memo->setPlainText(texts.join(QLatin1Char('\n')));

    // The size the text needs.
    const QFontMetrics fm(m_memo->font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, fm.horizontalAdvance(text));
    // The width is the window border, the frame on both sides, the scroll bar, the widest line, 3
    // and the document margin on both sides. The height adds the button row and one line spacing
    // per line in the same way.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int borderW = frameGeometry().width() - width();
    const int borderH = frameGeometry().height() - height();
    int w = borderW + frame + scroll + widest + 3 + static_cast<int>(m_memo->document()->documentMargin() * 2);
    int h = borderH + frame + scroll + m_bottom->sizeHint().height() +
            fm.lineSpacing() * static_cast<int>(texts.size()) + 3 +
            static_cast<int>(m_memo->document()->documentMargin() * 2);

    // The place: centred on the monitor nearest the owner, measured from that monitor's own position.
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // Without an owner window, the monitor nearest the origin is used.
    const QRect monitor = owner != nullptr ? MonitorNear(owner->frameGeometry().center()) : MonitorNear(QPoint(0, 0));
    w = std::max(w, minimumWidth());
    h = std::max(h, minimumHeight());
    int left = 0;
    int top = 0;
    // For example, on a monitor 1920 wide a width of 1000 gives left 460. A width of 1900 is not
    // below 1840, so left becomes 80 and the width 1840, which puts the right edge on the
    // monitor's edge. Too tall a window is capped to the height minus 80, with 40 above and below.
    if (w < monitor.width() - 80) {
        left = (monitor.width() - w) / 2;
    } else {
        left = 80;
        w = monitor.width() - 80;
    }
    if (h < monitor.height() - 80) {
        top = (monitor.height() - h) / 2;
    } else {
        top = 40;
        h = monitor.height() - 80;
    }
    setMaximumSize(monitor.size());
    resize(w, h);
    // left and top are relative to the monitor, so its origin is added. This matters for a monitor
    // that does not start at (0,0).
    move(monitor.x() + left, monitor.y() + top);
}

void TfrmResults::CopyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_memo->toPlainText());
    ShowMessageBox(kCopiedNotice, TMsgDlgType::mtInformation, mbOK, 0);
}

// Prints m_lines, that is the split lines with the extras, not the memo's text.
void TfrmResults::PrintLines() { PrintStrings(m_lines); }

void ShowResults(const std::vector<std::string>& lines, const std::string& caption, const std::string& extra1,
                 const std::string& extra2)
{
    TfrmResults viewer(QApplication::activeWindow());
    viewer.Prepare(lines, caption, extra1, extra2);
    viewer.exec();
}

// A line ends at CR, at LF or at CRLF, and CRLF counts as one break. For example, "a\r\nb\n" gives
// "a" and "b", and "a\n\nb" gives "a", "", "b". Text after the last break is kept. A trailing
// empty part is dropped, so an empty file shows an empty viewer.
void ShowResultsFromFile(const std::string& fileName, const std::string& caption)
{
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(fileName, bytes, &error))
        throw EVynFouten("Kan bestand " + fileName + " niet lezen: " + error);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    ShowResults(lines, caption);
}

// --- choice dialog ---

TfrmMaakKeuze::TfrmMaakKeuze(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMaakKeuze"));
    setWindowTitle(QStringLiteral("Maak keuze"));
    // CustomizeWindowHint with only a title hint leaves the title bar without a system menu or
    // close button. Esc still rejects the dialog, and MaakKeuze ignores that for forced choices.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("ElsEtiket1"));
    layout->addWidget(m_explanation);
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("RadioGroup1"));
    new QVBoxLayout(m_group);
    layout->addWidget(m_group, 1);
    m_buttons = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    // OK stays disabled until a radio button is checked. A preselection made in Prepare enables it
    // through the same idToggled connection.
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    m_cancel->setObjectName(QStringLiteral("btnAnnuleren"));
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            m_ok->setEnabled(true);
    });
}

// Unlike the viewer, the explanation keeps only the bytes ' ' through '~', so cp1252 letters above
// 127 are dropped here. Each '\r' starts a new line, and every line widens the dialog as needed.
void TfrmMaakKeuze::Prepare(const std::string& explanation, const std::string& question,
                            const std::vector<std::string>& options, bool forced, int preselected)
{
    const QFontMetrics fm(font());
    int widest = fm.horizontalAdvance(QtFromCp1252(question));
    int height = 0;
    if (!explanation.empty()) {
        std::vector<std::string> lines;
        std::string part;
        for (const char c : explanation) {
            if (c == '\r') {
                lines.push_back(part);
                part.clear();
            } else if (c >= ' ' && c <= '~') {
                part += c;
            }
        }
        lines.push_back(part);
        QStringList texts;
        for (const std::string& line : lines) {
            texts << QtFromCp1252(line);
            widest = std::max(widest, fm.horizontalAdvance(texts.back()));
        }
        m_explanation->setText(texts.join(QLatin1Char('\n')));
        m_explanation->show();
        height += fm.lineSpacing() * static_cast<int>(texts.size()) + 9;
    } else {
        m_explanation->hide();
    }
    m_options.clear();
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 12;
    for (const std::string& option : options) {
        // An empty option is stored as "(niet gekozen)", so OptionText returns that text too.
        m_options.push_back(option.empty() ? std::string("(niet gekozen)") : option);
        auto* button = new QRadioButton(QtFromCp1252(m_options.back()), m_group);
        button->setObjectName(QStringLiteral("Optie%1").arg(m_options.size() - 1));
        m_group->layout()->addWidget(button);
        // The button id equals the option's index, so checkedId indexes m_options directly and
        // gives -1 while nothing is checked.
        m_buttons->addButton(button, static_cast<int>(m_options.size() - 1));
        widest = std::max(widest, indicator + fm.horizontalAdvance(button->text()));
        height += fm.lineSpacing() * 7 / 3;
    }
    m_group->setTitle(QtFromCp1252(question));
    m_cancel->setVisible(!forced);
    // A forced choice without a preselection starts at option 0. For example, forced with -1
    // checks option 0, while a preselection of 5 with three options checks nothing.
    const int pre = forced && preselected == -1 ? 0 : preselected;
    if (pre >= 0 && pre < static_cast<int>(m_options.size()))
        m_buttons->button(pre)->setChecked(true);
    const int buttonsWidth = 3 * m_ok->sizeHint().width() + m_cancel->sizeHint().width();
    const int w = std::max(widest + 40, buttonsWidth);
    const int h = height + fm.lineSpacing() * 2 + m_ok->sizeHint().height() + 40;
    resize(std::max(w, sizeHint().width()), std::max(h, sizeHint().height()));
}

int TfrmMaakKeuze::SelectedIndex() const { return m_buttons->checkedId(); }

std::string TfrmMaakKeuze::OptionText(int index) const
{
    return index >= 0 && index < static_cast<int>(m_options.size()) ? m_options[static_cast<std::size_t>(index)]
                                                                    : std::string();
}

int MaakKeuze(const std::string& explanation, const std::string& question, const std::vector<std::string>& options,
              bool forced, int preselected, std::string& chosen)
{
    TfrmMaakKeuze dialog(QApplication::activeWindow());
    dialog.Prepare(explanation, question, options, forced, preselected);
    // For a forced choice the exec result is ignored. The index can still be -1 when nothing is
    // checked, for instance with no options, and then chosen is left as it was.
    const int result = dialog.exec();
    if (!forced && result != QDialog::Accepted)
        return -1;
    const int index = dialog.SelectedIndex();
    if (index >= 0)
        chosen = dialog.OptionText(index);
    return index;
}

// The allowed characters passed to SplitToList are ASCII ' ' through '~', 95 characters in all.
std::vector<std::string> SplitKeuzeOpties(const std::string& options)
{
    std::string printable;
    for (char c = ' '; c <= '~'; ++c)
        printable += c;
    std::vector<std::string> list;
    SplitToList(options, '\r', list, printable);
    return list;
}

int MaakKeuzeTekst(const std::string& explanation, const std::string& question, const std::string& options, bool forced)
{
    std::string chosen;
    // No preselection, and the chosen text is thrown away; only the index is returned.
    return MaakKeuze(explanation, question, SplitKeuzeOpties(options), forced, -1, chosen);
}

// --- debug window ---

TDebugDlg::TDebugDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DebugDlg"));
    setWindowTitle(QStringLiteral("Debug"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setMinimumHeight(10); // the window opens 60 pixels high
    layout->addWidget(m_memo);
}

// The window is made only once, at (0,0), with the first caller's top window as its parent. Later
// calls only clear and resize it. Focus then goes back to the form so that typing continues there.
void ShowDebugWindow(QWidget* form)
{
    QPointer<TDebugDlg>& window = debugWindow();
    if (window.isNull()) {
        window = new TDebugDlg(form != nullptr ? form->window() : nullptr);
        window->move(0, 0);
    }
    window->Memo()->clear();
    window->resize(window->width(), 60);
    window->show();
    if (form != nullptr) {
        form->activateWindow();
        form->setFocus();
    }
}

void ShowDebugWindowForCurrentForm() { ShowDebugWindow(QApplication::activeWindow()); }

// Null before the first ShowDebugWindow and after the window has been deleted.
TDebugDlg* DebugWindow() { return debugWindow().data(); }
