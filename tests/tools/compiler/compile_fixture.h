#pragma once
// A compile in a scratch folder: the compiler's settings, its language file
// and model definition files from golden/, a fixed clock, and message boxes
// recorded instead of shown.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tools/compiler/compiler.h"

namespace tavo::compiler::testing {

// The source tree's golden folder.
std::filesystem::path GoldenFolder();
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Lines joined with CR LF, each line ended.
std::string CrLf(const std::vector<std::string>& lines);

// 14 March 2025, 09:26:53.
std::tm FixedTime();

class ScriptedHost : public LogCollector {
public:
    std::optional<std::string> ChooseSourceFile() override { return sourceChoice; }
    int ChooseModel(const std::vector<ModelEntry>& models) override {
        ++modelQuestions;
        offeredModels = models.size();
        return modelChoice;
    }
    void ShowModelName(const std::string& name) override { modelName = name; }
    void ShowUpdateText(const std::string& text) override { updateText = text; }

    std::optional<std::string> sourceChoice;
    int modelChoice = -1;
    int modelQuestions = 0;
    std::size_t offeredModels = 0;
    std::string modelName;
    std::string updateText;
};

class CompileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file of the compiler; each model is
    // {alias list separated by '|', name, definition file}.
    struct Model {
        std::string aliases;
        std::string name;
        std::string file;
    };
    void WriteModelTable(const std::vector<Model>& models);
    // A source file in the scratch folder (CR LF line ends added).
    std::filesystem::path WriteSource(const std::string& name, std::initializer_list<std::string> lines);
    // A compiler, not yet run, for `source` (relative to the scratch
    // folder) with the model definitions of `programFolder`, golden/models
    // when none is given.
    void MakeCompiler(const std::filesystem::path& source, const std::filesystem::path& programFolder = {});
    // Runs a whole compile of `source` (relative to the scratch folder).
    void Compile(const std::filesystem::path& source);

    std::filesystem::path scratch_;
    ScriptedHost host_;
    std::vector<platform::MessageRequest> messages_;
    // The compiler of the last Compile(), kept so outputs can be inspected
    // before it cleans up.
    std::unique_ptr<platform::SettingsStore> settings_;
    std::unique_ptr<Compiler> compiler_;

private:
    platform::MessageHandler previousHandler_;
};

}  // namespace tavo::compiler::testing
