// What a page switch costs in the program against what it costs in plain Qt widgets showing the same pages: the
// floor under the program's switch on this machine and display. The realistic case is opened in the main window as
// main() builds it; each of the day's four pages (Bezit, Personalia, Testament, Scenarios) is then copied into
// stock Qt widgets at the same places, with the same texts, fonts and palettes (labels as QLabel, edits, combo and
// check boxes, radio and push buttons as their Qt classes, the tab strip as a QTabBar, a grid as one widget drawing
// its cells' texts, any other drawing as a copy of its pixels), on a stacked widget over a picture of the rest of
// the window. Switches between the pages, after pauses of 0-300 ms as a user makes, alternate in blocks between the
// program (StartSubForm, as the day's work) and the copy (setCurrentIndex), one window shown at a time. Prints the
// load before and after and, per window, the wall and CPU milliseconds of a switch (median, 99th percentile, max)
// and its mean CPU in the kernel, each from the call until the window has painted and nothing is left to do. Run
// it under bench/with_load.sh for the figures at a load.
//
//   PageSwitchFloor_bench [switches per window, default 200] [--seed=N] [--pictures=FOLDER]
//
// With --pictures, each page of the program and of its copy is saved there as a PNG, to see that they match.

#include "app/mainwindow/tmMain.h"
#include "bench/Figures.h"
#include "bench/ProgramSession.h"
#include "bench/WindowEdits.h"
#include "controls/KolSGrid32.h"
#include "framework/NbTabset.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace benchedits;

namespace {

double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's CPU in the kernel so far (system calls, the display's socket), in ms.
double SystemCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) * 1e3 + static_cast<double>(usage.ru_stime.tv_usec) / 1e3;
}

// A grid as the least a widget must do to show it: its background, its lines and each visible cell's text.
class PlainGrid final : public QWidget
{
public:
    PlainGrid(TKolomGrid& grid, QWidget* parent) : QWidget(parent)
    {
        setAutoFillBackground(true);
        int y = grid.viewport()->y();
        for (int r = 0; r < grid.RowCount() && y < grid.height(); ++r) {
            int x = grid.viewport()->x();
            for (int c = 0; c < grid.ColCount() && x < grid.width(); ++c) {
                const QRect cell(x, y, grid.ColWidth(c), grid.RowHeight(r));
                m_cells.push_back({cell, QtFromCp1252(grid.Cells(c, r)), r < grid.FixedRows() || c < grid.FixedCols()});
                x += grid.ColWidth(c) + 1;
            }
            y += grid.RowHeight(r) + 1;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (const Cell& cell : m_cells) {
            if (cell.fixed)
                painter.fillRect(cell.rect, palette().button());
            painter.setPen(palette().mid().color());
            painter.drawRect(cell.rect);
            painter.setPen(palette().text().color());
            painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignRight, cell.text);
        }
    }

private:
    struct Cell
    {
        QRect rect;
        QString text;
        bool fixed = false;
    };
    std::vector<Cell> m_cells;
};

// Drawing this copy does not know: its pixels as they were, blitted, the least a widget can do (a QLabel with the
// pixmap would add the style's pass).
class Picture final : public QWidget
{
public:
    Picture(QPixmap pixmap, QWidget* parent) : QWidget(parent), m_pixmap(std::move(pixmap)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_pixmap); }

private:
    QPixmap m_pixmap;
};

std::map<std::string, int> s_made;

