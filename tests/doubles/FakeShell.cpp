/*
 * OpenDocument and StartProgram only record their arguments and return result; ChooseOpenFile
 * records the request and hands out the scripted files first in, first out, then empty strings.
 */
#include "tests/doubles/FakeShell.h"

int FakeShell::OpenDocument(std::string_view target)
{
    opened.emplace_back(target);
    return result;
}

int FakeShell::StartProgram(std::string_view program, const std::vector<std::string>& arguments)
{
    started.emplace_back(std::string(program), arguments);
    return result;
}

std::string FakeShell::ChooseOpenFile(const OpenFileRequest& request)
{
    openRequests.push_back(request);
    if (chosenFiles.empty())
        return {};
    std::string chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}
