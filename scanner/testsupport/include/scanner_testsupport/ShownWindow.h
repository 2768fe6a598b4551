#pragma once
// The scanner's window on a real display.

class MainWindow;

namespace scanner_test {

// Shows the window maximised and waits until it is exposed, maximised and
// shows its first camera frame (15 seconds at the most). False if it does
// not get there.
bool showMaximisedLive(MainWindow *window);

}  // namespace scanner_test
