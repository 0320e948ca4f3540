#pragma once
// The front-panel view: the current controller model's front drawn from its
// layout in the program INI, its LEDs and texts kept live by cyclic reads,
// its keys forced by a click. It serves the controller it was built for.
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

#include "workstation/monitor/device_replies.h"
#include "workstation/monitor/front_panel_layout.h"

namespace tavo::monitor {

class MonitorHost;

class FrmFrontal : public QWidget {
    Q_OBJECT
public:
    // Builds the panel of `modelName` for `peripheral` from the INI file at
    // `iniPath`; pictures are found below `programFolder`.
    FrmFrontal(MonitorHost& host, const std::string& peripheral, const std::string& modelName,
               const std::string& iniPath, const std::string& programFolder, QWidget* parent = nullptr);

    std::string Peripheral() const { return peripheral_; }
    // Closed: its reads are gone and it waits to be deleted.
    bool Unloaded() const { return unloaded_; }
    // The reply decoders' side.
    void ShowLeds(std::string_view reply);
    void ShowText(int index, const std::string& text);
    // A click on key i (from 1).
    void LblTECLA_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(const FrontPanelLayout& layout, const std::string& programFolder);

    MonitorHost& host_;
    std::string peripheral_;
    QLabel* ImgTAVO_ = nullptr;
    QLabel* LblPeriferico_ = nullptr;
    std::vector<QFrame*> LED_;    // element 0 is the hidden template
    std::vector<QLabel*> LblTEXT_;
    std::vector<QLabel*> LblTECLA_;
    bool unloaded_ = false;
};

}  // namespace tavo::monitor
