#include "framework/VynMainLink.h"

IVynMainWindow* TheMainWindow = nullptr;
std::string CurrentDocument;
std::string HelpKeyword;
std::string PageTopicKey;
std::string HelpFileName;
int FileHelpContext = 0;
std::string CalculatorResult;

namespace {

CalculatorHook s_calculator;

} // namespace

CalculatorHook SetCalculatorHook(CalculatorHook hook)
{
    CalculatorHook previous = std::move(s_calculator);
    s_calculator = std::move(hook);
    return previous;
}

const CalculatorHook& CurrentCalculatorHook() { return s_calculator; }
