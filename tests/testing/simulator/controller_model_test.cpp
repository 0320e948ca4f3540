/*
 * Checks the simulated controllers' register banks, the memory map text made from them, and the
 * lookup by code or name that gives a pointer, null when unknown.
 */
#include "testing/simulator/controller_model.h"

#include <gtest/gtest.h>

namespace tavo::simulator {
namespace {

// Registers of one kind are addressed by number alone, so two banks of the
// same kind must never share a register.
TEST(ControllerModelTest, BanksOfOneKindNeverOverlap) {
    for (const ControllerModel& m : Models()) {
        for (std::size_t i = 0; i < m.banks.size(); ++i) {
            for (std::size_t j = i + 1; j < m.banks.size(); ++j) {
                const RegisterBank& a = m.banks[i];
                const RegisterBank& b = m.banks[j];
                if (a.kind != b.kind) continue;
                // Banks are half-open ranges: first 0 with count 128 ends before 128, so a
                // neighbour starting at 128 is still apart.
                const bool apart = a.first + a.count <= b.first || b.first + b.count <= a.first;
                EXPECT_TRUE(apart) << m.name << ": " << a.name << " and " << b.name;
            }
        }
    }
}

TEST(ControllerModelTest, MemoryMapBlockFollowsTheIniGrammar) {
    const std::vector<std::string> block = MemoryMapBlock(*FindModel("TAVO36"));
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[0], "MODELO-36-TAVO36");
    EXPECT_EQ(block[1], "BASEDEDATOS-SI");
    // Fields are joined by dashes; 0-127 is the first and last register, and a slash stands where
    // the read-only IN_AD has no write code.
    EXPECT_NE(std::find(block.begin(), block.end(), "REG_INTEGERS-17-97-0-127"), block.end());
    EXPECT_NE(std::find(block.begin(), block.end(), "IN_AD-17-/-500-507"), block.end());
    EXPECT_NE(std::find(block.begin(), block.end(), "RELESERROR-16-/-200-BDOLAS"), block.end());
    EXPECT_NE(std::find(block.begin(), block.end(), "AMPLIACION-16-96-?-?-E8S8-3-8-8"), block.end());
    for (const std::string& line : block) EXPECT_EQ(line.find("LEDS"), std::string::npos) << line;
}

TEST(ControllerModelTest, ModelsAreFoundByCodeOrName) {
    // Pointers are compared, so code and name must lead to the same table entry, not to equal
    // copies.
    EXPECT_EQ(FindModel("72"), FindModel("TAVO72"));
    EXPECT_NE(FindModel("36"), nullptr);
    EXPECT_EQ(FindModel("99"), nullptr);
}

}  // namespace
}  // namespace tavo::simulator
