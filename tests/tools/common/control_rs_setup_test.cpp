// Opening, configuring and closing the link: the paths that need no peer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/serial_port_speed.h"
#include "platform/settings_store.h"
#include "tools/common/control_rs.h"
#include "tests/tools/common/link_messages.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/common/slash_framer.h"

namespace tavo::tools {
namespace {

// A pseudo-terminal whose far end this test holds: a port that opens but on
// which nothing answers.
class QuietPty {
public:
    // The port side can be opened only after grantpt and unlockpt have succeeded; if any step
    // fails, path_ stays empty. ptsname returns a shared buffer, so the name is copied at once.
    QuietPty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) path_ = ::ptsname(master_);
    }
    ~QuietPty() {
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Path() const { return path_; }
    // The far end reads and sets the line settings of the port itself.
    int Master() const { return master_; }
    // Whatever reached the far end within `ms`.
    std::string Drain(int ms) {
        // The wait starts again after each piece, so this returns once the line has been quiet for
        // `ms`, not `ms` after the call. A hang-up with nothing left to read ends it as well.
        std::string got;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    std::string path_;
};

// Ports are counted from 0 here, so index 40 leads to the variable TAVO_COM41.
constexpr std::uint8_t kPortIndex = 40;  // COM41

class ControlRSSetupTest : public ::testing::Test {
protected:
    // A port set in the settings file wins over the environment. Pointing the configuration folder
    // at a place that does not exist keeps the settings of whoever runs the tests from overriding
    // TAVO_COM41.
    void SetUp() override {
        ASSERT_TRUE(messages_.Loaded());
        ::setenv("XDG_CONFIG_HOME", "/nonexistent-tavo-config", 1);
    }
    void TearDown() override {
        ::unsetenv("TAVO_COM41");
    }
    static void PointPortAt(const std::string& path) { ::setenv("TAVO_COM41", path.c_str(), 1); }

    LinkMessages messages_;
    ScriptedGuiBridge bridge_;
};

TEST_F(ControlRSSetupTest, LineSettingsRefuseWhatTheLineCannotDo) {
    // Parity and stop bits are given as codes, not as counts: parity 0 to 4 stands for N, O, E, M
    // and S, stop bits 0 for one and 2 for two. The last two fields hold what the codes must turn
    // into and are not looked at when the case is unusable.
    struct Case {
        std::uint32_t baud;
        std::uint8_t parity, byteSize, stopBits;
        bool usable;
        char parityLetter;
        int stop;
    };
    const Case cases[] = {
        {9600, 0, 8, 0, true, 'N', 1},  {38400, 2, 7, 0, true, 'E', 1}, {4800, 1, 8, 2, true, 'O', 2},
        {9600, 3, 7, 0, true, 'M', 1},  {9600, 4, 7, 0, true, 'S', 1},  {0, 0, 8, 0, false, 0, 0},
        {9600, 5, 8, 0, false, 0, 0},   {9600, 0, 9, 0, false, 0, 0},   {9600, 0, 4, 0, false, 0, 0},
        {9600, 0, 8, 1, false, 0, 0},   // one and a half stop bits
    };
    for (const auto& c : cases) {
        const auto settings = LineSettings(c.baud, c.parity, c.byteSize, c.stopBits);
        ASSERT_EQ(settings.has_value(), c.usable) << c.baud << " " << int(c.parity) << int(c.byteSize) << int(c.stopBits);
        if (!settings) continue;
        EXPECT_EQ(settings->baud, c.baud);
        EXPECT_EQ(settings->parity, c.parityLetter);
        EXPECT_EQ(settings->dataBits, c.byteSize);
        EXPECT_EQ(settings->stopBits, c.stop);
        EXPECT_EQ(settings->handshaking, 0);
    }
}

TEST_F(ControlRSSetupTest, MissingPortIsReportedEvenWhenSilentAndLaterOpenWorks) {
    PointPortAt("/dev/tavo-no-such-port");
    ControlRS link(&bridge_);
    // Turning error messages off does not silence a failed opening: the message is still expected
    // below.
    link.ShowErrors = 0;
    EXPECT_FALSE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1));
    EXPECT_FALSE(link.LinkIsOpen());
    const auto messages = bridge_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto& message = messages[0];
    EXPECT_EQ(message.icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(message.buttons, platform::MsgButtons::Ok);
    // The general text comes first, and the cause that names the device follows on a new line.
    EXPECT_EQ(message.text.rfind(std::string(kNoPortText) + "\n", 0), 0u) << message.text;
    EXPECT_NE(message.text.find("/dev/tavo-no-such-port"), std::string::npos) << message.text;

    QuietPty pty;
    // The same link is used again. The device is looked up at each opening, so the changed
    // variable takes effect without a new ControlRS.
    PointPortAt(pty.Path());
    EXPECT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1));
    EXPECT_TRUE(link.LinkIsOpen());
    EXPECT_EQ(bridge_.Messages().size(), 1u);
    EXPECT_TRUE(link.LinkClose());
}

