/*
 * Turns the argument list into a TCliOptions record. Flags set one field each, value options are
 * parsed and range-checked by their own handler, and every other word is collected as a file name.
 * Two lookup tables, built once on first use, map the option words to their handlers.
 * ParseCommandLine walks the arguments once, dispatching through those tables, then splits the
 * names into inputs and the output and checks option combinations. Every rejection goes through
 * Fail as std::invalid_argument with a message naming the option and the bad text.
 */
#include "CliOptions.h"

#include "loopconv/Duration.h"
#include "loopconv/FrameSize.h"
#include "loopconv/GPImageType.h"
#include "loopconv/OfferedFormats.h"
#include "loopconv/VideoFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

namespace loopconv::cli {

namespace {

// Every parse error leaves through here, so callers only need to catch std::invalid_argument; the
// reason is the whole message the user sees.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::invalid_argument(reason);
}

// Accepts only base-10 text that strtoll consumes completely and that lies in [low, high]. errno
// catches values beyond long long, so "99999999999999999999" fails instead of being clamped.
// Example: ("--fps", "30", 1, 120) returns 30, while "30fps" fails on its trailing text.
long long ParseInteger(const std::string& option, const std::string& text, long long low,
                       long long high) {
    char* end = nullptr;
    // strtoll sets errno only on failure, so a value left over from an earlier call would
    // otherwise reject good input.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        Fail(option + " expects a whole number from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

// The negated comparison also rejects NaN, because "nan" parses but is not above 0; "inf" fails
// the upper bound.
double ParsePositive(const std::string& option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value > 0) || value > 1000)
        Fail(option + " expects a number above 0 and at most 1000, not \"" + text + "\"");
    return value;
}

// Splits at the first x, X or *, so "640x480", "640X480" and "640*480" all give 640 by 480. An
// empty side such as "640x" fails. Width and Height are always set together.
void ParseSize(const std::string& text, TCliOptions& options) {
    const auto x = text.find_first_of("xX*");
    if (x == std::string::npos)
        Fail("--size expects WIDTHxHEIGHT, not \"" + text + "\"");
    options.Width = static_cast<int>(ParseInteger("--size", text.substr(0, x), 1, kMaxFrameSide));
    options.Height = static_cast<int>(ParseInteger("--size", text.substr(x + 1), 1, kMaxFrameSide));
}

int ParseQuality(const std::string& text) {
    static const std::map<std::string, int> names = {{"low", 0}, {"middle", 1}, {"high", 2}};
    const auto found = names.find(text);
    if (found == names.end())
        Fail("--quality expects low, middle or high, not \"" + text + "\"");
    return found->second;
}

// "auto" only switches AutoBackground on and leaves Background as it was; a colour switches it
// off.
void ParseBackground(const std::string& text, TCliOptions& options) {
    if (text == "auto") {
        options.AutoBackground = true;
        return;
    }
    // Exactly six hex digits are required, so a leading # or 0x is refused and strtoul below
    // always consumes the whole text.
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c));
                     });
    if (!hex)
        Fail("--background expects auto or RRGGBB, not \"" + text + "\"");
    // Example: "FF8000" gives rgb 0xFF8000, which the swap below stores as 0x000080FF, with red in
    // the low byte.
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    options.AutoBackground = false;
    // RRGGBB as typed, stored as 0x00BBGGRR.
    options.Background =
        static_cast<uint32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

int ParseImageFormat(const std::string& text) {
    const std::optional<TGPImageType> type = ImageTypeFromKeyword(text);
    if (!type)
        Fail("--images expects bmp, jpeg or png, not \"" + text + "\"");
    return *type;
}

// Two checks: the id must lie within the enum's range and then be among the offered formats, so a
// known but unoffered id gets its own message.
int ParseFormat(const std::string& text) {
    const int id = static_cast<int>(ParseInteger("--format", text, 0, kVideoFormatCount - 1));
    if (!IsFormatOffered(id))
        Fail("format " + text + " is not offered; see --list-formats");
    return id;
}

using TValueHandler = std::function<void(const std::string&, TCliOptions&)>;

// Each handler receives the argument that follows its option word and writes the parsed field, or
// throws through Fail. A repeated option overwrites the earlier value.
const std::map<std::string, TValueHandler>& ValueOptions() {
    static const std::map<std::string, TValueHandler> handlers = {
        {"--format", [](const std::string& v, TCliOptions& o) { o.Format = ParseFormat(v); }},
        {"--size", ParseSize},
        {"--fps",
         [](const std::string& v, TCliOptions& o) {
             o.FrameRate = static_cast<int>(ParseInteger("--fps", v, 1, 120));
         }},
        {"--quality", [](const std::string& v, TCliOptions& o) { o.Quality = ParseQuality(v); }},
        {"--bitrate",
         [](const std::string& v, TCliOptions& o) {
             o.BitrateKbps = static_cast<int>(ParseInteger("--bitrate", v, 1, 200000));
         }},
        {"--speed",
         [](const std::string& v, TCliOptions& o) { o.Speed = ParsePositive("--speed", v); }},
        {"--replays",
         [](const std::string& v, TCliOptions& o) {
             o.Replays = static_cast<int>(ParseInteger("--replays", v, 0, 10000));
         }},
        {"--duration",
         [](const std::string& v, TCliOptions& o) {
             // Any text ParseDuration refuses becomes a usage error; an accepted result is stored
             // unchanged in the field's Unit_Nano units.
             const std::optional<int64_t> duration = ParseDuration(v);
             if (!duration)
                 Fail("--duration expects HH:MM:SS.mmm above zero and at most 24:00:00.000, "
                      "not \"" +
                      v + "\"");
             o.Duration = *duration;
         }},
        {"--background", ParseBackground},
        {"--music", [](const std::string& v, TCliOptions& o) { o.Music = v; }},
        {"--images",
         [](const std::string& v, TCliOptions& o) { o.ImageFormat = ParseImageFormat(v); }},
        {"--jpeg-quality",
         [](const std::string& v, TCliOptions& o) {
             o.JpegQuality = static_cast<int>(ParseInteger("--jpeg-quality", v, 1, 100));
         }},
    };
    return handlers;
}

