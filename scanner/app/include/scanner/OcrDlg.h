#pragma once
// The scanner's OCR dialog: the document format (Word, Excel, txt), the OCR
// language, and "OK" that becomes "Stop" while a run is active. The window
// starts and stops the runs through presenter::OcrDlgHost.

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QLabel;
class QListView;
class QMovie;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace presenter {
class OcrDlgHost;
}

namespace scanner {

class OcrDlg : public QDialog {
    Q_OBJECT
public:
    explicit OcrDlg(presenter::OcrDlgHost &host, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // True while a run is active (the close button is disabled).
    bool isRunning() const;
    // The output type the format buttons choose: 0 Word, 1 Excel, 2 text.
    int outputType() const;
    // Makes a row of the language list current (the settings panel's choice).
    void setLanguageRow(int row);

    QStandardItemModel *languageModel = nullptr;
    QRadioButton *wordButton = nullptr;
    QRadioButton *excelButton = nullptr;
    QRadioButton *omniPageButton = nullptr;
    QRadioButton *txtButton = nullptr;
    QPushButton *closeButton = nullptr;
    QPushButton *startButton = nullptr;
    QListView *languageList = nullptr;
    QLabel *languageLabel = nullptr;
    QLabel *formatLabel = nullptr;
    QLabel *busyText = nullptr;
    QLabel *busyAnimation = nullptr;
    // The code of the language row chosen when the run started.
    QString languageCode;

public slots:
    void DoOCR();
    void OCR_msoffice();
    void OCR_abbyy();
    void OCR_omnipage();
    void OCR_tess();
    void FinishOCR(int result);
    void ItemClicked(const QModelIndex &index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void checkOnly(QRadioButton *button);

    presenter::OcrDlgHost &host_;
    QMovie *movie_ = nullptr;
};

}  // namespace scanner
