/*
 * Fake file dialogs log every request and answer from a queue in order, giving an empty string
 * once the queue is empty.
 */
#include "tests/doubles/FakeFileDialogs.h"

std::string FakeFileDialogs::next()
{
    if (answers.empty())
        return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string FakeFileDialogs::ChooseOpenFile(const FileDialogRequest& request)
{
    openRequests.push_back(request);
    return next();
}

std::string FakeFileDialogs::ChooseSaveFile(const FileDialogRequest& request)
{
    saveRequests.push_back(request);
    return next();
}
