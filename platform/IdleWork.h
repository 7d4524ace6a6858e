#pragma once

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>

// Work the program does while the user does nothing, in slices. A slice starts only once the application has
// delivered no input (keys, mouse, wheel, touch) for kQuietMs, and never while a modal dialog, a menu or another
// event loop inside a handler runs; after each slice the event loop goes on, so input that arrives meanwhile puts
// the rest off until the next quiet moment. Slices run in the order added, each inside RunGuarded.
// Its creation counts as input: nothing runs within kQuietMs of it. Tested in tests/app/IdleWork_test.cpp.
class IdleWork final : public QObject
{
public:
    static constexpr int kQuietMs = 1000;

    explicit IdleWork(QObject* parent);
    ~IdleWork() override;

    // Adds a slice after those still to run; `where` names it in an error report. `afterMs`: at least this long
    // after the slice before it ended.
    void Add(std::string where, std::function<void()> slice, int afterMs = 0);
    [[nodiscard]] bool Pending() const { return !m_slices.empty(); }

    // Milliseconds since the application last delivered input; large before any.
    [[nodiscard]] static qint64 SinceLastInput();

    // Called with each slice's name just before it runs, for tests; null: none.
    static void SetObserver(std::function<void(const std::string&)> observer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slice
    {
        std::string where;
        std::function<void()> run;
        int afterMs;
    };

    void Schedule(int ms);
    void Tick();
    [[nodiscard]] static bool InsideOtherLoop();

    std::deque<Slice> m_slices;
    QTimer m_timer;
    qint64 m_lastEnded = 0; // when the last slice ended, on the input clock
};
