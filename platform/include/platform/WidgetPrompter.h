#pragma once
// Prompter that shows Qt's own modal dialogs (GUI thread only).

#include "platform/Prompter.h"

namespace platform {

class WidgetPrompter : public Prompter {
public:
    QMessageBox::StandardButton ask(const MessageRequest &request) override;
    FileAnswer askFiles(const FileRequest &request) override;
    InputAnswer askInput(const InputRequest &request) override;
};

}  // namespace platform