// A stock Qt copy of `from` (and what it holds) under `parent`, at its place.
QWidget* PlainCopy(QWidget& from, QWidget* parent)
{
    QWidget* to = nullptr;
    bool children = false;
    if (auto* grid = dynamic_cast<TKolomGrid*>(&from)) {
        to = new PlainGrid(*grid, parent);
        ++s_made["grid"];
    } else if (auto* strip = dynamic_cast<TNbTabset*>(&from)) {
        auto* bar = new QTabBar(parent);
        for (int i = 0; i < strip->TabCount(); ++i)
            bar->addTab(QtFromCp1252(strip->TabText(i)));
        bar->setCurrentIndex(strip->TabIndex());
        to = bar;
        ++s_made["tab strip"];
    } else if (auto* label = qobject_cast<QLabel*>(&from)) {
        auto* copy = new QLabel(parent);
        copy->setTextFormat(Qt::PlainText);
        copy->setText(label->text());
        copy->setAlignment(label->alignment());
        copy->setWordWrap(label->wordWrap());
        copy->setFrameStyle(label->frameStyle());
        copy->setMargin(label->margin());
        copy->setIndent(label->indent());
        to = copy;
        ++s_made["label"];
    } else if (auto* edit = qobject_cast<QLineEdit*>(&from)) {
        auto* copy = new QLineEdit(edit->text(), parent);
        copy->setAlignment(edit->alignment());
        copy->setFrame(edit->hasFrame());
        to = copy;
        ++s_made["line edit"];
    } else if (auto* combo = qobject_cast<QComboBox*>(&from)) {
        auto* copy = new QComboBox(parent);
        copy->addItem(combo->currentText());
        to = copy;
        ++s_made["combo box"];
    } else if (auto* check = qobject_cast<QCheckBox*>(&from)) {
        auto* copy = new QCheckBox(check->text(), parent);
        copy->setChecked(check->isChecked());
        to = copy;
        ++s_made["check box"];
    } else if (auto* radio = qobject_cast<QRadioButton*>(&from)) {
        auto* copy = new QRadioButton(radio->text(), parent);
        copy->setAutoExclusive(false);
        copy->setChecked(radio->isChecked());
        to = copy;
        ++s_made["radio button"];
    } else if (auto* tool = qobject_cast<QToolButton*>(&from)) {
        auto* copy = new QToolButton(parent);
        copy->setText(tool->text());
        copy->setIcon(tool->icon());
        copy->setAutoRaise(tool->autoRaise());
        to = copy;
        ++s_made["tool button"];
    } else if (auto* push = qobject_cast<QPushButton*>(&from)) {
        auto* copy = new QPushButton(push->icon(), push->text(), parent);
        copy->setFlat(push->isFlat());
        to = copy;
        ++s_made["push button"];
    } else if (auto* spin = qobject_cast<QSpinBox*>(&from)) {
        auto* copy = new QSpinBox(parent);
        copy->setRange(spin->minimum(), spin->maximum());
        copy->setValue(spin->value());
        to = copy;
        ++s_made["spin box"];
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&from)) {
        to = new QPlainTextEdit(memo->toPlainText(), parent);
        ++s_made["memo"];
    } else if (auto* list = qobject_cast<QListWidget*>(&from)) {
        auto* copy = new QListWidget(parent);
        for (int i = 0; i < list->count(); ++i)
            copy->addItem(list->item(i)->text());
        to = copy;
        ++s_made["list"];
    } else if (auto* group = qobject_cast<QGroupBox*>(&from)) {
        to = new QGroupBox(group->title(), parent);
        children = true;
        ++s_made["group box"];
    } else if (from.metaObject() == &QWidget::staticMetaObject || qobject_cast<QStackedWidget*>(&from) != nullptr ||
               (qobject_cast<QFrame*>(&from) != nullptr && qobject_cast<QAbstractScrollArea*>(&from) == nullptr)) {
        auto* frame = new QFrame(parent);
        if (auto* f = qobject_cast<QFrame*>(&from))
            frame->setFrameStyle(f->frameStyle());
        to = frame;
        children = true;
        ++s_made["container"];
    } else {
        to = new Picture(from.grab(), parent);
        ++s_made[std::string("picture of ") + from.metaObject()->className()];
    }
    to->setGeometry(from.geometry());
    to->setFont(from.font());
    to->setPalette(from.palette());
    to->setAutoFillBackground(from.autoFillBackground());
    to->setEnabled(from.isEnabled());
    if (children) {
        for (QObject* child : from.children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w != nullptr && !w->isWindow() && !w->isHidden())
                PlainCopy(*w, to);
        }
    }
    return to;
}

struct Timing
{
    std::vector<double> wall;
    std::vector<double> cpu;
    double system = 0;
};

void Timed(Timing& into, const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = ProcessCpuMs();
    const double system = SystemCpuMs();
    step();
    Settle();
    into.cpu.push_back(ProcessCpuMs() - cpu);
    into.system += SystemCpuMs() - system;
    into.wall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
}

// Apart, so that a profiler can count each on its own (callgrind --toggle-collect=SwitchInProgram and so on).
[[gnu::noinline]] void SwitchInProgram(Timing& into, TfTmMain& main, const Kind& kind)
{
    Timed(into, [&] { main.StartSubForm(kind.form, kind.page, -1); });
}

[[gnu::noinline]] void SwitchInCopy(Timing& into, QStackedWidget& pages, int page)
{
    Timed(into, [&] { pages.setCurrentIndex(page); });
}

