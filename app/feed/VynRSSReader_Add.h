#pragma once

#include <QTreeWidget>

// The news list: the wheel moves the selection one item (away from the user: the previous item, towards the
// user: the next) instead of scrolling; a released Enter asks for the selected item to be opened.
class TRSSListView final : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TRSSListView(QWidget* parent = nullptr);

Q_SIGNALS:
    void EnterReleased();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
