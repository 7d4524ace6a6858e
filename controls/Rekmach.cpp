/*
 * Builds the calculator dialog over a TRekenState. Each button click and each accepted key press
 * becomes one state command. afterCommand then copies the state's display, pending operator and
 * memory flag back into the widgets, and closes the dialog when the state asks for it. The
 * scientific mode is read from the per-user settings in the constructor and stored again in the
 * destructor. RunCalculator shows the dialog modally, optionally with a paste grid and a starting
 * cell, and InstallCalculator registers it as the program's calculator hook.
 */
#include "controls/Rekmach.h"

#include "base/IniFile.h"
#include "base/wtAlg32Settings.h"
#include "framework/VynMainLink.h"
#include "platform/HelpViewer.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cctype>
#include <exception>
#include <utility>

namespace {

// Section and key shared by the constructor's read and the destructor's write of the scientific
// mode.
constexpr char kSection[] = "RekenMachine";
constexpr char kScientificKey[] = "Wetenschappelijk";

} // namespace

// Lays the dialog out on one grid: the display on row 0 across six columns, memory and clear keys
// on row 1, digits in rows 2 to 5 and operators in column 3. The checkbox, "Plak" and "Help" go on
// row 6. It then reads the mode and routes every key press through eventFilter.
TRekenMachine::TRekenMachine(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("RekenMachine"));
    setWindowTitle(QStringLiteral("Rekenmachine"));
    // Filling from the palette's Window role is what makes the white set below actually paint
    // behind the buttons.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QGridLayout(this);
    layout->setSpacing(3);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    m_display = new QLabel(QStringLiteral("0"), panel);
    m_display->setObjectName(QStringLiteral("NewLabelRekm"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = m_display->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_display->setFont(big);
    panelLayout->addWidget(m_display);
    layout->addWidget(panel, 0, 0, 1, 6);

    const QString memoryHint = QStringLiteral(" (zie Help-F1)");
    addButton("MC1", QStringLiteral("MC"), QStringLiteral("Geheugen leegmaken") + memoryHint, true, 1, 0);
    // Kept so afterCommand can enable it from MemoryRecallEnabled.
    m_mr = addButton("MR1", QStringLiteral("MR"), QStringLiteral("Plaats geheugen in het uitkomstvenster") + memoryHint,
                     true, 1, 1);
    addButton("MS1", QStringLiteral("MS"), QStringLiteral("Bewaar de uitkomst in het geheugen") + memoryHint, true, 1,
              2);
    addButton("MP1", QStringLiteral("M+"),
              QStringLiteral("Tel de uitkomst op bij het getal in het geheugen") + memoryHint, true, 1, 3);
    addButton("ButtonClear", QStringLiteral("C"), QStringLiteral("Wist berekening (C)"), true, 1, 4);
    addButton("ButtonClearOperand", QStringLiteral("CE"), QStringLiteral("Wist laatste getal (Del)"), true, 1, 5);

    const char* digitNames[] = {"Button0", "Button1", "Button2", "Button3", "Button4",
                                "Button5", "Button6", "Button7", "Button8", "Button9"};
    // Digits 1 to 9 sit like a keypad with 7 8 9 on top: digit 7 gives row 4 - 2 = 2, column 0;
    // digit 1 gives row 4, column 0; digit 6 gives row 3, column 2.
    for (int d = 1; d <= 9; ++d)
        addButton(digitNames[d], QString::number(d), QString(), true, 4 - (d - 1) / 3, (d - 1) % 3);
    addButton(digitNames[0], QStringLiteral("0"), QString(), true, 5, 0);
    addButton("ButtonKomma", QStringLiteral(","), QString(), true, 5, 1);
    addButton("ButtonSign", QStringLiteral("+/-"), QStringLiteral("Maakt getal negatief of positief (M)"), true, 5, 2);
    addButton("ButtonDiv", QStringLiteral("/"), QString(), true, 2, 3);
    addButton("ButtonMul", QStringLiteral("x"), QString(), true, 3, 3);
    addButton("ButtonMin", QStringLiteral("-"), QString(), true, 4, 3);
    addButton("ButtonPlus", QStringLiteral("+"), QString(), true, 5, 3);
    addButton("ButtonBS", QStringLiteral("BS"), QStringLiteral("Wist laatste cijfer (BkSp)"), true, 2, 4);
    addButton("ButtonProcent", QStringLiteral("%"), QString(), true, 3, 4);
    // One rate text serves both tooltips; the guilder-to-euro button divides by the rate, hence "1
    // / ".
    const QString rate = QtFromCp1252(EuroRateText());
    addButton("ButFtoE", QStringLiteral("\u0192\u2192\u20AC"),
              QStringLiteral("Converteert huidig bedrag in Guldens naar Euro's (E)\nKoers = 1 / ") + rate, true, 4, 4);
    addButton("ButEtoF", QStringLiteral("\u20AC\u2192\u0192"),
              QStringLiteral("Converteert huidig bedrag in Euro's naar Guldens (F)\nKoers = ") + rate, true, 4, 5);
    addButton("ButtonKapOmhoog", QStringLiteral("\u2191"), QStringLiteral("Rondt bedrag omhoog af"), false, 2, 5);
    addButton("ButtonKapOmlaag", QStringLiteral("\u2193"), QStringLiteral("Rondt bedrag omlaag af"), false, 3, 5);
    // "=" spans columns 4 and 5 and, being a push button, can hold focus and answer Enter.
    QAbstractButton* is = addButton("ButtonIs", QStringLiteral("="), QString(), false, 5, 4, 2);

    m_scientific = new QCheckBox(QStringLiteral("Wetenschappelijk"), this);
    m_scientific->setObjectName(QStringLiteral("Wetenschappelijk1"));
    m_scientific->setToolTip(QStringLiteral("Toepassen simpele of wetenschappelijke rekenmethode (zie F1-Help)"));
    layout->addWidget(m_scientific, 6, 0, 1, 4);
    // A focusable push button like "=", disabled until SetPasteTarget gives it a grid.
    m_plak = addButton("ButtonKopie", QStringLiteral("Plak"), QStringLiteral("Plakt getal in veld"), false, 6, 4);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("ButtonHelp"));
    help->setAutoDefault(false);
    layout->addWidget(help, 6, 5);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    m_plak->setEnabled(false);
    // Recall stays disabled until afterCommand sees the state report a stored memory.
    m_mr->setEnabled(false);

    bool scientific = false;
    // Any std::exception from opening or reading the settings leaves the simple mode.
    try {
        IniFile settings(GetLokaalIniName());
        scientific = settings.ReadInteger(kSection, kScientificKey, 0) != 0;
    } catch (const std::exception&) {
        // No settings file: the simple mode.
    }
    m_scientific->setChecked(scientific);
    // SetScientific also clears the calculation, so the state starts from "0".
    m_state.SetScientific(scientific);
    // Switching the mode clears the running calculation; afterCommand then shows the resulting
    // "0".
    connect(m_scientific, &QCheckBox::toggled, this, [this](bool on) {
        m_state.SetScientific(on);
        afterCommand();
    });

    // Enter answers "=" unless a start from a cell gives "Plak" the focus.
    is->setFocus();
    // Filtering the dialog and every widget created above lets typed keys reach the calculator
    // whichever button or the checkbox has focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Shows the initial state and sets the MR and operator buttons before the dialog appears.
    afterCommand();
}

