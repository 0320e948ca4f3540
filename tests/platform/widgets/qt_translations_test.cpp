// Qt's own texts follow the language of the program's language file.
#include "platform/widgets/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/support/picture.h"

namespace tavo::platform {
namespace {

TEST(QtTranslations, TheLanguageIsToldByTheLanguageFilesName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Tcomp.lng", "es"},           {"Tcomp_en.lng", "en"},
        {"TAVOvisualSp.LNG", "es"},      {"TAVOvisualFr.LNG", "fr"},
        {"/opt/tavo/Tset_Ca.lng", "ca"}, {"C:\\TAVO\\Tsend_EN.LNG", "en"},
        {"Tvisual_EN", "en"},          {"Mi_fichero.lng", "es"},  // no language mark after the '_'
        {"my_dir/Tcomp.lng", "es"},
        {"TAVOvisualEn.LNG", "en"},      {"/opt/tavo/tavovisualfr.lng", "fr"},
        {"TAVOvisual.LNG", "es"},
    };
    for (const auto& [file, language] : cases) EXPECT_EQ(LanguageOfFile(file), language) << file;
}

// The texts of the buttons of Qt's own open-file dialog, without their accelerators.
QStringList FileDialogButtons(const char* grabTo) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.show();
    QStringList texts;
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        texts << button->text().remove('&');
    }
    texts.sort();
    if (grabTo != nullptr) testing_support::SavePicture(dialog, grabTo);
    return texts;
}

TEST(QtTranslations, QtsOwnDialogsSpeakTheProgramsLanguage) {
    struct Case {
        const char* languageFile;
        QStringList buttons;
        const char* grabTo;
    };
    const Case cases[] = {
        {"Tcomp.lng", {"Abrir", "Cancelar"}, "qt_file_dialog_es.png"},
        {"TAVOvisualFr.LNG", {"Annuler", "Ouvrir"}, "qt_file_dialog_fr.png"},
        {"Tcomp_en.lng", {"Cancel", "Open"}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(InstallQtTranslations(c.languageFile)) << c.languageFile;
        EXPECT_EQ(FileDialogButtons(c.grabTo), c.buttons) << c.languageFile;
    }
    // A language Qt has no translations for leaves its texts English.
    EXPECT_FALSE(InstallQtTranslations("Tcomp_xq.lng"));
    EXPECT_EQ(FileDialogButtons(nullptr), (QStringList{"Cancel", "Open"}));
}

}  // namespace
}  // namespace tavo::platform
