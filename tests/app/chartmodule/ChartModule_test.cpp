// The chart module as the program loads it: this test program is linked as the program is, without the charts,
// loads the module file built with it and draws every chart window through it.
#include "app/charts/ChartModule.h"

#include "app/TmMainLink.h"
#include "app/chartapi/ChartInterface.h"
#include "app/charts/ChartData.h"
#include "app/charts/ChartEntryPoints.h"
#include "app/charts/InterestChart.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "base/FileUtils.h"
#include "base/ScopeGuard.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "framework/VynHoofdForm.h"
#include "platform/CheckedPlugin.h"
#include "platform/Fonts.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TextRecorder.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

// The names of the libraries loaded that contain `part`.
std::vector<std::string> loadedNames(std::string_view part)
{
    struct Search
    {
        std::string_view part;
        std::vector<std::string> names;
    } search{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(s->part) != std::string_view::npos)
                s->names.emplace_back(info->dlpi_name);
            return 0;
        },
        &search);
    return search.names;
}

bool libraryLoaded(std::string_view name) { return !loadedNames(name).empty(); }

std::string fileBytes(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString builtModule()
{
    return QDir(QString::fromUtf8(ZORPA_CHART_MODULE_DIR)).filePath(QString::fromLatin1(kChartModuleFile.data()));
}

// The digest file as the build wrote it next to the module, and as it would be written for other bytes.
std::string builtDigest() { return fileBytes(builtModule() + QStringLiteral(".sha256")); }
std::string digestOf(const std::string& bytes)
{
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                     QCryptographicHash::Sha256);
    return hash.toHex().toStdString() + "  " + std::string(kChartModuleFile) + "\n";
}

QString planted(const QTemporaryDir& folder, std::string_view name)
{
    return QDir(folder.path()).filePath(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// A folder holding `bytes` as the module and `digest` as its digest file (none when empty).
void plant(const QTemporaryDir& folder, const std::string& bytes, const std::string& digest)
{
    std::ofstream(QFile::encodeName(planted(folder, kChartModuleFile)).toStdString(), std::ios::binary) << bytes;
    if (!digest.empty())
        std::ofstream(QFile::encodeName(planted(folder, kChartModuleDigestFile)).toStdString(), std::ios::binary)
            << digest;
}

// The module's bytes with its content zeroed in place past its first page: the size, the headers and the build's
// identity as built.
std::string zeroedModule()
{
    std::string bytes = fileBytes(builtModule());
    std::fill(bytes.begin() + 4096, bytes.end(), '\0');
    return bytes;
}

// The module as another build of the program makes it: loadable, and other bytes (here the compiler's note in it).
std::string otherBuildsModule()
{
    std::string bytes = fileBytes(builtModule());
    std::size_t at = bytes.find("GCC: (");
    if (at == std::string::npos)
        at = bytes.find("clang version");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

// A case with two parents, scenarios 1..3 in use, the testament forms' chart data and a timeline filled.
class ModuleChartsTest : public CaseTest
{
public:
    ModuleChartsTest()
    {
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::NaamOuder2] = "Marie";
        Str40[str40::Berekeningsdatum] = "01012022";
        GrafiekMidden = 25;
        for (int f = 1; f <= kForms; ++f)
            for (int k = 1; k <= kChartPoints; ++k)
                Grafiekdata[0][f][k].Percentage = 4.0L * f + 0.2L * k;
        Uitgangssituatie.Bezit[1][bezitrij::Totaal].Waarde = 1000000;
        GrafiekTitel = kYearsBetweenAxisTitle;
        for (int s = 1; s <= kScenarios; ++s) {
            Scenarios[s].TestamentCode = s <= 3 ? stWettelijk : 0;
            TScenarioResultaat& r = ScenarioResultaten[s];
            r.Ovl1.Erfbelasting = 10000 * s;
            r.Ovl1.ErfbelastingLL = 4000 * s;
            r.Ovl1.ErfbelastingInclSchenk = 11000 * s;
            r.Ovl2.ErfbelastingInclSchenk = 20000 + 5000 * s;
            r.Ovl2.TotaalBeideOverlijdens = 31000 + 16000 * s;
            for (int j = 1; j <= 25; ++j) {
                Tijdlijn[s][j].Gevuld = 1;
                Tijdlijn[s][j].Totaal = 150000 + 10000 * s + 1000 * j;
                Tijdlijn[s][j].Percentage = 10.0L + 3 * s + 0.1L * j;
            }
        }
        TfrmGrafiekRente::Invoer() = {10, 5, 4.14L};
    }

    // Opens the window as a modal start does, grabs its chart and closes it; the chart's title through `title`.
    template <typename D>
    QImage Draw(QString& title)
    {
        D* dialog = nullptr;
        if constexpr (std::is_constructible_v<D, const TwoPhaseKey&, QWidget*, ProgramCaseDocument&>)
            dialog = CreateTwoPhase<D>(nullptr, document);
        else
            dialog = CreateTwoPhase<D>(nullptr);
        dialog->StartedCorrectly = true;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != dialog)
            dialog->ActivateDialog(true);
        QCoreApplication::processEvents();
        title = dialog->ChartTitle();
        const QImage image = dialog->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (Inspect)
            Inspect(*dialog->Chart1);
        dialog->hide();
        DestroyTwoPhase(dialog);
        QCoreApplication::processEvents();
        return image;
    }

    // Sees each chart as drawn, before its window closes.
    std::function<void(QWidget& chart)> Inspect;

    fwtest::StateGuard state;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    apptest::RecordingTmMain fakeMain{"case"};
    ScopedMainWindow main{&fakeMain};
    // The document the charts are handed, on Mvars and the program's context.
    ProgramCaseDocument& document = ProgramDocument();
};

using ChartModuleTest = ModuleChartsTest;

// A bare main window for the chart buttons.
class BareMain final : public TVynHoofdForm
{
public:
    explicit BareMain(const TwoPhaseKey& key) : TVynHoofdForm(key) { setCentralWidget(new QWidget(this)); }
    void RegisterSubForms() override {}
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}
};

