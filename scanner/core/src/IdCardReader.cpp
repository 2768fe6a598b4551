/*
 * Supplies ID card data from a text fixture, from a reader library loaded at run time, or from a
 * reader used when neither is available. An environment variable chooses between them in
 * makeIdCardReader. A caller sets the photo folder, calls readCard, compares the result with
 * kCardRead and then asks for the items one by one.
 */
#include "scanner_core/IdCardReader.h"
#include "scanner_core/IdCardRegister.h"

#include "imaging/PictureWriter.h"

#include <QFile>
#include <QImage>
#include <QLibrary>
#include <QTextStream>

#include <vector>

namespace scanner {

namespace {
// The position of a key is its index in items_, which item() looks up by the number of the
// IdCardItem, so the order here must match that enumeration.
const char *const kItemKeys[9] = {"CardNo", "NameL", "SexL", "NationL", "BornL",
                                  "Address", "Police", "ActivityL", "GetImage"};
}  // namespace



IdCardReader::~IdCardReader() = default;

SimulatedIdCardReader::SimulatedIdCardReader(QString fixtureFile) : fixture_(std::move(fixtureFile)) {}

int SimulatedIdCardReader::readCard()
{
    ++reads_;
    // Cleared before the file is opened, so a failed read does not show the previous card's data.
    for (QString &s : items_)
        s.clear();
    QFile file(fixture_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QString photo;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without '=' and lines that begin with it. The first '=' splits the line, so
        // "Address=a=b" yields the value "a=b".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Photo"))
            photo = value;
        for (int i = 0; i < 9; ++i)
            if (key == QLatin1String(kItemKeys[i]))
                items_[i] = value;
    }
    if (items_[0].isEmpty())
        return 0;
    // The photo is optional: a missing or unreadable one does not make the read fail.
    if (!photo.isEmpty() && !photoFolder_.isEmpty()) {
        const QString name = idCardPhotoFileName(items_[0]);
        const QImage picture(photo);
        if (!name.isEmpty() && !picture.isNull())
            picturefile::writePicture(photoFolder_ + QLatin1Char('/') + name, picture, picturefile::Format::Bmp);
    }
    return kCardRead;
}

QString SimulatedIdCardReader::item(IdCardItem which) const
{
    return items_[int(which)];
}

PluginIdCardReader::PluginIdCardReader(const QString &libraryPath) : library_(std::make_unique<QLibrary>(libraryPath))
{
    if (!library_->load()) {
        error_ = library_->errorString();
        return;
    }
    setPort_ = reinterpret_cast<int (*)(int)>(library_->resolve("idcard_set_port"));
    auto read = reinterpret_cast<int (*)(const char *)>(library_->resolve("idcard_read"));
    item_ = reinterpret_cast<int (*)(int, char *, int)>(library_->resolve("idcard_item"));
    if (!setPort_ || !read || !item_) {
        error_ = QStringLiteral("The reader library lacks its functions: ") + libraryPath;
        return;
    }
    // Set last, once all three functions are resolved, so a non-null read_ means the library is
    // complete; setPortNum and readCard rely on that.
    read_ = read;
}

PluginIdCardReader::~PluginIdCardReader() = default;

void PluginIdCardReader::setPortNum(int port)
{
    if (setPort_ && read_)
        setPort_(port);
}

int PluginIdCardReader::readCard()
{
    haveCard_ = false;
    if (!read_)
        return 0;
    const QByteArray folder = photoFolder_.toUtf8();
    const int result = read_(folder.constData());
    // Items are handed out only after a successful read, so a failed one hides the card before it.
    haveCard_ = result == kCardRead;
    return result;
}

QString PluginIdCardReader::item(IdCardItem which) const
{
    if (!haveCard_ || !item_)
        return QString();
    std::vector<char> buffer(4096, '\0');
    const int length = item_(int(which), buffer.data(), int(buffer.size()));
    if (length <= 0)
        return QString();
    // The reported length is not taken beyond the buffer: 5000 is cut to 4095.
    return QString::fromUtf8(buffer.data(), std::min<int>(length, int(buffer.size()) - 1));
}

std::unique_ptr<IdCardReader> makeIdCardReader()
{
    const QString choice = qEnvironmentVariable("SUITE_IDCARD_READER");
    if (choice.startsWith(QLatin1String("simulated:")))
        return std::make_unique<SimulatedIdCardReader>(choice.mid(10));
    // A library that fails to load or lacks a function falls through to the reader below, so the
    // caller gets an object in each case.
    if (choice.startsWith(QLatin1String("plugin:"))) {
        auto plugin = std::make_unique<PluginIdCardReader>(choice.mid(7));
        if (plugin->isLoaded())
            return plugin;
    }
    return std::make_unique<NoIdCardReader>();
}

}  // namespace scanner
