#pragma once
// A one-line box shown while a recording is saved. Keys are ignored, so
// Escape does not close it; a close request only hides it.

#include <QDialog>

class QLabel;

namespace presenter {

class QInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit QInfoBox(QWidget *parent = nullptr);
    ~QInfoBox() override;

    void setText(const QString &text);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *label_ = nullptr;
};

}  // namespace presenter
