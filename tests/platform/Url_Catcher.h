#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's viewer in the help tests: registered with QDesktopServices as the
// handler of file URLs, it keeps what would have been opened and starts nothing.
class Url_Catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};
