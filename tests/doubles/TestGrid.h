#pragma once

#include "tests/doubles/FakeKolomGrid.h"

#include <QWidget>

#include <utility>
#include <vector>

// A recording typed grid among widgets: a focusable widget with the FakeKolomGrid double.
class TestGrid : public QWidget, public FakeKolomGrid
{
public:
    explicit TestGrid(QWidget* parent, std::vector<TvalType> types = {valTekst}, std::int32_t rows = 1)
        : QWidget(parent), FakeKolomGrid(std::move(types), rows)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
};
