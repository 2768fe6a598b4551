#pragma once
// Answers every question by itself and writes it to stderr, for runs where
// nobody can click: a message box gets its default button (pressing Enter),
// an input dialog accepts the proposed value, a file chooser is cancelled.
// A message shown without waiting (notify) is answered the same way once
// the event loop runs again.

#include "platform/Prompter.h"

namespace platform {

// The button Enter would press: the default button when it is one of the
// buttons; else the first of Ok, Save, Open, Yes, YesToAll, SaveAll, Retry,
// Ignore, Apply, Close that is offered; else the lowest-valued button; Ok
// when no button is given (QMessageBox then shows Ok).
QMessageBox::StandardButton defaultAnswer(const MessageRequest &request);
// The proposed value: the text, the current item (cancel when there is none),
// the number clamped to its range.
InputAnswer defaultAnswer(const InputRequest &request);

class HeadlessPrompter : public Prompter {
public:
    QMessageBox::StandardButton ask(const MessageRequest &request) override;
    FileAnswer askFiles(const FileRequest &request) override;
    InputAnswer askInput(const InputRequest &request) override;
    void notify(const MessageRequest &request, MessageAnswered answered = {}) override;
};

}  // namespace platform
