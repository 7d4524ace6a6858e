/*
 * Runs the calculator's logic on two operand texts: operand 0 holds the running result and operand
 * 1 the number typed after an operator, with m_cur choosing which one the keys edit. Key
 * normalises a key and dispatches it; operators and "=" reach evaluate. In simple mode evaluate
 * calculates at once; in scientific mode it may park a pending + or - in m_deferred until a * or /
 * chain is done. calculate does the arithmetic, in integers when neither operand has a comma and
 * in long double otherwise. show turns the operand, or an error, into the display text. Memory,
 * euro conversion and paste reuse these steps and leave their outcome in the fields the dialog
 * reads after each command.
 */
#include "controls/RekmachState.h"

#include "base/StrTypes.h"
#include "base/errors.h"
#include "platform/Beep.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Results whose magnitude exceeds this, the largest 32-bit signed integer, raise error 2.
constexpr long double kMaxMagnitude = 2147483647.0L;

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

// Codes 1 and 2 have their own text; any other code, in practice 3, reads as division by zero.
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

// Built once from kEuroRate: pad with zeros, put the comma five digits from the end, then cut
// leading zeros but keep one before a comma. So 220371 gives "000000220371", then "0000002,20371",
// then "2,20371"; a rate of 50000 would give "0,50000".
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

TRekenState::TRekenState() { ClearAll(); }

void TRekenState::setOperand(int index, std::string text, bool typed)
{
    m_op[index] = std::move(text);
    m_typed[index] = typed;
}

// Resets the calculation only; memory, mode, close request and result survive. With both operands
// "0" and '+' pending, "=" on a first number simply shows it as n + 0.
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

// A digit, comma or point after a finished result starts a new calculation. m_lastOp is cleared
// before every key and set only by the operator keys, so evaluate sees * or / only when one of
// those triggered it.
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
        // The percentage is applied at once, so no operator button stays pressed.
        m_pressed = 0;
        break;
    case '*':
    case '+':
    case '-':
    case '/':
    case ':':
    case '\\':
    case 'X': {
        // ':' and '\' divide, 'X' multiplies; the other operators stay as typed.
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
        // Pending '=' makes calculate leave operand 0 alone, so an operator after "=" continues
        // from the shown result.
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
        // Rounds operand 0 by the pending 'H' or 'L' and ends the number.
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

// With operand 0 current, the typed number stays there and operand 1 restarts at "0". With a typed
// operand 1, the pending operation completes first, so simple mode shows 5 for "2 + 3 *". Without
// one, a new operator just replaces the pending one: "2 + *" multiplies.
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

// Applies the typed percentage to the pending operation. "200 * 5 %" gives 1000 / 100 = 10; "200 +
// 5 %" computes 10 the same way and adds it to the kept 200, giving 210; "200 / 5 %" gives 40 *
// 100 = 4000. Any other pending value changes nothing.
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

// Simple mode calculates left to right. Scientific mode parks "a + b" when a * or / follows b,
// applies the chain to b, then adds back. For "2 + 3 * 4 =", the '*' stores a 2, b 3 and '+'; "="
// computes 3 * 4 = 12, then 2 + 12 = 14. A further * or / instead keeps 12 as the new b.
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
    // Integer arithmetic is used only when neither operand has a comma.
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
    // Only a decimal result loses trailing zeros, so "2,50" shows "2,5" and "3,00" shows "3",
    // while "100" keeps its zeros.
    if (hasComma(m_display)) {
        while (m_display.back() == '0')
            m_display.pop_back();
        if (m_display.back() == ',')
            m_display.pop_back();
    }
}

// Whole operands are parsed as int32 but computed in long double, so a product cannot overflow
// before the magnitude test. An inexact whole division restarts in decimal: 6 / 3 gives "2", 7 / 2
// gives "3,5".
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
        // For example 50000 * 50000 = 2500000000 exceeds the limit and gives error 2.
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

// Whole operands are already whole. 'H' adds 0,9999 before truncating toward zero, 'L' only
// truncates: 2,3 gives 3 up and 2 down; -2,3 gives -1 up and -2 down.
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

// Error 2 follows when a decimal has ten or more characters before the comma, a minus sign
// included, or when a whole number has more than nine digits. Otherwise the text is cut to ten
// characters, sign excluded, so "3,14159265358" shows "3,14159265".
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

// A number may grow to nine characters, ten with a leading minus, before further digits only beep.
// A lone "0" or "-0" is replaced rather than extended: 0 then 5 gives "5", and "-0" then 5 gives
// "-5".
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
    // A zero on an empty or bare "-" operand 0 is ignored.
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

// A second comma only beeps. An empty or "-" operand gets a leading zero first, and a comma on "0"
// gives "0,".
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

// Works on at most the ten displayed characters. After a result, a decimal first loses its
// trailing zeros, so one press removes a visible digit. Removing the last digit, or leaving only
// "-", gives an untyped "0": "12" gives "1", and "-5" gives "0".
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

// Toggles a leading minus on the current operand; "0" becomes "-0", which a following digit
// continues as "-5".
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

// Operand 0 is shown, so after "2 + 3" the D command goes back to showing 2.
void TRekenState::clearOperand()
{
    setOperand(m_cur, "0");
    show(m_op[0]);
}

// The result is the display text, so it carries the ten-character cut. ResultSet is set only
// without an error, and a paste is wanted only for a result other than "0"; the close request is
// OK in every case.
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

// Enters the rate as a typed operand after '/' or '*', so "100 E" divides 100 by the rate. A
// pending operation with a typed second operand completes first, so "2 + 3 E" converts 5.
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

// A display of "0" only disables recall and keeps the stored text; an error display is not stored.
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

// After a finished result the recall starts a new calculation. The memory becomes the current
// operand as if typed, so a following operator computes with it.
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

// Borrows the calculation to compute memory + display and afterwards restores every field it
// touched. Memory "2,5" plus display "1,5" stores "4" once trailing zeros are stripped. An error
// beeps and leaves the memory unchanged.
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

// The trimmed cell text becomes typed operand 0, then the key runs: "  12,5 " with '+' leaves 12,5
// waiting for a second operand. A fresh state still has m_newNumber set, so a digit key such as
// '7' drops the cell text and shows 7. An empty or "-" cell reads as "0".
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
