// A plugin that names the charts' interface in its metadata and does not serve it: its object is no factory, so
// the program refuses it and unloads it again.
#include "app/chartapi/ChartInterface.h"

#include <QObject>
#include <QtPlugin>

class SilentChartPlugin final : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZORPA_CHART_FACTORY_IID)
};

#include "SilentPlugin.moc"
