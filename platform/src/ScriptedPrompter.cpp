/*
 * Answers prompts from queued answers instead of the user and logs the requests for later
 * inspection. Answers leave their queue in the order they went in, each used once. When a queue is
 * empty the call still returns, with a default or an empty file answer, and unanswered_ goes up by
 * one. Notices go through ask() unless showNotices_ hands them to real widgets.
 */
#include "platform/ScriptedPrompter.h"

#include "platform/HeadlessPrompter.h"

namespace platform {

void ScriptedPrompter::answerFiles(const QStringList &paths, const QString &selectedFilter)
{
    FileAnswer answer;
    answer.paths = paths;
    answer.selectedFilter = selectedFilter;
    fileAnswers_.enqueue(answer);
}

void ScriptedPrompter::answerInput(const QVariant &value)
{
    InputAnswer answer;
    answer.ok = true;
    answer.value = value;
    inputAnswers_.enqueue(answer);
}

QMessageBox::StandardButton ScriptedPrompter::ask(const MessageRequest &request)
{
    messages_.append(request);
    if (messageAnswers_.isEmpty()) {
        ++unanswered_;
        return defaultAnswer(request);
    }
    return messageAnswers_.dequeue();
}

void ScriptedPrompter::notify(const MessageRequest &request, MessageAnswered answered)
{
    notices_.append(request);
    if (showNotices_) {
        // This branch bypasses ask(), so it logs the request itself; appending before the if would
        // log unshown notices twice.
        messages_.append(request);
        widgets_.notify(request, std::move(answered));
        return;
    }
    const QMessageBox::StandardButton answer = ask(request);
    answerLater(answered, answer);
}

FileAnswer ScriptedPrompter::askFiles(const FileRequest &request)
{
    fileRequests_.append(request);
    if (fileAnswers_.isEmpty()) {
        ++unanswered_;
        return FileAnswer();
    }
    return fileAnswers_.dequeue();
}

InputAnswer ScriptedPrompter::askInput(const InputRequest &request)
{
    inputRequests_.append(request);
    if (inputAnswers_.isEmpty()) {
        ++unanswered_;
        return defaultAnswer(request);
    }
    return inputAnswers_.dequeue();
}

}  // namespace platform
