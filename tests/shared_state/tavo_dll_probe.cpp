// A user of libTavoDll for the tests: linked to the library like any program,
// it reads commands on stdin and answers each on one line of stdout:
//   get <Field> [size]     word: the value; text: "<count>|<text>"
//   set <Field> <value>    the operation's result (a text is the rest of the line)
//   setnull <Field>        text write with a null pointer
//   fork                   a child copy of this process exits normally
// End of input ends the program (and so unloads the library).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "shared_state/tavo_dll.h"

namespace {

struct Field {
    const char* name;
    TavoDllWordGetter getWord;
    TavoDllWordSetter setWord;
    TavoDllTextGetter getText;
    TavoDllTextSetter setText;
    unsigned int capacity;
};

const Field kFields[] = {
    {"Monitor", GetTavoVisual, SetTavoVisual, nullptr, nullptr, 0},
    {"TComp", GetTComp, SetTComp, nullptr, nullptr, 0},
    {"TSend", GetTSend, SetTSend, nullptr, nullptr, 0},
    {"TSetup", GetTSetup, SetTSetup, nullptr, nullptr, 0},
    {"TEdit", GetTEdit, SetTEdit, nullptr, nullptr, 0},
    {"Modem", GetModem, SetModem, nullptr, nullptr, 0},
    {"CfgRS", nullptr, nullptr, GetCfgRS, SetCfgRS, 32},
    {"AvzRS", nullptr, nullptr, GetAvzRS, SetAvzRS, 32},
    {"IniModem", nullptr, nullptr, GetIniModem, SetIniModem, 256},
    {"NumModem", nullptr, nullptr, GetNumModem, SetNumModem, 256},
};

const Field* Find(const std::string& name) {
    for (const Field& field : kFields) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

// The child leaves through exit(), so the library's unload runs in it.
std::string ForkAndExitChild() {
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) std::exit(0);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return "?";
    return "forked";
}

std::string Answer(const std::string& line) {
    if (line == "fork") return ForkAndExitChild();
    const auto firstSpace = line.find(' ');
    const std::string command = line.substr(0, firstSpace);
    const std::string rest = firstSpace == std::string::npos ? "" : line.substr(firstSpace + 1);
    const auto secondSpace = rest.find(' ');
    const Field* field = Find(rest.substr(0, secondSpace));
    const std::string argument = secondSpace == std::string::npos ? "" : rest.substr(secondSpace + 1);
    if (field == nullptr) return "?";
    if (command == "get" && field->getWord != nullptr) return std::to_string(field->getWord());
    if (command == "get") {
        const unsigned int size = argument.empty() ? field->capacity : std::stoul(argument);
        std::vector<char> buffer(field->capacity + 1, '\0');
        const int count = field->getText(buffer.data(), size);
        return std::to_string(count) + "|" + buffer.data();
    }
    if (command == "set" && field->setWord != nullptr) {
        return std::to_string(field->setWord(static_cast<short>(std::stoi(argument))));
    }
    if (command == "set") return std::to_string(field->setText(argument.c_str()));
    if (command == "setnull" && field->setText != nullptr) return std::to_string(field->setText(nullptr));
    return "?";
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::cout << Answer(line) << std::endl;
    }
    return 0;
}