TRekenMachine::~TRekenMachine()
{
    try {
        IniFile settings(GetLokaalIniName());
        // Stored as 1 or 0 under the same section and key the constructor reads.
        settings.WriteInteger(kSection, kScientificKey, m_state.Scientific() ? 1 : 0);
    } catch (const std::exception&) {
        // The mode is a convenience; an unwritable settings file keeps the old one.
    }
}

// With speed set, it makes a tool button that never takes focus, so focus stays on "=" or "Plak"
// and Enter keeps answering them; otherwise it makes an auto-default push button. The grid created
// in the constructor must already exist, since the button is placed in layout().
QAbstractButton* TRekenMachine::addButton(const char* name, const QString& caption, const QString& hint, bool speed,
                                          int row, int column, int columnSpan)
{
    QAbstractButton* button = nullptr;
    if (speed) {
        auto* tool = new QToolButton(this);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button = tool;
    } else {
        auto* push = new QPushButton(this);
        push->setAutoDefault(true);
        button = push;
    }
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setMinimumSize(36, 26);
    // The name is copied into the lambda, which runs long after this call returns.
    const QString objectName = button->objectName();
    // Named buttons map to their own state calls or command letters. Every other button sends the
    // first character of its caption: "7" sends '7', "x" sends 'x' (upper-cased by Key to the
    // multiplication) and "C" clears all.
    connect(button, &QAbstractButton::clicked, this, [this, objectName, caption] {
        if (objectName == QLatin1String("ButFtoE") || objectName == QLatin1String("ButEtoF"))
            euro(objectName == QLatin1String("ButEtoF"));
        else if (objectName == QLatin1String("MC1"))
            m_state.MemoryClear();
        else if (objectName == QLatin1String("MR1"))
            m_state.MemoryRecall();
        else if (objectName == QLatin1String("MS1"))
            m_state.MemoryStore();
        else if (objectName == QLatin1String("MP1"))
            m_state.MemoryAdd();
        else if (objectName == QLatin1String("ButtonClearOperand"))
            m_state.Key('D');
        else if (objectName == QLatin1String("ButtonBS"))
            m_state.Key('\b');
        else if (objectName == QLatin1String("ButtonSign"))
            m_state.Key('M');
        else if (objectName == QLatin1String("ButtonKapOmhoog"))
            m_state.Key('H');
        else if (objectName == QLatin1String("ButtonKapOmlaag"))
            m_state.Key('L');
        else if (objectName == QLatin1String("ButtonKopie"))
            m_state.Key('P');
        else
            m_state.Key(caption.at(0).toLatin1());
        // Every click, whatever its command, ends by syncing the widgets with the state.
        afterCommand();
    });
    // Only the four operator buttons are checkable, so afterCommand can show the pending operator
    // as held down.
    if (objectName.startsWith(QLatin1String("ButtonDiv")) || objectName == QLatin1String("ButtonMul") ||
        objectName == QLatin1String("ButtonMin") || objectName == QLatin1String("ButtonPlus"))
        button->setCheckable(true);
    // The static_cast relies on the layout being the QGridLayout created first in the constructor.
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(button, row, column, 1, columnSpan);
    return button;
}

