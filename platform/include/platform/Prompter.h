#pragma once
// The one way the programs ask the user something: message boxes, file and
// folder choosers, input dialogs. Tests install a ScriptedPrompter; headless
// runs answer by themselves (HeadlessPrompter) instead of blocking.

#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QRect>
#include <QVariant>

#include <functional>

namespace platform {

enum class MessageIcon { Information, Warning, Critical, Question };

struct MessageRequest {
    MessageIcon icon = MessageIcon::Information;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Texts shown on some of the buttons instead of the standard ones.
    QMap<QMessageBox::StandardButton, QString> buttonTexts;
    // A part of the screen, in global coordinates, the box stays clear of
    // (a panel that stays on top of it); null for none.
    QRect keepClear;
};

// Gets the button that closed a message shown with Prompter::notify.
using MessageAnswered = std::function<void(QMessageBox::StandardButton)>;

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, Directory };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::OpenFile;
    QWidget *parent = nullptr;
    QString caption;
    QString dir;
    QString filter;
    QString selectedFilter;  // the filter chosen at first
    QFileDialog::Options options;
};

struct FileAnswer {
    QStringList paths;  // empty: cancelled
    QString selectedFilter;
};

enum class InputKind { Text, Item, Int, Double };

struct InputRequest {
    InputKind kind = InputKind::Text;
    QWidget *parent = nullptr;
    QString title;
    QString label;
    QString text;  // Text: the proposed text
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QStringList items;  // Item
    int current = 0;
    bool editable = true;
    double value = 0;  // Int, Double
    double minimum = -2147483647;
    double maximum = 2147483647;
    double step = 1;
    int decimals = 1;
};

struct InputAnswer {
    bool ok = false;
    QVariant value;  // QString, int or double by kind
};

class Prompter {
public:
    virtual ~Prompter();

    virtual QMessageBox::StandardButton ask(const MessageRequest &request) = 0;
    virtual FileAnswer askFiles(const FileRequest &request) = 0;
    virtual InputAnswer askInput(const InputRequest &request) = 0;
    // Shows a message without waiting for it: the program goes on running
    // and taking input while it shows. `answered` (may be empty) gets the
    // button once the message is closed.
    virtual void notify(const MessageRequest &request, MessageAnswered answered = {}) = 0;

    // A warning with an OK button through notify().
    void notifyWarning(QWidget *parent, const QString &title, const QString &text,
                       const QRect &keepClear = QRect(), MessageAnswered answered = {});

    // Shaped like Qt's static functions, so call sites read as before.
    QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    QString getOpenFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                            const QString &dir = QString(), const QString &filter = QString(),
                            QString *selectedFilter = nullptr, QFileDialog::Options options = {});
    QStringList getOpenFileNames(QWidget *parent = nullptr, const QString &caption = QString(),
                                 const QString &dir = QString(), const QString &filter = QString(),
                                 QString *selectedFilter = nullptr, QFileDialog::Options options = {});
    QString getSaveFileName(QWidget *parent = nullptr, const QString &caption = QString(),
                            const QString &dir = QString(), const QString &filter = QString(),
                            QString *selectedFilter = nullptr, QFileDialog::Options options = {});
    QString getExistingDirectory(QWidget *parent = nullptr, const QString &caption = QString(),
                                 const QString &dir = QString(),
                                 QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    QString getText(QWidget *parent, const QString &title, const QString &label,
                    QLineEdit::EchoMode echo = QLineEdit::Normal, const QString &text = QString(),
                    bool *ok = nullptr);
    QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                    int current = 0, bool editable = true, bool *ok = nullptr);
    int getInt(QWidget *parent, const QString &title, const QString &label, int value = 0,
               int minimum = -2147483647, int maximum = 2147483647, int step = 1, bool *ok = nullptr);
    double getDouble(QWidget *parent, const QString &title, const QString &label, double value = 0,
                     double minimum = -2147483647, double maximum = 2147483647, int decimals = 1,
                     bool *ok = nullptr);

protected:
    // Gives `answered` (when set) the answer once the caller's call has
    // returned, as a shown box answers.
    static void answerLater(const MessageAnswered &answered, QMessageBox::StandardButton answer);

private:
    QString oneFile(FileDialogKind kind, QWidget *parent, const QString &caption, const QString &dir,
                    const QString &filter, QString *selectedFilter, QFileDialog::Options options);
    QMessageBox::StandardButton message(MessageIcon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton);
};

// True when nobody can answer a dialog: SUITE_HEADLESS=1, no QApplication, or
// the offscreen/minimal platform.
bool isHeadless();

// The prompter in use: the installed one, else HeadlessPrompter when headless,
// else WidgetPrompter.
Prompter &prompter();
// Installs a prompter (not owned; nullptr goes back to the default). Returns the previous one.
Prompter *setPrompter(Prompter *prompter);

// Installs a prompter for the life of this object (tests).
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter &prompter) : previous_(setPrompter(&prompter)) {}
    ~ScopedPrompter() { setPrompter(previous_); }
    ScopedPrompter(const ScopedPrompter &) = delete;
    ScopedPrompter &operator=(const ScopedPrompter &) = delete;

private:
    Prompter *previous_;
};

}  // namespace platform
