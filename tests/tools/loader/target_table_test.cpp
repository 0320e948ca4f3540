#include "tools/loader/target_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "tools/common/language_table.h"

namespace tavo::loader {
namespace {

class TargetTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& s : store_.Sections()) store_.DeleteSection(s);
    }
    void Model(int i, const std::string& header, int version) {
        const std::string section = "Modelo0" + std::to_string(i);
        if (!header.empty()) store_.SetString(section, "CabeceraObj", header);
        if (version) store_.SetInt(section, "Version", version);
    }
    platform::SettingsStore store_{"TSEND"};
    LoaderSettings settings_;
    std::vector<TargetEntry> table_;
};

TEST_F(TargetTableTest, CountKeepsItsLowByteAndMissingValuesTakeDefaults) {
    store_.SetInt("Settings", "Modelos", 257);
    store_.SetInt("Settings", "TimeoutRS", 400);
    Model(0, "TAVO-A V1", 1);
    store_.SetInt("Modelo00", "IniPrograma", 0x12345);
    store_.SetInt("Modelo00", "V Max.", 0x10C);  // cut to 8 bits: 0C
    Model(1, "NEVER READ", 2);
    ASSERT_TRUE(LoadTargetTable(store_, settings_, table_));
    ASSERT_EQ(table_.size(), 1u);
    EXPECT_EQ(table_[0].CabeceraObj, "TAVO-A V1");
    EXPECT_EQ(table_[0].LonVector, 4);
    EXPECT_EQ(table_[0].Inicio, "T8300000000");
    EXPECT_EQ(table_[0].IniPrograma, 0x12345u);
    EXPECT_EQ(table_[0].VMax, 0x0C);
    EXPECT_EQ(settings_.ReplyTimeoutMs, 400);
    EXPECT_EQ(settings_.LinkRetries, 3);
    EXPECT_EQ(settings_.CallTimeoutMs, 60000);
}

TEST_F(TargetTableTest, InstallationErrorsLeaveNoTable) {
    struct Case {
        long count;
        const char* header1;
        int version1;
    };
    const Case cases[] = {{0, "B", 2}, {256, "B", 2}, {2, "", 2}, {2, "B", 0}};
    for (const auto& c : cases) {
        SetUp();
        store_.SetInt("Settings", "Modelos", c.count);
        Model(0, "A", 1);
        Model(1, c.header1, c.version1);
        const platform::Result r = LoadTargetTable(store_, settings_, table_);
        EXPECT_FALSE(r) << c.count << c.header1 << c.version1;
        EXPECT_EQ(r.key, kInstallErrorKey);
        EXPECT_TRUE(table_.empty());
    }
}

// The user's own edits: each value at the most a record or an object line
// can hold is read; one past it is refused, naming the setting and the model.
TEST_F(TargetTableTest, ValuesNoRecordOrLineCouldHoldAreRefusedByName) {
    const std::filesystem::path language =
        std::filesystem::temp_directory_path() / ("tavo_models_" + std::to_string(::getpid()) + ".lng");
    std::ofstream(language, std::ios::binary) << "CTSendDlg.Inicicar.VALOR_MODELO.->%s of %s in %s\r\n";
    ASSERT_TRUE(tools::LoadLanguageFileFromPath(language.string()));
    struct Case {
        const char* setting;
        std::string largest;  // still read
        std::vector<std::string> refused;
    };
    // A record's address has six hex digits at most (S2), on either load
    // path. Judged as written: 2^32 (4294967296) and 2^32 + 0x1000
    // (4294971392) are no addresses 0 and 0x1000, a number past any integer
    // is no address either, and -(2^32 - 1) is no address 1.
    const std::vector<std::string> pastAnyAddress = {"16777216", "4294967296", "4294971392",
                                                     "99999999999999999999", "-4294967295"};
    const Case cases[] = {
        // S0 count = text + 2 address bytes + checksum.
        {"Inicio", std::string(252, 'T'), {std::string(253, 'T')}},
        // S2 count = step + 3 address bytes + checksum.
        {"IncPrograma", "251", {"252"}},
        {"IncTextos", "251", {"255"}},
        // Too short for the two leading digits, or for "*" and four digits;
        // 0 (no such lines) stays allowed.
        {"LonPrograma", "2", {"1"}},
        {"LonFichero", "0", {"1"}},
        {"LonComando*", "5", {"4"}},
        {"IniPrograma", "16777215", pastAnyAddress},
        {"IniTextos", "16777215", pastAnyAddress},
        {"IniFichero", "16777215", pastAnyAddress},
        {"IniCampo", "16777215", pastAnyAddress},
        {"IniNombre", "16777215", pastAnyAddress},
    };
    for (const auto& c : cases) {
        SetUp();
        store_.SetInt("Settings", "Modelos", 2);
        Model(0, "A", 1);
        Model(1, "TAVO-B V2", 2);
        store_.SetString("Modelo01", c.setting, c.largest);
        ASSERT_TRUE(LoadTargetTable(store_, settings_, table_)) << c.setting;
        EXPECT_EQ(table_.size(), 2u);
        for (const std::string& refused : c.refused) {
            SCOPED_TRACE(std::string(c.setting) + "=" + refused.substr(0, 24));
            store_.SetString("Modelo01", c.setting, refused);
            const platform::Result r = LoadTargetTable(store_, settings_, table_);
            EXPECT_FALSE(r);
            EXPECT_EQ(r.key, kModelValueErrorKey);
            EXPECT_EQ(r.detail, std::string(c.setting) + " of TAVO-B V2 in Modelo01");
            EXPECT_TRUE(table_.empty());
        }
    }
    tools::FreeLanguageFile();
    std::filesystem::remove(language);
}

TEST_F(TargetTableTest, ShippedTableInstallsOnceAndReadsWhole) {
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    const std::string shipped = std::string(source ? source : TAVO_SOURCE_DIR_FALLBACK) + "/data/loader/TsendModelos.ini";
    ASSERT_TRUE(InstallTargetTable(store_, shipped));
    ASSERT_TRUE(LoadTargetTable(store_, settings_, table_));
    ASSERT_EQ(table_.size(), 2u);
    EXPECT_EQ(table_[0].CabeceraObj, "TAVO36 V1");
    EXPECT_EQ(table_[1].LonVector, 6);
    store_.SetInt("Settings", "Modelos", 1);
    ASSERT_TRUE(InstallTargetTable(store_, shipped));
    ASSERT_TRUE(LoadTargetTable(store_, settings_, table_));
    EXPECT_EQ(table_.size(), 1u);
}

}  // namespace
}  // namespace tavo::loader
