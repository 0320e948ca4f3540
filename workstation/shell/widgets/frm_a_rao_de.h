#pragma once
// The workstation's about box: title, version, a small three-frame
// animation and the system-information program. Modal from the main
// window's "Acerca de..."; it goes with its OK button or as soon as another
// window takes the activation.
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "platform/settings_store.h"

class QLabel;
class QPushButton;

namespace tavo::shell {

class FrmARaoDe : public QDialog {
    Q_OBJECT
public:
    // `applyLanguage` is empty when no language file is set.
    FrmARaoDe(const platform::SettingsStore& settings, const std::function<void(QObject&)>& applyLanguage,
              QWidget* parent = nullptr);

    void StartSysInfo();
    void TimAnim_Timer();
    int AnimFrame() const { return animFrame_; }

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<QLabel*, 3> Anim{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QTimer TimAnim;

protected:
    void changeEvent(QEvent* event) override;

private:
    const platform::SettingsStore& settings_;
    int animFrame_ = 0;
    bool wasActive_ = false;
};

}  // namespace tavo::shell
