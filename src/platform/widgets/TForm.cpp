#include "TForm.h"

#include "Hooked_Widget.h"
#include "Shift_State.h"
#include "TApplication.h"
#include "platform/system/Font_Substitutes.h"
#include "platform/system/Window_Manager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace {

// The program's active form: activation from another program does not change it, so a form
// hears OnActivate only when it takes over from no form or from another form of the program.
TForm* Active_Form = nullptr;

TWindowState State_Of(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized)
        return TWindowState::wsMinimized;
    if (states & Qt::WindowMaximized)
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

} // namespace

// The window: reports moves, activation, state changes and the close box to the form. The close
// box never closes the window by itself; the form decides.
class Form_Window : public Hooked_Widget<QMainWindow> {
public:
    explicit Form_Window(TForm* form) : Hooked_Widget<QMainWindow>(form), m_form(form) {}
    void Detach_Form() {
        m_form = nullptr;
        Detach();
    }

    void setVisible(bool visible) override {
        if (visible && !isVisible() && m_form) {
            if (m_form->WindowState() == TWindowState::wsMaximized && !Window_Manager_Running()) {
                // Nobody will maximise the window once it is mapped: give it the area now, so
                // the first layout and the first frame are those of the maximised window.
                setGeometry(screen()->availableGeometry());
            }
            m_form->Apply_Window_State();
        }
        Hooked_Widget<QMainWindow>::setVisible(visible);
        if (visible && m_form)
            m_form->Window_Shown();
    }

protected:
    bool event(QEvent* e) override {
        const bool result = Hooked_Widget<QMainWindow>::event(e);
        if (m_form && e->type() == QEvent::WindowActivate)
            m_form->Window_Activated();
        if (m_form && e->type() == QEvent::WindowStateChange)
            m_form->Window_State_Changed();
        return result;
    }
    void moveEvent(QMoveEvent* e) override {
        Hooked_Widget<QMainWindow>::moveEvent(e);
        if (m_form)
            m_form->Window_Moved();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (m_form)
            m_form->Close();
    }

private:
    TForm* m_form;
};

namespace {

// The client area: its size changes are the form's resizes.
class Client_Widget : public QWidget {
public:
    Client_Widget(TForm* form, QWidget* parent) : QWidget(parent), m_form(form) {}
    void Detach_Form() { m_form = nullptr; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (m_form)
            m_form->Client_Resized();
    }

private:
    TForm* m_form;
};

// Sees each wheel turn once, as it reaches the window, before any control does.
class Wheel_Watch : public QObject {
public:
    Wheel_Watch(TForm* form, QObject* parent) : QObject(parent), m_form(form) {}
    void Detach_Form() { m_form = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (m_form && e->type() == QEvent::Wheel)
            return m_form->Window_Wheel(static_cast<QWheelEvent*>(e));
        return false;
    }

private:
    TForm* m_form;
};

Form_Window* Window_Of(const TForm* form) {
    return static_cast<Form_Window*>(form->Widget());
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new Form_Window(this)) {
    Substitute_Missing_Fonts();
    Window()->setCentralWidget(new Client_Widget(this, Window()));
    // A form is hidden until it is shown.
    SetVisible(false);
}

TForm::~TForm() {
    if (Active_Form == this)
        Active_Form = nullptr;
    // Children and the window go in the base destructors; no report may reach this form then.
    if (Window_Of(this)) {
        Window_Of(this)->Detach_Form();
        static_cast<Client_Widget*>(Container_Widget())->Detach_Form();
        if (m_wheel_watch)
            static_cast<Wheel_Watch*>(m_wheel_watch)->Detach_Form();
    }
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

void TForm::SetWindowState(TWindowState state) {
    m_window_state = state;
    // A hidden window only keeps the state: telling Qt now would create the native window,
    // and docking must wait until the window is shown.
    if (Window()->isVisible())
        Apply_Window_State();
}

void TForm::Apply_Window_State() {
    Qt::WindowStates states =
        Window()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (m_window_state == TWindowState::wsMaximized)
        states |= Qt::WindowMaximized;
    else if (m_window_state == TWindowState::wsMinimized)
        states |= Qt::WindowMinimized;
    Window()->setWindowState(states);
}

void TForm::SetColor(const QColor& color) {
    QWidget* client = Container_Widget();
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, color);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
}

void TForm::SetFont(const std::string& family, int char_height, bool bold) {
    Window()->setFont(Pixel_Font(family, char_height, bold));
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        // The window stays on the screen until the message loop has ended.
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize:
        SetWindowState(TWindowState::wsMinimized);
        break;
    case TCloseAction::caFree:
        Hide_Window();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
        break;
    default:
        Hide_Window();
        break;
    }
}

void TForm::Hide_Window() {
    // The window may have been shown through Qt directly, past the control's own flag.
    SetVisible(false);
    Window()->hide();
}

void TForm::Show_Maximized() {
    SetWindowState(TWindowState::wsMaximized);
    SetVisible(true);
    Window()->setVisible(true);
    // A newly shown main window takes the focus, as it would on the desktop it was designed
    // for; without a window manager nobody else would give it.
    Window()->activateWindow();
}

