/*
 * Turns the command-line words into a ClientOptions value, or into one error message for the user.
 * A single left-to-right pass matches each word exactly and lets an option that takes a value
 * consume the word after it; number texts go through strict helpers that accept the whole text or
 * nothing. Rules that involve two options are checked after the pass, so the order of options
 * doesn't matter, and a repeated option keeps its last value. Nothing here touches the disk:
 * whether folders and files exist is left to the caller.
 */
#include "ClientOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace client {
namespace {

// Accepts a decimal whole number above zero and writes `out` only on success. A leading sign is
// refused up front, so "+5" fails although strtol would take it.
bool ParseCount(const std::string& text, long& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // `*end` must be the terminator, so the whole text has to be used: "12x" stops at 'x' and
    // fails, and "abc" fails because `end` stays at its start. A number too big for long is caught
    // by errno.
    if (errno != 0 || *end != '\0' || value <= 0) return false;
    out = value;
    return true;
}

// Fractions and exponents pass, so "0.5" and "1e3" are valid. Unlike ParseCount it has no sign
// check of its own: "+2" passes, and "-2" falls to the test for values above zero.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" as numbers; isfinite refuses them, since a run of endless
    // or undefined length could not be ended by comparing the time with it.
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= 0.0) return false;
    out = value;
    return true;
}

// The points of the update where --crash-at can stop the process, in the order a run reaches them.
// A name outside this list would never be reached, and the run meant to die there would pass.
constexpr const char* kCrashPoints[] = {
    "first-run-copy", "marker-write", "download",   "member-add",           "sepfile-write", "after-flush",
    "after-save",     "staged-move",  "record-write", "before-journal-delete", "clean-aside",
};

// Compares the text itself, case included, so "Download" is no match.
bool IsCrashPoint(const std::string& name) {
    for (const char* point : kCrashPoints) {
        if (name == point) return true;
    }
    return false;
}

std::string CrashPointList() {
    std::string list;
    // The separator is chosen while `list` still holds the earlier names, so the first name gets
    // none. The std::string around `point` is what makes `+` join text, as two plain C strings
    // cannot be added.
    for (const char* point : kCrashPoints) list += (list.empty() ? "" : ", ") + std::string(point);
    return list;
}

}  // namespace

// Returns a string literal, which the caller must not free. The point names and exit statuses in
// it are written by hand, so a change to kCrashPoints or ClientExit has to be repeated here.
const char* ClientUsage() {
    return "usage: client [--data DIR] [--run-dir DIR] [--frames N | --seconds S] [--realtime]\n"
           "              [--platform windows|android] [--java-answers FILE] [--ca-file FILE]\n"
           "              [--input FILE] [--skip-update] [--answer-boxes ok|cancel] [--crash-at POINT[@N]] [--help]\n"
           "  --data DIR        the resource root holding app/ and streaming/ (default: the bundled sample)\n"
           "  --run-dir DIR     where persistent data, documents and logs go (default: a fresh temporary folder)\n"
           "  --frames N        run N frames, then quit\n"
           "  --seconds S       run S seconds of game time, then quit\n"
           "                    (without either, run until the game quits)\n"
           "  --realtime        pace frames at the target frame rate instead of fixed steps\n"
           "  --platform P      the platform layer that answers: windows (default) or android\n"
           "  --java-answers F  with --platform android: the JSON file of answers the Java side gives\n"
           "  --ca-file FILE    also trust the PEM certificates of FILE for HTTPS (a private update server)\n"
           "  --skip-update     developers' runs: start without asking the update servers\n"
           "  --answer-boxes A  developers' runs: press OK (ok) or Cancel (cancel) one frame after each message box\n"
           "  --crash-at P[@N]  developers' runs: kill the process with SIGKILL the Nth time (default 1) the update\n"
           "                    reaches point P: first-run-copy (a file copied), marker-write, download (N: once a\n"
           "                    file has N bytes), member-add, sepfile-write, after-flush, after-save, staged-move,\n"
           "                    record-write, before-journal-delete, clean-aside\n"
           "  --input FILE      JSON pointer and text events to play, frame by frame\n"
           "  --help            show this text\n"
           "exit status:\n"
           "  0  the game started (and quit by itself, or ran the frames or seconds asked for); a first-run\n"
           "     install that fails is written to the device log and tried again at the next start, and the\n"
           "     run goes on\n"
           "  2  a bad command line\n"
           "  3  no game data, or the run folder cannot be made\n"
           "  4  start-up failed before Lua (platform SDK, game initialisation)\n"
           "  5  Lua could not boot (the boot scripts, the preload or StartGame failed)\n"
           "  6  StartGame was not reached within the frames or seconds asked for\n"
           "  the failed step is printed on the standard error\n";
}

