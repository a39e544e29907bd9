/*
 * Runs shell commands and reads back what ffprobe and ffmpeg report about a media file. RunCommand
 * captures standard output through popen. The probes build commands around it, quote the file name
 * with Quote, and turn the output into key=value maps, a duration from packet times, or raw RGB
 * bytes.
 */
#include "Probe.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace testing_support {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TCommandResult RunCommand(const std::string& command) {
    TCommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // When popen fails, ExitCode stays -1 and Output stays empty.
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    size_t read;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.Output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // The code is also -1 when the shell ended by a signal.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

std::map<std::string, std::string> ParseKeyValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        // Split at the first '=', so values keep any later '='; lines without one are skipped, and
        // a repeated key keeps its last value.
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

} // namespace

std::map<std::string, std::string> ProbeStream(const std::string& file, const std::string& stream) {
    // -count_frames makes ffprobe decode the stream to count its frames, so this takes as long as
    // a full decode.
    return ParseKeyValues(RunCommand("ffprobe -v error -count_frames -select_streams " + stream +
                                     " -show_streams -of default=nw=1 " + Quote(file) +
                                     " 2>/dev/null")
                              .Output);
}

std::map<std::string, std::string> ProbeFormat(const std::string& file) {
    return ParseKeyValues(
        RunCommand("ffprobe -v error -show_format -of default=nw=1 " + Quote(file) + " 2>/dev/null")
            .Output);
}

double ProbeDuration(const std::string& file, const std::string& stream) {
    // The end of the stream: the furthest packet end.
    const auto all = RunCommand("ffprobe -v error -select_streams " + stream +
                                " -show_entries packet=pts_time,duration_time -of csv=p=0 " +
                                Quote(file) + " 2>/dev/null");
    std::istringstream lines(all.Output);
    std::string line;
    double end = -1;
    while (std::getline(lines, line)) {
        const auto comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // Example: the line "1.000000,0.040000" gives an end of 1.04; a field atof cannot read
        // counts as 0.
        const double pts = std::atof(line.substr(0, comma).c_str());
        const double duration = std::atof(line.substr(comma + 1).c_str());
        if (pts + duration > end)
            end = pts + duration;
    }
    return end;
}

std::string DecodeWarnings(const std::string& file) {
    // Standard error is merged into the captured output because ffmpeg writes its messages there;
    // -f null discards the decoded frames.
    return RunCommand("ffmpeg -nostdin -v warning -i " + Quote(file) + " -f null - 2>&1").Output;
}

std::vector<uint8_t> DecodeFrameRGB(const std::string& file, int index) {
    const std::string output = RunCommand("ffmpeg -nostdin -v error -i " + Quote(file) +
                                          " -vf 'select=eq(n\\," + std::to_string(index) +
                                          ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null")
                                   .Output;
    return {output.begin(), output.end()};
}

} // namespace testing_support
