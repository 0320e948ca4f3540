#pragma once
// The data-file capture dialog: the user picks a controller file number and
// a destination, starts the download, may stop it, and watches its progress.
// The download itself runs in the link's replies (core::DataFileDownload);
// this dialog starts it and shows what it is told.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "workstation/core/data_file_download.h"

class QComboBox;
class QLineEdit;

namespace tavo::monitor {

class MonitorHost;

class FrmBD : public QDialog, public core::CaptureView {
    Q_OBJECT
public:
    // A destination chosen in a file dialog; none when the user cancelled.
    using FileChooser = std::function<std::optional<std::string>(QWidget* parent)>;

    // `peripheral` gives the current controller (the main window's TPeriferic).
    FrmBD(MonitorHost& host, core::DataFileDownload& download, std::function<std::string()> peripheral,
          QWidget* parent = nullptr, FileChooser chooser = {});
    ~FrmBD() override;

    void BBuscar_Click();
    void BRecuperaBD_Click();
    void BProu_Click();

    // core::CaptureView
    void ShowProgress(long recordsRead, long recordCount, int barEndTwips) override;
    void ShowCompleted(long recordCount) override;
    void ShowError() override;
    void ShowStopped() override;
    std::string CancelledText() const override;
    std::string KeepRecordsText() const override;

    // The progress bar's end point X2 in twips and its colour value.
    int ProgressEndTwips() const { return progressEnd_; }
    long ProgressColour() const { return progressColour_; }

private:
    QLabel* Lbl(int index) const { return lbl_[index]; }
    void SetProgress(int endTwips, long colour);
    void ShowCapturing(bool capturing);

    MonitorHost& host_;
    core::DataFileDownload& download_;
    std::function<std::string()> peripheral_;
    FileChooser chooser_;
    QLabel* lbl_[4] = {};
    QComboBox* CmbNumFit_;
    QLineEdit* TCamiBD_;
    QPushButton *BBuscar_, *BRecuperaBD_, *BProu_, *BSalir_;
    QFrame* LinProgress_;
    QFrame* Line1_;
    QLabel *LblErrorBD_, *LblBDCancel_, *LblBDCancel2_;
    int progressEnd_ = 100;
    long progressColour_ = 65280;
};

}  // namespace tavo::monitor
