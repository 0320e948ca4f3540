#pragma once
// Binds TavoDll at run time, as the workstation and the tools do: the library
// is looked for beside the running program (where an installation puts it),
// then by its plain name, and each operation by its plain export name.
//
// A tool that cannot load the library runs alone; one that misses an export
// it needs says so and runs alone too. Load() tells the two apart; the
// message belongs to the tool.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "shared_state/shared_state_block.h"
#include "shared_state/tavo_dll.h"

namespace tavo::platform {

enum class SharedStateExport {
    GetTavoVisual, SetTavoVisual, GetTComp, SetTComp, GetTSend, SetTSend, GetTSetup, SetTSetup,
    GetTEdit, SetTEdit, GetCfgRS, SetCfgRS, GetModem, SetModem, GetIniModem, SetIniModem,
    GetNumModem, SetNumModem, GetAvzRS, SetAvzRS,
};
inline constexpr std::size_t kSharedStateExportCount = 20;

// The export's plain name, as the library exports it.
const char* SharedStateExportName(SharedStateExport which);

class SharedStateLibrary {
public:
    enum class LoadStatus { Loaded, LibraryMissing, ExportMissing };

    // Looks for libTavoDll.so beside the running program, then by that name
    // on the library search path.
    SharedStateLibrary();
    // Loads this file and no other.
    explicit SharedStateLibrary(std::string libraryPath);
    ~SharedStateLibrary();
    SharedStateLibrary(const SharedStateLibrary&) = delete;
    SharedStateLibrary& operator=(const SharedStateLibrary&) = delete;

    // Loads the library and binds every export it has. When one of `needed`
    // is absent the library is unloaded again and ExportMissing comes back,
    // so the caller only has to tell the user and go on alone.
    LoadStatus Load();  // all twenty needed
    LoadStatus Load(std::initializer_list<SharedStateExport> needed);
    void Unload();

    bool IsLoaded() const { return handle_ != nullptr; }
    bool Has(SharedStateExport which) const;

    // The operations, called through. An export that is not bound does
    // nothing: a word reads 0, a write returns 0, a text reads empty.
    short GetTavoVisual() const { return ReadWord(SharedStateExport::GetTavoVisual); }
    short SetTavoVisual(short value) const { return WriteWord(SharedStateExport::SetTavoVisual, value); }
    short GetTComp() const { return ReadWord(SharedStateExport::GetTComp); }
    short SetTComp(short value) const { return WriteWord(SharedStateExport::SetTComp, value); }
    short GetTSend() const { return ReadWord(SharedStateExport::GetTSend); }
    short SetTSend(short value) const { return WriteWord(SharedStateExport::SetTSend, value); }
    short GetTSetup() const { return ReadWord(SharedStateExport::GetTSetup); }
    short SetTSetup(short value) const { return WriteWord(SharedStateExport::SetTSetup, value); }
    short GetTEdit() const { return ReadWord(SharedStateExport::GetTEdit); }
    short SetTEdit(short value) const { return WriteWord(SharedStateExport::SetTEdit, value); }
    short GetModem() const { return ReadWord(SharedStateExport::GetModem); }
    short SetModem(short value) const { return WriteWord(SharedStateExport::SetModem, value); }

    // Text reads with the caller's buffer, passed on unchanged...
    int GetCfgRS(char* buffer, unsigned int size) const { return ReadText(SharedStateExport::GetCfgRS, buffer, size); }
    int GetAvzRS(char* buffer, unsigned int size) const { return ReadText(SharedStateExport::GetAvzRS, buffer, size); }
    int GetIniModem(char* buffer, unsigned int size) const { return ReadText(SharedStateExport::GetIniModem, buffer, size); }
    int GetNumModem(char* buffer, unsigned int size) const { return ReadText(SharedStateExport::GetNumModem, buffer, size); }
    // ...or into a buffer of the field's whole capacity.
    std::string GetCfgRS() const { return ReadText(SharedStateExport::GetCfgRS, shared_state::kShortTextCapacity); }
    std::string GetAvzRS() const { return ReadText(SharedStateExport::GetAvzRS, shared_state::kShortTextCapacity); }
    std::string GetIniModem() const { return ReadText(SharedStateExport::GetIniModem, shared_state::kLongTextCapacity); }
    std::string GetNumModem() const { return ReadText(SharedStateExport::GetNumModem, shared_state::kLongTextCapacity); }

    int SetCfgRS(const char* text) const { return WriteText(SharedStateExport::SetCfgRS, text); }
    int SetAvzRS(const char* text) const { return WriteText(SharedStateExport::SetAvzRS, text); }
    int SetIniModem(const char* text) const { return WriteText(SharedStateExport::SetIniModem, text); }
    int SetNumModem(const char* text) const { return WriteText(SharedStateExport::SetNumModem, text); }

private:
    LoadStatus Bind(std::span<const SharedStateExport> needed);
    void* Open() const;
    short ReadWord(SharedStateExport getter) const;
    short WriteWord(SharedStateExport setter, short value) const;
    int ReadText(SharedStateExport getter, char* buffer, unsigned int size) const;
    std::string ReadText(SharedStateExport getter, std::size_t capacity) const;
    int WriteText(SharedStateExport setter, const char* text) const;

    std::string libraryPath_;  // empty: beside the program, then by name
    void* handle_ = nullptr;
    std::array<void*, kSharedStateExportCount> symbols_{};
};

}  // namespace tavo::platform
