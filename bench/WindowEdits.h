#pragma once

#include "controls/KolSGrid32.h"
#include "controls/VynRBgrp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

// The edits the latency benches make in the program's main window with the realistic case open, with real keys and
// clicks: bench/EditLatency_bench.cpp and bench/DayOfWork_bench.cpp.
namespace benchedits {

// Runs the posted work and the events until a few rounds in a row find nothing more to do.
inline void Settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

inline void Idle(int ms)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template <class W>
inline W* Find(QWidget& window, const char* name)
{
    for (W* w : window.findChildren<W*>(QString::fromLatin1(name)))
        if (w->isVisible())
            return w;
    return nullptr;
}

// A click into a cell of a grid (data row), which enters it; the cell editor then holds the focus.
inline QLineEdit* EnterCell(TKolomGrid& grid, int column, int dataRow)
{
    const TGridRectPx r = grid.CellRect(column, dataRow + grid.FixedRows());
    const QPoint point(r.Left + r.Width / 2, r.Top + r.Height / 2);
    QWidget* target = grid.viewport()->childAt(point);
    if (target == nullptr)
        target = grid.viewport();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid.viewport(), point));
    Settle();
    QLineEdit* editor = grid.InplaceEditor();
    return editor != nullptr && editor->isVisible() ? editor : nullptr;
}

struct Kind
{
    const char* name;
    std::string form;
    std::string page;
    // Makes ready edit i (untimed) and gives what commits it (timed).
    std::function<std::function<void()>(QMainWindow&, int)> prepare;
};

// Replaces a cell's text by typing; the returned step commits it with `key`.
inline std::function<void()> TypeIntoCell(QMainWindow& window, const char* grid, int column, int row,
                                          const QString& text, Qt::Key key)
{
    auto* g = Find<TKolomGrid>(window, grid);
    QLineEdit* editor = g != nullptr ? EnterCell(*g, column, row) : nullptr;
    if (editor == nullptr)
        return {};
    editor->selectAll();
    QTest::keyClicks(editor, text);
    Settle();
    return [editor, key] { QTest::keyClick(editor, key); };
}

// The other button of a two-way choice of a radio group.
inline std::function<void()> ClickOther(QMainWindow& window, const char* group)
{
    auto* g = Find<TVynRadioGroup>(window, group);
    if (g == nullptr)
        return {};
    QWidget* button = g->Button(g->ItemIndex() == 1 ? 0 : 1);
    return [button] { QTest::mouseClick(button, Qt::LeftButton); };
}

inline std::vector<Kind> Kinds()
{
    return {
        {"Bezit commit", "Bezit", "Gezamenlijk vermogen",
         [](QMainWindow& w, int i) {
             return TypeIntoCell(w, "kgWaardeGez", 0, 4, QString::number(300000 + 1000 * (i % 2 + 1)), Qt::Key_Return);
         }},
        {"Personalia date", "Personalia", "Personen",
         [](QMainWindow& w, int i) {
             return TypeIntoCell(w, "kgDatBerek", 0, 0,
                                 i % 2 == 0 ? QStringLiteral("01022023") : QStringLiteral("01012023"), Qt::Key_Tab);
         }},
        {"Testament choice", "Testament", "Varianten",
         [](QMainWindow& w, int) { return ClickOther(w, "rgOptimalisatie"); }},
        {"Scenarios choice", "Scenarios", "Eerste ovl",
         [](QMainWindow& w, int) { return ClickOther(w, "ergOvl1AfvullegaatTv_1"); }},
    };
}

} // namespace benchedits
