/*
 * Loads a shared library with dlopen and keeps one symbol pointer per export, through which the
 * typed calls of the header go. Both Load forms end in Bind, which drops the earlier library,
 * opens the new one, looks up the whole export table and then checks the exports the caller needs.
 * The numeric value of a SharedStateExport indexes both the name table and the pointers. A null
 * pointer marks an export that is not bound, and the read and write helpers test for it before
 * they call.
 */
#include "platform/shared_state_library.h"

#include <dlfcn.h>

#include <utility>

#include "platform/folders.h"

namespace tavo::platform {
namespace {

constexpr const char* kLibraryFile = "libTavoDll.so";

// The order must be that of the SharedStateExport enumerators: a name out of place would bind
// another operation's function under that enumerator.
constexpr std::array<const char*, kSharedStateExportCount> kExportNames = {
    "GetTavoVisual", "SetTavoVisual", "GetTComp",    "SetTComp",    "GetTSend",
    "SetTSend",      "GetTSetup",     "SetTSetup",   "GetTEdit",    "SetTEdit",
    "GetCfgRS",      "SetCfgRS",      "GetModem",    "SetModem",    "GetIniModem",
    "SetIniModem",   "GetNumModem",   "SetNumModem", "GetAvzRS",    "SetAvzRS",
};

std::size_t IndexOf(SharedStateExport which) { return static_cast<std::size_t>(which); }

template <typename Function>
Function As(void* symbol) {
    // Nothing checks the type at run time, so the caller must name the export's true signature. A
    // null symbol stays null through the cast.
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

const char* SharedStateExportName(SharedStateExport which) { return kExportNames[IndexOf(which)]; }

SharedStateLibrary::SharedStateLibrary() = default;

SharedStateLibrary::SharedStateLibrary(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

SharedStateLibrary::~SharedStateLibrary() { Unload(); }

void* SharedStateLibrary::Open() const {
    // RTLD_NOW resolves the library's undefined functions here, so an unmet dependency fails the
    // load and not a later call.
    if (!libraryPath_.empty()) return dlopen(libraryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The copy beside the program first: the workstation and the tools of one
    // installation must share one file, or they would not share one block.
    if (void* handle = dlopen(JoinPath(ProgramFolder(), kLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL)) {
        return handle;
    }
    return dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
}

SharedStateLibrary::LoadStatus SharedStateLibrary::Load() {
    std::array<SharedStateExport, kSharedStateExportCount> all{};
    // Relies on the enumerators running from 0 without gaps.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<SharedStateExport>(i);
    return Bind(all);
}

SharedStateLibrary::LoadStatus SharedStateLibrary::Load(std::initializer_list<SharedStateExport> needed) {
    return Bind(std::span(needed.begin(), needed.size()));
}

SharedStateLibrary::LoadStatus SharedStateLibrary::Bind(std::span<const SharedStateExport> needed) {
    // Releases the handle of an earlier Load. A Load that fails therefore leaves nothing bound,
    // even if a library was loaded before.
    Unload();
    handle_ = Open();
    if (handle_ == nullptr) return LoadStatus::LibraryMissing;
    // Exports that were not asked for are looked up too, so Has can answer for them after a
    // partial Load.
    for (std::size_t i = 0; i < kSharedStateExportCount; ++i) symbols_[i] = dlsym(handle_, kExportNames[i]);
    for (SharedStateExport which : needed) {
        if (!Has(which)) {
            Unload();
            return LoadStatus::ExportMissing;
        }
    }
    return LoadStatus::Loaded;
}

void SharedStateLibrary::Unload() {
    // The pointers go together with the handle, since they may lead into unmapped memory after
    // dlclose. With nothing loaded this has no effect, so it can be repeated freely.
    symbols_.fill(nullptr);
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}

bool SharedStateLibrary::Has(SharedStateExport which) const { return symbols_[IndexOf(which)] != nullptr; }

short SharedStateLibrary::ReadWord(SharedStateExport getter) const {
    const auto function = As<TavoDllWordGetter>(symbols_[IndexOf(getter)]);
    return function != nullptr ? function() : 0;
}

short SharedStateLibrary::WriteWord(SharedStateExport setter, short value) const {
    const auto function = As<TavoDllWordSetter>(symbols_[IndexOf(setter)]);
    return function != nullptr ? function(value) : 0;
}

int SharedStateLibrary::ReadText(SharedStateExport getter, char* buffer, unsigned int size) const {
    const auto function = As<TavoDllTextGetter>(symbols_[IndexOf(getter)]);
    if (function != nullptr) return function(buffer, size);
    // Only the low 16 bits of the size count here: with 0x10000 the buffer is left untouched, as
    // with 0.
    if (buffer != nullptr && (size & 0xFFFFu) != 0) buffer[0] = '\0';
    return 0;
}

std::string SharedStateLibrary::ReadText(SharedStateExport getter, std::size_t capacity) const {
    std::string text(capacity, '\0');
    const int count = ReadText(getter, text.data(), static_cast<unsigned int>(capacity));
    // The returned count sets the final length; an unbound getter returns 0 and so gives an empty
    // string.
    text.resize(static_cast<std::size_t>(count));
    return text;
}

int SharedStateLibrary::WriteText(SharedStateExport setter, const char* text) const {
    const auto function = As<TavoDllTextSetter>(symbols_[IndexOf(setter)]);
    return function != nullptr ? function(text) : 0;
}

}  // namespace tavo::platform
