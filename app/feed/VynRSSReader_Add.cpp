/*
 * Makes the news list step its current row with the wheel instead of scrolling, and turns a
 * released Return or Enter into EnterReleased.
 */
#include "app/feed/VynRSSReader_Add.h"

#include <QKeyEvent>
#include <QWheelEvent>

TRSSListView::TRSSListView(QWidget* parent) : QTreeWidget(parent) {}

void TRSSListView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Only the vertical roll counts, by its sign; a sideways roll does nothing.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // With no current row, row is -1: a roll towards the user selects row 0, while a roll away
    // asks for row -2. That row, like a step past either end, gives null and changes nothing.
    const int row = currentItem() != nullptr ? indexOfTopLevelItem(currentItem()) : -1;
    QTreeWidgetItem* target = topLevelItem(delta > 0 ? row - 1 : row + 1);
    if (target != nullptr)
        setCurrentItem(target);
}

void TRSSListView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT EnterReleased();
        return;
    }
    QTreeWidget::keyReleaseEvent(event);
}
