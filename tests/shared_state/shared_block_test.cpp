// The block as real processes see it: shared between users, zero at the
// first, gone after the last, even when users were killed.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shared_state/isolated_state.h"
#include "tests/shared_state/probe_process.h"

namespace tavo::shared_state::testing {
namespace {

const char* const kWords[] = {"Monitor", "TComp", "TSend", "TSetup", "TEdit", "Modem"};
const char* const kTexts[] = {"CfgRS", "AvzRS", "IniModem", "NumModem"};

// Every behaviour holds in both places the block may live.
class SharedBlockTest : public ::testing::TestWithParam<BlockPlace> {
protected:
    std::unique_ptr<ProbeProcess> StartUser() {
        auto probe = std::make_unique<ProbeProcess>(state.Environment());
        EXPECT_TRUE(probe->Running());
        return probe;
    }

    void ExpectAllZero(ProbeProcess& user) {
        for (const char* word : kWords) EXPECT_EQ(user.Ask(std::string("get ") + word), "0") << word;
        for (const char* text : kTexts) EXPECT_EQ(user.Ask(std::string("get ") + text), "0|") << text;
    }

    IsolatedState state{GetParam()};
};

TEST_P(SharedBlockTest, FirstUserFindsEveryWordZeroAndEveryTextEmpty) {
    auto user = StartUser();
    ExpectAllZero(*user);
}

TEST_P(SharedBlockTest, WhatOneProcessWritesEveryOtherReads) {
    struct Case {
        const char* field;
        const char* value;
        const char* written;  // the setter's answer
        const char* read;     // the getter's answer in the other processes
    };
    const Case cases[] = {
        {"Monitor", "5", "5", "5"},
        {"TComp", "1", "1", "1"},
        {"TSend", "3", "3", "3"},
        {"TSetup", "-2", "-2", "-2"},
        {"TEdit", "32767", "32767", "32767"},
        {"Modem", "3", "3", "3"},
        {"CfgRS", "COM2,05,9600,E,8,1,2", "20", "20|COM2,05,9600,E,8,1,2"},
        {"AvzRS", "3,3,60", "6", "6|3,3,60"},
        {"IniModem", "AT&F E0 V1 S0=0", "15", "15|AT&F E0 V1 S0=0"},
        {"NumModem", "ATDT934567890", "13", "13|ATDT934567890"},
    };
    auto writer = StartUser();
    auto reader = StartUser();
    for (const Case& c : cases) {
        EXPECT_EQ(writer->Ask(std::string("set ") + c.field + " " + c.value), c.written) << c.field;
    }
    auto lateReader = StartUser();
    for (const Case& c : cases) {
        EXPECT_EQ(reader->Ask(std::string("get ") + c.field), c.read) << c.field;
        EXPECT_EQ(lateReader->Ask(std::string("get ") + c.field), c.read) << c.field;
    }
}

// Programs built apart meet only in these bytes: the offsets are checked on
// the object itself, not through the library.
TEST_P(SharedBlockTest, FieldsLieAtTheirFixedOffsetsLittleEndian) {
    auto user = StartUser();
    for (const char* command : {"set Monitor 5", "set TComp 1", "set TSend 3", "set TSetup -2", "set TEdit 4660",
                                "set Modem 3", "set CfgRS COM1,05,9600,n,7,1,0", "set AvzRS 3,3,60",
                                "set IniModem ATZ", "set NumModem ATDP123"}) {
        ASSERT_NE(user->Ask(command), "?") << command;
    }
    const int fd = open(state.ObjectPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, 588);
    void* memory = mmap(nullptr, 588, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(memory, MAP_FAILED);
    const auto* bytes = static_cast<const unsigned char*>(memory);

    const unsigned char words[12] = {5, 0, 1, 0, 3, 0, 0xFE, 0xFF, 0x34, 0x12, 3, 0};
    EXPECT_EQ(std::memcmp(bytes, words, sizeof words), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 12), "COM1,05,9600,n,7,1,0");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 44), "3,3,60");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 76), "ATZ");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 332), "ATDP123");
    munmap(memory, 588);
}

TEST_P(SharedBlockTest, BlockLivesWhileAnyUserHoldsItAndIsGoneAfterTheLast) {
    auto first = StartUser();
    auto second = StartUser();
    ASSERT_EQ(first->Ask("set Modem 3"), "3");
    ASSERT_EQ(first->Ask("set CfgRS COM1,05,9600,n,7,1,0"), "20");

    EXPECT_EQ(first->Close(), 0);
    EXPECT_TRUE(state.ObjectExists());
    EXPECT_EQ(second->Ask("get Modem"), "3");
    auto third = StartUser();
    EXPECT_EQ(third->Ask("get CfgRS"), "20|COM1,05,9600,n,7,1,0");

    EXPECT_EQ(second->Close(), 0);
    EXPECT_EQ(third->Close(), 0);
    EXPECT_FALSE(state.ObjectExists());

    auto next = StartUser();
    ExpectAllZero(*next);
}

