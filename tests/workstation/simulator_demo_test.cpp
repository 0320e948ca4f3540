// The simulator the workstation starts for --simulator shows a plant at
// work: read twice a second apart, its registers have moved.
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/folders.h"
#include "platform/serial_port.h"
#include "protocol/telegram_checksum.h"
#include "testing/simulator/reply_reader.h"
#include "workstation/shell/simulator_launch.h"

namespace tavo::shell {
namespace {

std::string Ask(platform::SerialPort& port, const std::string& body) {
    std::string reply;
    const platform::Result r = simulator::Transact(port, protocol::AddChecksum("/" + body), reply);
    EXPECT_TRUE(r) << r.key;
    return reply;
}

TEST(SimulatorDemoTest, TheLaunchedControllersRegistersMoveByThemselves) {
    QProcess process;
    const platform::Result started = StartSimulatorOnCom1(process, platform::ProgramFolder());
    ASSERT_TRUE(started) << started.key;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(std::getenv("TAVO_COM1"), {9600, 'N', 8, 1, 0}));
    // The three windows of "Planta1": relays and integers of 01, floats of 02.
    const std::string reads[] = {"0116000010", "0117000008", "021B000004"};
    std::vector<std::string> first;
    for (const std::string& read : reads) first.push_back(Ask(port, read));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(reads[i]);
        const std::string second = Ask(port, reads[i]);
        ASSERT_EQ(second.size(), first[i].size());
        EXPECT_NE(second, first[i]);
    }
    process.closeWriteChannel();
    process.waitForFinished(5000);
}

}  // namespace
}  // namespace tavo::shell
