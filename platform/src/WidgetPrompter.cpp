#include "platform/WidgetPrompter.h"

#include <QInputDialog>
#include <QPushButton>

namespace platform {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox::StandardButton WidgetPrompter::ask(const MessageRequest &request)
{
    // As QMessageBox's static functions do.
    QMessageBox box(boxIcon(request.icon), request.title, request.text, request.buttons, request.parent);
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it)
        if (QAbstractButton *button = box.button(it.key()))
            button->setText(it.value());
    if (request.defaultButton != QMessageBox::NoButton)
        if (QPushButton *button = qobject_cast<QPushButton *>(box.button(request.defaultButton)))
            box.setDefaultButton(button);
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

FileAnswer WidgetPrompter::askFiles(const FileRequest &request)
{
    FileAnswer answer;
    answer.selectedFilter = request.selectedFilter;
    QString *filter = &answer.selectedFilter;
    switch (request.kind) {
    case FileDialogKind::OpenFile: {
        const QString path =
            QFileDialog::getOpenFileName(request.parent, request.caption, request.dir, request.filter, filter,
                                         request.options);
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    case FileDialogKind::OpenFiles:
        answer.paths = QFileDialog::getOpenFileNames(request.parent, request.caption, request.dir, request.filter,
                                                     filter, request.options);
        break;
    case FileDialogKind::SaveFile: {
        const QString path =
            QFileDialog::getSaveFileName(request.parent, request.caption, request.dir, request.filter, filter,
                                         request.options);
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    case FileDialogKind::Directory: {
        const QString path =
            QFileDialog::getExistingDirectory(request.parent, request.caption, request.dir, request.options);
        if (!path.isEmpty())
            answer.paths << path;
        break;
    }
    }
    return answer;
}

InputAnswer WidgetPrompter::askInput(const InputRequest &request)
{
    InputAnswer answer;
    switch (request.kind) {
    case InputKind::Text:
        answer.value = QInputDialog::getText(request.parent, request.title, request.label, request.echo,
                                             request.text, &answer.ok);
        break;
    case InputKind::Item:
        answer.value = QInputDialog::getItem(request.parent, request.title, request.label, request.items,
                                             request.current, request.editable, &answer.ok);
        break;
    case InputKind::Int:
        answer.value = QInputDialog::getInt(request.parent, request.title, request.label,
                                            static_cast<int>(request.value), static_cast<int>(request.minimum),
                                            static_cast<int>(request.maximum), static_cast<int>(request.step),
                                            &answer.ok);
        break;
    case InputKind::Double:
        answer.value = QInputDialog::getDouble(request.parent, request.title, request.label, request.value,
                                               request.minimum, request.maximum, request.decimals, &answer.ok);
        break;
    }
    return answer;
}

}  // namespace platform
