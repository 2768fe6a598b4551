/*
 * Builds a dialog with a picture preview above two columns of labelled fields. The form first
 * creates an ordinary graphics view, which the constructor swaps for a QImageView on the dialog's
 * own scene. The scene has no parent, so the destructor must detach the views and delete it
 * itself.
 */
#include "scanner/DialogFaPiao.h"

#include "presenter/QImageView.h"
#include "presenter/QMutilPdfImageScene.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void Ui_DialogFaPiao::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("DialogFaPiao"));
    dialog->resize(623, 453);
    dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_4 = new QVBoxLayout(dialog);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    graphicsView = new QGraphicsView(dialog);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    verticalLayout_4->addWidget(graphicsView);
    // Created without a parent; the later addLayout() call gives it to the outer layout, which
    // then owns it. The other inner layouts work the same way.
    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto row = [](const char *name) {
        auto *l = new QHBoxLayout;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto labelOf = [dialog](const char *name) {
        auto *l = new QLabel(dialog);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [dialog](const char *name) {
        // The dialog is the parent, so the edits belong to it and not to the row layouts that
        // place them.
        auto *e = new QLineEdit(dialog);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    horizontalLayout_5 = row("horizontalLayout_5");
    label = labelOf("label");
    lineEdit_Code = edit("lineEdit_Code");
    horizontalLayout_5->addWidget(label);
    horizontalLayout_5->addWidget(lineEdit_Code);
    verticalLayout_2->addLayout(horizontalLayout_5);
    horizontalLayout_4 = row("horizontalLayout_4");
    label_2 = labelOf("label_2");
    lineEdit_Num = edit("lineEdit_Num");
    horizontalLayout_4->addWidget(label_2);
    horizontalLayout_4->addWidget(lineEdit_Num);
    verticalLayout_2->addLayout(horizontalLayout_4);
    horizontalLayout->addLayout(verticalLayout_2);

    verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    horizontalLayout_2 = row("horizontalLayout_2");
    label_3 = labelOf("label_3");
    lineEdit_Total1 = edit("lineEdit_Total1");
    pushButton = new QPushButton(dialog);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    horizontalLayout_2->addWidget(label_3);
    horizontalLayout_2->addWidget(lineEdit_Total1);
    horizontalLayout_2->addWidget(pushButton);
    verticalLayout_3->addLayout(horizontalLayout_2);
    horizontalLayout_3 = row("horizontalLayout_3");
    label_4 = labelOf("label_4");
    lineEdit__Total2 = edit("lineEdit__Total2");
    pushButton_2 = new QPushButton(dialog);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    horizontalLayout_3->addWidget(label_4);
    horizontalLayout_3->addWidget(lineEdit__Total2);
    horizontalLayout_3->addWidget(pushButton_2);
    verticalLayout_3->addLayout(horizontalLayout_3);
    horizontalLayout->addLayout(verticalLayout_3);
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout_4->addLayout(verticalLayout);
    // Comes last because it writes through the label and button pointers set above.
    retranslateUi(dialog);
}

// All four labels share one placeholder text, and both buttons share another.
void Ui_DialogFaPiao::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(DialogFaPiao::tr("Dialog"));
    for (QLabel *l : {label, label_2, label_3, label_4})
        l->setText(DialogFaPiao::tr("TextLabel"));
    pushButton->setText(DialogFaPiao::tr("PushButton"));
    pushButton_2->setText(DialogFaPiao::tr("PushButton"));
}

DialogFaPiao::DialogFaPiao(QWidget *parent) : QDialog(parent), scene_(new QMutilPdfImageScene), ui(new Ui_DialogFaPiao)
{
    ui->setupUi(this);
    // The form's plain view gives way to the picture preview.
    delete ui->graphicsView;
    // Deleting the old view also took it out of the layout, so the new one can take over its
    // place.
    auto *view = new QImageView(scene_, this);
    view->setObjectName(QStringLiteral("graphicsView"));
    // Keeps the form's pointer valid, as the widget it named has just been deleted.
    ui->graphicsView = view;
    // Index 0 puts the preview above the fields, which are now the only other item in the layout.
    ui->verticalLayout_4->insertWidget(0, view);
    view->setScene(scene_);
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Must precede the move, which centres by the new width.
    resize(800, 550);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // On a screen 1920 wide, x becomes (1920 - 800) / 2 = 560. Without a screen the dialog's own
    // width stands in, which gives x = 0.
    const int desktopWidth = screen ? screen->geometry().width() : width();
    move((desktopWidth - width()) / 2, 50);
}

DialogFaPiao::~DialogFaPiao()
{
    // Frees only the struct of pointers. The widgets still live as children of the dialog, which
    // is why the loop below looks them up there.
    delete ui;
    // The view goes with the dialog's children; the scene is ours.
    for (QGraphicsView *v : findChildren<QGraphicsView *>())
        v->setScene(nullptr);
    // Safe to delete only after the loop: the views are destroyed later, by the base class, and
    // must not still refer to the scene.
    delete scene_;
}