void TForm::Apply_Geometry() {
    // Left and Top place the frame; Width and Height include it.
    m_placed_bounds = {Left(), Top(), Width(), Height()};
    m_placed = true;
    const QMargins frame = Frame_Within_Placed_Bounds();
    // Before the window manager has framed the window its frame is not known, and the outer
    // size becomes the client size; the bounds are kept to be placed again once it is known.
    m_placed_before_frame = frame.isNull();
    // The move reports the window's geometry back at once, which overwrites the bounds with
    // the old size; the size is taken from what was set.
    const Bounds placed = m_placed_bounds;
    Window()->move(placed.Left, placed.Top);
    Window()->resize(std::max(0, placed.Width - frame.left() - frame.right()),
                     std::max(0, placed.Height - frame.top() - frame.bottom()));
}

void TForm::Widget_Resized() {
    Take_Outer_Bounds();
    if (m_window_state == TWindowState::wsMaximized)
        m_maximized_geometry = Window_Client_Area(Window()->windowHandle());
    Place_Within_Frame();
}

void TForm::Take_Outer_Bounds() {
    // The frame as the window system holds it now: the toolkit's idea of it can lag behind
    // (after openbox has restored a maximised window, the toolkit keeps the maximised frame
    // until the window is moved).
    const QRect client = Window()->geometry();
    const QMargins frame =
        m_placed ? Frame_Within_Placed_Bounds() : Window_Frame(Window()->windowHandle());
    Take_Bounds(client.x() - frame.left(), client.y() - frame.top(),
                client.width() + frame.left() + frame.right(),
                client.height() + frame.top() + frame.bottom());
}

void TForm::Window_Moved() {
    Widget_Resized();
}

void TForm::Client_Resized() {
    Realign();
    if (Window()->isVisible() && OnResize)
        OnResize(this);
}

void TForm::Window_State_Changed() {
    m_window_state = State_Of(Window()->windowState());
    // A window placed before it had a frame (a main window shown maximised at once) is
    // restored now: the window manager gives back the client size that the outer size became
    // then. It gets the outer size it was given, once the restored window's frame is known.
    m_frame_fixes_left = 0;
    if (m_window_state == TWindowState::wsNormal && m_placed_before_frame &&
        Window()->windowHandle()) {
        m_placed_before_frame = false;
        m_frame_fixes_left = 4;
        Place_Within_Frame();
    }
}

QMargins TForm::Frame_Within_Placed_Bounds() const {
    // Any client may state a frame: one that would leave the window placed no client area
    // counts as none, or the toolkit would unmap the window and leave nothing to reach.
    return Window_Frame(Window()->windowHandle(),
                        QSize(m_placed_bounds.Width, m_placed_bounds.Height));
}

void TForm::Place_Within_Frame() {
    // The restore may be reported before the restored geometry: wait for it then. The toolkit
    // may not have heard of the restored frame yet, so frame and place are asked of the window
    // system; every new geometry or frame it reports is looked at until the window has the
    // outer size. A few tries, not an endless tug with a window manager that will not take it.
    const QWindow* handle = Window()->windowHandle();
    if (m_frame_fixes_left <= 0 || m_placing_within_frame || !handle)
        return;
    const QRect now = Window_Client_Area(handle);
    const QMargins frame = Frame_Within_Placed_Bounds();
    if (now == m_maximized_geometry || frame.isNull())
        return;
    const QRect client(m_placed_bounds.Left + frame.left(), m_placed_bounds.Top + frame.top(),
                       std::max(0, m_placed_bounds.Width - frame.left() - frame.right()),
                       std::max(0, m_placed_bounds.Height - frame.top() - frame.bottom()));
    if (now == client) {
        m_frame_fixes_left = 0;
        return;
    }
    --m_frame_fixes_left;
    m_placing_within_frame = true;
    Window()->setGeometry(client);
    m_placing_within_frame = false;
}

void TForm::Window_Activated() {
    if (Active_Form == this)
        return;
    Active_Form = this;
    if (OnActivate)
        OnActivate(this);
}

bool TForm::Window_Wheel(QWheelEvent* event) {
    // Only the vertical wheel counts; a sideways turn or a touchpad's pause carries no delta.
    const int delta = event->angleDelta().y();
    if (!OnMouseWheel || delta == 0)
        return false;
    bool handled = false;
    const QPoint global = event->globalPosition().toPoint();
    const TPoint mouse_pos{global.x(), global.y()};
    OnMouseWheel(this, Shift_State(event->modifiers(), event->buttons()), delta, mouse_pos,
                 handled);
    return handled;
}

void TForm::Window_Shown() {
    if (m_wheel_watch || !Window()->windowHandle())
        return;
    m_wheel_watch = new Wheel_Watch(this, Window());
    Window()->windowHandle()->installEventFilter(m_wheel_watch);
    // A new frame may come without a move or resize: the bounds follow every report.
    m_frame_reports = std::make_unique<Frame_Reports>(Window()->windowHandle(), [this] {
        Take_Outer_Bounds();
        Place_Within_Frame();
    });
}
