/*
 * Writes a small language file of ControlRS texts, loads it, and empties the table again when the
 * object goes out of scope. The same constants fill the file and serve tests as expected texts.
 */
#pragma once
// The link's message texts, loaded into the language table for a test and
// removed again afterwards.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/common/language_table.h"

namespace tavo::tools {

inline constexpr char kNoPortText[] = "No se puede abrir el puerto";
inline constexpr char kNoConfigText[] = "Configuraci\xF3n no v\xE1lida";
inline constexpr char kNoDispText[] = "Dispositivo no disponible";
inline constexpr char kWaitText[] = "Error de espera";
inline constexpr char kNoRespText[] = "Sin respuesta del controlador";

// Keep one instance alive at a time: instances in a process share the file path and the table, so
// destroying one takes the texts from the other.
class LinkMessages {
public:
    LinkMessages()
        : path_((std::filesystem::temp_directory_path() / ("tavo_link_messages_" + std::to_string(::getpid()) + ".lng"))
                    .string()) {
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(path_, std::ios::binary) << "ControlRS.NoPort.->" << kNoPortText << "\r\n"
                                               << "ControlRS.NoConfig.->" << kNoConfigText << "\r\n"
                                               << "ControlRS.MensError.NO_DISP.->" << kNoDispText << "\r\n"
                                               << "ControlRS.MensError.WAIT.->" << kWaitText << "\r\n"
                                               << "ControlRS.MensError.NO_RESP.->" << kNoRespText << "\r\n";
        loaded_ = LoadLanguageFileFromPath(path_);
    }
    ~LinkMessages() {
        FreeLanguageFile();
        std::remove(path_.c_str());
    }
    bool Loaded() const { return loaded_; }

private:
    std::string path_;
    bool loaded_ = false;
};

}  // namespace tavo::tools