// -y and -n both write Overwrite, so here the later one wins; ParseCommandLine refuses the pair
// afterwards.
const std::map<std::string, std::function<void(TCliOptions&)>>& FlagOptions() {
    static const std::map<std::string, std::function<void(TCliOptions&)>> flags = {
        {"--music-loop", [](TCliOptions& o) { o.MusicLoop = true; }},
        {"--no-music-loop", [](TCliOptions& o) { o.MusicLoop = false; }},
        {"-y", [](TCliOptions& o) { o.Overwrite = TOverwriteRule::Always; }},
        {"-n", [](TCliOptions& o) { o.Overwrite = TOverwriteRule::Never; }},
        {"--list-formats", [](TCliOptions& o) { o.ListFormats = true; }},
        {"-h", [](TCliOptions& o) { o.Help = true; }},
        {"--help", [](TCliOptions& o) { o.Help = true; }},
    };
    return flags;
}

} // namespace

// After "--", every argument is a file name. Before it, flags are tried first, then value options;
// a value option takes the next argument whatever it looks like, so "--music -a.mp3" uses
// "-a.mp3". Any other word starting with a dash is refused, but a lone "-" counts as a name.
TCliOptions ParseCommandLine(const std::vector<std::string>& args) {
    TCliOptions options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true; // names that start with a dash follow
        } else if (const auto flag = FlagOptions().find(arg); flag != FlagOptions().end()) {
            flag->second(options);
        } else if (const auto value = ValueOptions().find(arg); value != ValueOptions().end()) {
            if (i + 1 >= args.size())
                Fail(arg + " needs a value");
            value->second(args[++i], options);
        } else if (arg.size() > 1 && arg[0] == '-') {
            Fail("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    // Help and the format list need no files, so they return before the INPUT/OUTPUT check.
    if (options.Help || options.ListFormats)
        return options;
    // The last name is the output and all earlier ones are inputs. For example, "a.gif b.gif out/"
    // gives inputs a.gif and b.gif with output out/.
    if (positional.size() < 2)
        Fail("expected INPUT and OUTPUT");
    options.Output = positional.back();
    positional.pop_back();
    options.Inputs = positional;
    // Both flags are searched for only up to the first "--", so a file named -y after it does not
    // count. The flag table cannot see the conflict itself, because the later flag overwrites the
    // earlier one.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    const bool always = std::find(args.begin(), optionsEnd, "-y") != optionsEnd;
    const bool never = std::find(args.begin(), optionsEnd, "-n") != optionsEnd;
    if (always && never)
        Fail("-y and -n exclude each other");
    return options;
}

// States the defaults and exit statuses to the user, so it must stay in step with the parsing
// above and with TExitCode.
const char* UsageText() {
    return R"(usage: loopconv [options] INPUT... OUTPUT
Converts animated GIFs (or BMP, JPEG, PNG pictures) into a video or an image sequence.
With one INPUT, OUTPUT is the video file (its extension picks the format) or, with --images,
the folder for the images. With several INPUTs, OUTPUT is a folder.

  --format ID            video format id (see --list-formats); default from OUTPUT's extension
  --size WxH             frame size; default the source size (rounded up to multiples of 4)
  --fps N                frames per second; default the format's own
  --quality low|middle|high   bit rate class (default high)
  --bitrate KBPS         video bit rate, overrides --quality
  --speed FACTOR         playback speed (2 = twice as fast)
  --replays N            extra replays of the animation
  --duration HH:MM:SS.mmm   output length, at most 24 hours (the animation repeats as needed)
  --background auto|RRGGBB   colour behind transparent pixels (auto: the GIF's own)
  --music FILE           background music; --music-loop (default) / --no-music-loop
  --images bmp|jpeg|png  write every frame as a numbered image instead of a video
  --jpeg-quality N       JPEG quality 1..100 (default 90)
  -y / -n                overwrite existing files (videos, image sequences) without asking /
                         never overwrite
  --list-formats         the video formats: id, name, extension, codecs, default frame rate
  --                     ends the options: later arguments are file names, even "-x.gif"

Exit status: 0 converted, 1 conversion failed or a file was not written, 2 bad arguments,
3 cancelled (the overwrite question, or SIGINT, SIGTERM or SIGHUP: a second signal ends at once;
either way the run's temporary files are removed).
)";
}

} // namespace loopconv::cli
