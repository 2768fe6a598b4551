#include "platform/WidgetPrompter.h"

#include "platform/DesktopPanel.h"
#include "platform/MessagePlacement.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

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

// Room for a window manager's frame around a box not framed yet.
const QMargins kFrameAllowance(8, 32, 8, 8);
// Free space kept between the box and what it stays clear of.
const int kClearGap = 16;

void setUp(QMessageBox &box, const MessageRequest &request)
{
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it)
        if (QAbstractButton *button = box.button(it.key()))
            button->setText(it.value());
    if (request.defaultButton != QMessageBox::NoButton)
        if (QPushButton *button = qobject_cast<QPushButton *>(box.button(request.defaultButton)))
            box.setDefaultButton(button);
}

// A box with a part of the screen to keep clear of goes to the middle of
// its parent's screen, else out of the way of that part. Called once it
// shows: a message box takes its size as it shows.
void place(QMessageBox &box, const MessageRequest &request)
{
    if (request.keepClear.isNull())
        return;
    const QWidget *parent = request.parent ? request.parent->window() : nullptr;
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QSize framed = box.size().grownBy(kFrameAllowance);
    box.move(clearPlace(framed, room, request.keepClear, room.center(), kClearGap));
}

// Keeps a box above its owner window: a change of window flags gives the
// owner a new native window, and the box's window manager hint would still
// name the old one (a full-screen owner would then cover the box).
class OwnerFollower : public QObject {
public:
    OwnerFollower(QWidget *box, QWidget *owner) : QObject(box), box_(box), owner_(owner)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == owner_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
            QTimer::singleShot(0, this, [this] {
                if (owner_ && box_ && box_->isVisible() && owner_->internalWinId()) {
                    keepAbove(box_, owner_);
                    box_->raise();
                }
            });
        return false;
    }

private:
    QPointer<QWidget> box_;
    QPointer<QWidget> owner_;
};

}  // namespace

QMessageBox::StandardButton WidgetPrompter::ask(const MessageRequest &request)
{
    // As QMessageBox's static functions do.
    QMessageBox box(boxIcon(request.icon), request.title, request.text, request.buttons, request.parent);
    setUp(box, request);
    if (!request.keepClear.isNull())
        QTimer::singleShot(0, &box, [&box, request] { place(box, request); });
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

void WidgetPrompter::notify(const MessageRequest &request, MessageAnswered answered)
{
    auto *box = new QMessageBox(boxIcon(request.icon), request.title, request.text, request.buttons, request.parent);
    box->setObjectName(QStringLiteral("notifiedMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Shown beside windows that stay on top, and not modal: the program
    // goes on taking input while it shows.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setWindowModality(Qt::NonModal);
    setUp(*box, request);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered](int) {
        if (!answered)
            return;
        QAbstractButton *clicked = box->clickedButton();
        answered(clicked ? box->standardButton(clicked) : QMessageBox::Cancel);
    });
    if (request.parent)
        new OwnerFollower(box, request.parent->window());
    box->show();
    place(*box, request);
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