// Before any chart: a module damaged in place (every byte of its code zeroed, its size and headers as built) is not
// loaded by the idle preparation at the start, which says nothing, and the chart button says why in Dutch and opens
// nothing. Runs first: the module is loaded once per process.
TEST_F(ChartModuleTest, AModuleZeroedInPlaceLeavesTheStartAloneAndTheChartButtonSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    plant(folder, zeroedModule(), builtDigest());
    const ScopedChartModuleFolder from(folder.path());
    const auto mainWindow = std::unique_ptr<BareMain, void (*)(BareMain*)>(CreateTwoPhase<BareMain>(),
                                                                           [](BareMain* m) { DestroyTwoPhase(m); });

    // Read and hashed once for the start and every click after, on a thread of its own.
    std::mutex mutex;
    std::vector<std::thread::id> checks;
    SetCheckedPluginHooks({[&](const QString&) {
                               const std::lock_guard lock(mutex);
                               checks.push_back(std::this_thread::get_id());
                           },
                           nullptr});
    const ScopeExit noHooks([] { SetCheckedPluginHooks({}); });

    PrepareCharts(document);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.Count(), 0) << "the start says nothing";
    EXPECT_FALSE(libraryLoaded(planted(folder, kChartModuleFile).toStdString()));
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));

    for (int click = 1; click <= 2; ++click) {
        ShowTestamentChart(*mainWindow, document);
        ASSERT_EQ(boxes.Count(), click);
        const std::string text = boxes.Texts().back();
        EXPECT_NE(text.find("De grafiek kan niet worden getoond"), std::string::npos) << text;
        EXPECT_NE(text.find("onvolledig of beschadigd"), std::string::npos) << text;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    }
    PrepareCharts(document);
    const std::lock_guard lock(mutex);
    ASSERT_EQ(checks.size(), 1U);
    EXPECT_NE(checks.front(), std::this_thread::get_id());
}

