#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace loopconv {

// What the command line asks for. Outside command-line mode every other field is empty or 0.
struct TCmdLine {
    bool CmdLineMode = false; // argument 1 names an existing file
    std::string CmdInputFile;
    std::string CmdOutput;      // output file or folder
    std::string CmdImageFormat; // "PNG", "JPEG" or "BITMAP" in the argument's letter case
    int32_t CmdImageQuality = 0;
};

// "PNG", "JPEG" or "BITMAP" in any letter case.
bool IsImageFormatKeyword(const std::string& text);

// args are the arguments after the program name. Accepted forms: IN; IN OUTFILE;
// IN OUTDIR KEYWORD [QUALITY]; IN KEYWORD [QUALITY]. A quality that is no integer is 90, and so
// is a missing one when a keyword is given.
TCmdLine ParseCommandLine(const std::vector<std::string>& args);

// "--add FILE..." (how the desktop entry starts the program): the files to put into the task
// list of a normal start. "--add" names no file, so such a start is never unattended.
inline constexpr const char* kAddOption = "--add";
std::vector<std::string> FilesToAdd(const std::vector<std::string>& args);

} // namespace loopconv
