#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTextBrowser;
class QWidget;

// The contents page of the help folder: every topic is linked from it, and a missing page falls back to it.
inline constexpr char kHelpContentsPage[] = "Inhoud.htm";

// The program's help: a folder of HTML pages in place of a compiled help file. The help file name the settings
// give ("Zorpa2022.chm") names the folder beside it without the extension ("Zorpa2022/"); a topic is the page
// topic + ".htm" in it, a keyword the page named after the keyword (blanks as "_"), and a help context number
// the page "context" + the number + ".htm". The program shows pages in its own viewer; tests install a fake
// (tests/doubles/FakeHelpViewer.h). A page that is not there shows the contents page with a line saying so, so the
// viewer never opens on an empty window.

// The dynamic property through which a control carries its help context (an int; 0 or absent: none).
inline constexpr char kHelpContextProperty[] = "HelpContext";
// The help context of a control: the property above, 0 when absent.
[[nodiscard]] int HelpContextOf(const QWidget* control);

// F1 anywhere in `window` (a dialog that has no key handling of its own) runs `show`.
void AddHelpKey(QWidget* window, std::function<void()> show);

class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // Opens topic.htm at the anchor (empty: the top).
    virtual void ShowTopic(const std::string& helpFile, const std::string& topic, const std::string& anchor) = 0;
    virtual void ShowKeyword(const std::string& helpFile, const std::string& keyword) = 0;
    virtual void ShowContext(const std::string& helpFile, int context) = 0;
};

// The pages' paths (UTF-8 file paths, with "#anchor" for a topic with an anchor).
[[nodiscard]] std::string HelpFolderOf(const std::string& helpFile);
[[nodiscard]] std::string HelpTopicPath(const std::string& helpFile, const std::string& topic,
                                        const std::string& anchor);
[[nodiscard]] std::string HelpKeywordPath(const std::string& helpFile, const std::string& keyword);
[[nodiscard]] std::string HelpContextPath(const std::string& helpFile, int context);

// The in-program viewer: one help window (a text browser under a bar with "Inhoud", "Terug", "Verder" and
// "Sluiten") reused for every request. Links between the pages open in the same window.
class HelpBrowserViewer final : public HelpViewer
{
public:
    HelpBrowserViewer();
    ~HelpBrowserViewer() override;
    void ShowTopic(const std::string& helpFile, const std::string& topic, const std::string& anchor) override;
    void ShowKeyword(const std::string& helpFile, const std::string& keyword) override;
    void ShowContext(const std::string& helpFile, int context) override;

    // The help window and its text (null until the first request).
    [[nodiscard]] QWidget* Window() const;
    [[nodiscard]] QTextBrowser* Browser() const;

private:
    void show(const std::string& path);
    struct Private;
    std::unique_ptr<Private> d;
};

// The viewer in use; a HelpBrowserViewer until another is installed.
[[nodiscard]] HelpViewer& CurrentHelpViewer();
std::unique_ptr<HelpViewer> SetHelpViewer(std::unique_ptr<HelpViewer> viewer);
