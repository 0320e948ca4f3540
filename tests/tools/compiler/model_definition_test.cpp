/*
 * Runs short model definition texts through ParseModelDefinition and checks either the filled
 * ModelDefinition or the reported fault. Two parameterised suites share that one entry point:
 * header cases each carry a predicate that inspects the parsed model, and fault cases each carry
 * the line the parser must blame. The texts mix KEY=value header lines with numbered instruction
 * rows, and each case starts from a fresh model, so a value left alone by the text shows its
 * default.
 */
#include "tools/compiler/model_definition.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavo::compiler {
namespace {

struct HeaderCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // here and hold only characters GoogleTest accepts in a name.
    const char* name;
    const char* text;  // Windows-1252
    std::function<bool(const ModelDefinition&)> holds;
};

class ModelHeaderCases : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ModelHeaderCases, ReadsTheValue) {
    ModelDefinition model;
    // An assertion rather than an expectation, because the predicate would otherwise judge a model
    // the parser gave up on.
    ASSERT_TRUE(ParseModelDefinition(GetParam().text, model));
    EXPECT_TRUE(GetParam().holds(model)) << GetParam().text;
}

// The escapes \xD3 and \xF3 are the upper and lower case accented o in Windows-1252, and a key has
// to match with either.
INSTANTIATE_TEST_SUITE_P(
    Headers, ModelHeaderCases,
    ::testing::Values(
        HeaderCase{"IndentedLowerCaseKey", "   lineas programa = 500\r\n",
                   [](const ModelDefinition& m) { return m.programLines == 500; }},
        HeaderCase{"KeyWithExtraLetters", "LINEAS PROGRAMAS=120\r\n",
                   [](const ModelDefinition& m) { return m.programLines == 120; }},
        HeaderCase{"NoEqualsIgnored", "LINEAS PROGRAMA 120\r\n",
                   [](const ModelDefinition& m) { return m.programLines == 0; }},
        HeaderCase{"UpdateTextUpperWithBlank", "Actualizacion= v2 beta\r\n",
                   [](const ModelDefinition& m) { return m.updateText == " V2 BETA"; }},
        HeaderCase{"IdentifierTrimmed", "IDENTIFICADOR =  tavo-x1  \r\n",
                   [](const ModelDefinition& m) { return m.objectHeader == "TAVO-X1"; }},
        HeaderCase{"FilesExtended", "FICHEROS = SI-EXT\r\n",
                   [](const ModelDefinition& m) { return m.dataFileSupport == 2; }},
        HeaderCase{"FilesNone", "FICHEROS=NO\r\n", [](const ModelDefinition& m) { return m.dataFileSupport == 0; }},
        HeaderCase{"FilesAnyOther", "FICHEROS=SI\r\n",
                   [](const ModelDefinition& m) { return m.dataFileSupport == 1; }},
        HeaderCase{"InterruptForbidden", "RUTINA DE INTERRUPCI\xD3N = NO\r\n",
                   [](const ModelDefinition& m) { return !m.interruptAllowed; }},
        HeaderCase{"InterruptAllowedLowerCaseAccent", "rutina de interrupci\xF3n = si\r\n",
                   [](const ModelDefinition& m) { return m.interruptAllowed; }},
        HeaderCase{"InterruptArea", "INTERRUPCI\xD3N INICIO=30\r\nINTERRUPCI\xD3N FINAL=36\r\n",
                   [](const ModelDefinition& m) { return m.interruptStart == 30 && m.interruptEnd == 36; }},
        HeaderCase{"FieldLimitsInTypeOrder",
                   "FICHERO RELES=1\nFICHERO INTEGERS=2\nFICHERO FLOATS=3\nFICHERO STRING=4\n"
                   "FICHERO FECHA=5\nFICHERO HORA=6\n",
                   [](const ModelDefinition& m) {
                       // Six different values, so two limits stored in each other's place would
                       // fail.
                       return m.fieldLimits == std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6};
                   }},
        HeaderCase{"RowWithMissingFields", "5,ld,1,0,0,255\r\n",
                   [](const ModelDefinition& m) {
                       // The leading 5 is the slot; the row then gives LD, one operand of kind 0
                       // and the range 0 to 255. The last two fields are absent and read as 0.
                       const InstructionEntry& e = m.instructions[5];
                       return e.mnemonic == "LD" && e.operandCount == 1 && e.operandKind == 0 && e.min1 == 0 &&
                              e.max1 == 255 && e.min2 == 0 && e.max2 == 0;
                   }},
        HeaderCase{"LaterRowReplacesAndCommentsChangeNothing", "7,A,0\r\n% 7,B,1\r\n7, C ,2,0,1,2,3,4\r\n",
                   [](const ModelDefinition& m) {
                       // The first row puts A in slot 7, the % line is skipped, and the third row
                       // replaces A with C, its blanks trimmed.
                       const InstructionEntry& e = m.instructions[7];
                       return e.mnemonic == "C" && e.operandCount == 2 && e.max2 == 4;
                   }},
        HeaderCase{"UnfilledSlotsStayNop", "1,LD,1\r\n",
                   [](const ModelDefinition& m) {
                       return m.instructions[0].mnemonic == "NOP" && m.instructions[99].mnemonic == "NOP";
                   }}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

struct FaultCase {
    const char* text;
    // Counted from 1, with blank and comment lines included.
    int line;
};

class ModelFaultCases : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ModelFaultCases, RefusesWhatWouldBreakTheOutputAndNamesTheLine) {
    ModelDefinition model;
    const platform::Result parsed = ParseModelDefinition(GetParam().text, model);
    EXPECT_FALSE(parsed);
    EXPECT_EQ(GetParam().line, parsed.errorNumber);
}

// Slot 100 is refused because 99 is the last one. In the second text the % line still counts, so
// the bad row is reported at 2. Operand counts of 3 and -1 fail, while the header cases above pass
// with 1 and 2.
INSTANTIATE_TEST_SUITE_P(Faults, ModelFaultCases,
                         ::testing::Values(FaultCase{"1,LD,1\r\n100,X,0\r\n", 2}, FaultCase{"%\r\n 999,X,0\r\n", 2},
                                           FaultCase{"5,X,3\r\n", 1}, FaultCase{"5,X,-1\r\n", 1},
                                           FaultCase{"LINEAS PROGRAMA=65537\r\n", 1},
                                           FaultCase{"LINEAS PROGRAMA=-1\r\n", 1},
                                           FaultCase{"\r\nINTERRUPCI\xD3N FINAL=70000\r\n", 2},
                                           FaultCase{"LONGITUD TEXTOS=99999999999\r\n", 1},
                                           FaultCase{"LONGITUD TEXTOS=-5\r\n", 1}));

}  // namespace
}  // namespace tavo::compiler
