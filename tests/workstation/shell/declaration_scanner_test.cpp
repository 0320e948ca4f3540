/*
 * Runs the declaration scanner over a fixture program and over short texts, and checks the label
 * tables it fills. A header line such as ";[REG_RELAYS" selects a section, and the "NAME EQU
 * value" lines after it are added there. A section holds parallel lists, names beside numbers or
 * texts, closed by one empty element. LlegeixEtiquetesPRG fills the tables from a file and
 * ScanDeclarations from a string; Find then looks a number up within one section.
 */
#include "workstation/shell/declaration_scanner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace tavo::shell {
namespace {

std::string Fixture(const std::string& name) { return std::string(TAVO_SHELL_FIXTURES) + "/" + name; }

// One label copied out of the tables with its section. The value field that does not apply stays 0
// or empty, so all fields can be compared for either kind of section.
struct Collected {
    std::string section;
    std::string name;
    long number;       // numeric sections
    std::string text;  // text sections
};

std::vector<Collected> AllOf(const EtiquetasPRG& tables) {
    std::vector<Collected> all;
    for (std::size_t s = 0; s < EtiquetasPRG::kSectionCount; ++s) {
        const LabelSection& section = tables.Section(s);
        // Leaves out the closing element. The bound is written as i + 1 < Size() because Size() -
        // 1 would wrap around to a huge unsigned value for an empty list.
        for (std::size_t i = 0; i + 1 < section.Size(); ++i) {
            all.push_back({section.name, section.names[i], section.numeric ? section.numbers[i] : 0,
                           section.numeric ? std::string() : section.texts[i]});
        }
    }
    return all;
}

TEST(DeclarationScannerTest, CollectsTheFixtureProgramSectionBySection) {
    EtiquetasPRG tables;
    const ScanReport report = LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    ASSERT_TRUE(report.read.ok);
    // The rows follow the order of the sections in the tables and, within a section, the order of
    // the labels.
    const std::vector<Collected> expected = {
        // Nothing before the first header; ";[TAVO" and ";[PERIP_" keep the section.
        {"RELES", "BOMBA", 17, ""},
        {"RELES", "valvula", 5, ""},      // blanks and a trailing comment around it
        {"RELES", "FREQUENC", 10, ""},    // EQU inside the name is no keyword; 8 characters kept
        {"RELES", "MEDIO", 2, ""},        // 1.5 and 2.5 both go to the even neighbour
        {"RELES", "PAR", 2, ""},
        {"RELES", "HEXA", 31, ""},
        {"ENTEROS", "MOTOR1", 17, ""},
        {"ENTEROS", "TEMPERAT", 18, ""},
        {"ENTEROS", "LEJOS", 12, ""},     // however many blanks stand before the value
        {"ENTEROS", "LETRA", 0, ""},      // a value that is no number
        {"ENTEROS", "NEG", -7, ""},       // GRANDE (40000) is left out, the scan goes on
        {"ENTEROS", "TRAS", 19, ""},
        {"TEMPORIZADORES", "T1", 4, ""},
        {"CONTADORES", "C1", 5, ""},
        {"FLOATS", "F1", 20, ""},
        {"FLOATS", "ULTIMA", 9, ""},      // the last line has no line end
        {"ENTRADAS DIGITALES", "IN1", 0, "E0.1"},
        {"ENTRADAS DIGITALES", "IN2", 0, "12"},
    };
    const std::vector<Collected> all = AllOf(tables);
    // Has to stop the test on a mismatch, because the loop uses the indexes of one vector on the
    // other.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].section, expected[i].section) << i;
        EXPECT_EQ(all[i].name, expected[i].name) << i;
        EXPECT_EQ(all[i].number, expected[i].number) << all[i].name;
        EXPECT_EQ(all[i].text, expected[i].text) << all[i].name;
    }
    // A value out of range does not fail the read: GRANDE is absent from the tables and is listed
    // here with its line and its text instead.
    ASSERT_EQ(report.outOfRange.size(), 1u);
    EXPECT_EQ(report.outOfRange[0].line, 17u) << "the line of GRANDE EQU 40000";
    EXPECT_EQ(report.outOfRange[0].value, "40000");
}

TEST(DeclarationScannerTest, EveryListEndsInOneEmptyElement) {
    EtiquetasPRG tables;
    // Tables that were never scanned have two elements per list, while a section without labels
    // has one after a scan.
    for (std::size_t s = 0; s < EtiquetasPRG::kSectionCount; ++s) EXPECT_EQ(tables.Section(s).Size(), 2u) << "start-up";
    LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    for (std::size_t s = 0; s < EtiquetasPRG::kSectionCount; ++s) {
        const LabelSection& section = tables.Section(s);
        // Must be an ASSERT, since back() on an empty vector is undefined.
        ASSERT_GE(section.Size(), 1u);
        EXPECT_EQ(section.names.back(), "");
        EXPECT_EQ(section.numeric ? section.numbers.size() : section.texts.size(), section.Size());
    }
    EXPECT_EQ(tables.Section("SALIDAS DIGITALES")->Size(), 1u);
    EXPECT_EQ(tables.Section("ENTRADAS ANALOGICAS")->Size(), 1u);
}

