// A file that Qt takes for a platform plugin by its metadata: the key "Uxmar-Fixture" under the
// interface of Qt's platform plugins. The tests only read its metadata; it is never loaded.

#include <QObject>

class Platform_Plugin_Fixture : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "platform_plugin_fixture.json")
};

#include "platform_plugin_fixture.moc"
