#pragma once
// The OCR dialog: engine choice, language list, and the busy state of a run
// of the default engine ("OK" becomes "Stop"). The window that owns it starts
// and stops the runs through OcrDlgHost.

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QPair>
#include <QString>

class QLabel;
class QListView;
class QMovie;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace presenter {

class OcrDlgHost {
public:
    virtual ~OcrDlgHost() = default;
    // The stored language row ("/Config/Info21") and its update (which also
    // moves the settings panel's OCR-language box).
    virtual int ocrLanguageRow() const = 0;
    virtual void setOcrLanguageRow(int row) = 0;
    virtual void StartOCR_Thread() = 0;
    virtual void Stop_OCR() = 0;
};

// Fixes the dialog at `wanted`, or larger where its laid-out controls need
// more room, so that no control is cut off or pressed out of the dialog.
void setFixedSizeHoldingLayout(QDialog *dialog, QSize wanted);

class OcrDlg : public QDialog {
    Q_OBJECT
public:
    enum class Engine { None, Office, Abbyy, OmniPage, Default };
    // `languages`: (code, name) rows. The scanner's layout preselects ABBYY.
    OcrDlg(OcrDlgHost &host, const QList<QPair<QString, QString>> &languages, QWidget *parent = nullptr,
           bool scannerLayout = false);

    // Pictor's 42 rows.
    static QList<QPair<QString, QString>> pictorLanguages();

    Engine checkedEngine() const;
    // Code of the language for the engines; empty until the default engine
    // was started from the dialog.
    QString languageCode;
    // True while a default-engine run is in progress ("Close" disabled).
    bool isRecognising() const;

    QRadioButton *officeChoice = nullptr;
    QRadioButton *abbyyChoice = nullptr;
    QRadioButton *omniPageChoice = nullptr;
    QRadioButton *defaultChoice = nullptr;
    QPushButton *closeButton = nullptr;
    QPushButton *okButton = nullptr;
    QListView *languageList = nullptr;
    QLabel *busyPicture = nullptr;
    QLabel *busyText = nullptr;

public slots:
    void DoOCR();
    void FinishOCR(int result);
    void ItemClicked(const QModelIndex &index);
    void OCR_msoffice();
    void OCR_abbyy();
    void OCR_omnipage();
    void OCR_tess();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void checkOnly(QRadioButton *choice);

    OcrDlgHost &host_;
    QList<QPair<QString, QString>> languages_;
    QStandardItemModel *model_ = nullptr;
    QMovie *movie_ = nullptr;
};

}  // namespace presenter
