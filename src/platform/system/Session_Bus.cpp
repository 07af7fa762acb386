#include "Session_Bus.h"

#include <QDBusConnection>

void Connect_Session_Bus() {
    // Without a bus the answer is a connection that is not connected, kept all the same: the
    // accessibility layer then does without it, as it would have.
    QDBusConnection::sessionBus();
}