TEST(DeclarationScannerTest, FindGivesTheFirstNameOfANumber) {
    EtiquetasPRG tables;
    LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    // The number 17 occurs in both RELES and ENTEROS; the section name decides which label is
    // meant.
    EXPECT_EQ(tables.Find("RELES", 17), "BOMBA");
    EXPECT_EQ(tables.Find("ENTEROS", 17), "MOTOR1");
    // This section stores texts. The text "12" of IN2 still matches the number 12.
    EXPECT_EQ(tables.Find("ENTRADAS DIGITALES", 12), "IN2");
    EXPECT_EQ(tables.Find("RELES", 0), std::nullopt) << "the closing element labels nothing";
    // LETRA has a value that is no number and was stored as 0, so here 0 finds a real label,
    // unlike in RELES.
    EXPECT_EQ(tables.Find("ENTEROS", 0), "LETRA");
    EXPECT_EQ(tables.Find("RELES", 99), std::nullopt);
    EXPECT_EQ(tables.Find("NO SUCH", 17), std::nullopt);
}

TEST(DeclarationScannerTest, MissingEmptyAndUnreadableFilesLeaveEmptyTables) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavo_scan_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EtiquetasPRG tables;
    // The tables are filled before each attempt, so that finding them empty afterwards proves the
    // call cleared them.
    LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    ASSERT_FALSE(tables.Empty());

    ScanReport report = LlegeixEtiquetesPRG((dir / "absent.PRG").string(), tables);
    EXPECT_TRUE(report.read.ok) << "a program not written yet is no failure";
    EXPECT_TRUE(tables.Empty());

    LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    platform::WriteFileAtomic((dir / "empty.PRG").string(), "");
    report = LlegeixEtiquetesPRG((dir / "empty.PRG").string(), tables);
    EXPECT_TRUE(report.read.ok);
    EXPECT_TRUE(tables.Empty());

    LlegeixEtiquetesPRG(Fixture("labels.PRG"), tables);
    report = LlegeixEtiquetesPRG(dir.string(), tables);  // a folder cannot be read as a program
    // Even a failed read clears the tables, so labels of the previous program do not linger.
    EXPECT_FALSE(report.read.ok);
    EXPECT_TRUE(tables.Empty());
    std::filesystem::remove_all(dir);
}

TEST(DeclarationScannerTest, TreuTabsDropsBlanksAndTabsOnly) {
    // Blanks inside the text go as well, and the part after ";" stays: "A B" becomes "AB" and ";x"
    // is not treated as a comment to remove.
    EXPECT_EQ(TreuTabs(" \tA B\tC;x \t"), "ABC;x");
    EXPECT_EQ(TreuTabs(""), "");
    const std::string kept = " a ";
    TreuTabs(kept);
    EXPECT_EQ(kept, " a ");
}

TEST(DeclarationScannerTest, HeadersAreReadInAnyCaseAndByTheirStartOnly) {
    struct Case {
        const char* header;
        const char* section;  // where "X EQU 7" lands; empty: nowhere
    };
    // A header counts by how it begins, so text after the keyword or a missing "]" does no harm.
    // One letter too few (";[REG_RELAY") or a blank before the ";" prevents the match, and with no
    // section chosen the EQU line is dropped.
    const Case cases[] = {
        {";[reg_relays]", "RELES"},        {";[REG_RELAYS 0-99", "RELES"}, {";[Reg_Integers", "ENTEROS"},
        {";[TIMERS", "TEMPORIZADORES"},    {";[cnt", "CONTADORES"},        {";[REG_FLOATS", "FLOATS"},
        {";[OUT_DIGITAL", "SALIDAS DIGITALES"}, {";[NOP 1-5", ""},         {" ;[REG_RELAYS", ""},
        {";[REG_RELAY", ""},
    };
    for (const Case& c : cases) {
        // New tables hold two elements per list, which AllOf would show as one entry per section.
        // The counts below therefore also need ScanDeclarations to reset the lists before it adds
        // anything.
        EtiquetasPRG tables;
        ScanDeclarations(std::string(c.header) + "\r\nX EQU 7\r\n", tables);
        const std::vector<Collected> all = AllOf(tables);
        if (std::string(c.section).empty()) {
            EXPECT_TRUE(all.empty()) << c.header;
        } else {
            ASSERT_EQ(all.size(), 1u) << c.header;
            EXPECT_EQ(all[0].section, c.section) << c.header;
        }
    }
}

}  // namespace
}  // namespace tavo::shell