TEST_P(SharedBlockTest, KilledUsersNeitherKeepTheBlockAliveNorTakeItFromOthers) {
    auto killed = StartUser();
    auto survivor = StartUser();
    ASSERT_EQ(killed->Ask("set TSend 1"), "1");
    ASSERT_EQ(killed->Ask("set NumModem ATDT5551234"), "11");

    killed->Kill();
    EXPECT_EQ(survivor->Ask("get TSend"), "1");
    auto joiner = StartUser();
    EXPECT_EQ(joiner->Ask("get NumModem"), "11|ATDT5551234");

    survivor->Kill();
    joiner->Kill();
    // Nobody could remove it, but nobody holds it either: the next user is
    // the first and starts from zeros.
    EXPECT_TRUE(state.ObjectExists());
    auto next = StartUser();
    ExpectAllZero(*next);
    EXPECT_EQ(next->Close(), 0);
    EXPECT_FALSE(state.ObjectExists());
}

// A user that comes and goes while another holds the block must never take
// itself for the last and remove the block under the holder's feet.
TEST_P(SharedBlockTest, UsersComingAndGoingAtOnceLeaveTheHoldersBlockInPlace) {
    auto holder = StartUser();
    ASSERT_EQ(holder->Ask("set Monitor 3"), "3");
    for (int round = 0; round < 5; ++round) {
        std::vector<std::unique_ptr<ProbeProcess>> visitors;
        for (int i = 0; i < 12; ++i) visitors.push_back(StartUser());
        for (auto& visitor : visitors) EXPECT_EQ(visitor->Ask("get Monitor"), "3");
        for (auto& visitor : visitors) EXPECT_EQ(visitor->Close(), 0);
    }
    EXPECT_TRUE(state.ObjectExists());
    auto late = StartUser();
    EXPECT_EQ(late->Ask("get Monitor"), "3");
}

// A child forked without exec shares its parent's hold on the block; its exit
// must leave the block to the parent.
TEST_P(SharedBlockTest, ChildForkedByTheOnlyUserDoesNotRemoveTheBlock) {
    auto parent = StartUser();
    ASSERT_EQ(parent->Ask("set Modem 1"), "1");
    ASSERT_EQ(parent->Ask("fork"), "forked");
    EXPECT_TRUE(state.ObjectExists());
    auto next = StartUser();
    EXPECT_EQ(next->Ask("get Modem"), "1");
    EXPECT_EQ(next->Close(), 0);
    EXPECT_EQ(parent->Close(), 0);
    EXPECT_FALSE(state.ObjectExists());
}

TEST_P(SharedBlockTest, ObjectAndLockFileBelongToTheUserAlone) {
    auto user = StartUser();
    struct stat object {};
    ASSERT_EQ(stat(state.ObjectPath().c_str(), &object), 0);
    EXPECT_EQ(object.st_mode & 0777, 0600u);
    EXPECT_EQ(object.st_uid, geteuid());
    struct stat lock {};
    ASSERT_EQ(stat(state.UsersLockPath().c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 0077, 0u);
}

// A user's runtime folder is the user's own: no other user can make a block
// of that name first, as anyone can in /dev/shm.
TEST_P(SharedBlockTest, BlockLivesInTheRuntimeFolderWhenTheUserHasOne) {
    auto user = StartUser();
    ASSERT_EQ(user->Ask("set TComp 2"), "2");
    EXPECT_TRUE(state.ObjectExists()) << state.ObjectPath();
    EXPECT_FALSE(std::filesystem::exists(state.OtherPlacePath())) << state.OtherPlacePath();
    EXPECT_TRUE(std::filesystem::exists(state.UsersLockPath())) << state.UsersLockPath();
}

// Without a usable lock folder the library cannot tell first from last; it
// keeps working on a block of its own rather than fail the program.
TEST_P(SharedBlockTest, WithoutALockFolderEachUserWorksOnAPrivateBlock) {
    auto environment = state.Environment();
    environment["XDG_RUNTIME_DIR"] = state.RuntimeFolder() + "/missing";
    ProbeProcess alone(environment);
    ProbeProcess other(environment);
    ASSERT_TRUE(alone.Running());
    EXPECT_EQ(alone.Ask("set CfgRS COM1,05,9600,n,7,1,0"), "20");
    EXPECT_EQ(alone.Ask("get CfgRS"), "20|COM1,05,9600,n,7,1,0");
    EXPECT_EQ(other.Ask("get CfgRS"), "0|");
    EXPECT_FALSE(state.ObjectExists());
    EXPECT_EQ(alone.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, SharedBlockTest,
                         ::testing::Values(BlockPlace::RuntimeFolder, BlockPlace::SharedMemory),
                         [](const ::testing::TestParamInfo<BlockPlace>& info) {
                             return info.param == BlockPlace::RuntimeFolder ? "RuntimeFolder" : "SharedMemory";
                         });

}  // namespace
}  // namespace tavo::shared_state::testing
