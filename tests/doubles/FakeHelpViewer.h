#pragma once

#include "base/ScopedOverride.h"
#include "platform/HelpViewer.h"

#include <string>
#include <vector>

// Records every request as text: "topic:<topic>#<anchor>", "keyword:<keyword>", "context:<n>".
class FakeHelpViewer final : public HelpViewer
{
public:
    void ShowTopic(const std::string& helpFile, const std::string& topic, const std::string& anchor) override;
    void ShowKeyword(const std::string& helpFile, const std::string& keyword) override;
    void ShowContext(const std::string& helpFile, int context) override;

    std::vector<std::string> calls;
};

// Installs a FakeHelpViewer for the lifetime of the guard.
using ScopedFakeHelpViewer = ScopedFake<FakeHelpViewer, SetHelpViewer>;
