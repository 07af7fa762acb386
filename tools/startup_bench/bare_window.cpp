// The floor for the start-up measurement: a bare Qt window, a QMainWindow shown maximised with
// a black label filling it, started the way the viewer is started.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(&window);
    label->setAutoFillBackground(true);
    QPalette black = label->palette();
    black.setColor(QPalette::Window, Qt::black);
    label->setPalette(black);
    window.setCentralWidget(label);
    // Without a window manager nothing maximises the window: give it the screen's area, as the
    // viewer does.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    return app.exec();
}
