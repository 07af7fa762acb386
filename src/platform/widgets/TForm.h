#pragma once

#include "TWinControl.h"

#include <QColor>
#include <QMargins>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

class Frame_Reports;
class QMainWindow;
class QWheelEvent;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            const TPoint& MousePos, bool& Handled)>;

// A top-level window. Its children are placed in the client area below the menu bar. Left, Top,
// Width and Height are the window's outer bounds, frame included, and follow the user's moves
// and resizes and the window manager's changes of the frame.
//
// Events: OnResize runs at every change of the client area's size while the window is shown
// (so never before the window is first shown, and before it is first painted). OnActivate runs
// when the window becomes the program's active form, not when the user comes back from another
// program. OnMouseWheel sees every wheel turn over the window first; unless the handler sets
// Handled the control under the pointer acts on it as usual. OnClose runs from Close() and from
// the window's close box; the window itself stays open unless the action says otherwise, and
// closing the application's main form ends the application.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner = nullptr);
    ~TForm() override;

    QMainWindow* Window() const;
    QWidget* Container_Widget() const override;

    int ClientWidth() const;
    int ClientHeight() const;
    Client_Area Align_Area() const override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    // Maximised or minimised takes effect when the window is shown, or at once if it is.
    TWindowState WindowState() const { return m_window_state; }
    void SetWindowState(TWindowState state);

    void SetColor(const QColor& color);
    // The font every control of the form uses unless it sets its own; character height in
    // pixels without internal leading.
    void SetFont(const std::string& family, int char_height, bool bold);

    // Runs OnClose; unless it answers caNone, ends the application (main form) or hides,
    // minimises or frees the window as the action says.
    void Close();

    // Builds the form's controls from its stored description; TApplication::CreateForm runs it
    // after construction and before OnCreate. A plain form has nothing stored.
    virtual void Load_Stored_Form() {}

    // Shows the window maximised (the main form, from TApplication::Run). Where no window
    // manager maximises windows, the window takes the screen's available area itself, so that
    // its first layout is already the maximised one.
    virtual void Show_Maximized();

    TNotifyEvent OnCreate;
    TNotifyEvent OnResize;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TMouseWheelEvent OnMouseWheel;

    // Reports from the window's widgets.
    void Widget_Resized() override;
    void Window_Moved();
    void Client_Resized();
    void Window_Activated();
    void Window_State_Changed();
    bool Window_Wheel(QWheelEvent* event);
    void Window_Shown();
    void Apply_Window_State();

protected:
    void Apply_Geometry() override;

private:
    void Hide_Window();
    // Left, Top, Width and Height from the client area and the frame around it.
    void Take_Outer_Bounds();
    std::string m_caption;
    // After a restore: gives the window the bounds last set, frame included.
    void Place_Within_Frame();
    // The bounds last set by the program, whether it has set any, and whether the frame was
    // unknown then.
    struct Bounds {
        int Left, Top, Width, Height;
    } m_placed_bounds{};
    bool m_placed{false};
    bool m_placed_before_frame{false};
    // The frame, if the window can wear it at the outer size last set with a client area of
    // at least 1 x 1; else none.
    QMargins Frame_Within_Placed_Bounds() const;
    int m_frame_fixes_left{0};
    bool m_placing_within_frame{false};
    QRect m_maximized_geometry; // the client area's, as last seen maximised
    // Every new geometry and frame, from the window's first show on.
    std::unique_ptr<Frame_Reports> m_frame_reports;
    TWindowState m_window_state{TWindowState::wsNormal};
    QObject* m_wheel_watch{nullptr}; // owned by the window
};
