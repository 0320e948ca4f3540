/*
 * Checks the steps that lead from a controller's model to the stored line of a new monitoring
 * window. The model code decides which expansion map to query, and the model's map lines give the
 * types and cards on offer. Choosing one of these fills in the register range, and the completed
 * fields become a line of the window set. Titles and missing fields are checked on their own, and
 * the last test parses a formatted line back.
 */
#include "workstation/monitor/new_window_form.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

// The model code selects the first register and the count: 72 asks for five registers from 001F
// (31), 36 for one at 0084 (132) and 47 for one at 0062 (98).
TEST(NewWindowFormTest, ExpansionMapQueryByModelClass) {
    // 05 + 17 + 00 + 1F + 05 = 0x40; 05 + 17 + 00 + 84 + 01 = 0xA1; 05 + 17 + 00 + 62 + 01 = 0x7F
    EXPECT_EQ(ExpansionMapQuery("05", "72"), "/0517001F0540;");
    EXPECT_EQ(ExpansionMapQuery("05", "36"), "/0517008401A1;");
    EXPECT_EQ(ExpansionMapQuery("05", "47"), "/05170062017F;");
    EXPECT_EQ(ExpansionMapQuery("05", "99"), std::nullopt);  // no expansion map to ask for
    EXPECT_EQ(ExpansionMapQuery("5", "72"), std::nullopt);
}

// Each AMPLIACION line holds the read and write commands, a register range, the card's name and
// code, and its inputs and outputs. "?-?" stands where the range depends on the slot.
const std::vector<std::string> kMap = {"MODELO-72-TAVO72", "BASEDEDATOS-EXT", "REG_RELAYS-16-96-0-255",
                                       "REG_INTEGERS-17-97-100-355", "RELESERROR-16-/-280-SALODB",
                                       "DISPLAY-18", "AMPLIACION-16-96-?-?-E8S8-3-8-8",
                                       "AMPLIACION-17-97-?-?-AN4-5-4-4", "AMPLIACION-17-97-50-57-FIX-132-4-4"};

TEST(NewWindowFormTest, TheTypeListLeavesOutTheLinesThatAreNoType) {
    const ModelTypes model = TypesOfModel(kMap);
    EXPECT_EQ(model.types, (std::vector<std::string>{"BASEDEDATOS", "REG_RELAYS", "REG_INTEGERS"}));
    EXPECT_EQ(model.cardLines.size(), 3u);
    EXPECT_TRUE(TypesOfModel({"??"}).types.empty());
}

TEST(NewWindowFormTest, ChoosingATypeOrACardFillsTheRange) {
    const ModelTypes model = TypesOfModel(kMap);
    // The entries count from slot 0, so slot 2 is "33-3", with the same code 3 as the E8S8 line.
    // Slot 7 lies beyond the five entries.
    const std::vector<std::string> slots = {"31-0", "32-0", "33-3", "34-5", "35-132"};
    struct Case {
        const char* entry;
        const char* first;
        const char* last;
        const char* type;
        const char* descriptor;
        bool card;
    };
    // A plain type starts at the first register of its line and takes ten more, so 100-355 gives
    // 100 to 110, and it keeps the spelling of the entry. A card takes as many registers as it has
    // inputs and outputs: AN4 in slot 3 has 4 + 4, hence 1300 to 1307. The entries hold a
    // backslash and an n as two characters, not a line break.
    const Case cases[] = {
        {"REG_INTEGERS", "100", "110", "REG_INTEGERS", "", false},
        {"reg_relays", "0", "10", "reg_relays", "", false},
        // Slot 2: 1200 on, inputs and outputs 8 + 8; read command 16: relays.
        {"E8S8\\n2", "1200", "1215", "REG_Relays", "8-8", true},
        {"AN4\\n3", "1300", "1307", "REG_Integers", "4-4", true},
        // Card code 132 keeps the line's own registers.
        {"FIX\\n4", "50", "57", "REG_Integers", "4-4", true},
        // A slot the controller did not report holds nothing.
        {"E8S8\\n7", "", "", "", "", false},
    };
    for (const Case& c : cases) {
        const TypeChoice choice = ChooseType(c.entry, kMap, model.cardLines, slots);
        EXPECT_EQ(choice.first, c.first) << c.entry;
        EXPECT_EQ(choice.last, c.last) << c.entry;
        EXPECT_EQ(choice.registerType, c.type) << c.entry;
        EXPECT_EQ(choice.cardDescriptor, c.descriptor) << c.entry;
        EXPECT_EQ(choice.card, c.card) << c.entry;
        if (c.card) {
            EXPECT_EQ(choice.caption, c.entry);
        }
    }
}