void TRekenMachine::SetPasteTarget(QWidget* grid)
{
    // QPointer turns null if the grid is destroyed while the dialog is open, and afterCommand then
    // skips the post; a null grid disables "Plak".
    m_pasteTarget = grid;
    m_plak->setEnabled(grid != nullptr);
}

// Key 0 (a start by F5) leaves the state at "0" and focus on "=". With a paste target, focus moves
// to "Plak" so Enter pastes into the cell, and Tab from there reaches the checkbox.
void TRekenMachine::StartFromCell(char key, const std::string& text)
{
    if (key == 0)
        return;
    m_state.StartFromCell(key, text);
    if (m_plak->isEnabled()) {
        setTabOrder(m_plak, m_scientific);
        m_plak->setFocus();
    }
    afterCommand();
}

void TRekenMachine::key(char k)
{
    m_state.Key(k);
    afterCommand();
}

void TRekenMachine::euro(bool toGuilder)
{
    m_state.Euro(toGuilder);
    afterCommand();
}

void TRekenMachine::afterCommand()
{
    // Display texts are CP1252 strings and are converted for Qt.
    m_display->setText(QtFromCp1252(m_state.Display()));
    // Checks the one operator button whose operator is pressed and unchecks the rest. The "x"
    // button is matched by '*', which is how the state stores the multiplication.
    const char pressed = m_state.PressedOperator();
    const std::pair<const char*, char> operators[] = {
        {"ButtonDiv", '/'}, {"ButtonMul", '*'}, {"ButtonMin", '-'}, {"ButtonPlus", '+'}};
    for (const auto& [name, op] : operators)
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            button->setChecked(pressed == op);
    m_mr->setEnabled(m_state.MemoryRecallEnabled());
    // On OK the result first goes to the main window, when the state took one. It then goes to the
    // paste grid, when a paste is wanted and the grid still exists. Only after that is the dialog
    // accepted; Cancel rejects it.
    switch (m_state.CloseRequest()) {
    case TRekenState::Close::Ok:
        if (m_state.ResultSet() && TheMainWindow != nullptr)
            TheMainWindow->SetCalculatorResult(m_state.Result());
        if (m_state.PasteWanted() && m_pasteTarget)
            PostVynMessage(m_pasteTarget, UM_CALCRESULT, 0, 0);
        accept();
        break;
    case TRekenState::Close::Cancel:
        reject();
        break;
    case TRekenState::Close::None:
        break;
    }
}