// Another build's module, with the digest that build wrote next to it, is not the module this program was built with:
// the chart button says so in Dutch and nothing of it is loaded.
TEST_F(ChartModuleTest, AnotherBuildsModuleWithItsOwnDigestIsRefusedAtTheChartButton)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string other = otherBuildsModule();
    ASSERT_NE(other, fileBytes(builtModule()));
    plant(folder, other, digestOf(other));
    std::string error;
    ASSERT_EQ(LoadChartModule(folder.path(), error), nullptr) << "loaded another build's module";
    EXPECT_NE(error.find("het hoort bij een andere build van het programma"), std::string::npos) << error;

    const ScopedChartModuleFolder from(folder.path());
    const auto mainWindow = std::unique_ptr<BareMain, void (*)(BareMain*)>(CreateTwoPhase<BareMain>(),
                                                                           [](BareMain* m) { DestroyTwoPhase(m); });
    ShowTestamentChart(*mainWindow, document);
    ASSERT_EQ(boxes.Count(), 1);
    const std::string text = boxes.Texts().front();
    EXPECT_NE(text.find("De grafiek kan niet worden getoond: het onderdeel Zorpa2022Charts.so naast het programma"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("het hoort bij een andere build van het programma: het verschilt van het onderdeel dat met "
                        "dit programma is gemaakt."),
              std::string::npos)
        << text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(libraryLoaded(planted(folder, kChartModuleFile).toStdString()));
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));
}