TEST(NewWindowFormTest, TitlesGrowAnIUntilTheyAreFree) {
    EXPECT_EQ(UniqueTitle("Motores", {"TAVOvisual", "Otra"}), "Motores");
    EXPECT_EQ(UniqueTitle("Motores", {"Motores"}), "Motores I");
    // "Motores I" stands before "Motores" in the list, so one pass would stop at a title already
    // in use. The new title has to be compared with the whole list again after each added I.
    EXPECT_EQ(UniqueTitle("Motores", {"Motores I", "Motores"}), "Motores II");
}

TEST(NewWindowFormTest, TheSetLineOfTheNewWindow) {
    NewWindowFields f;
    // One set of fields is changed step by step, so each expected line also depends on the values
    // left from the steps before.
    f.modelCode = "72", f.peripheral = "05", f.registerType = "REG_EEPROMF", f.first = 200, f.last = 150;
    f.polled = false, f.caption = "Consignas";
    // EEPROM: read on request; a last register below the first: first + 10.
    EXPECT_EQ(FormatWindowSetLine(NewWindowLine(f)),
              "72|P05|T0|L0|H2000|W2000|REG_EEPROMF-200-210|S|Consignas|PRG-/|E2P-S|/|N");
    f.registerType = "REG_INTEGERS", f.last = 203, f.programName = "PLANTA";
    EXPECT_EQ(FormatWindowSetLine(NewWindowLine(f)),
              "72|P05|T0|L0|H2000|W2000|REG_INTEGERS-200-203|N|Consignas|PRG-PLANTA|E2P-N|/|N");
    // The card descriptor fills the next to last field and the card flag the last one; without
    // them these read "/" and "N".
    f.cardDescriptor = "8-8", f.card = true, f.polled = true;
    EXPECT_EQ(FormatWindowSetLine(NewWindowLine(f)),
              "72|P05|T0|L0|H2000|W2000|REG_INTEGERS-200-203|S|Consignas|PRG-PLANTA|E2P-N|8-8|S");
}

TEST(NewWindowFormTest, AWindowWithoutTitlePeripheralModelOrTypeIsNamedForWhatItLacks) {
    NewWindowFields f;
    EXPECT_EQ(MissingNewWindowFields(f),
              (std::vector<std::string>{"LblFaTiVe", "LblDeAsNuPe", "LblFaltaModelo", "LblFaltaTipoRegistro"}));
    f.caption = "Motores", f.peripheral = "05";
    // The names that remain keep their order when the earlier ones drop out.
    EXPECT_EQ(MissingNewWindowFields(f), (std::vector<std::string>{"LblFaltaModelo", "LblFaltaTipoRegistro"}));
    f.modelCode = "72", f.registerType = "REG_INTEGERS";
    EXPECT_TRUE(MissingNewWindowFields(f).empty());
}

TEST(NewWindowFormTest, ABarInATitleOrProgramNameCannotSplitTheLine) {
    NewWindowFields f;
    f.modelCode = "36", f.peripheral = "01", f.registerType = "REG_RELAYS", f.first = 0, f.last = 7;
    f.caption = "A|B", f.programName = "P|Q";
    const std::string text = FormatWindowSetLine(NewWindowLine(f));
    const auto back = ParseWindowSetLine(text);
    ASSERT_TRUE(back) << text;
    // The bar separates the fields of a line, so it is stored as the byte A6. The literal is split
    // because B is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(back->caption, "A\xA6" "B");
    EXPECT_EQ(back->programName, "P\xA6Q");
    // An empty descriptor is written as "/" and must come back empty.
    EXPECT_EQ(back->cardDescriptor, "");
}

}  // namespace
}  // namespace tavo::monitor
