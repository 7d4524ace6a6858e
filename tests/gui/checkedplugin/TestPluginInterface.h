#pragma once

#include <QtPlugin>

// The interface of the test plugin built twice (TestPlugin.cpp): each build's object names its build.
class CheckedTestInterface
{
public:
    virtual ~CheckedTestInterface() = default;
    [[nodiscard]] virtual const char* Build() const = 0;
};

#define ZORPA_CHECKED_TEST_IID "org.zorpa.test.CheckedPlugin/1"
Q_DECLARE_INTERFACE(CheckedTestInterface, ZORPA_CHECKED_TEST_IID)