TEST_F(ControlRSSetupTest, UnusableSettingsAreRefusedWithMessageAndOldOnesStay) {
    QuietPty pty;
    PointPortAt(pty.Path());
    ControlRS link(&bridge_);
    EXPECT_FALSE(link.LinkOpen(kPortIndex, 0, 0, 8, 0, 300, -1));
    EXPECT_FALSE(link.LinkIsOpen());
    ASSERT_EQ(bridge_.Messages().size(), 1u);
    EXPECT_EQ(bridge_.Messages()[0].text, kNoConfigText);

    ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1));
    // Each call breaks one rule: a baud rate of 0, then stop bit code 1, which is one and a half.
    // With the refused opening above that makes three messages, and the values of the successful
    // opening must still hold.
    EXPECT_FALSE(link.LinkConfigure(0, 2, 7, 0, 100, 5));
    EXPECT_FALSE(link.LinkConfigure(38400, 2, 7, 1, 100, 5));
    EXPECT_EQ(bridge_.Messages().size(), 3u);
    EXPECT_EQ(link.CharTimeUs(), 1250u);
    EXPECT_EQ(link.Timeouts().readTotalConstantMs, 300);
    EXPECT_TRUE(link.LinkIsOpen());

    EXPECT_TRUE(link.LinkConfigure(38400, 2, 7, 0, 100, 5));
    // Both character times come to twelve bit times: 12 / 9600 s is 1250 us, and 12 / 38400 s is
    // 312.5 us, cut to 312.
    EXPECT_EQ(link.CharTimeUs(), 312u);
    EXPECT_EQ(link.Timeouts().readIntervalMs, 5);
    EXPECT_EQ(link.Timeouts().readTotalConstantMs, 100);
    link.LinkClose();
}

TEST_F(ControlRSSetupTest, DeviceThatRefusesTheLineSettingsGivesNoConfig) {
    // A pseudo-terminal's master end opens as a terminal but, unlike the
    // slave end, is held to the data bits and parity it keeps: 7 data bits
    // with even parity do not stay.
    PointPortAt("/dev/ptmx");
    ControlRS link(&bridge_);
    link.ShowErrors = 0;
    // Parity code 2 with 7 bits is the even-parity format that the master end does not keep.
    // Opening the device works, so the failure is reported as one of configuration, not as a
    // missing port.
    EXPECT_FALSE(link.LinkOpen(kPortIndex, 9600, 2, 7, 0, 300, -1));
    EXPECT_FALSE(link.LinkIsOpen());
    ASSERT_EQ(bridge_.Messages().size(), 1u);
    EXPECT_EQ(bridge_.Messages()[0].text, kNoConfigText);
    EXPECT_EQ(bridge_.Messages()[0].icon, platform::MsgIcon::Exclamation);

    // The port was let go: what it can keep, it opens with.
    EXPECT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1));
    EXPECT_EQ(bridge_.Messages().size(), 1u);
    link.LinkClose();
}

// The settings of the far end's terminal that a link must leave as it found them.
struct LineSnapshot {
    termios tio{};
    // Kept apart from the flags because a rate without a B-constant, such as 56000, cannot be told
    // from c_cflag alone.
    std::uint32_t speed = 0;
};

// On Linux, asking the master end for its settings gives those of the port end. The tests can
// therefore look at the port before, during and after the link's use without opening it
// themselves.
LineSnapshot Snapshot(int fd) {
    LineSnapshot s;
    tcgetattr(fd, &s.tio);
    s.speed = platform::CurrentSpeed(fd);
    return s;
}

