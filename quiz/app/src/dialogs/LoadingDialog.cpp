/*
 * Shows a frameless, translucent 150 by 150 window with a looping animation that starts at
 * construction.
 */
#include "quizapp/LoadingDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>

LoadingDialog::LoadingDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LoadingDialog"));
    setFixedSize(150, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    label_ = new QLabel(this);
    label_->setStyleSheet(QStringLiteral("background-color: transparent;"));
    label_->setScaledContents(true);
    layout->addWidget(label_);
    // QLabel does not take ownership of a movie, so the dialog is made its parent and frees it.
    movie_ = new QMovie(QStringLiteral(":/images/loading.gif"), QByteArray(), this);
    label_->setMovie(movie_);
    movie_->start();
}

LoadingDialog::~LoadingDialog() = default;
