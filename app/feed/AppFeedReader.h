#pragma once

#include "framework/VynHoofdForm.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TRSSReader;

// The news-feed reader behind the main window's feed commands: the framework's IFeedReader on TRSSReader (the
// download program, the worker, the news dialog). Tested in tests/app/tmMain_test.cpp.
class AppFeedReader final : public IFeedReader
{
public:
    // `callback` takes (title, code); TRSSReader calls it on the GUI thread.
    explicit AppFeedReader(std::function<void(const std::string&, int)> callback);
    ~AppFeedReader() override;

    bool StartForProgram(int mode, bool onlyNew, const std::string& program, const std::string& keywords,
                         const std::string& lastTitle) override;
    [[nodiscard]] bool IsNewestVersion(const std::string& version) const override;
    [[nodiscard]] bool WorkerRunning() const override;
    void ShowItems(QWidget* owner, const std::string& caption) override;
    void SetFeedAddress(const std::string& address) override;
    // The address the next check downloads.
    [[nodiscard]] const std::string& FeedAddress() const;

    [[nodiscard]] TRSSReader& Reader() { return *m_reader; }

private:
    std::function<void(const std::string&, int)> m_callback;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<TRSSReader> m_reader;
};

// Makes every main window created from now on use AppFeedReader.
void InstallAppFeedReader();
