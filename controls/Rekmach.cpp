#include "controls/Rekmach.h"

#include "base/IniFile.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "base/wtAlg32Settings.h"
#include "framework/VynMainLink.h"
#include "platform/Beep.h"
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
#include <cmath>
#include <cstdint>

namespace {

constexpr long double kMaxMagnitude = 2147483647.0L;
constexpr char kSection[] = "RekenMachine";
constexpr char kScientificKey[] = "Wetenschappelijk";

bool hasComma(const std::string& text) { return text.find(',') != std::string::npos; }

// A decimal operand as a number; a trailing comma ("5,") reads as the whole number.
bool readDecimal(std::string text, long double& value)
{
    if (!text.empty() && text.back() == ',')
        text.pop_back();
    try {
        value = DutchStrToFloat(text);
        return std::isfinite(value);
    } catch (const ConvertError&) {
        return false;
    }
}

const char* errorText(int error)
{
    switch (error) {
    case 1:
        return "Fout onbekend";
    case 2:
        return "Getal te groot";
    default:
        return "Deling door nul";
    }
}

} // namespace

const std::string& EuroRateText()
{
    static const std::string text = [] {
        std::string digits = "000000" + std::to_string(kEuroRate);
        digits.insert(digits.size() - 5, 1, ',');
        const std::size_t first = digits.find_first_not_of('0');
        return digits.substr(digits[first] == ',' ? first - 1 : first);
    }();
    return text;
}

// --- State ---

TRekenState::TRekenState() { ClearAll(); }

void TRekenState::setOperand(int index, std::string text, bool typed)
{
    m_op[index] = std::move(text);
    m_typed[index] = typed;
}

void TRekenState::ClearAll()
{
    m_deferred = Deferred{};
    m_pressed = 0;
    m_error = 0;
    m_whole = false;
    m_newNumber = true;
    setOperand(1, "0");
    m_pending = '+';
    setOperand(0, "0");
    m_cur = 0;
    m_lastOp = 0;
    m_display = "0";
}

void TRekenState::SetScientific(bool on)
{
    m_scientific = on;
    ClearAll();
}

void TRekenState::Key(char key)
{
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    const bool digitKey = key >= '0' && key <= '9';
    if (m_newNumber && (digitKey || key == ',' || key == '.')) {
        ClearAll();
        m_newNumber = false;
    }
    m_lastOp = 0;
    switch (key) {
    case '\b':
    case 'B':
        backspace();
        break;
    case 27:
        m_close = Close::Cancel;
        break;
    case '%':
        operatorKey('%');
        m_pressed = 0;
        break;
    case '*':
    case '+':
    case '-':
    case '/':
    case ':':
    case '\\':
    case 'X': {
        const char k = key == 'X' ? '*' : (key == ':' || key == '\\') ? '/' : key;
        m_lastOp = k;
        operatorKey(k);
        break;
    }
    case ',':
    case '.':
        comma();
        break;
    case '0':
        zero();
        break;
    case '=':
        evaluate();
        m_pending = '=';
        m_newNumber = true;
        m_pressed = 0;
        break;
    case 'C':
        ClearAll();
        break;
    case 'D':
        clearOperand();
        break;
    case 'H':
    case 'L':
        m_pending = key;
        calculate();
        m_newNumber = true;
        m_pressed = 0;
        break;
    case 'M':
        sign();
        break;
    case 'P':
        paste();
        break;
    default:
        if (digitKey)
            digit(key);
        break;
    }
}

void TRekenState::operatorKey(char k)
{
    m_lastOp = 0;
    m_newNumber = false;
    if (m_cur == 0)
        setOperand(1, "0");
    m_pressed = k;
    // A typed operand 1 (a typed 0 included) completes the pending operation first.
    if (m_cur == 1 && operandTyped(1)) {
        if (k == '%') {
            percent();
            m_newNumber = true;
            return;
        }
        m_lastOp = k;
        evaluate();
        setOperand(1, "0");
    }
    m_pending = k;
    m_cur = 1;
}

void TRekenState::percent()
{
    const char pending = m_pending;
    if (pending == '*') {
        evaluate();
        m_pending = '/';
        setOperand(1, "100", true);
        evaluate();
    } else if (pending == '+' || pending == '-') {
        const std::string a = m_op[0];
        m_pending = '*';
        evaluate();
        m_pending = '/';
        setOperand(1, "100", true);
        evaluate();
        setOperand(1, m_op[0], true);
        m_op[0] = a;
        m_pending = pending;
        evaluate();
    } else if (pending == '/') {
        evaluate();
        m_pending = '*';
        setOperand(1, "100", true);
        evaluate();
    }
}

