#pragma once
// "Parámetros": completes an installation at its first run. The user
// confirms the tools and work folders and picks the language; saving writes
// them into the program INI file (first_run_settings). The start-up's INI
// reader shows it modally when no language is set.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "workstation/core/program_ini.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo::shell {

class FrmParametros : public QDialog {
    Q_OBJECT
public:
    struct Context {
        core::ProgramIni* ini = nullptr;  // LanguageSet read; folders and language file written
        std::string programIniPath;
        std::string programFolder;        // the workstation's own folder
        std::function<void(QObject&)> applyLanguage;
    };

    explicit FrmParametros(Context context, QWidget* parent = nullptr);

    void BGuardar_Click();
    // Selects one language option; kNoLanguageOption clears them all.
    void SelectLanguage(int option);
    int SelectedLanguage() const;

    QLineEdit* TDirectorioUtilidades = nullptr;
    QLineEdit* TDirectorioTrabajo = nullptr;
    QLineEdit* TIdioma = nullptr;
    std::array<QRadioButton*, 3> OptIdioma{};
    QPushButton* BGuardar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FolderLostFocus(QLineEdit& box);

    Context context_;
};

}  // namespace tavo::shell
