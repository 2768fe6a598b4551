#pragma once
// The identity-card reader as the register uses it: set the port once, read a
// card (144 means a card was read), then fetch its items; the card's photo is
// left in the photo folder as <card number>.bmp. Three readers: none (no
// device: every read fails), a simulated reader driven by a fixture file, and
// a plug-in library loaded by path.

#include <QString>

#include <memory>

class QLibrary;

namespace scanner {

enum class IdCardItem { CardNo, NameL, SexL, NationL, BornL, Address, Police, ActivityL, GetImage };

class IdCardReader {
public:
    // What readCard() returns when a card was read.
    static constexpr int kCardRead = 144;

    virtual ~IdCardReader();
    virtual void setPortNum(int port) = 0;
    virtual void setFlag(int flag) = 0;
    virtual void setPhotoPath(const QString &folder) = 0;
    virtual int readCard() = 0;
    // An item of the card last read (empty before a successful read).
    virtual QString item(IdCardItem which) const = 0;
    // False when there is no device to read from at all.
    virtual bool attached() const { return true; }
};

// No reader attached: reads never succeed.
class NoIdCardReader : public IdCardReader {
public:
    void setPortNum(int) override {}
    void setFlag(int) override {}
    void setPhotoPath(const QString &) override {}
    int readCard() override { return 0; }
    QString item(IdCardItem) const override { return QString(); }
    bool attached() const override { return false; }
};

// A reader that reads its card from a UTF-8 fixture file of "key=value"
// lines, keys as the items' names (CardNo, NameL, SexL, NationL, BornL,
// Address, Police, ActivityL, GetImage) plus an optional Photo (a picture
// file written into the photo folder as <CardNo>.bmp). The file is read at
// every readCard(); a missing file or one without CardNo is "no card".
class SimulatedIdCardReader : public IdCardReader {
public:
    explicit SimulatedIdCardReader(QString fixtureFile);
    void setPortNum(int port) override { port_ = port; }
    void setFlag(int flag) override { flag_ = flag; }
    void setPhotoPath(const QString &folder) override { photoFolder_ = folder; }
    int readCard() override;
    QString item(IdCardItem which) const override;

    int portNum() const { return port_; }
    int readCount() const { return reads_; }

private:
    QString fixture_;
    QString photoFolder_;
    QString items_[9];
    int port_ = -1;
    int flag_ = -1;
    int reads_ = 0;
};

// A vendor's reader library loaded by path. It exports, with C linkage:
//   int idcard_set_port(int port);
//   int idcard_read(const char *photoFolderUtf8);            // 144: card read
//   int idcard_item(int item, char *bufferUtf8, int size);   // item as IdCardItem's order;
//                                                            // returns the text's length
// A library that does not load or lacks a function behaves as no reader.
class PluginIdCardReader : public IdCardReader {
public:
    explicit PluginIdCardReader(const QString &libraryPath);
    ~PluginIdCardReader() override;
    bool isLoaded() const { return read_ != nullptr; }
    QString errorString() const { return error_; }

    void setPortNum(int port) override;
    void setFlag(int) override {}
    void setPhotoPath(const QString &folder) override { photoFolder_ = folder; }
    int readCard() override;
    QString item(IdCardItem which) const override;
    bool attached() const override { return isLoaded(); }

private:
    std::unique_ptr<QLibrary> library_;
    int (*setPort_)(int) = nullptr;
    int (*read_)(const char *) = nullptr;
    int (*item_)(int, char *, int) = nullptr;
    QString photoFolder_;
    QString error_;
    bool haveCard_ = false;
};

// The reader this user chose: SUITE_IDCARD_READER="simulated:<fixture file>"
// or "plugin:<library path>"; anything else (or nothing) is no reader.
std::unique_ptr<IdCardReader> makeIdCardReader();

}  // namespace scanner
