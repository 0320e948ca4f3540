#pragma once
// The text of a printed PDF as pdftotext lays it out, with the "fi"
// ligature of the PDF font read back as two letters.
#include <array>
#include <cstdio>
#include <string>

namespace tavo::testing_support {

inline std::string PdfText(const std::string& pdf) {
    const std::string command = "pdftotext -layout '" + pdf + "' -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t read = 0;
        while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), read);
        pclose(pipe);
    }
    const std::string ligature = "\xEF\xAC\x81";
    for (std::size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
        text.replace(at, ligature.size(), "fi");
    return text;
}

}  // namespace tavo::testing_support