void Print(const char* what, Timing& t)
{
    std::sort(t.wall.begin(), t.wall.end());
    std::sort(t.cpu.begin(), t.cpu.end());
    const auto n = static_cast<double>(t.wall.size());
    std::printf("%-22s wall median %6.2f  p99 %6.2f  max %6.2f ms; CPU median %5.2f  p99 %5.2f  mean in the kernel "
                "%4.2f ms  (n=%zu)\n",
                what, Percentile(t.wall, 0.5), Percentile(t.wall, 0.99), t.wall.back(), Percentile(t.cpu, 0.5),
                Percentile(t.cpu, 0.99), t.system / n, t.wall.size());
}

// Shows `window` alone, where the other was, and lets it settle.
void ShowAlone(QWidget& window, QWidget& other)
{
    other.hide();
    window.show();
    window.raise();
    window.activateWindow();
    Idle(400);
}

} // namespace

int main(int argc, char** argv)
{
    int switches = 200;
    unsigned seed = 93;
    QString pictures;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg.rfind("--pictures=", 0) == 0)
            pictures = QString::fromStdString(arg.substr(11));
        else if (arg.rfind("--seed=", 0) == 0)
            seed = static_cast<unsigned>(std::strtoul(arg.c_str() + 7, nullptr, 10));
        else
            switches = std::max(1, std::atoi(arg.c_str()));
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchProgram program("PageSwitchFloor_bench");
    QTemporaryDir texts;
    std::printf("platform %s, load before %s\n", QApplication::platformName().toStdString().c_str(),
                LoadAverage().c_str());
    std::unique_ptr<QMainWindow> window = ShownMainWindow();
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    Idle(1500);
    OpenSampleCaseFile(*main, texts);
    Settle();

    // The copy: the window as it looks on the first page, with the pages stacked where the page forms lie.
    const std::vector<Kind> kinds = Kinds();
    QWidget plain;
    plain.resize(window->size());
    QLabel* rest = nullptr;
    QStackedWidget* pages = nullptr;
    for (const Kind& kind : kinds) {
        main->StartSubForm(kind.form, kind.page, -1);
        Idle(300);
        TVynSubForm* form = main->CurrentPageForm();
        if (form == nullptr)
            return 1;
        const QRect place(form->mapTo(window.get(), QPoint(0, 0)), form->size());
        if (rest == nullptr) {
            rest = new QLabel(&plain);
            rest->setPixmap(window->grab());
            rest->setGeometry(QRect(QPoint(0, 0), window->size()));
            pages = new QStackedWidget(&plain);
            pages->setGeometry(place);
        }
        auto* page = new QWidget;
        page->setAutoFillBackground(form->autoFillBackground());
        page->setPalette(form->palette());
        page->setFont(form->font());
        for (QObject* child : form->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w != nullptr && !w->isWindow() && !w->isHidden())
                PlainCopy(*w, page);
        }
        pages->addWidget(page);
        if (!pictures.isEmpty()) {
            const QString name = QString::fromStdString(kind.form);
            window->grab().save(pictures + QStringLiteral("/program-") + name + QStringLiteral(".png"));
            pages->setCurrentWidget(page);
            plain.grab().save(pictures + QStringLiteral("/copy-") + name + QStringLiteral(".png"));
        }
    }
    std::printf("the copy is made of:");
    for (const auto& [what, n] : s_made)
        std::printf(" %d %s;", n, what.c_str());
    std::printf("\n");
    plain.move(window->pos());

    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300);
    Timing programSwitches;
    Timing copySwitches;
    constexpr int kBlock = 10;
    int page = 0;
    for (int done = 0; done < switches; done += kBlock) {
        for (const bool inProgram : {true, false}) {
            if (inProgram)
                ShowAlone(*window, plain);
            else
                ShowAlone(plain, *window);
            for (int i = 0; i < kBlock; ++i) {
                Idle(pause(random));
                page = (page + 1 + static_cast<int>(random() % (kinds.size() - 1))) % static_cast<int>(kinds.size());
                const Kind& kind = kinds[static_cast<std::size_t>(page)];
                if (inProgram)
                    SwitchInProgram(programSwitches, *main, kind);
                else
                    SwitchInCopy(copySwitches, *pages, page);
            }
        }
    }
    Print("program's switch", programSwitches);
    Print("stock Qt copy's switch", copySwitches);
    std::printf("load after %s\n", LoadAverage().c_str());
    std::fflush(stdout);
    window.reset();
    return 0;
}
