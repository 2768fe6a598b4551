#pragma once
// Prompter for tests: answers from queues filled beforehand and records every
// request. A request with no answer queued gets the headless default and is
// counted in unanswered().

#include "platform/Prompter.h"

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
    // Queued answers not used yet.
    int pending() const { return messageAnswers_.size() + fileAnswers_.size() + inputAnswers_.size(); }

    QMessageBox::StandardButton ask(const MessageRequest &request) override;
    FileAnswer askFiles(const FileRequest &request) override;
    InputAnswer askInput(const InputRequest &request) override;

private:
    QQueue<QMessageBox::StandardButton> messageAnswers_;
    QQueue<FileAnswer> fileAnswers_;
    QQueue<InputAnswer> inputAnswers_;
    QList<MessageRequest> messages_;
    QList<FileRequest> fileRequests_;
    QList<InputRequest> inputRequests_;
    int unanswered_ = 0;
};

}  // namespace platform
