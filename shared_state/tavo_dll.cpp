// The twenty operations of TavoDll over the shared block. They hold no logic
// beyond bounded copies and take no lock: each field has one writer, and
// every word moves in one 16-bit access.
#include "shared_state/tavo_dll.h"

#include <atomic>
#include <cstdint>

#include "shared_state/block_attachment.h"
#include "shared_state/text_field.h"

namespace tavo::shared_state {
namespace {

// Where the operations work when the shared block cannot be had, and before
// the library's constructor and after its destructor: they never crash.
SharedState privateBlock{};
SharedState* block = &privateBlock;

__attribute__((constructor)) void AttachAtLoad() {
    if (SharedState* shared = AttachSharedBlock()) block = shared;
}

__attribute__((destructor)) void DetachAtUnload() {
    block = &privateBlock;
    DetachSharedBlock();
}

short ReadWord(std::int16_t SharedState::*field) {
    return std::atomic_ref<std::int16_t>(block->*field).load();
}

short WriteWord(std::int16_t SharedState::*field, short value) {
    std::atomic_ref<std::int16_t>(block->*field).store(value);
    return value;
}

template <std::size_t Capacity>
int ReadText(char (SharedState::*field)[Capacity], char* buffer, unsigned int size) {
    return ReadTextField(block->*field, Capacity, buffer, size);
}

template <std::size_t Capacity>
int WriteText(char (SharedState::*field)[Capacity], const char* text) {
    return WriteTextField(block->*field, Capacity, text);
}

}  // namespace
}  // namespace tavo::shared_state

using tavo::shared_state::ReadText;
using tavo::shared_state::ReadWord;
using tavo::shared_state::SharedState;
using tavo::shared_state::WriteText;
using tavo::shared_state::WriteWord;

extern "C" {

short GetTavoVisual(void) { return ReadWord(&SharedState::Monitor); }
short SetTavoVisual(short value) { return WriteWord(&SharedState::Monitor, value); }
short GetTComp(void) { return ReadWord(&SharedState::TComp); }
short SetTComp(short value) { return WriteWord(&SharedState::TComp, value); }
short GetTSend(void) { return ReadWord(&SharedState::TSend); }
short SetTSend(short value) { return WriteWord(&SharedState::TSend, value); }
short GetTSetup(void) { return ReadWord(&SharedState::TSetup); }
short SetTSetup(short value) { return WriteWord(&SharedState::TSetup, value); }
short GetTEdit(void) { return ReadWord(&SharedState::TEdit); }
short SetTEdit(short value) { return WriteWord(&SharedState::TEdit, value); }
short GetModem(void) { return ReadWord(&SharedState::Modem); }
short SetModem(short value) { return WriteWord(&SharedState::Modem, value); }

int GetCfgRS(char* buffer, unsigned int size) { return ReadText(&SharedState::CfgRS, buffer, size); }
int SetCfgRS(const char* text) { return WriteText(&SharedState::CfgRS, text); }
int GetIniModem(char* buffer, unsigned int size) { return ReadText(&SharedState::IniModem, buffer, size); }
int SetIniModem(const char* text) { return WriteText(&SharedState::IniModem, text); }
int GetNumModem(char* buffer, unsigned int size) { return ReadText(&SharedState::NumModem, buffer, size); }
int SetNumModem(const char* text) { return WriteText(&SharedState::NumModem, text); }
int GetAvzRS(char* buffer, unsigned int size) { return ReadText(&SharedState::AvzRS, buffer, size); }
int SetAvzRS(const char* text) { return WriteText(&SharedState::AvzRS, text); }

}  // extern "C"
