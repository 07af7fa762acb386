#pragma once

#include "platform/widgets/TForm.h"
#include "state/Sky_Picture.h"

class TPanel;
class TImage;
class TLabel;
class TButton;
class TCheckBox;
class TScrollBar;
class TTrackBar;
class TStringGrid;
class TMainMenu;
class TMenuItem;

// The main window: one member per named control of its stored form, and the event handlers.
// Built empty; Load_Stored_Form creates the controls (TApplication::CreateForm runs it).
// Panel_Bild, the first child, and Image1 on it, the visible picture, come from Sky_Picture,
// the narrow side of the form that the sky view draws into.
class TForm_Main : public TForm, public Sky_Picture {
public:
    using TForm::TForm;
    ~TForm_Main() override;

    void Load_Stored_Form() override;

    // The form's children after Panel_Bild, in stacking order.
    TPanel* Panel_About{nullptr};
    TPanel* Panel_Rght{nullptr};
    TPanel* Panel_Bttm{nullptr};

    // On Panel_About.
    TImage* Image_ZerkLogo{nullptr};
    TLabel* Label_Uxmar{nullptr};
    TButton* Button_About_OK{nullptr};
    TStringGrid* StringGrid_VersionsInfo{nullptr};

    // On Panel_Rght.
    TLabel* Label_Incl{nullptr};
    TLabel* Label2{nullptr};
    TLabel* Label3{nullptr};
    TLabel* Label_Dist{nullptr};
    TLabel* Label_Angle{nullptr};
    TLabel* Label1{nullptr};
    TLabel* Label_zoom{nullptr};
    TLabel* Label4{nullptr};
    TScrollBar* ScrollBar_Zoom{nullptr};
    TCheckBox* CheckBox_Swing1{nullptr};
    TScrollBar* ScrollBar_Angle{nullptr};
    TScrollBar* ScrollBar_Dist{nullptr};
    TButton* Button_Tierkreis{nullptr};
    TButton* Button_keine{nullptr};
    TButton* Button_Alle{nullptr};
    TTrackBar* TrackBar_Incl{nullptr};

    // On Panel_Bttm.
    TLabel* Label_Azim{nullptr};
    TButton* Button_Heliozentrisch{nullptr};
    TTrackBar* TrackBar_Azim{nullptr};

    // The menu.
    TMainMenu* MainMenu1{nullptr};
    TMenuItem* File1{nullptr};
    TMenuItem* Exit1{nullptr};
    TMenuItem* Sprache1{nullptr};
    TMenuItem* N1{nullptr};
    TMenuItem* Opt_Deutsch{nullptr};
    TMenuItem* Opt_English{nullptr};
    TMenuItem* Help1{nullptr};
    TMenuItem* Help2{nullptr};
    TMenuItem* Version1{nullptr};

    // Start-up and shut-down.
    void FormCreate(TObject* Sender);
    void CheckBox_ConstClick(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The view state from the bars.
    void TrackBar_InclChange(TObject* Sender);
    void TrackBar_AzimChange(TObject* Sender);
    void ScrollBar_ZoomChange(TObject* Sender);
    void ScrollBar_AngleChange(TObject* Sender);
    void Button_HeliozentrischClick(TObject* Sender);

    // Layout.
    void FormResize(TObject* Sender);

    // Mouse steering.
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, const TPoint& MousePos,
                        bool& Handled);

    // Selection buttons.
    void Button_AlleClick(TObject* Sender);
    void Button_keineClick(TObject* Sender);
    void Button_TierkreisClick(TObject* Sender);

    // Swing.
    void CheckBox_Swing1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y);

    // Language and help.
    void Opt_DeutschClick(TObject* Sender);
    void Opt_EnglishClick(TObject* Sender);
    void Help2Click(TObject* Sender);

    // About panel and caption.
    void FormActivate(TObject* Sender);
    void Version1Click(TObject* Sender);
    void Button_About_OKClick(TObject* Sender);
};
