/*
 * Walks the widget trees of the given windows, collects the texts shown there and picks out those
 * that still hold an English word. visibleTexts starts one output list and one set of seen objects
 * and passes both through addWidget, addAction and addMenu, which descend into children, actions
 * and submenus; the shared set reports an object reached by two paths once and ends cycles.
 * looksEnglish judges a single text by its runs of Latin letters, and englishTexts joins the two
 * steps into printable lines. The widgets are read live, so they must exist and be shown before a
 * call.
 */
#include "VisibleTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace language_test {

namespace {

// Left as written in every language.
const QSet<QString> &namesLeftAsWritten()
{
    // Words are compared whole and with their case: "jpg" and "JPG" are both listed, while "Jpg"
    // would count as English.
    static const QSet<QString> names = {
        // file extensions and formats
        QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("png"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("tga"),
        QStringLiteral("pdf"), QStringLiteral("xls"), QStringLiteral("avi"), QStringLiteral("mp4"),
        QStringLiteral("wmv"), QStringLiteral("asf"), QStringLiteral("wav"), QStringLiteral("txt"),
        QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("PNG"),
        QStringLiteral("TIF"), QStringLiteral("TIFF"), QStringLiteral("GIF"), QStringLiteral("TGA"),
        QStringLiteral("PDF"), QStringLiteral("AVI"), QStringLiteral("MP4"), QStringLiteral("WMV"),
        QStringLiteral("ASF"), QStringLiteral("WAV"),
        // units
        QStringLiteral("px"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
        QStringLiteral("Bytes"), QStringLiteral("dpi"), QStringLiteral("fps"),
        // product names, key names
        QStringLiteral("KELVARO"), QStringLiteral("Paperlyn"), QStringLiteral("Quizmark"),
        QStringLiteral("Pictor"), QStringLiteral("Scrivo"), QStringLiteral("ScrivoXP"), QStringLiteral("Excel"),
        QStringLiteral("Word"), QStringLiteral("Microsoft"), QStringLiteral("Office"), QStringLiteral("ABBYY"),
        QStringLiteral("OmniPage"),
        QStringLiteral("WiFi"), QStringLiteral("PPT"), QStringLiteral("Slidora"), QStringLiteral("Ctrl"), QStringLiteral("Alt"),
        QStringLiteral("Shift"), QStringLiteral("Esc"), QStringLiteral("Qt"),
        // the scanner's window title, which a second start searches for
        QStringLiteral("Scanner"),
    };
    return names;
}

QString describe(const QObject *object)
{
    // A widget without an object name gives the bare class name, with no blank after it.
    const QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

QString plain(const QString &text)
{
    // Plain text is returned untouched because setHtml would collapse its line breaks. Rich text
    // is stripped, or tag names such as "span" would count as English words.
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Declared ahead because actions hold menus and menus hold actions, so the two functions call each
// other.
void addMenu(QList<VisibleText> &out, QSet<const QObject *> &seen, QMenu *menu, const QString &where);

void addAction(QList<VisibleText> &out, QSet<const QObject *> &seen, QAction *action, const QString &where)
{
    if (!action || seen.contains(action) || !action->isVisible() || action->isSeparator())
        return;
    // Marked before the submenu is entered, so a menu that leads back to this action ends here.
    seen.insert(action);
    const QString here = where + QStringLiteral(" > action ") + action->objectName();
    if (!action->text().isEmpty())
        out.append({here, action->text()});
    // Qt derives a tip from the text when none is set, and an equal one is dropped. "&File" yields
    // "File", which differs and becomes a second entry.
    if (!action->toolTip().isEmpty() && action->toolTip() != action->text())
        out.append({here + QStringLiteral(" (tip)"), action->toolTip()});
    if (action->menu())
        addMenu(out, seen, action->menu(), where);
}

void addMenu(QList<VisibleText> &out, QSet<const QObject *> &seen, QMenu *menu, const QString &where)
{
    if (!menu || seen.contains(menu))
        return;
    seen.insert(menu);
    const QString here = where + QStringLiteral(" > menu ") + menu->objectName();
    if (!menu->title().isEmpty())
        out.append({here, menu->title()});
    for (QAction *action : menu->actions())
        addAction(out, seen, action, here);
}

void addWidget(QList<VisibleText> &out, QSet<const QObject *> &seen, QWidget *widget, QWidget *top)
{
    // isVisibleTo skips a hidden child together with its subtree. A child that is a window of its
    // own, such as a dialog, is left to its own entry in the list of tops.
    if (!widget || seen.contains(widget) || !widget->isVisibleTo(top) || (widget != top && widget->isWindow()))
        return;
    seen.insert(widget);
    const QString where = describe(widget);
    if (widget->isWindow() && !widget->windowTitle().isEmpty())
        out.append({where + QStringLiteral(" (title)"), widget->windowTitle()});
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (!button->text().isEmpty())
            out.append({where, button->text()});
        if (!button->toolTip().isEmpty())
            out.append({where + QStringLiteral(" (tip)"), plain(button->toolTip())});
        if (auto *push = qobject_cast<QPushButton *>(widget))
            addMenu(out, seen, push->menu(), where);
        if (auto *tool = qobject_cast<QToolButton *>(widget))
            addMenu(out, seen, tool->menu(), where);
    }
    if (auto *group = qobject_cast<QGroupBox *>(widget); group && !group->title().isEmpty())
        out.append({where, group->title()});
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
        out.append({where, plain(label->text())});
    // Menu bars and tool bars keep their entries as actions, so this is the way into the menus of
    // a menu bar.
    for (QAction *action : widget->actions())
        addAction(out, seen, action, where);
    for (QObject *child : widget->children())
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            addWidget(out, seen, childWidget, top);
}

}  // namespace

QList<VisibleText> visibleTexts(const QList<QWidget *> &tops)
{
    QList<VisibleText> out;
    QSet<const QObject *> seen;
    for (QWidget *top : tops)
        if (top && top->isVisible())
            addWidget(out, seen, top, top);
    return out;
}

bool looksEnglish(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QString stripped = text;
    stripped.remove(QRegularExpression(QStringLiteral("[a-z]+://\\S*")));  // web addresses
    stripped.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z0-9]\\)")));  // accelerator after a translation
    // Without this an accelerator could split a short word: "O&K" would leave "O" and "K", each
    // too short for the two-letter pattern.
    stripped.remove(QLatin1Char('&'));
    for (auto it = word.globalMatch(stripped); it.hasNext();)
        if (!namesLeftAsWritten().contains(it.next().captured()))
            return true;
    return false;
}

QStringList englishTexts(const QList<QWidget *> &tops)
{
    QStringList found;
    for (const VisibleText &t : visibleTexts(tops))
        if (looksEnglish(t.text))
            found << t.where + QStringLiteral(": \"") + t.text + QLatin1Char('"');
    // Unnamed widgets of one class with the same text give identical lines, so the list's size
    // counts distinct lines, not places.
    found.removeDuplicates();
    return found;
}

QList<QWidget *> visibleTopLevels()
{
    QList<QWidget *> tops;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            tops << w;
    return tops;
}

}  // namespace language_test