// Compares field by field, since a termios may hold bytes that carry no setting. Of the control
// characters only the two that govern raw reads are compared. The checks do not stop at the first
// difference, so one run shows them all.
void ExpectSameLine(const LineSnapshot& a, const LineSnapshot& b, const char* what) {
    EXPECT_EQ(a.tio.c_iflag, b.tio.c_iflag) << what;
    EXPECT_EQ(a.tio.c_oflag, b.tio.c_oflag) << what;
    EXPECT_EQ(a.tio.c_cflag, b.tio.c_cflag) << what;
    EXPECT_EQ(a.tio.c_lflag, b.tio.c_lflag) << what;
    EXPECT_EQ(a.tio.c_cc[VMIN], b.tio.c_cc[VMIN]) << what;
    EXPECT_EQ(a.tio.c_cc[VTIME], b.tio.c_cc[VTIME]) << what;
    EXPECT_EQ(a.speed, b.speed) << what;
}

TEST_F(ControlRSSetupTest, ClosingPutsBackTheSettingsThePortHadBeforeOpening) {
    // leaveAs gets the master end and puts the port into the state that the link must restore
    // later.
    struct Case {
        const char* what;
        std::function<void(int)> leaveAs;
    };
    const Case cases[] = {
        {"a fresh terminal", [](int) {}},
        {"raw at 4800 with a read time-out", [](int fd) {
             termios t{};
             tcgetattr(fd, &t);
             cfmakeraw(&t);
             cfsetspeed(&t, B4800);
             // With these two values a read waits for the first byte without limit, then up to
             // half a second between bytes, as VTIME counts tenths of a second.
             t.c_cc[VMIN] = 1;
             t.c_cc[VTIME] = 5;
             tcsetattr(fd, TCSANOW, &t);
         }},
        {"a rate without a B-constant", [](int fd) { platform::SetArbitrarySpeed(fd, 56000); }},
    };
    for (const auto& c : cases) {
        QuietPty pty;
        PointPortAt(pty.Path());
        c.leaveAs(pty.Master());
        // Taken after leaveAs and before the opening, so it holds exactly what closing has to
        // bring back. The master end stays open throughout, which keeps the terminal and its
        // settings alive after the link lets go.
        const LineSnapshot before = Snapshot(pty.Master());
        ControlRS link(&bridge_);
        ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1)) << c.what;
        // Shows that the link really changed the line. Without this check, a link that never
        // touched the settings would pass the comparison at the end.
        EXPECT_EQ(Snapshot(pty.Master()).speed, 9600u) << c.what;
        // The loader switches format with the port open; closing undoes that too.
        ASSERT_TRUE(link.LinkConfigure(38400, 2, 7, 0, 300, 5)) << c.what;
        EXPECT_EQ(Snapshot(pty.Master()).speed, 38400u) << c.what;
        link.LinkClose();
        // The comparison is with the state before LinkOpen, not before LinkConfigure: putting back
        // 9600 from the first step would fail here.
        ExpectSameLine(Snapshot(pty.Master()), before, c.what);
    }
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ControlRSSetupTest, ClosingLinkThatWasNeverOpenedDoesNothing) {
    ControlRS link(&bridge_);
    // Closing counts as success when there is nothing to close, and doing it twice changes
    // nothing.
    EXPECT_TRUE(link.LinkClose());
    EXPECT_TRUE(link.LinkClose());
    EXPECT_FALSE(link.LinkIsOpen());
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ControlRSSetupTest, ExchangeOnClosedLinkFailsWithNoDevice) {
    ControlRS link(&bridge_);
    SlashFramer framer;
    // The marker text shows that a failed exchange leaves the caller's string alone instead of
    // clearing it.
    std::string reply = "untouched";
    EXPECT_FALSE(link.LinkTransact(framer, "10", reply));
    EXPECT_EQ(reply, "untouched");
    ASSERT_EQ(bridge_.Messages().size(), 1u);
    EXPECT_EQ(bridge_.Messages()[0].text, kNoDispText);
}

TEST_F(ControlRSSetupTest, RefusedFramingSendsNothingAndSaysNothing) {
    QuietPty pty;
    PointPortAt(pty.Path());
    ControlRS link(&bridge_);
    ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 100, -1));
    SlashFramer framer;
    framer.Peripheral = 5;
    std::string reply;
    // The framer turns this request down before anything is written. Both ways of sending must
    // stop there, without the message that a failure on the line would bring.
    EXPECT_FALSE(link.LinkTransact(framer, "911", reply));
    EXPECT_FALSE(link.LinkSend(framer, "911"));
    // The 50 ms give bytes that were sent by mistake time to arrive. An immediate look could miss
    // them.
    EXPECT_EQ(pty.Drain(50), "");
    EXPECT_TRUE(bridge_.Messages().empty());
    link.LinkClose();
}


