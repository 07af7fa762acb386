#include "catalogue/Uxmar_Unit_Variables.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The catalogue is complete before the application object exists.
    Fill_Catalogue();
    int exit_code = 0;
    {
        QApplication app(argc, argv);
        app.setApplicationName("Uxmar");
    }
    Free_Globals();
    return exit_code;
}
