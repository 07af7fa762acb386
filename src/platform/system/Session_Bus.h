#pragma once

// Connects to the desktop's session bus, or finds that there is none, as Qt's accessibility
// layer does on the user-interface thread when the first control shows a text. Qt keeps the
// outcome for every later asker, whichever thread asked first, and an asker that comes while
// the connection is under way waits for it. Needs the application object; may run on any
// thread.
void Connect_Session_Bus();
