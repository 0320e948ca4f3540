// One controller, one code: the controller's identity reply carries its
// model as two digits, which the workstation compares with a window's model
// and the loader with the type of its table. So the shipped data of every
// program must name each controller by the same code, and the simulator must
// play that controller under it with the defaults the README starts it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "testing/simulator/controller.h"
#include "testing/simulator/controller_model.h"
#include "tests/tools/loader/loader_fixture.h"
#include "tools/compiler/model_definition.h"
#include "tools/compiler/model_table.h"
#include "tools/loader/target_table.h"

namespace tavo::loader::testing {
namespace {

std::string Shipped(const std::string& relative) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile((SourceFolder() / "data" / relative).string(), bytes,
                                        platform::kSettingsFileLimit))
        << relative;
    return bytes;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

// A model's block of the program INI's memory maps: its "MODELO" line and
// the lines up to the next empty one.
struct MemoryMap {
    std::string code, name;
    std::vector<std::string> lines;
};

std::vector<MemoryMap> ShippedMemoryMaps() {
    std::vector<MemoryMap> maps;
    bool inSection = false, inBlock = false;
    for (const std::string& line : platform::SplitLines(Shipped("Tvisual30.INI"))) {
        if (line.starts_with("[")) {
            inSection = line == "[MAPESDEMEMORIA]";
            inBlock = false;
        } else if (inSection && line.starts_with("MODELO-")) {
            const std::vector<std::string> f = Fields(line, '-');
            maps.push_back({f.at(1), f.at(2), {line}});
            inBlock = true;
        } else if (line.empty()) {
            inBlock = false;
        } else if (inBlock) {
            maps.back().lines.push_back(line);
        }
    }
    return maps;
}

template <typename Range, typename Test>
auto FindIn(const Range& range, Test test) {
    return std::find_if(std::begin(range), std::end(range), test);
}

TEST(ShippedModelsTest, EachControllerHasOneCodeThatEveryProgramAndTheSimulatorKnow) {
    platform::SettingsStore loaderStore("TSEND"), compilerStore("TCOMP");
    for (platform::SettingsStore* store : {&loaderStore, &compilerStore})
        for (const std::string& section : store->Sections()) store->DeleteSection(section);
    ASSERT_TRUE(InstallTargetTable(loaderStore, (SourceFolder() / "data/loader/TsendModelos.ini").string()));
    LoaderSettings settings;
    std::vector<TargetEntry> targets;
    ASSERT_TRUE(LoadTargetTable(loaderStore, settings, targets));
    ASSERT_TRUE(compiler::InstallModelTable(compilerStore, (SourceFolder() / "data/compiler/TCOMP.ini").string()));
    const std::vector<compiler::ModelEntry> models = compiler::LoadModelTable(compilerStore);

    const std::vector<MemoryMap> maps = ShippedMemoryMaps();
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(targets.size(), maps.size()) << "a loader model no controller reports";
    EXPECT_EQ(models.size(), maps.size()) << "a compiler model no controller runs";
    const int defaultFirmware = std::stoi(simulator::ControllerConfig{}.version);
    for (const MemoryMap& map : maps) {
        SCOPED_TRACE(map.lines.front());
        const simulator::ControllerModel* played = simulator::FindModel(map.code);
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(simulator::MemoryMapBlock(*played), map.lines);

        const auto target = FindIn(targets, [&](const TargetEntry& e) { return std::to_string(e.Version) == map.code; });
        ASSERT_NE(target, targets.end()) << "the loader knows no type " << map.code;
        EXPECT_EQ(target->LonVector, played->vectorDigits);
        EXPECT_GE(defaultFirmware, target->VMin);
        EXPECT_LE(defaultFirmware, target->VMax);

        const auto model = FindIn(models, [&](const compiler::ModelEntry& m) { return m.name == map.name; });
        ASSERT_NE(model, models.end()) << "the compiler knows no model " << map.name;
        std::string text;
        ASSERT_TRUE(platform::ReadWholeFile((SourceFolder() / "data/models" / model->definitionFileName).string(), text,
                                            platform::kDefinitionFileLimit));
        compiler::ModelDefinition definition;
        ASSERT_TRUE(compiler::ParseModelDefinition(text, definition));
        // The loader finds the model of a compiled program by its first line.
        EXPECT_EQ(definition.objectHeader, target->CabeceraObj);
        // Data-file offsets as wide as the controller's data addresses.
        EXPECT_EQ(definition.dataFileSupport, simulator::DataAddressDigits(*played) == 4 ? 1 : 2);
    }

    for (const std::string& line : platform::SplitLines(Shipped("TvisualDef.INI"))) {
        if (line.empty() || line.starts_with("[")) continue;
        const std::string code = Fields(line, '|').front();
        EXPECT_NE(FindIn(maps, [&](const MemoryMap& m) { return m.code == code; }), maps.end()) << line;
    }
}

}  // namespace
}  // namespace tavo::loader::testing
