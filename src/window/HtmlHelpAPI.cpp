/*
 * Asks the HTML Help viewer to show the application's help file at its contents.
 */
#include "HtmlHelpAPI.h"

#include "platform/widgets/TApplication.h"

std::uintptr_t HtmlHelp_ShowContents() {
    const std::string help_file = Application->HelpFile();
    return HtmlHelpA(0, help_file.c_str(), HH_DISPLAY_TOC, 0);
}
