/*
 * Turns each help request into one text entry in calls and drops the help file name; ShowTopic(f,
 * "x", "") records "topic:x#".
 */
#include "tests/doubles/FakeHelpViewer.h"

void FakeHelpViewer::ShowTopic(const std::string&, const std::string& topic, const std::string& anchor)
{
    calls.push_back("topic:" + topic + "#" + anchor);
}

void FakeHelpViewer::ShowKeyword(const std::string&, const std::string& keyword)
{
    calls.push_back("keyword:" + keyword);
}

void FakeHelpViewer::ShowContext(const std::string&, int context)
{
    calls.push_back("context:" + std::to_string(context));
}
