#pragma once

#include "TComponent.h"

#include <string>

class TForm;

// The application object over the Qt application: one per program, reached as Application.
// Terminate posts a request; whichever dispatch meets it (the main loop's or a nested
// ProcessMessages) marks the application as terminating; Run returns once control is back in
// its own loop and the application is marked.
class TApplication : public TComponent {
public:
    // Of the command line only the program's name is handed on to Qt: the program reads none.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Sets up what the program shares with Qt before its forms are made.
    void Initialize();
    const std::string& HelpFile() const { return m_help_file; }
    void SetHelpFile(const std::string& file) { m_help_file = file; }
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title);
    // The full path of the program's file, as the bytes the system holds, whatever their
    // encoding; the path it was started from, also once that file has been replaced or deleted.
    // Where that path is too long for the system to tell, the running image (/proc/self/exe),
    // which opens the program's own file in this process.
    std::string ExeName() const;

    // Stores the new form in `reference` before constructing it further, loads it, runs its
    // OnCreate; the first form created becomes the main form.
    template <typename Form> void CreateForm(Form*& reference) {
        reference = new Form(this);
        Form_Created(reference);
    }
    TForm* MainForm() const { return m_main_form; }

    // Shows the main form (maximised) and dispatches messages until the application is marked.
    void Run();
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return m_terminated; }

private:
    void Form_Created(TForm* form);
    std::string m_help_file;
    std::string m_title;
    TForm* m_main_form{nullptr};
    bool m_terminated{false};
    struct Impl;
    Impl* m_impl;
};

extern TApplication* Application;
