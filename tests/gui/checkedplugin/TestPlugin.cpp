// A plugin compiled once per build name (CHECKED_TEST_BUILD): two builds of one module, told apart by their bytes and
// by what their object says.
#include "tests/gui/checkedplugin/TestPluginInterface.h"

#include <QObject>

class CheckedTestPlugin final : public QObject, public CheckedTestInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZORPA_CHECKED_TEST_IID)
    Q_INTERFACES(CheckedTestInterface)

public:
    [[nodiscard]] const char* Build() const override { return CHECKED_TEST_BUILD; }
};

#include "TestPlugin.moc"
