#pragma once
// One compile of one controller program, in nine phases. Each phase handler
// does its whole step and returns the phase to run next, or nothing when the
// compile has ended (finished or cancelled); the dialog runs one phase per
// event-loop turn so it stays responsive, a batch run calls RunToEnd().
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/settings_store.h"
#include "tools/compiler/compiler_host.h"
#include "tools/compiler/data_file_definer.h"
#include "tools/compiler/line_splitter.h"
#include "tools/compiler/listing_builder.h"
#include "tools/compiler/model_definition.h"
#include "tools/compiler/model_table.h"
#include "tools/compiler/source_line.h"
#include "tools/compiler/symbol_table.h"

namespace tavo::compiler {

enum class Phase {
    OpenSource,
    ExpandIncludes,
    SelectModel,
    LoadModelDefinition,
    Pass1,
    Pass2,
    WriteListing,
    WriteObjectFile,
    CompileSummary,
};

struct CompilerOptions {
    std::string sourcePath;     // empty: the host is asked for one
    std::string programFolder;  // where the model definition files lie
    // The local time; injectable so a compile's texts are reproducible.
    std::function<std::tm()> localTime;
};

class Compiler {
public:
    Compiler(CompilerHost& host, const platform::SettingsStore& settings, CompilerOptions options);
    // Outputs still marked incomplete are deleted, as when the dialog closes.
    ~Compiler();
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    std::optional<Phase> RunPhase(Phase phase);
    // Every phase from the first, until the compile ends.
    void RunToEnd();

    std::optional<Phase> OnOpenSource();
    std::optional<Phase> OnExpandIncludes();
    std::optional<Phase> OnSelectModel();
    std::optional<Phase> OnLoadModelDefinition();
    std::optional<Phase> OnPass1();
    std::optional<Phase> OnPass2();
    std::optional<Phase> OnWriteListing();
    std::optional<Phase> OnWriteObjectFile();
    std::optional<Phase> OnCompileSummary();

    // Removes the outputs of a compile that did not finish them.
    void DeleteIncompleteOutputs();

    // For the dialog and the printed log.
    const std::string& SourcePath() const { return sourcePath_; }
    const std::string& SourceFileName() const { return fileNames_.empty() ? sourcePath_ : fileNames_[0]; }
    const std::string& StartDateText() const { return startDate_; }
    bool Phase1Started() const { return phase1Started_; }
    bool Ended() const { return ended_; }
    std::int32_t LinesProcessed() const { return linesProcessed_; }
    std::int32_t ErrorCount() const { return errorCount_; }
    std::int32_t WarningCount() const { return warningCount_; }

    // The title line of the listing and of the printed log.
    std::string TitleText();

private:
    // Cached language text of a key.
    const std::string& Text(std::string_view key);
    std::string FormatTime(const char* format, const std::tm& when) const;
    void Log(const std::string& text) { host_.AppendLog(text); }
    std::string Position(const SourceLine& line) const;

    std::nullopt_t CancelCompile();
    std::nullopt_t CancelWithMessage(const std::string& text, bool logIt);

    // Pass 2.
    void GenerateLine(const std::string& word, const SplitLine& split, const SourceLine& line);
    void GenerateInter(const SourceLine& line);
    void GenerateEndInter(const SourceLine& line);
    void EncodeOperands(int slot, std::string_view operand1, std::string_view operand2, const SourceLine& line);
    std::optional<std::int32_t> EvaluateOperand(std::string_view text) const;
    std::optional<float> EvaluateFloatOperand(std::string_view text) const;
    void ReportError(const char* key, const SourceLine& line);
    void ReportErrorText(const std::string& text, const SourceLine& line);
    void ReportWarning(const char* key, const SourceLine& line);
    void ReportCompileError(const std::string& text, const SourceLine& line);
    void EmitListingLine(const SourceLine& line);
    void EmitRecord(int slot, unsigned word1, unsigned word2, const SourceLine& line);
    void EmitAddressRecord();
    void AddInstruction(int slot, const char* text, const SourceLine& after);
    int FindInstruction(const std::string& word) const;

    bool WriteOutput(const std::string& path, const std::string& bytes, bool& incomplete);

    CompilerHost& host_;
    const platform::SettingsStore& settings_;
    CompilerOptions options_;
    std::unordered_map<std::string, std::string> languageTexts_;

    // Files.
    std::string sourcePath_;
    std::string sourceFolder_;
    std::string objectPath_;
    std::string listingPath_;
    bool objectIncomplete_ = false;
    bool listingIncomplete_ = false;
    bool phase1Started_ = false;
    bool ended_ = false;
    std::string startDate_;
    std::string startTime_;

    // The text of every file read; the source lines are views into it. A
    // deque, so adding a file never moves the texts already kept.
    std::deque<std::string> fileTexts_;
    std::vector<SourceLine> sourceLines_;
    std::vector<std::string> fileNames_;

    // Model.
    std::vector<ModelEntry> models_;
    int selectedModel_ = -1;
    ModelDefinition model_;
    std::unordered_map<std::string, int> slotByMnemonic_;

    // Pass 1.
    SymbolTable symbols_;
    std::vector<std::string> textTable_;

    // Pass 2.
    std::int32_t locationCounter_ = 0;
    std::int32_t savedCounter_ = 0;
    std::int32_t linesProcessed_ = 0;
    std::int32_t instructionCount_ = 0;
    std::int32_t errorCount_ = 0;
    std::int32_t warningCount_ = 0;
    int lastSlot_ = 0;
    int savedLastSlot_ = 0;
    int interruptState_ = 0;  // 0 none yet, 1 inside the routine, 2 closed
    std::int32_t interruptReturns_ = 0;
    std::vector<std::string> objectLines_;
    std::optional<DataFileDefiner> dataFiles_;
    ListingBuilder listing_;
};

}  // namespace tavo::compiler
