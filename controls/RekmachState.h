#pragma once

#include <cstdint>
#include <string>

// Kept free of Qt, so the key logic is tested without a window. Tested in tests/controls/RekmachState_test.cpp.
// The pocket calculator: texts of up to ten characters with a decimal comma, simple (left to right) or scientific
// (x and / before + and -) evaluation, guilder/euro conversion, one memory, rounding to whole numbers.

// The euro rate, 2,20371 guilders, as an integer with five implied decimals and as text.
inline constexpr int kEuroRate = 220371;
[[nodiscard]] const std::string& EuroRateText();

// The calculator's state and key dispatcher, without any window: every input is one key command.
class TRekenState
{
public:
    enum class Close : std::uint8_t { None, Ok, Cancel };

    TRekenState();

    // One key command: digits, "," ".", the operators "*+-/:\Xx", "%", "=", "C" (clear all), "D" (clear the
    // operand), "B" or backspace, "H"/"L" (round up/down), "M" (sign), "P" (paste), Escape (close). Lower case is
    // upper-cased first, as typed keys are; "x" stays the multiplication.
    void Key(char key);
    // Guilders to euros (divide by the rate) or euros to guilders (multiply).
    void Euro(bool toGuilder);
    void MemoryClear();
    void MemoryStore();
    void MemoryRecall();
    void MemoryAdd();
    void ClearAll();
    // Starts from a cell: operand 0 := the trimmed text, then the operator key; key 0 does nothing.
    void StartFromCell(char key, const std::string& text);

    [[nodiscard]] bool Scientific() const { return m_scientific; }
    // Switching the mode clears the calculation.
    void SetScientific(bool on);

    [[nodiscard]] const std::string& Display() const { return m_display; }
    [[nodiscard]] int Error() const { return m_error; }
    [[nodiscard]] char PressedOperator() const { return m_pressed; }
    [[nodiscard]] bool MemoryRecallEnabled() const { return m_mrEnabled; }
    [[nodiscard]] const std::string& Memory() const { return m_memory; }
    // Set by "P" and Escape; the dialog closes on it.
    [[nodiscard]] Close CloseRequest() const { return m_close; }
    // After "P": whether a result other than "0" without error is to be pasted; it is in `Result`.
    [[nodiscard]] bool PasteWanted() const { return m_pasteWanted; }
    [[nodiscard]] const std::string& Result() const { return m_result; }
    // After "P" without an error: `Result` is the program's calculator result.
    [[nodiscard]] bool ResultSet() const { return m_resultSet; }

private:
    void operatorKey(char k);
    void percent();
    void evaluate();
    void calculate();
    void compute();
    void round();
    void show(const std::string& operand);
    void digit(char d);
    void zero();
    void comma();
    void backspace();
    void sign();
    void clearOperand();
    void paste();
    [[nodiscard]] bool operandTyped(int index) const { return m_typed[index]; }
    void setOperand(int index, std::string text, bool typed = false);

    std::string m_op[2] = {"0", "0"};
    // A typed operand, zero included: "0" after an operator means "nothing typed" only while this is off.
    bool m_typed[2] = {false, false};
    int m_cur = 0;
    char m_pending = '+';
    char m_lastOp = 0;
    struct Deferred
    {
        std::string a, b;
        char op = 0;
        bool set = false;
    } m_deferred;
    int m_error = 0;
    bool m_whole = false;
    bool m_newNumber = true;
    bool m_scientific = false;
    std::string m_memory;
    bool m_mrEnabled = false;
    char m_pressed = 0;
    std::string m_display = "0";
    Close m_close = Close::None;
    bool m_pasteWanted = false;
    std::string m_result;
    bool m_resultSet = false;
};
