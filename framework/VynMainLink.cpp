/*
 * Holds two pieces of process-wide state: the main-window pointer and the calculator hook.
 * WindowData hands out the main window while one is installed and otherwise a static object whose
 * getters all return one shared empty string and whose setters drop what they get.
 * SetCalculatorHook swaps in a new hook and returns the old one, so a caller can put the old one
 * back afterwards.
 */
#include "framework/VynMainLink.h"

IVynMainWindow* TheMainWindow = nullptr;

namespace {

CalculatorHook s_calculator;

// The window data when there is no main window: nothing is open and nothing given is kept.
class TNoWindowData final : public IWindowData
{
public:
    [[nodiscard]] const std::string& CurrentDocument() const override { return m_empty; }
    void SetCurrentDocument(std::string /*path*/) override {}
    [[nodiscard]] const std::string& CurrentHelpKeyword() const override { return m_empty; }
    void SetCurrentHelpKeyword(std::string /*keyword*/) override {}
    [[nodiscard]] const std::string& CurrentPageTopicKey() const override { return m_empty; }
    void SetCurrentPageTopicKey(std::string /*key*/) override {}
    [[nodiscard]] const std::string& HelpFileName() const override { return m_empty; }
    [[nodiscard]] int FileHelpContext() const override { return 0; }
    [[nodiscard]] const std::string& CalculatorResult() const override { return m_empty; }
    void SetCalculatorResult(std::string /*result*/) override {}

private:
    const std::string m_empty;
};

} // namespace

IWindowData& WindowData()
{
    // Built on first use and kept for the program's life, so the reference it returns never
    // dangles, even after the main window is gone.
    static TNoWindowData none;
    if (TheMainWindow != nullptr)
        return *TheMainWindow;
    return none;
}

CalculatorHook SetCalculatorHook(CalculatorHook hook)
{
    // The previous hook is moved out before the new one moves in, so the caller gets it back
    // intact (an empty function when none was set).
    CalculatorHook previous = std::move(s_calculator);
    s_calculator = std::move(hook);
    return previous;
}

const CalculatorHook& CurrentCalculatorHook() { return s_calculator; }