// One test, in order: the module is loaded once per process.
TEST_F(ChartModuleTest, QtChartsIsLoadedWithTheModuleOnlyAndAMissingOrDamagedModuleIsRefusedBeforeItIsLoaded)
{
    ASSERT_FALSE(libraryLoaded("libQt6Charts")) << "a program without the charts must not load Qt Charts at its start";
    const std::string built = fileBytes(builtModule());
    ASSERT_GT(built.size(), std::size_t{200} << 10);
    const std::string digest = builtDigest();
    ASSERT_EQ(digest, digestOf(built)) << "the build writes the module's digest next to it";

    const auto cutTo = [&built](std::size_t size) { return built.substr(0, size); };
    const auto otherMachine = [&built] {
        std::string bytes = built;
        const std::uint16_t machine = EM_AARCH64;
        std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
        return bytes;
    };
    // The interface's version changed wherever the module names it (its plugin metadata among them).
    const auto otherInterface = [&built] {
        std::string bytes = built;
        const std::string iid(kChartFactoryInterface);
        std::string other = iid;
        other.back() = static_cast<char>(other.back() + 1);
        int changed = 0;
        for (std::size_t at = bytes.find(iid); at != std::string::npos; at = bytes.find(iid, at + 1), ++changed)
            bytes.replace(at, iid.size(), other);
        EXPECT_GT(changed, 0);
        return bytes;
    };
    const std::string silent = fileBytes(QString::fromUtf8(ZORPA_SILENT_MODULE));
    // A module cut short, zeroed, of another kind or processor, of another build or version: refused by its digest
    // before anything of it is loaded, whatever digest is next to it.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string digest;
        std::string reason;
    } damaged[] = {
        {"zeroed in place at full size", zeroedModule(), digest, "het bestand is onvolledig of beschadigd"},
        {"cut at 4 KB", cutTo(4096), digest, "het bestand is onvolledig of beschadigd"},
        {"cut at 100 KB", cutTo(100 << 10), digest, "het bestand is onvolledig of beschadigd"},
        {"not an ELF file", "#!/bin/sh\n", digest, "het is geen programmaonderdeel (geen ELF-bestand)"},
        {"another processor", otherMachine(), digest, "het is gemaakt voor een ander soort processor"},
        {"another processor, with a digest of its own", otherMachine(), digestOf(otherMachine()),
         "het is gemaakt voor een ander soort processor"},
        {"another interface version", otherInterface(), digestOf(otherInterface()),
         "het hoort bij een andere build van het programma"},
        {"another build, no digest next to it", otherBuildsModule(), "", "het bestand is onvolledig of beschadigd"},
        {"another build, a damaged digest", otherBuildsModule(), "niet-hex", "het bestand is onvolledig of beschadigd"},
        {"a plugin object that is no chart factory", silent, digestOf(silent),
         "het hoort bij een andere build van het programma"},
    };
    std::string error;
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        plant(folder, d.bytes, d.digest);
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find(d.reason), std::string::npos) << error;
        EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
        EXPECT_FALSE(libraryLoaded(planted(folder, kChartModuleFile).toStdString())) << "refused or unloaded again";
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    }
    // Missing, not a regular file (a FIFO would wait for a writer for good, a folder), unreadable.
    const auto refused = [&error](const QTemporaryDir& folder, const std::string& reason) {
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find(std::string(kChartModuleFile) + ": " + reason), std::string::npos) << error;
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    };
    {
        SCOPED_TRACE("missing");
        QTemporaryDir folder;
        refused(folder, SysErrorMessage(ENOENT));
    }
    {
        SCOPED_TRACE("FIFO");
        QTemporaryDir folder;
        plant(folder, {}, digest);
        std::filesystem::remove(QFile::encodeName(planted(folder, kChartModuleFile)).toStdString());
        ASSERT_EQ(::mkfifo(QFile::encodeName(planted(folder, kChartModuleFile)).constData(), 0600), 0);
        refused(folder, "het is geen gewoon bestand");
    }
    {
        SCOPED_TRACE("a folder");
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir(QString::fromLatin1(kChartModuleFile.data())));
        refused(folder, "het is geen gewoon bestand");
    }
    {
        SCOPED_TRACE("unreadable");
        QTemporaryDir folder;
        plant(folder, built, digest);
        std::filesystem::permissions(QFile::encodeName(planted(folder, kChartModuleFile)).toStdString(),
                                     std::filesystem::perms::none, std::filesystem::perm_options::replace);
        EXPECT_TRUE(testsupport::RunWithoutRoot(QFile::encodeName(folder.path()).toStdString(),
                                                [&] { refused(folder, SysErrorMessage(EACCES)); }));
    }

    // Past its digest, a plugin object that is no chart factory is refused and unloaded again.
    {
        SCOPED_TRACE("a plugin object that is no chart factory, past its digest");
        QTemporaryDir folder;
        plant(folder, silent, "");
        const std::size_t before = loadedNames("/proc/self/fd/").size();
        error.clear();
        EXPECT_EQ(LoadCheckedPlugin(planted(folder, kChartModuleFile), digestOf(silent).substr(0, 64),
                                    kChartFactoryInterface, error),
                  nullptr);
        EXPECT_EQ(error, "het onderdeel meldde zich niet aan.");
        EXPECT_EQ(loadedNames("/proc/self/fd/").size(), before) << "unloaded again";
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    }

    // The next click tries again, and a sound module is loaded: the bytes checked, whatever lies next to them (no
    // digest, another plugin where Qt's loader would look first) or takes their place after the check.
    QTemporaryDir sound;
    plant(sound, built, "");
    std::ofstream(QFile::encodeName(planted(sound, kChartModuleFile) + QStringLiteral(".avx2")).toStdString(),
                  std::ios::binary)
        << silent;
    SetCheckedPluginHooks({nullptr, [&silent](const QString& path) {
                               std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc)
                                   << silent;
                           }});
    const ScopeExit noHooks([] { SetCheckedPluginHooks({}); });
    error.clear();
    chartapi::IFactory* module = LoadChartModule(sound.path(), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_TRUE(libraryLoaded("libQt6Charts"));
    EXPECT_FALSE(libraryLoaded(sound.path().toStdString())) << "nothing is loaded by a name in the module's folder";
    QTemporaryDir empty;
    EXPECT_EQ(LoadChartModule(empty.path(), error), module) << "loaded once, kept for the run";
}

// Pixels of a colour, and those that are not the white background.
struct Painted
{
    int colour = 0;
    int notWhite = 0;
};

Painted Count(const QImage& image, QColor colour)
{
    Painted n;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            n.colour += pixel == colour.rgb() ? 1 : 0;
            n.notWhite += pixel != qRgb(255, 255, 255) ? 1 : 0;
        }
    return n;
}

// Every chart window, with what shows that it was drawn.
struct ChartWindow
{
    const char* name;
    std::function<QImage(ModuleChartsTest&, QString&)> draw;
    const char* title;
    QColor colour; // drawn somewhere in the chart: a line, a bar or its hatching
};