void TRekenState::evaluate()
{
    if (!m_scientific) {
        calculate();
        return;
    }
    if (m_deferred.set) {
        m_op[0] = m_deferred.b;
        calculate();
        if (m_lastOp != '*' && m_lastOp != '/') {
            setOperand(1, m_op[0], true);
            m_pending = m_deferred.op;
            m_op[0] = m_deferred.a;
            calculate();
            m_deferred.set = false;
        } else {
            m_deferred.b = m_op[0];
        }
    } else if ((m_pending == '+' || m_pending == '-') && (m_lastOp == '*' || m_lastOp == '/')) {
        m_deferred = Deferred{m_op[0], m_op[1], m_pending, true};
        setOperand(1, "0");
    } else {
        calculate();
    }
}

void TRekenState::calculate()
{
    m_whole = !hasComma(m_op[0]) && !hasComma(m_op[1]);
    switch (m_pending) {
    case '+':
    case '-':
    case '*':
    case '/':
        compute();
        break;
    case 'H':
    case 'L':
        round();
        break;
    default:
        break;
    }
    show(m_op[0]);
    if (m_error != 0) {
        // The next digit starts afresh instead of staying behind the error.
        m_newNumber = true;
        return;
    }
    if (hasComma(m_display)) {
        while (m_display.back() == '0')
            m_display.pop_back();
        if (m_display.back() == ',')
            m_display.pop_back();
    }
}

void TRekenState::compute()
{
    if (m_whole) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!TryTextToInt(m_op[0], a) || !TryTextToInt(m_op[1], b)) {
            m_error = 1;
            return;
        }
        if (m_pending == '/') {
            if (b == 0) {
                m_error = 3;
                return;
            }
            if (a % b != 0) {
                m_whole = false;
                compute();
                return;
            }
        }
        const long double x = a;
        const long double y = b;
        const long double r = m_pending == '+' ? x + y : m_pending == '-' ? x - y : m_pending == '*' ? x * y : x / y;
        if (std::fabs(r) > kMaxMagnitude) {
            m_error = 2;
            return;
        }
        m_op[0] = IntToText(static_cast<std::int64_t>(r));
        return;
    }
    long double a = 0;
    long double b = 0;
    if (!readDecimal(m_op[0], a) || !readDecimal(m_op[1], b)) {
        m_error = 1;
        return;
    }
    if (m_pending == '/' && b == 0) {
        m_error = 3;
        return;
    }
    const long double r = m_pending == '+' ? a + b : m_pending == '-' ? a - b : m_pending == '*' ? a * b : a / b;
    if (!std::isfinite(r) || std::fabs(r) > kMaxMagnitude) {
        m_error = 2;
        return;
    }
    m_op[0] = FormatFixed(r, 18, ',');
}

void TRekenState::round()
{
    if (m_whole)
        return;
    long double x = 0;
    if (!readDecimal(m_op[0], x)) {
        m_error = 1;
        return;
    }
    const long double r = std::trunc(m_pending == 'H' ? x + 0.9999L : x);
    if (std::fabs(r) > kMaxMagnitude) {
        m_error = 2;
        return;
    }
    m_op[0] = IntToText(static_cast<std::int64_t>(r));
}

void TRekenState::show(const std::string& operand)
{
    if (m_error == 0) {
        std::string copy = operand;
        const bool negative = !copy.empty() && copy.front() == '-';
        if (negative)
            copy.erase(0, 1);
        const std::size_t comma = operand.find(',');
        if (!m_whole && comma != std::string::npos && comma + 1 > 10)
            m_error = 2;
        else if (m_whole && copy.size() > 9)
            m_error = 2;
        if (m_error == 0) {
            if (copy.size() > 10)
                copy.resize(10);
            m_display = (negative ? "-" : "") + copy;
            return;
        }
    }
    m_display = errorText(m_error);
}

void TRekenState::digit(char d)
{
    std::string& op = m_op[m_cur];
    if (!m_newNumber) {
        const bool negative = !op.empty() && op.front() == '-';
        if (op.size() >= 10 || (!negative && op.size() >= 9)) {
            MessageBeep();
            return;
        }
    }
    if (op == "0")
        op = std::string(1, d);
    else if (op == "-0")
        op = std::string("-") + d;
    else
        op += d;
    m_typed[m_cur] = true;
    show(op);
}

