/*
 * Wraps a QMainWindow whose central widget holds the form's children, so the client size and the
 * alignment area come from that widget, not from the outer window.
 */
#include "TForm.h"

#include "Hooked_Widget.h"

#include <QMainWindow>

TForm::TForm(TComponent* owner) : TWinControl(owner, new Hooked_Widget<QMainWindow>(this)) {
    // The central widget is made here so that Container_Widget and the client size always have a
    // widget to return.
    auto* client = new QWidget(Window());
    Window()->setCentralWidget(client);
}

QMainWindow* TForm::Window() const {
    return static_cast<QMainWindow*>(Widget());
}

QWidget* TForm::Container_Widget() const {
    return Window()->centralWidget();
}

int TForm::ClientWidth() const {
    return Container_Widget()->width();
}
int TForm::ClientHeight() const {
    return Container_Widget()->height();
}

TWinControl::Client_Area TForm::Align_Area() const {
    return {0, 0, ClientWidth(), ClientHeight()};
}

void TForm::SetCaption(const std::string& caption) {
    m_caption = caption;
    Window()->setWindowTitle(QString::fromLatin1(caption.c_str()));
}

void TForm::Show_Maximized() {
    Window()->showMaximized();
}