// A port that does not open is told in the tool's own language, from its
// shipped language file: why, naming the device, and where the COM number
// was pointed at it, so the technician knows what to change.
TEST(ControlRSPortMessageTest, APortThatDoesNotOpenIsToldInTheToolsLanguageWithWhereItIsSet) {
    // The process number in the name keeps test runs that go on at the same time out of each
    // other's folder.
    const std::string config =
        (std::filesystem::temp_directory_path() / ("tavo_port_message_" + std::to_string(::getpid()))).string();
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Lies inside the folder that is emptied before each case, so the device cannot exist.
    const std::string missing = config + "/ttyUSB7";
    QuietPty held;
    platform::SerialPort holder;
    // Stays open for the whole test, so that the link finds this port in use in the cases that
    // point to it.
    ASSERT_TRUE(holder.OpenDevice(held.Path()));
    // Each case sets up one reason for failing and one origin of the port: missing, not a serial
    // port, in use, the default device, or a number out of range. The last case has index 150,
    // thus COM151, and expects no line about where the port is set, since no device was looked up.
    // Accented letters are single bytes in the expected texts, \xE1 and \xF3, not UTF-8.
    struct Case {
        const char* languageFile;
        const char* program;
        std::uint8_t portIndex;
        std::string environment;  // TAVO_COM41; empty: unset
        std::string settings;     // [Ports] COM41 of the program's settings; empty: none
        std::string expected;
    } cases[] = {
        {"Tsend.lng", "TSEND", kPortIndex, missing, "",
         "No se puede abrir el puerto.\nNo existe el puerto serie " + missing +
             ".\nCOM41 est\xE1 asignado a ese dispositivo por la variable de entorno TAVO_COM41."},
        // The settings file wins over the environment.
        {"Tset_en.lng", "TSET", kPortIndex, held.Path(), "/dev/null",
         "The port cannot be opened.\n/dev/null is not a serial port.\nCOM41 is set to that device in the section "
         "[Ports] of " + config + "/QUENZA/TSET.ini."},
        {"Tset.lng", "TSET", kPortIndex, held.Path(), "",
         "No se puede abrir el puerto.\nEl puerto " + held.Path() +
             " est\xE1 ocupado por otra aplicaci\xF3n.\nCOM41 est\xE1 asignado a ese dispositivo por la variable de "
             "entorno TAVO_COM41."},
        {"Tsend_en.lng", "TSEND", kPortIndex, "", "",
         "The port cannot be opened.\nNo such serial port: /dev/ttyS40.\nCOM41 uses that device by default; set "
         "another in the section [Ports] of " + config + "/QUENZA/TSEND.ini (COM41=...) or with the environment "
         "variable TAVO_COM41."},
        {"Tsend.lng", "TSEND", 150, "", "",
         "No se puede abrir el puerto.\nCOM151 no es un puerto v\xE1lido: los puertos van de COM1 a COM99."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.languageFile) + " " + c.expected);
        // The second case writes TSET.ini and the third runs as TSET again. Without this removal
        // the third would still find /dev/null there instead of the port from the environment.
        std::filesystem::remove_all(config);
        ASSERT_TRUE(LoadLanguageFileFromPath(platform::JoinPath(platform::ProgramFolder(), c.languageFile)));
        // Chooses the settings file that is searched for the port and named in the message:
        // TSEND.ini or TSET.ini.
        platform::SetSettingsProgram(c.program);
        // An empty string in the table means the variable is absent, so it is removed, not set to
        // an empty value. One left from the case before would hide the default device.
        if (c.environment.empty()) ::unsetenv("TAVO_COM41");
        else ::setenv("TAVO_COM41", c.environment.c_str(), 1);
        if (!c.settings.empty()) {
            ASSERT_TRUE(platform::SettingsStore(c.program).SetString("Ports", "COM41", c.settings));
        }
        // A new bridge for each case, so the count of one message covers this opening alone.
        ScriptedGuiBridge bridge;
        ControlRS link(&bridge);
        EXPECT_FALSE(link.LinkOpen(c.portIndex, 9600, 0, 8, 0, 300, -1));
        ASSERT_EQ(bridge.Messages().size(), 1u);
        // The whole text is compared, so the language, the cause, the device name and the place
        // where it is set must all be right together.
        EXPECT_EQ(bridge.Messages()[0].text, c.expected);
    }
    // The program name, the variable and the language file belong to the whole process, so they
    // are reset here for tests that run later.
    platform::SetSettingsProgram("");
    ::unsetenv("TAVO_COM41");
    FreeLanguageFile();
    std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace tavo::tools