const std::vector<ChartWindow>& ChartWindows()
{
    static const std::vector<ChartWindow> windows{
        {"testament forms", [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmGrafiek>(title); },
         "Totaal te betalen recht: bij huwelijksvoorwaarden: Jan/Marie", ChartPaletteColour(7)},
        {"first death", [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmStaafDiagramOvl1>(title); },
         "Totaal te betalen belasting bij eerste overlijden, van Jan", ChartPaletteColour(3)},
        {"second death", [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmStaafDiagramOvl2>(title); },
         "Te betalen belasting bij tweede overlijden, van Marie", ChartPaletteColour(2)},
        {"both deaths",
         [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmStaafDiagramOvl1Ovl2enOvl12>(title); },
         "Te betalen belasting bij Ovl1, bij Ovl2 en opgeteld Ovl1 + Ovl2", QColor(0, 0, 255)},
        {"timeline", [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmGrafisch>(title); },
         "Totaal te betalen erfbelasting: Jan / Marie", ChartPaletteColour(3)},
        {"interest", [](ModuleChartsTest& t, QString& title) { return t.Draw<TfrmGrafiekRente>(title); },
         "Verloop renteverschil enkelvoudig tov samengesteld", QColor(128, 0, 0)},
    };
    return windows;
}

TEST_F(ModuleChartsTest, EveryChartWindowIsDrawnByTheLoadedModule)
{
    std::string error;
    ASSERT_NE(LoadChartModule(QString::fromUtf8(ZORPA_CHART_MODULE_DIR), error), nullptr) << error;
    ASSERT_TRUE(libraryLoaded("libQt6Charts")) << "this program draws its charts through the module alone";

    for (const ChartWindow& chart : ChartWindows()) {
        SCOPED_TRACE(chart.name);
        QString title;
        const QImage image = chart.draw(*this, title);
        EXPECT_EQ(title, QString::fromLatin1(chart.title));
        ASSERT_GT(image.width(), 400);
        const Painted painted = Count(image, chart.colour);
        EXPECT_GT(painted.colour, 20);
        EXPECT_GT(painted.notWhite, image.width() * image.height() / 50);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// Texts in a font, as a chart draws them.
QImage Drawn(const QFont& font, const QStringList& texts)
{
    QImage image(900, 24 * static_cast<int>(texts.size()) + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < texts.size(); ++i)
        painter.drawText(QPointF(4, 20 + 24 * static_cast<qreal>(i)), texts[i]);
    return image;
}

TEST_F(ModuleChartsTest, EveryChartAsksForTheFamilyTheProgramPassesAndDrawsAsArialDid)
{
    // The program's application object installs these, as the charts' fonts were once asked for by "Arial".
    const QString arial = QStringLiteral("Arial");
    const QStringList substitutes = QFont::substitutes(arial);
    const ScopeExit restore([&] {
        QFont::removeSubstitutions(arial);
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(arial, substitutes);
    });
    InstallFontSubstitutions();
    ASSERT_NE(ChartFamily(), arial);
    std::string error;
    ASSERT_NE(LoadChartModule(QString::fromUtf8(ZORPA_CHART_MODULE_DIR), error), nullptr) << error;

    std::map<QString, QStringList> byFont; // the texts drawn in each font, by its description
    std::map<QString, QFont> fonts;
    Inspect = [&](QWidget& chart) {
        TextRecorder recorder(chart.size());
        chart.render(&recorder);
        EXPECT_GT(recorder.Texts().size(), 10U);
        for (const auto& [text, font, at] : recorder.Texts()) {
            EXPECT_EQ(font.family(), ChartFamily())
                << text.toStdString() << " asks for " << font.toString().toStdString();
            byFont[font.toString()].append(text);
            fonts.emplace(font.toString(), font);
        }
    };
    for (const ChartWindow& chart : ChartWindows()) {
        SCOPED_TRACE(chart.name);
        QString title;
        (void)chart.draw(*this, title);
    }
    // Titles, axis titles and labels, legends and the bars' values: each font draws its texts as Arial did.
    EXPECT_GE(fonts.size(), 4U);
    for (const auto& [described, font] : fonts) {
        // A drawn text's font leaves its family to the device's font, which is not the chart's: named again.
        QFont drawn = font;
        drawn.setFamily(font.family());
        QFont asked = font;
        asked.setFamily(arial);
        EXPECT_TRUE(Drawn(asked, byFont[described]) == Drawn(drawn, byFont[described]))
            << described.toStdString() << " draws otherwise as Arial";
    }
}

} // namespace