bool TRekenMachine::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to QDialog.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Keys without usable text are mapped by key code. F1 with Shift, Ctrl or Alt falls through to
    // the text handling below.
    switch (keyEvent->key()) {
    case Qt::Key_Delete:
        key('D');
        return true;
    case Qt::Key_Backspace:
        key('\b');
        return true;
    case Qt::Key_Escape:
        key(27);
        return true;
    case Qt::Key_F1:
        if ((keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
            break;
        showHelp();
        return true;
    default:
        break;
    }
    const QString text = keyEvent->text();
    // Keys with Ctrl or Alt, or with no text or several characters, pass on untouched; Enter's
    // character is not in the list below either, so Enter still presses the focused push button.
    if (text.size() != 1 || (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    // toLatin1 gives 0 for characters outside Latin-1, which the c != 0 test below skips.
    // Upper-casing makes "x" and "X" both multiply.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text.at(0).toLatin1())));
    // E converts guilders to euros; F or G converts euros to guilders.
    if (c == 'E') {
        euro(false);
        return true;
    }
    if (c == 'F' || c == 'G') {
        euro(true);
        return true;
    }
    // Shift alone is allowed, so "*", "+" or "%" typed with Shift arrive here. Returning true
    // keeps the focused button from also acting on the key.
    static const std::string handled = "0123456789,.*+-/:\\X%=CDBHLMP";
    if (c != 0 && handled.find(c) != std::string::npos) {
        key(c);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The help of whoever opened the calculator, as its help button gives it.
void TRekenMachine::showHelp()
{
    // A context of 0 shows no help.
    if (const int context = HelpContextOf(this); context != 0)
        CurrentHelpViewer().ShowContext(WindowData().HelpFileName(), context);
}

// The dialog lives on the stack, so its destructor stores the mode as this returns. The help
// context property is set before exec so showHelp can find it. The function returns true only when
// a "P" command closed the dialog with OK; Escape or closing the window gives false.
bool RunCalculator(QWidget* owner, QWidget* pasteGrid, char key, const std::string& text)
{
    TRekenMachine calculator(owner);
    calculator.setProperty(kHelpContextProperty, 102);
    if (pasteGrid != nullptr)
        calculator.SetPasteTarget(pasteGrid);
    calculator.StartFromCell(key, text);
    return calculator.exec() == QDialog::Accepted;
}

// Registers RunCalculator through SetCalculatorHook.
void InstallCalculator() { SetCalculatorHook(RunCalculator); }
