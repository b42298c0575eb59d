/*
 * Checks ParseClientOptions, which turns a list of arguments into either a set of options or an
 * error text. One test reads back the values and defaults of accepted command lines, the other
 * goes through rejected ones and looks for the message each must give. No client is started; the
 * result object is all that is examined.
 */
#include <gtest/gtest.h>

#include "ClientOptions.h"

using client::ParseClientOptions;

TEST(ClientOptions, GoodCommandLines) {
    const auto parsed = ParseClientOptions(
        {"--data", "d", "--run-dir", "r", "--frames", "10", "--realtime", "--platform", "android", "--ca-file", "ca.pem",
         "--java-answers", "answers.json", "--input", "taps.json"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->dataDir, "d");
    EXPECT_EQ(parsed.options->runDir, "r");
    EXPECT_EQ(parsed.options->inputFile, "taps.json");
    EXPECT_EQ(parsed.options->frames, 10);
    // Seconds stays unset instead of becoming 0, so a caller can tell which of the two limits was
    // given.
    EXPECT_FALSE(parsed.options->seconds.has_value());
    EXPECT_TRUE(parsed.options->realtime);
    EXPECT_EQ(parsed.options->platform, client::ClientPlatform::Android);
    EXPECT_EQ(parsed.options->caFile, "ca.pem");
    EXPECT_EQ(parsed.options->javaAnswers, "answers.json");

    // Gives only one option, so that the others show their defaults: Windows as the platform, no
    // realtime and no crash point.
    const auto defaults = ParseClientOptions({"--seconds", "2.5"});
    ASSERT_TRUE(defaults.options.has_value());
    EXPECT_EQ(defaults.options->seconds, 2.5);
    EXPECT_EQ(defaults.options->platform, client::ClientPlatform::Windows);
    EXPECT_FALSE(defaults.options->realtime);
    EXPECT_TRUE(ParseClientOptions({"--help"}).options->help);
    EXPECT_TRUE(defaults.options->crashAt.empty());

    // The argument is a point name with an optional "@" and count. "download@65536" splits into
    // "download" and 65536, while "marker-write" has no count and gets 1.
    const struct {
        const char* arg;
        const char* point;
        long count;
    } crashes[] = {{"marker-write", "marker-write", 1}, {"download@65536", "download", 65536}, {"member-add@7", "member-add", 7},
                       {"first-run-copy", "first-run-copy", 1}, {"sepfile-write@2", "sepfile-write", 2},
                       {"after-flush", "after-flush", 1}, {"after-save", "after-save", 1},
                       {"staged-move", "staged-move", 1}, {"record-write@3", "record-write", 3},
                       {"before-journal-delete", "before-journal-delete", 1}, {"clean-aside", "clean-aside", 1}};
    for (const auto& row : crashes) {
        const auto crash = ParseClientOptions({"--crash-at", row.arg});
        ASSERT_TRUE(crash.options.has_value()) << row.arg << ": " << crash.error;
        EXPECT_EQ(crash.options->crashAt, row.point);
        EXPECT_EQ(crash.options->crashAtCount, row.count) << row.arg;
    }
}

// Each case must yield no options at all, even when some of its arguments are good.
TEST(ClientOptions, BadArgumentsGiveAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the error has to match, so short entries such as "got '12x'" check that
        // the bad value is quoted back, without fixing the whole sentence.
        const char* message;
    };
    // A number must fill its whole argument, so "12x" is refused, and "-3" is read as the value of
    // --frames and not as another option. For a crash point, "@3" has no name before the sign and
    // is reported as a missing name, while "download@0" and "download@" have a name but no usable
    // count. Names are case-sensitive. With --java-answers, leaving out the platform and naming
    // windows give the same error.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a whole number above 0"},
        {{"--input"}, "--input needs a file"},
        {{"--frames", "0"}, "--frames needs a whole number above 0, got '0'"},
        {{"--frames", "12x"}, "got '12x'"},
        {{"--frames", "-3"}, "got '-3'"},
        {{"--seconds", "nan"}, "--seconds needs a number above 0"},
        {{"--seconds", "0"}, "--seconds needs a number above 0"},
        {{"--platform", "ios"}, "--platform must be windows or android, got 'ios'"},
        {{"--data"}, "--data needs a directory"},
        {{"--ca-file"}, "--ca-file needs a file"},
        {{"--run-dir", ""}, "--run-dir needs a directory"},
        {{"--frames", "3", "--seconds", "1"}, "cannot be given together"},
        {{"--fast"}, "unknown argument '--fast'"},
        {{"--crash-at"}, "--crash-at needs a point name"},
        {{"--crash-at", "@3"}, "--crash-at needs a point name"},
        {{"--crash-at", "download@0"}, "got 'download@0'"},
        {{"--crash-at", "download@"}, "got 'download@'"},
        {{"--crash-at", "downlaod@5"}, "--crash-at: no point 'downlaod'; the points are first-run-copy, marker-write, "
                                       "download, member-add, sepfile-write, after-flush, after-save, staged-move, "
                                       "record-write, before-journal-delete, clean-aside"},
        {{"--crash-at", "Marker-Write"}, "no point 'Marker-Write'"},
        {{"--platform", "android", "--java-answers"}, "--java-answers needs a file"},
        {{"--java-answers", "a.json"}, "--java-answers needs --platform android"},
        {{"--java-answers", "a.json", "--platform", "windows"}, "--java-answers needs --platform android"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseClientOptions(c.args);
        // Taking the first argument as a label relies on each case having at least one.
        EXPECT_FALSE(parsed.options.has_value()) << c.args.front();
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}
