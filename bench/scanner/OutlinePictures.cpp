// The scanner's outline search on photographs: one JSON line per picture,
//   {"image": "name.jpg", "corners": [[x, y], ...]} (null when none is found),
// for scoring outlines against pictures whose true corners are known.
//   scanner_outline_pictures PICTURE...
#include "scanner_core/OutlineSearch.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PICTURE...\n", argv[0]);
        return 2;
    }
    // OUTLINE_DRAW=folder: each picture is also written there with its outline.
    const QString draw = qEnvironmentVariable("OUTLINE_DRAW");
    for (int i = 1; i < argc; ++i) {
        const QImage picture(QString::fromLocal8Bit(argv[i]));
        const QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[i])).fileName().toUtf8();
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            std::printf("{\"image\": \"%s\", \"corners\": null}\n", name.constData());
            continue;
        }
        QPoint c[4];
        float angle = 0.0f;
        const bool found = scanner::findDocumentOutline(picture, c, &angle);
        if (!draw.isEmpty()) {
            // The picture with the outline found, at most 1024 pixels wide.
            QImage shown = picture.convertToFormat(QImage::Format_RGB32);
            if (found) {
                QPainter p(&shown);
                p.setPen(QPen(Qt::red, std::max(2, shown.width() / 400)));
                p.drawPolygon(QPolygon({c[0], c[1], c[2], c[3]}));
            }
            shown.scaledToWidth(std::min(1024, shown.width()), Qt::SmoothTransformation)
                .save(draw + QLatin1Char('/') + QFileInfo(QString::fromLocal8Bit(argv[i])).completeBaseName() +
                      QStringLiteral(".png"));
        }
        if (found)
            std::printf("{\"image\": \"%s\", \"corners\": [[%d, %d], [%d, %d], [%d, %d], [%d, %d]]}\n", name.constData(),
                        c[0].x(), c[0].y(), c[1].x(), c[1].y(), c[2].x(), c[2].y(), c[3].x(), c[3].y());
        else
            std::printf("{\"image\": \"%s\", \"corners\": null}\n", name.constData());
        std::fflush(stdout);
    }
    return 0;
}
