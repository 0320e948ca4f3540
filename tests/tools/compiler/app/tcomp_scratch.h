#pragma once
// A scratch installation of the compiler for one test: a settings folder
// holding the shipped model table, a program folder holding the shipped
// model definition files and language files, and a folder for sources.
#include <filesystem>
#include <initializer_list>
#include <string>

namespace tavo::compiler::testing {

std::filesystem::path SourceTree();
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

class TcompScratch {
public:
    TcompScratch();
    ~TcompScratch();
    TcompScratch(const TcompScratch&) = delete;
    TcompScratch& operator=(const TcompScratch&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ConfigHome() const { return root_ / "config"; }
    std::filesystem::path ProgramFolder() const { return root_ / "program"; }
    std::filesystem::path SourceFolder() const { return root_ / "src"; }

    // A source file with CR LF line ends.
    std::filesystem::path WriteSource(const std::string& name, std::initializer_list<std::string> lines) const;

private:
    std::filesystem::path root_;
};

// The source tree's installation data.
std::filesystem::path DataFolder();

// A program for the TAVO36 that compiles without errors, and its object
// file worked out by hand from the TAVO36 definition file.
std::initializer_list<std::string> GoodProgram();
std::string GoodProgramObject();
// A program with one unknown instruction.
std::initializer_list<std::string> ProgramWithError();

}  // namespace tavo::compiler::testing
