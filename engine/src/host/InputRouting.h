// What both hosts do with the platform's events once translated: the back key and the application's
// background and foreground notices.
#pragma once

namespace eng::host {

void dispatchBackKey();
// Calls the application's notice once per change: a second background event in a row is ignored.
void enterBackground();
void enterForeground();
// A new host starts in the foreground, whatever an earlier host of this process was left in.
void startInForeground();

}  // namespace eng::host