void TRekenState::zero()
{
    std::string& op = m_op[m_cur];
    // A zero typed on a zero stays one zero, but counts as a typed operand.
    if (op == "0" || op == "-0") {
        m_typed[m_cur] = true;
        show(op);
        return;
    }
    if ((op.empty() || op == "-") && m_cur != 1)
        return;
    const bool negative = !op.empty() && op.front() == '-';
    if (!m_newNumber && (op.size() >= 10 || (!negative && op.size() >= 9))) {
        MessageBeep();
        return;
    }
    op += '0';
    m_typed[m_cur] = true;
    show(op);
}

void TRekenState::comma()
{
    std::string& op = m_op[m_cur];
    if (hasComma(op)) {
        MessageBeep();
        return;
    }
    if (op.empty() || op == "-")
        op += '0';
    op += ',';
    m_typed[m_cur] = true;
    show(op);
}

void TRekenState::backspace()
{
    std::string& op = m_op[m_cur];
    if (op.size() > 10)
        op.resize(10);
    if (m_newNumber && hasComma(op))
        while (op.back() == '0')
            op.pop_back();
    if (!op.empty())
        op.pop_back();
    if (op.empty() || op == "-")
        op = "0";
    m_typed[m_cur] = op != "0";
    m_newNumber = false;
    show(op);
}

void TRekenState::sign()
{
    std::string& op = m_op[m_cur];
    if (!op.empty() && op.front() == '-')
        op.erase(0, 1);
    else
        op.insert(0, 1, '-');
    m_typed[m_cur] = true;
    m_newNumber = false;
    show(op);
}

void TRekenState::clearOperand()
{
    setOperand(m_cur, "0");
    show(m_op[0]);
}

void TRekenState::paste()
{
    // A pending operation with a second operand is completed; a bare operator pastes the number before it.
    if (m_pressed != 0 && operandTyped(1))
        evaluate();
    m_newNumber = true;
    m_pressed = 0;
    m_pasteWanted = false;
    if (m_error == 0) {
        m_result = m_display;
        m_resultSet = true;
        m_pasteWanted = m_display != "0";
    }
    m_close = Close::Ok;
}

void TRekenState::Euro(bool toGuilder)
{
    operatorKey(toGuilder ? '*' : '/');
    setOperand(1, EuroRateText(), true);
    evaluate();
    m_newNumber = true;
    m_pressed = 0;
}

void TRekenState::MemoryClear()
{
    m_memory.clear();
    m_mrEnabled = false;
}

void TRekenState::MemoryStore()
{
    if (m_display == "0") {
        m_mrEnabled = false;
        return;
    }
    if (m_error != 0)
        return;
    m_memory = m_display;
    m_mrEnabled = true;
    m_newNumber = true;
}

void TRekenState::MemoryRecall()
{
    if (m_memory.empty())
        return;
    if (m_newNumber)
        ClearAll();
    setOperand(m_cur, m_memory, true);
    show(m_op[m_cur]);
    m_newNumber = true;
}

void TRekenState::MemoryAdd()
{
    if (m_display == "0" || m_error != 0)
        return;
    const std::string op0 = m_op[0];
    const std::string op1 = m_op[1];
    const bool typed1 = m_typed[1];
    const char pending = m_pending;
    const std::string display = m_display;
    const bool whole = m_whole;
    m_op[0] = m_memory.empty() ? "0" : m_memory;
    m_op[1] = display;
    m_pending = '+';
    calculate();
    if (m_error == 0) {
        m_memory = m_display;
        m_mrEnabled = true;
    } else {
        MessageBeep();
        m_error = 0;
    }
    m_newNumber = true;
    m_op[0] = op0;
    setOperand(1, op1, typed1);
    m_pending = pending;
    m_display = display;
    m_whole = whole;
}

void TRekenState::StartFromCell(char key, const std::string& text)
{
    if (key == 0)
        return;
    std::string start = text;
    while (!start.empty() && start.front() == ' ')
        start.erase(0, 1);
    while (!start.empty() && start.back() == ' ')
        start.pop_back();
    if (start.empty() || start == "-")
        start = "0";
    setOperand(0, start, true);
    show(m_op[0]);
    Key(key == 'x' ? 'X' : key);
}

// --- Dialog ---

