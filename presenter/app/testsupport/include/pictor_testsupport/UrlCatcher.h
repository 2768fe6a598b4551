#pragma once
// While alive, the "file" links the window would hand the desktop (a folder
// to show, a written file to open) are only noted, so a test run opens no
// file manager or viewer.

#include <QList>
#include <QObject>
#include <QUrl>

namespace pictor_test {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url);
};

}  // namespace pictor_test