ParsedOptions ParseClientOptions(const std::vector<std::string>& args) {
    ClientOptions options;
    ParsedOptions result;
    // Leaves `options` empty, which is how the caller recognises a bad command line.
    auto fail = [&](std::string message) {
        result.options.reset();
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own `i`, so the value isn't read again as an option. With "--frames
        // 5 --realtime", `i` goes from 0 to 1 here and the loop's step then lands on "--realtime".
        // When no word is left, `out` stays empty and `i` stays put.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad argument still yields an error instead of
            // the help text.
            options.help = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--data") {
            // An empty value is refused because an empty path in ClientOptions already means the
            // default folder.
            if (!value(v) || v.empty()) return fail("--data needs a directory");
            options.dataDir = v;
        } else if (arg == "--skip-update") {
            options.skipUpdate = true;
        } else if (arg == "--answer-boxes") {
            if (!value(v) || (v != "ok" && v != "cancel")) return fail("--answer-boxes needs ok or cancel");
            options.answerBoxes = v == "ok" ? 1 : 0;
        } else if (arg == "--crash-at") {
            if (!value(v) || v.empty() || v[0] == '@') return fail("--crash-at needs a point name");
            const std::size_t at = v.find('@');
            // Without an '@', `at` is npos and substr returns the whole text. "download@4096"
            // splits into "download" and 4096, while "download@" fails because its count is empty.
            options.crashAt = v.substr(0, at);
            if (!IsCrashPoint(options.crashAt))
                return fail("--crash-at: no point '" + options.crashAt + "'; the points are " + CrashPointList());
            // Set again here so that a repeated --crash-at without a count doesn't inherit the
            // count of the earlier one.
            options.crashAtCount = 1;
            if (at != std::string::npos && !ParseCount(v.substr(at + 1), options.crashAtCount))
                return fail("--crash-at needs a whole number above 0 after '@', got '" + v + "'");
        } else if (arg == "--ca-file") {
            if (!value(v) || v.empty()) return fail("--ca-file needs a file");
            options.caFile = v;
        } else if (arg == "--java-answers") {
            if (!value(v) || v.empty()) return fail("--java-answers needs a file");
            options.javaAnswers = v;
        } else if (arg == "--run-dir") {
            if (!value(v) || v.empty()) return fail("--run-dir needs a directory");
            options.runDir = v;
        } else if (arg == "--input") {
            if (!value(v) || v.empty()) return fail("--input needs a file");
            options.inputFile = v;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!value(v) || !ParseCount(v, frames)) return fail("--frames needs a whole number above 0, got '" + v + "'");
            // Filled only after a successful parse: an optional that holds a value means a limit
            // was asked for.
            options.frames = frames;
        } else if (arg == "--seconds") {
            double seconds = 0;
            if (!value(v) || !ParseSeconds(v, seconds)) return fail("--seconds needs a number above 0, got '" + v + "'");
            options.seconds = seconds;
        } else if (arg == "--platform") {
            if (!value(v)) return fail("--platform needs windows or android");
            if (v == "windows") {
                options.platform = ClientPlatform::Windows;
            } else if (v == "android") {
                options.platform = ClientPlatform::Android;
            } else {
                return fail("--platform must be windows or android, got '" + v + "'");
            }
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    if (options.frames && options.seconds) return fail("--frames and --seconds cannot be given together");
    // The platform starts as Windows, so leaving --platform out fails here just as naming windows
    // does.
    if (!options.javaAnswers.empty() && options.platform != ClientPlatform::Android)
        return fail("--java-answers needs --platform android");
    result.options = std::move(options);
    return result;
}

}  // namespace client
