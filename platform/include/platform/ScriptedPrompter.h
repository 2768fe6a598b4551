#pragma once
// Prompter for tests: answers from queues filled beforehand and records every
// request. A request with no answer queued gets the headless default and is
// counted in unanswered(). A message shown without waiting (notify) is
// recorded among the messages and answered the same way once the event loop
// runs again, or, with showNotices(true), shown for real (WidgetPrompter).

#include "platform/Prompter.h"
#include "platform/WidgetPrompter.h"

#include <QList>
#include <QQueue>

namespace platform {

class ScriptedPrompter : public Prompter {
public:
    void answerMessage(QMessageBox::StandardButton button) { messageAnswers_.enqueue(button); }
    void answerFiles(const QStringList &paths, const QString &selectedFilter = QString());
    void cancelFiles() { fileAnswers_.enqueue(FileAnswer()); }
    void answerInput(const QVariant &value);
    void cancelInput() { inputAnswers_.enqueue(InputAnswer()); }

    QList<MessageRequest> messages() const { return messages_; }
    QList<FileRequest> fileRequests() const { return fileRequests_; }
    QList<InputRequest> inputRequests() const { return inputRequests_; }
    int unanswered() const { return unanswered_; }
    // The messages that came through notify, in order (among messages() too).
    QList<MessageRequest> notices() const { return notices_; }
    void showNotices(bool on) { showNotices_ = on; }
    // Queued answers not used yet.
    int pending() const { return messageAnswers_.size() + fileAnswers_.size() + inputAnswers_.size(); }

    QMessageBox::StandardButton ask(const MessageRequest &request) override;
    FileAnswer askFiles(const FileRequest &request) override;
    InputAnswer askInput(const InputRequest &request) override;
    void notify(const MessageRequest &request, MessageAnswered answered = {}) override;

private:
    WidgetPrompter widgets_;
    bool showNotices_ = false;
    QList<MessageRequest> notices_;
    QQueue<QMessageBox::StandardButton> messageAnswers_;
    QQueue<FileAnswer> fileAnswers_;
    QQueue<InputAnswer> inputAnswers_;
    QList<MessageRequest> messages_;
    QList<FileRequest> fileRequests_;
    QList<InputRequest> inputRequests_;
    int unanswered_ = 0;
};

}  // namespace platform
