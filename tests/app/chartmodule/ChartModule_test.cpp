// The chart module as the program loads it: this test program is linked as the program is, without the charts,
// loads the module file built with it and draws every chart window through it.
#include "app/charts/ChartModule.h"

#include "app/TmMainLink.h"
#include "app/charts/ChartData.h"
#include "app/charts/InterestChart.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "base/ScopeGuard.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "platform/Fonts.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TextRecorder.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool libraryLoaded(std::string_view name)
{
    struct Search
    {
        std::string_view name;
        bool found = false;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(s->name) != std::string_view::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

std::string moduleBytes()
{
    std::ifstream in(std::string(ZORPA_CHART_MODULE_DIR) + "/" + std::string(kChartModuleFile), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder holding the module's bytes, changed by `damage`.
template <class Damage>
void plantModule(const QTemporaryDir& folder, Damage damage)
{
    std::string bytes = moduleBytes();
    ASSERT_GT(bytes.size(), std::size_t{200} << 10);
    damage(bytes);
    std::ofstream(QDir(folder.path()).filePath(QString::fromLatin1(kChartModuleFile.data())).toStdString(),
                  std::ios::binary)
        << bytes;
}

// One test, in order: the module is loaded once per process.
TEST(ChartModuleTest, QtChartsIsLoadedWithTheModuleOnlyAndAMissingOrDamagedModuleIsRefusedBeforeItIsLoaded)
{
    ASSERT_FALSE(libraryLoaded("libQt6Charts")) << "a program without the charts must not load Qt Charts at its start";

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    std::string error;
    EXPECT_EQ(LoadChartModule(empty.path(), error), nullptr);
    EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
    EXPECT_FALSE(libraryLoaded("libQt6Charts"));

    // A module cut short (the loader would map pages past its end: SIGBUS at the first chart), a FIFO in its place
    // (opening it would wait for a writer for good), one of another processor, one of another build: each is
    // refused with its reason before the system's loader sees it.
    const auto cutTo = [](std::size_t size) { return [size](std::string& bytes) { bytes.resize(size); }; };
    const auto otherMachine = [](std::string& bytes) {
        const std::uint16_t machine = EM_AARCH64;
        std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
    };
    const auto otherBuild = [](std::string& bytes) {
        // The GNU build id note: namesz 4, descsz 20, type 3, "GNU"; one byte of the id changed.
        const std::string note("\x04\0\0\0\x14\0\0\0\x03\0\0\0GNU\0", 16);
        const std::size_t at = bytes.find(note);
        ASSERT_NE(at, std::string::npos);
        bytes[at + note.size()] = static_cast<char>(bytes[at + note.size()] ^ 0x5A);
    };
    const struct
    {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* reason;
    } damaged[] = {{"4 KB", cutTo(4096), "onvolledig"},
                   {"100 KB", cutTo(100 << 10), "onvolledig"},
                   {"not an ELF file", cutTo(3), "geen programmaonderdeel"},
                   {"another processor", otherMachine, "ander soort processor"},
                   {"another build", otherBuild, "andere uitgave"}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        QTemporaryDir folder;
        plantModule(folder, d.damage);
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find(d.reason), std::string::npos) << error;
        EXPECT_NE(error.find(kChartModuleFile), std::string::npos) << error;
        EXPECT_FALSE(libraryLoaded("libQt6Charts"));
    }
    {
        SCOPED_TRACE("FIFO");
        QTemporaryDir folder;
        const QString fifo = QDir(folder.path()).filePath(QString::fromLatin1(kChartModuleFile.data()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        error.clear();
        EXPECT_EQ(LoadChartModule(folder.path(), error), nullptr);
        EXPECT_NE(error.find("geen gewoon bestand"), std::string::npos) << error;
    }

    // The next click tries again, and a sound module is loaded.
    error.clear();
    chartapi::IFactory* module = LoadChartModule(QString::fromUtf8(ZORPA_CHART_MODULE_DIR), error);
    ASSERT_NE(module, nullptr) << error;
    EXPECT_TRUE(libraryLoaded("libQt6Charts"));
    EXPECT_EQ(LoadChartModule(empty.path(), error), module) << "loaded once, kept for the run";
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
        for (int f = 1; f <= 7; ++f)
            for (int k = 1; k <= 21; ++k)
                Grafiekdata[0][f][k].Percentage = 4.0L * f + 0.2L * k;
        Uitgangssituatie.Bezit[1][bezitrij::Totaal].Waarde = 1000000;
        GrafiekTitel = kYearsBetweenAxisTitle;
        for (int s = 1; s <= 8; ++s) {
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
        D* dialog = CreateTwoPhase<D>(nullptr);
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
};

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
