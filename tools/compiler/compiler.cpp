/*
 * Runs the front half of a compile and the services its phases share: language texts, log
 * positions, cancelling and output files. Control passes from handler to handler through the
 * returned Phase, and an empty result ends the chain. The phases must run in order, since each
 * builds on members filled before it: opening gives the source lines, include expansion flattens
 * them, model selection searches them, and loading the definition prepares the mnemonic lookup.
 * Two flags record which output files are still unfinished, so a cancel or the destructor can
 * remove them.
 */
#include "tools/compiler/compiler.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/checked_format.h"
#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/message_box.h"
#include "tools/common/language_table.h"
#include "tools/compiler/ansi_text.h"
#include "tools/compiler/directive_names.h"
#include "tools/compiler/source_files.h"

namespace tavo::compiler {

namespace {

void ShowWarning(const std::string& text) {
    platform::ShowMessage(text, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// The message of a source or include file that could not be read: one too
// large to be a program says so, anything else is not found.
const char* ReadFailureKey(const platform::Result& read) {
    return read.errorNumber == EFBIG ? "CTCompDlg.MensError.FILE_TOO_BIG." : "CTCompDlg.MensError.FILE_NOT_FOUND.";
}

// Folders and devices are left alone, and errors are ignored because this is clean-up that must
// not raise a failure of its own.
void RemoveRegularFile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
}

// The phases before pass 1 look only for one unlabelled directive; a
// labelled line is passed over without being split.
bool IsUnlabelledDirective(const SourceLine& line, Directive directive, SplitLine& split) {
    // `split` is filled only for a line without a label; on a labelled one it stays as the caller
    // passed it.
    if (!HasNoLabel(line.text)) return false;
    split = SplitSourceLine(line.text);
    return IdentifyDirective(ToUpperAnsi(split.word)) == directive;
}

}  // namespace

// The host and the settings are kept by reference and must outlive the compiler. Language texts
// are looked up here already, so the language file has to be loaded first.
Compiler::Compiler(CompilerHost& host, const platform::SettingsStore& settings, CompilerOptions options)
    : host_(host), settings_(settings), options_(std::move(options)) {
    if (!options_.localTime) options_.localTime = platform::LocalNow;
    sourcePath_ = options_.sourcePath;
    // The clock is read once, so the date and time texts belong to the same moment.
    const std::tm start = options_.localTime();
    startDate_ = FormatTime(Text("EDIT.Formato.Fecha.").c_str(), start);
    startTime_ = FormatTime("%X", start);
}

Compiler::~Compiler() { DeleteIncompleteOutputs(); }

std::optional<Phase> Compiler::RunPhase(Phase phase) {
    switch (phase) {
        case Phase::OpenSource: return OnOpenSource();
        case Phase::ExpandIncludes: return OnExpandIncludes();
        case Phase::SelectModel: return OnSelectModel();
        case Phase::LoadModelDefinition: return OnLoadModelDefinition();
        case Phase::Pass1: return OnPass1();
        case Phase::Pass2: return OnPass2();
        case Phase::WriteListing: return OnWriteListing();
        case Phase::WriteObjectFile: return OnWriteObjectFile();
        case Phase::CompileSummary: return OnCompileSummary();
    }
    return std::nullopt;
}

// Each handler names its successor, so a cancel in any phase ends the loop without further checks.
void Compiler::RunToEnd() {
    std::optional<Phase> next = Phase::OpenSource;
    while (next) next = RunPhase(*next);
}

// Clearing the flags makes a second call harmless: after a cancel the destructor finds nothing
// left to delete.
void Compiler::DeleteIncompleteOutputs() {
    if (objectIncomplete_) RemoveRegularFile(objectPath_);
    if (listingIncomplete_) RemoveRegularFile(listingPath_);
    objectIncomplete_ = false;
    listingIncomplete_ = false;
}

// The first lookup of a key is kept for the life of the compiler. References into an unordered_map
// survive later insertions, so a caller may hold one text while asking for another.
const std::string& Compiler::Text(std::string_view key) {
    const auto found = languageTexts_.find(std::string(key));
    if (found != languageTexts_.end()) return found->second;
    return languageTexts_.emplace(std::string(key), tools::LookupText(key)).first->second;
}

std::string Compiler::FormatTime(const char* format, const std::tm& when) const {
    if (*format == '\0') return {};
    char text[256];
    // strftime returns 0 when the text does not fit the buffer, and the result is then empty
    // rather than cut off.
    const std::size_t size = std::strftime(text, sizeof text, format, &when);
    return std::string(text, size);
}

std::string Compiler::Position(const SourceLine& line) const {
    const std::string& file =
        line.fileIndex >= 0 && static_cast<std::size_t>(line.fileIndex) < fileNames_.size()
            ? fileNames_[line.fileIndex]
            : fileNames_.front();
    return platform::FileNameText(file) + "(" + std::to_string(line.lineNumber) + ") : ";
}

std::string Compiler::TitleText() {
    return Text("EDIT.Compilador.") + " TAVO " + Text("EDIT.Version.") + " 1.00";
}

// The result type lets a handler cancel and end the phase chain in one return statement. The host
// hears of the end last, when the files are gone and ended_ is set.
std::nullopt_t Compiler::CancelCompile() {
    // Nothing will ever fill the outputs of a cancelled compile: empty files
    // left beside the source until the dialog closes (or for good, when the
    // process dies first) would look like a compile that produced nothing.
    DeleteIncompleteOutputs();
    Log(Text("EDIT.Cancelado.") + "\r\n");
    ended_ = true;
    host_.CompileEnded(false);
    return std::nullopt;
}

// The message box comes first, so the log gets the text, if wanted, and the cancel line after the
// user has closed it.
std::nullopt_t Compiler::CancelWithMessage(const std::string& text, bool logIt) {
    ShowWarning(text);
    if (logIt) Log(text + "\r\n");
    return CancelCompile();
}

std::optional<Phase> Compiler::OnOpenSource() {
    phase1Started_ = true;
    if (sourcePath_.empty()) {
        std::optional<std::string> chosen = host_.ChooseSourceFile();
        if (!chosen || chosen->empty()) {
            host_.ReplaceLog(Text("EDIT.Cabecera.") + "\r\n");
            return CancelCompile();
        }
        sourcePath_ = *chosen;
    }
    std::error_code error;
    // Only an existing file has its path made absolute. Any other path stays as given, and the
    // read below reports the failure.
    if (std::filesystem::is_regular_file(sourcePath_, error)) {
        sourcePath_ = std::filesystem::absolute(sourcePath_, error).lexically_normal().string();
    }
    host_.ShowSourcePath(sourcePath_);
    host_.ReplaceLog(Text("EDIT.Cabecera.") + "\r\n");
    Log(Text("EDIT.Abre_Fich.") + " " + platform::FileNameText(sourcePath_) + "\r\n");

    const std::string fileName(FileNameOf(sourcePath_));
    std::string bytes;
    if (const platform::Result read = platform::ReadWholeFile(sourcePath_, bytes, platform::kSourceFileLimit); !read) {
        return CancelWithMessage(
            platform::FormatChecked(Text(ReadFailureKey(read)), {platform::FileNameText(fileName)}), true);
    }
    // The source takes index 0, the file index handed to ReadSourceLines below; included files are
    // appended after it.
    fileNames_.assign(1, fileName);
    sourceLines_.clear();
    // The text is stored before it is split, because the source lines are views into the stored
    // copy and not into `bytes`.
    fileTexts_.push_back(std::move(bytes));
    ReadSourceLines(fileTexts_.back(), 0, sourceLines_);
    if (sourceLines_.empty()) return CancelWithMessage(Text("CTCompDlg.MensError.FILE_ERROR."), true);

    const OutputPaths outputs = OutputPathsFor(sourcePath_);
    objectPath_ = outputs.objectPath;
    listingPath_ = outputs.listingPath;
    const auto protect = [this](const std::string& path) {
        return platform::FormatChecked(Text("CTCompDlg.MensError.FILE_PROTECT."),
                                       {platform::FileNameText(FileNameOf(path))});
    };
    // Both outputs are emptied now, so a failed compile never leaves an old
    // object file behind that could be loaded by mistake.
    if (!platform::WriteFileAtomic(objectPath_, {})) return CancelWithMessage(protect(objectPath_), true);
    objectIncomplete_ = true;
    if (!platform::WriteFileAtomic(listingPath_, {})) return CancelWithMessage(protect(listingPath_), true);
    listingIncomplete_ = true;
    sourceFolder_ = FolderOf(sourcePath_);
    return Phase::ExpandIncludes;
}

std::optional<Phase> Compiler::OnExpandIncludes() {
    // Depth first, as if each include's lines stood right after its line:
    // the lines are copied once into a new list instead of being inserted
    // into the middle of the old one.
    struct OpenFile {
        std::vector<SourceLine> lines;
        std::size_t next = 0;
    };
    std::vector<SourceLine> expanded;
    expanded.reserve(sourceLines_.size());
    std::vector<OpenFile> stack;
    stack.push_back(OpenFile{std::move(sourceLines_), 0});
    sourceLines_.clear();
    while (!stack.empty()) {
        // This reference is good only until the push_back below, which may move the stack's
        // elements. In the same way `line` points into `expanded` and must not be used after the
        // reserve at the end of the loop.
        OpenFile& file = stack.back();
        if (file.next == file.lines.size()) {
            stack.pop_back();
            continue;
        }
        // The include line itself stays in the list. A file with lines a, include, b, whose
        // include holds x and y, becomes a, include, x, y, b.
        expanded.push_back(std::move(file.lines[file.next++]));
        const SourceLine& line = expanded.back();
        SplitLine split;
        if (!IsUnlabelledDirective(line, Directive::Include, split)) continue;
        if (split.operand1.empty()) {
            Log(Position(line) + Text("EDIT.Error19.") + "\r\n");
            continue;
        }
        // The source names the include in its own code page; the disk, in its own.
        const std::string path = IncludePath(sourceFolder_, platform::FileSystemName(split.operand1));
        const std::string name(FileNameOf(path));
        // The name is compared with every file opened so far, finished ones too, so including a
        // file twice in a row stops the compile just as a circle does. Folders are not compared.
        // This check is also what keeps the stack from growing forever.
        for (const std::string& opened : fileNames_) {
            if (opened == name) {
                sourceLines_ = std::move(expanded);
                return CancelWithMessage(Text("CTCompDlg.MensError.FILE_REENTER."), true);
            }
        }
        std::string bytes;
        if (const platform::Result read = platform::ReadWholeFile(path, bytes, platform::kSourceFileLimit); !read) {
            const std::string text = platform::FormatChecked(Text(ReadFailureKey(read)), {split.operand1});
            ShowWarning(text);
            Log(Position(line) + Text("EDIT.Error28.") + "\r\n");
            Log(text + "\r\n");
            // The lines gathered so far are put back, since sourceLines_ was emptied at the start.
            // The position text above is built before this move, while `line` still belongs to the
            // list.
            sourceLines_ = std::move(expanded);
            return CancelCompile();
        }
        Log(Text("EDIT.Abre_Fich.") + " " + platform::FileNameText(path) + "\r\n");
        fileNames_.push_back(name);
        OpenFile included;
        fileTexts_.push_back(std::move(bytes));
        ReadSourceLines(fileTexts_.back(), static_cast<std::int32_t>(fileNames_.size() - 1), included.lines);
        stack.push_back(std::move(included));
        // Room for every line known so far, so the list is not copied again
        // and again while a large include is taken in.
        std::size_t known = expanded.size();
        // Counts the lines already copied plus those still unread in each open file. Capacity
        // grows by at least half, so many small includes do not each cause a copy: with room for
        // 1000 and 1001 lines known, it becomes 1500.
        for (const OpenFile& open : stack) known += open.lines.size() - open.next;
        if (known > expanded.capacity()) expanded.reserve(std::max(known, expanded.capacity() + expanded.capacity() / 2));
    }
    sourceLines_ = std::move(expanded);
    Log(Text("EDIT.Det_Modelo.") + "\r\n");
    return Phase::SelectModel;
}

std::optional<Phase> Compiler::OnSelectModel() {
    models_ = LoadModelTable(settings_);
    if (models_.empty()) {
        platform::ShowMessage(Text("CTCompDlg.Inicicar.INSTALL_ERROR."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Information);
        return CancelCompile();
    }
    bool found = false;
    for (const SourceLine& line : sourceLines_) {
        SplitLine split;
        if (!IsUnlabelledDirective(line, Directive::Tavo, split)) continue;
        // The first directive that names a known model decides. Those before it that match nothing
        // are passed over silently, and any directive after it is logged as an error, even if it
        // names the same model.
        if (found) {
            Log(Position(line) + Text("EDIT.Error19.") + "\r\n");
            continue;
        }
        const int match = FindModelByAlias(models_, split.operand1);
        if (match >= 0) {
            found = true;
            selectedModel_ = match;
        }
    }
    if (found) return Phase::LoadModelDefinition;
    const int chosen = host_.ChooseModel(models_);
    // The host's answer is checked against the table, because the next phase uses it as an index
    // without a further test.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= models_.size()) {
        return CancelWithMessage(Text("CTCompDlg.MensError.EQUIPO_ERROR."), true);
    }
    selectedModel_ = chosen;
    return Phase::LoadModelDefinition;
}

std::optional<Phase> Compiler::OnLoadModelDefinition() {
    // Relies on OnSelectModel having stored a valid index.
    const ModelEntry& entry = models_[selectedModel_];
    // The settings name the file in their own code page.
    const std::string path = platform::JoinPath(options_.programFolder,
                                                platform::NativePath(platform::FileSystemName(entry.definitionFileName)));
    const std::string& installError = Text("CTCompDlg.Inicicar.INSTALL_ERROR.");
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes, platform::kDefinitionFileLimit)) {
        platform::ShowMessage(installError, {}, platform::MsgButtons::Ok, platform::MsgIcon::Information);
        return CancelCompile();
    }
    model_ = ModelDefinition{};
    const platform::Result parsed = ParseModelDefinition(bytes, model_);
    // Shown before the parse result is looked at, so the text appears even when the definition is
    // then rejected.
    host_.ShowUpdateText(model_.updateText);
    if (!parsed) {
        // A definition that would shape the output wrongly stops the compile,
        // naming the file's line so the installer can mend it.
        platform::ShowMessage(installError, {}, platform::MsgButtons::Ok, platform::MsgIcon::Information);
        // Here errorNumber carries the line in the definition file, not a system error code.
        Log(platform::FileNameText(FileNameOf(path)) + "(" + std::to_string(parsed.errorNumber) + ") : " + installError +
            "\r\n");
        return CancelCompile();
    }
    slotByMnemonic_.clear();
    // Counting down lets a lower slot overwrite a higher one: if slots 3 and 7 share a mnemonic, 7
    // is stored first and 3 replaces it.
    for (int slot = kInstructionSlots - 1; slot >= 0; --slot) {
        slotByMnemonic_[model_.instructions[slot].mnemonic] = slot;  // the lowest slot wins
    }
    host_.ShowModelName(entry.name);
    Log(Text("EDIT.Compila.") + "\r\n");
    return Phase::Pass1;
}

// The flag is cleared on both ways out: a finished file must survive the destructor, and a failed
// one has already been removed. On failure the compile is cancelled in here, which also deletes
// the other output if it is still unfinished, so a caller that gets false must not go on to
// another phase.
bool Compiler::WriteOutput(const std::string& path, const std::string& bytes, bool& incomplete) {
    if (platform::WriteFileAtomic(path, bytes)) {
        incomplete = false;
        return true;
    }
    // What could not be written whole must not stay behind looking valid.
    RemoveRegularFile(path);
    incomplete = false;
    CancelWithMessage(
        platform::FormatChecked(Text("CTCompDlg.MensError.FILE_PROTECT."), {std::string(FileNameOf(path))}), true);
    return false;
}

}  // namespace tavo::compiler
