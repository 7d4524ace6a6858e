#pragma once

#include "app/AppStart.h"
#include "base/MessageBox.h"
#include "base/clock.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "printing/ReportHostQt.h"

#include <optional>

// What the real main window needs around it in a benchmark, made after the QApplication: the program's services and
// report host, no feed check over the network, no box that waits for an answer, and a fixed screen and moment.
class BenchProgramSession
{
public:
    BenchProgramSession()
    {
        InstallProgramServices();
        InstallReportHost();
        SetFeedReaderFactory({});
        SetMessageBoxHandler([](const MessageBoxRequest& box) { return DefaultModalResult(box.buttons); });
        m_screen.emplace(ScreenInfo{1280, 1024, 96});
        m_clock.emplace(LocalDateTime{2022, 12, 12, 10, 30, 0, 0});
    }

private:
    std::optional<ScopedScreenInfo> m_screen;
    std::optional<ScopedClock> m_clock;
};