TRekenMachine::TRekenMachine(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("RekenMachine"));
    setWindowTitle(QStringLiteral("Rekenmachine"));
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
    const QString rate = QtFromCp1252(EuroRateText());
    addButton("ButFtoE", QStringLiteral("\u0192\u2192\u20AC"),
              QStringLiteral("Converteert huidig bedrag in Guldens naar Euro's (E)\nKoers = 1 / ") + rate, true, 4, 4);
    addButton("ButEtoF", QStringLiteral("\u20AC\u2192\u0192"),
              QStringLiteral("Converteert huidig bedrag in Euro's naar Guldens (F)\nKoers = ") + rate, true, 4, 5);
    addButton("ButtonKapOmhoog", QStringLiteral("\u2191"), QStringLiteral("Rondt bedrag omhoog af"), false, 2, 5);
    addButton("ButtonKapOmlaag", QStringLiteral("\u2193"), QStringLiteral("Rondt bedrag omlaag af"), false, 3, 5);
    QAbstractButton* is = addButton("ButtonIs", QStringLiteral("="), QString(), false, 5, 4, 2);

    m_scientific = new QCheckBox(QStringLiteral("Wetenschappelijk"), this);
    m_scientific->setObjectName(QStringLiteral("Wetenschappelijk1"));
    m_scientific->setToolTip(QStringLiteral("Toepassen simpele of wetenschappelijke rekenmethode (zie F1-Help)"));
    layout->addWidget(m_scientific, 6, 0, 1, 4);
    m_plak = addButton("ButtonKopie", QStringLiteral("Plak"), QStringLiteral("Plakt getal in veld"), false, 6, 4);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("ButtonHelp"));
    help->setAutoDefault(false);
    layout->addWidget(help, 6, 5);
    connect(help, &QPushButton::clicked, this, [this] {
        if (const int context = HelpContextOf(this); context != 0)
            CurrentHelpViewer().ShowContext(HelpFileName, context);
    });
    m_plak->setEnabled(false);
    m_mr->setEnabled(false);

    bool scientific = false;
    try {
        IniFile settings(GetLokaalIniName());
        scientific = settings.ReadInteger(kSection, kScientificKey, 0) != 0;
    } catch (const std::exception&) {
        // No settings file: the simple mode.
    }
    m_scientific->setChecked(scientific);
    m_state.SetScientific(scientific);
    connect(m_scientific, &QCheckBox::toggled, this, [this](bool on) {
        m_state.SetScientific(on);
        afterCommand();
    });

    // Enter answers "=" unless a start from a cell gives "Plak" the focus.
    is->setFocus();
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    afterCommand();
}

TRekenMachine::~TRekenMachine()
{
    try {
        IniFile settings(GetLokaalIniName());
        settings.WriteInteger(kSection, kScientificKey, m_state.Scientific() ? 1 : 0);
    } catch (const std::exception&) {
        // The mode is a convenience; an unwritable settings file keeps the old one.
    }
}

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
    const QString objectName = button->objectName();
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
        afterCommand();
    });
    if (objectName.startsWith(QLatin1String("ButtonDiv")) || objectName == QLatin1String("ButtonMul") ||
        objectName == QLatin1String("ButtonMin") || objectName == QLatin1String("ButtonPlus"))
        button->setCheckable(true);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(button, row, column, 1, columnSpan);
    return button;
}

void TRekenMachine::SetPasteTarget(QWidget* grid)
{
    m_pasteTarget = grid;
    m_plak->setEnabled(grid != nullptr);
}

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
    m_display->setText(QtFromCp1252(m_state.Display()));
    const char pressed = m_state.PressedOperator();
    const std::pair<const char*, char> operators[] = {
        {"ButtonDiv", '/'}, {"ButtonMul", '*'}, {"ButtonMin", '-'}, {"ButtonPlus", '+'}};
    for (const auto& [name, op] : operators)
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            button->setChecked(pressed == op);
    m_mr->setEnabled(m_state.MemoryRecallEnabled());
    switch (m_state.CloseRequest()) {
    case TRekenState::Close::Ok:
        if (m_state.ResultSet())
            CalculatorResult = m_state.Result();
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
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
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
    default:
        break;
    }
    const QString text = keyEvent->text();
    if (text.size() != 1 || (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text.at(0).toLatin1())));
    if (c == 'E') {
        euro(false);
        return true;
    }
    if (c == 'F' || c == 'G') {
        euro(true);
        return true;
    }
    static const std::string handled = "0123456789,.*+-/:\\X%=CDBHLMP";
    if (c != 0 && handled.find(c) != std::string::npos) {
        key(c);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool RunCalculator(QWidget* owner, QWidget* pasteGrid, char key, const std::string& text)
{
    TRekenMachine calculator(owner);
    calculator.setProperty(kHelpContextProperty, 102);
    if (pasteGrid != nullptr)
        calculator.SetPasteTarget(pasteGrid);
    calculator.StartFromCell(key, text);
    return calculator.exec() == QDialog::Accepted;
}

void InstallCalculator() { SetCalculatorHook(RunCalculator); }
