#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopedOverride.h"
#include "framework/VynMainLink.h"
#include "gui/ProgramState.h"
#include "tests/app/MainWindowKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

class SaveAsLinks : public mainkit::MainWindowKit
{
protected:
    static std::string contents(const fs::path& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path.string(), bytes)) << path;
        return bytes;
    }
    static void write(const fs::path& path, std::string_view bytes)
    {
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WriteFileAtomically(path.string(), bytes));
    }
};

// "Opslaan als" onto a name that is the user's own link to a case kept elsewhere: the program asks, naming the file
// that is really replaced and the link (the dialog itself asks nothing); No keeps that file and shows the dialog
// again, Yes writes the case there and the link stays a link.
TEST_F(SaveAsLinks, TheQuestionNamesTheFileTheUsersOwnLinkLeadsTo)
{
    Start();
    const fs::path real = fs::path(root) / "archief" / "Jansen.S22V";
    write(real, "oud");
    const fs::path link = fs::path(docs()) / "Jansen.S22V";
    fs::create_symlink(real, link);
    const std::string question = "Het bestand is al aanwezig: \r\n" + real.string() + " (via de koppeling " +
                                 link.string() + ")\r\nWilt u dit bestand overschrijven? ";

    dialogs.Fake().answers = {link.string(), ""};
    boxes.Answer(mrNo);
    RunMenu("mOpslaanAls");
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 2u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(boxes.Last().buttons, mbYes | mbNo);
    EXPECT_EQ(contents(real), "oud");
    EXPECT_EQ(WindowData().CurrentDocument(), CaseFile());

    boxes.Clear();
    dialogs.Fake().answers = {link.string()};
    boxes.Answer(mrYes);
    RunMenu("mOpslaanAls");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(fs::is_symlink(link));
    // The case, where the old bytes were.
    EXPECT_EQ(contents(real).find("oud"), std::string::npos);
    EXPECT_EQ(contents(real).rfind("\x03\x03Jan", 0), 0u);
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Jansen");
    EXPECT_FALSE(DocumentModified);
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()), 1);
}

// A name that is a link to no file is refused with a message naming both paths (no question, the dialog again,
// nothing made anywhere). A plain file replaced by a link while the question is open is not written through: the
// case replaces the link at the name the question named.
TEST_F(SaveAsLinks, ALinkToNoFileIsRefusedAndALinkPutThereDuringTheQuestionIsNotFollowed)
{
    Start();
    const fs::path elsewhere = fs::path(root) / "elders";
    fs::create_directories(elsewhere);
    const fs::path nowhere = elsewhere / "nieuw.S22V";
    const fs::path dangling = fs::path(docs()) / "Leeg.S22V";
    fs::create_symlink(nowhere, dangling);
    dialogs.Fake().answers = {dangling.string(), ""};
    RunMenu("mOpslaanAls");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_THAT(boxes.Last().text, HasSubstr(dangling.string()));
    EXPECT_THAT(boxes.Last().text, HasSubstr(nowhere.string()));
    EXPECT_EQ(boxes.Last().text, ResolveWriteTarget(dangling.string()).refused);
    EXPECT_EQ(dialogs.Fake().saveRequests.size(), 2u);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(WindowData().CurrentDocument(), CaseFile());

    const fs::path victim = elsewhere / "Eigen.S22V";
    write(victim, "van mij");
    const fs::path plain = fs::path(docs()) / "Pietersen.S22V";
    write(plain, "oud");
    std::vector<std::string> asked;
    const ScopedOverride<MessageBoxHandler> swapping(SetMessageBoxHandler,
                                                     MessageBoxHandler([&](const MessageBoxRequest& request) {
                                                         asked.push_back(request.text);
                                                         fs::remove(plain);
                                                         fs::create_symlink(victim, plain);
                                                         return mrYes;
                                                     }));
    dialogs.Fake().answers = {plain.string()};
    RunMenu("mOpslaanAls");
    EXPECT_EQ(asked, std::vector<std::string>{"Het bestand is al aanwezig: \r\n" + plain.string() +
                                              "\r\nWilt u dit bestand overschrijven? "});
    EXPECT_EQ(contents(victim), "van mij");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(plain)));
    EXPECT_EQ(contents(plain).rfind("\x03\x03Jan", 0), 0u);
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "Pietersen");
}

// "Opslaan als" onto a name that differs only in letter case from another case in the folder: that file is the one
// asked about and the one written, decided once; a file of yet another spelling made during the question is left
// alone, and No keeps the other client's case.
TEST_F(SaveAsLinks, ANameDifferingOnlyInLetterCaseAsksAboutTheFileThatIsWritten)
{
    Start();
    const fs::path other = fs::path(docs()) / "jansen.s22v";
    write(other, "andere klant");
    const fs::path typed = fs::path(docs()) / "Jansen.S22V";
    const std::string question =
        "Het bestand is al aanwezig: \r\n" + other.string() + "\r\nWilt u dit bestand overschrijven? ";

    dialogs.Fake().answers = {typed.string(), ""};
    boxes.Answer(mrNo);
    RunMenu("mOpslaanAls");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(contents(other), "andere klant");
    EXPECT_FALSE(fs::exists(typed));
    EXPECT_EQ(WindowData().CurrentDocument(), CaseFile());

    const fs::path third = fs::path(docs()) / "JANSEN.s22v";
    std::vector<std::string> asked;
    const ScopedOverride<MessageBoxHandler> appearing(SetMessageBoxHandler,
                                                      MessageBoxHandler([&](const MessageBoxRequest& request) {
                                                          asked.push_back(request.text);
                                                          write(third, "derde");
                                                          return mrYes;
                                                      }));
    dialogs.Fake().answers = {typed.string()};
    RunMenu("mOpslaanAls");
    EXPECT_EQ(asked, std::vector<std::string>{question});
    EXPECT_EQ(contents(other).rfind("\x03\x03Jan", 0), 0u);
    EXPECT_EQ(contents(third), "derde");
    EXPECT_FALSE(fs::exists(typed));
    EXPECT_EQ(WindowData().CurrentDocument(), docs() + "jansen");
    EXPECT_FALSE(DocumentModified);

    // A later plain save stays with the file decided.
    DocumentModified = true;
    ASSERT_TRUE(Main().Save());
    EXPECT_EQ(contents(third), "derde");
    EXPECT_EQ(contents(other).rfind("\x03\x03Jan", 0), 0u);
}

} // namespace
