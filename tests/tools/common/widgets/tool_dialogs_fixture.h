#pragma once
// Loads a small language file for the tools' dialogs and records every
// message box instead of showing it.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/message_box.h"
#include "tests/support/picture.h"
#include "tools/common/language_table.h"

namespace tavo::tools {

class ToolDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() / ("tavo_tool_dialogs_" + std::to_string(::getpid()) + ".lng"))
                    .string();
        std::ofstream file(path_, std::ios::binary);
        file << "CPIN.Title.->PIN de la tarjeta SIM\r\n"
                "CPIN.Texto.->Introduzca el PIN de la tarjeta SIM del m\xF3" "dem\r\n"
                "CPIN.Edit.Error.->El PIN s\xF3lo puede contener cifras\r\n"
                "ConexReset.Title.->Conexi\xF3n\r\n"
                "ConexReset.STATIC_TXT.->Apague y encienda el controlador\r\n"
                "ConexReset.STATIC_NUM.->Peticiones enviadas:\r\n";
        file.close();
        ASSERT_TRUE(LoadLanguageFileFromPath(path_));
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages_.push_back(request);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::SetMessageHandler(previous_);
        FreeLanguageFile();
        std::remove(path_.c_str());
    }

    // Keeps a picture of the window for a look by eye, outside the tree.
    static void Snapshot(QWidget& widget, const char* name) {
        testing_support::SavePicture(widget, QString(name) + ".png");
    }

    std::vector<platform::MessageRequest> messages_;

private:
    std::string path_;
    platform::MessageHandler previous_;
};

}  // namespace tavo::tools
