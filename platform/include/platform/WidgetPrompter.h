#pragma once
// Prompter that shows Qt's own dialogs (GUI thread only): modal ones that
// wait for the answer, and message boxes that do not (notify). A message
// with a part of the screen to keep clear of shows in the middle of the
// screen, or beside that part when the middle is taken.

#include "platform/Prompter.h"

namespace platform {

class WidgetPrompter : public Prompter {
public:
    QMessageBox::StandardButton ask(const MessageRequest &request) override;
    FileAnswer askFiles(const FileRequest &request) override;
    InputAnswer askInput(const InputRequest &request) override;
    void notify(const MessageRequest &request, MessageAnswered answered = {}) override;
};

}  // namespace platform
