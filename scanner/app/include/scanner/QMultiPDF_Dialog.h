#pragma once
// The multi-page PDF dialog: a list of pictures (checked rows become pages, in
// table order), a preview of the current row, the output file and the
// conversion with its progress, which the user can cancel between pages. The
// list and the conversion are scanner_core's MultiPdfList and
// MultiPdfConversion; the dialog wires them to its widgets.

#include "scanner_core/MultiPdfList.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTimer>

class QGraphicsView;
class QGridLayout;
class QHBoxLayout;
class QImageView;
class QLabel;
class QLineEdit;
class QMutilPdfImageScene;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace presenter {
class DesktopLauncher;
}

namespace scanner {
class PdfPageSink;
}

struct Ui_QMultiPDF_Dialog {
    QVBoxLayout *verticalLayout_3 = nullptr;
    QGridLayout *gridLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *pushButton = nullptr;    // add pictures
    QPushButton *pushButton_2 = nullptr;  // up
    QPushButton *pushButton_3 = nullptr;  // down
    QPushButton *pushButton_4 = nullptr;  // remove
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QTableWidget *tableWidget = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *label = nullptr;
    QLineEdit *lineEdit = nullptr;
    QPushButton *pushButton_7 = nullptr;  // "..."
    QPushButton *pushButton_5 = nullptr;  // start
    QPushButton *pushButton_6 = nullptr;  // close / cancel

    void setupUi(QDialog *dialog);
};

// What the dialog needs of the window that opens it.
struct MultiPdfContext {
    QString currentFolder;                          // where the file choosers start
    QString tempFolder;                             // the scratch picture's folder
    presenter::DesktopLauncher *opener = nullptr;   // opens the finished PDF; null: none
    scanner::PdfPageSink *sink = nullptr;           // null: the process's PDF writer
};

class QMultiPDF_Dialog : public QDialog {
    Q_OBJECT
public:
    QMultiPDF_Dialog(const QString &pdfPath, const QStringList &files, QWidget *parent = nullptr,
                     const MultiPdfContext &context = MultiPdfContext());
    ~QMultiPDF_Dialog() override;

    void addFiles(const QStringList &files);
    const scanner::MultiPdfList &pictureList() const { return list_; }
    QMutilPdfImageScene *previewScene() const { return scene_; }
    QImageView *previewView() const { return view_; }
    bool isConverting() const { return converting_; }

public slots:
    void FitToView();
    void on_pushButton_clicked();
    void on_pushButton_6_clicked();
    void on_tableWidget_clicked(QModelIndex index);
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_tableWidget_entered(QModelIndex index);
    void on_tableWidget_cellChanged(int row, int column);
    void on_tableWidget_currentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_pushButton_4_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_5_clicked();
    void sortByColumn(int column);

    // Close and Escape while converting ask to cancel, as the Cancel button does.
    void reject() override;

private:
    void showRows(int current);
    void setConverting(bool on);
    void preview(int row);
    void reportOutcome(int kind, int pages, const QStringList &skipped, const QString &pdfPath,
                       const QString &error = QString());

    Ui_QMultiPDF_Dialog *ui = nullptr;
    QTimer fitTimer;
    QMutilPdfImageScene *scene_ = nullptr;
    QImageView *view_ = nullptr;
    MultiPdfContext context_;
    scanner::MultiPdfList list_;
    bool cancelRequested_ = false;
    bool converting_ = false;
    bool rendering_ = false;
};
