#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace velquor::cli {
namespace {

using ::testing::HasSubstr;
using velquor::testing::ChildResult;
using velquor::testing::runChild;
using velquor::testing::TemporaryDirectory;

ChildResult velquorCli(const std::vector<std::string>& arguments, const std::string& input = {}) {
    return runChild(VELQUOR_CLI_PATH, arguments, input);
}

TEST(TextInspectCliTest, JsonReportRanksFindingsAndFailsTheCheck) {
    const auto result = velquorCli({"text", "inspect", "--json"}, "AKIAIOSFODNN7EXAMPLE and 192.168.1.20\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(
        result.out,
        R"({"characters":38,"scalars":38,"asciiScalars":38,"nonASCIICount":0,"hasIssues":false,"issues":[],)"
        R"("hiddenPayloads":[],"styleReport":{"level":"Low","score":0,"wordCount":3,"signals":[],"hasSignals":false,)"
        R"("rankedSignals":[],"topContributors":[]},"privacyReport":{"findings":[)"
        R"({"id":"AWS access key","label":"AWS access key","severity":"High","count":1,"examples":["AKIAIO...MPLE"],)"
        R"("rationale":"AWS keys can grant direct account access and should never be shared in drafts or commits.",)"
        R"("locations":[{"utf16Location":0,"utf16Length":20}]},)"
        R"({"id":"Private IP address","label":"Private IP address","severity":"Medium","count":1,)"
        R"("examples":["192.168.1.20"],"rationale":"Private network addresses can reveal internal infrastructure shape.",)"
        R"("locations":[{"utf16Location":25,"utf16Length":12}]}],"hasFindings":true,"highRiskCount":1},)"
        R"("timedOutScans":[]})"
        "\n");
}

TEST(TextInspectCliTest, ExitStatusIgnoresInfoFindingsAndNonAsciiLetters) {
    const std::pair<std::string, int> cases[] = {
        {"Plain words.\n", 0},
        {"Caf\xC3\xA9 with Zo\xC3\xAB \xF0\x9F\x91\x8D\n", 0},
        {"Read https://example.com/?utm_source=news today\n", 0},
        {"DB_HOST=db.internal.example\n", 1},
        {"", 0},
    };
    for (const auto& [input, status] : cases) {
        const auto result = velquorCli({"text", "inspect"}, input);
        EXPECT_EQ(result.exitStatus, status) << input;
        EXPECT_EQ(result.err, "");
    }
}

TEST(TextInspectCliTest, HumanReportShowsMaskedExamplesAndRationales) {
    const auto result = velquorCli({"text", "inspect", "-"}, "token sk-abcdefghijklmnopqrstuvwxyz\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.out, HasSubstr("Characters: 36"));
    EXPECT_THAT(result.out, HasSubstr("High  OpenAI-style API key: 1 match\n      sk-abc...wxyz\n"));
    EXPECT_THAT(result.out, HasSubstr("API keys are bearer secrets;"));
}

// Style signals are advice: however templated the text, they never fail the check.
TEST(TextInspectCliTest, StyleReportIsShownButNeverChangesTheExitStatus) {
    const std::string outro =
        "I hope this helps! Let me know if you need more. \xF0\x9F\x8E\x89\nFeel free to ask \xF0\x9F\x9A\x80\n";
    const auto human = velquorCli({"text", "inspect"}, outro);
    EXPECT_EQ(human.exitStatus, 0);
    EXPECT_THAT(human.out, HasSubstr("Style score: 86 (High), 15 words\n"));
    EXPECT_THAT(human.out,
                HasSubstr("  Generic assistant outro: 3 (20.0 / 100w)\n"
                          "      I hope this helps! Let me know if you nee\n"
                          "      I hope this helps! Let me know if you need more. \xF0\x9F\x8E\x89 Feel f\n"));
    EXPECT_THAT(human.out, HasSubstr("  Emoji seasoning: 2 (13.3 / 100w)\n"));
    EXPECT_THAT(human.out, HasSubstr("they do not prove AI authorship"));

    const auto json = velquorCli({"text", "inspect", "--json"}, outro);
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_THAT(json.out, HasSubstr(R"("styleReport":{"level":"High","score":86,"wordCount":15,"signals":[)"
                                    R"({"id":"Generic assistant outro","label":"Generic assistant outro","count":3,)"
                                    R"("ratePer100Words":20,"examples":[)"));
    EXPECT_THAT(json.out, HasSubstr(R"("locations":[{"utf16Location":0,"utf16Length":17},)"));
    EXPECT_THAT(json.out,
                HasSubstr(R"("hasSignals":true,"rankedSignals":["Generic assistant outro","Emoji as punctuation",)"
                          R"("Emoji seasoning"],"topContributors":["Generic assistant outro","Emoji as punctuation",)"
                          R"("Emoji seasoning"]})"));

    const auto plain = velquorCli({"text", "inspect"}, "Plain words.\n");
    EXPECT_THAT(plain.out, HasSubstr("Style score: 0 (Low), 2 words\nNo strong default-LLM style signals found.\n"));
}

TEST(TextInspectCliTest, ExamplesCannotHideOrReorderTheTerminalOutput) {
    // A bidi override inside an assignment's value would otherwise flip the rest of the line.
    const auto result = velquorCli({"text", "inspect"},
                                   "KEY=a\xE2\x80\xAE"
                                   "bcdefghijkl\n");
    EXPECT_THAT(result.out, HasSubstr("KEY=a<U+202E>...ijkl"));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("\xE2\x80\xAE")));
    const auto json = velquorCli({"text", "inspect", "--json"},
                                 "KEY=a\xE2\x80\xAE"
                                 "bcdefghijkl\n");
    EXPECT_THAT(json.out, HasSubstr(R"("KEY=a\u202e...ijkl")"));
}

TEST(TextInspectCliTest, UnicodeIssuesAndHiddenMessagesAreShownWithoutTheHiddenCharacters) {
    // "Hi", then the tag characters that spell "run", then a zero-width space and a bidi override.
    const std::string input =
        "Hi\xF3\xA0\x81\xB2\xF3\xA0\x81\xB5\xF3\xA0\x81\xAE a\xE2\x80\x8B"
        "b \xE2\x80\xAE"
        "c\n";
    const auto human = velquorCli({"text", "inspect"}, input);
    EXPECT_EQ(human.exitStatus, 1);
    EXPECT_THAT(human.out, HasSubstr("Unicode issues: 5 (5 occurrences)\n"
                                     "  Bidi control  U+202E  invisible: 1 at 13\n"
                                     "  Invisible  U+200B  invisible: 1 at 10\n"
                                     "  Invisible  U+E006E  invisible: 1 at 6\n"));
    EXPECT_THAT(human.out, HasSubstr("Hidden payloads: 1\n  Tag characters (3 bytes): run\n"));
    EXPECT_THAT(human.out, ::testing::Not(HasSubstr("\xE2\x80\xAE")));
    EXPECT_THAT(human.out, ::testing::Not(HasSubstr("\xF3\xA0")));

    const auto json = velquorCli({"text", "inspect", "--json"}, "x\xE2\x80\x8By\n");
    EXPECT_THAT(json.out, HasSubstr(R"("hasIssues":true,"issues":[{"id":"Invisible-U+200B","kind":"Invisible",)"
                                    R"("scalar":"invisible","codePoint":"U+200B","count":1,)"
                                    R"("locations":[{"utf16Location":1,"utf16Length":1}]}],"hiddenPayloads":[])"));
    const auto clean = velquorCli({"text", "inspect"}, "plain\n");
    EXPECT_THAT(clean.out, HasSubstr("No Unicode issues.\n"));
    // A Hangul filler away from Hangul is its own printable form, and invisible.
    const auto filler = velquorCli({"text", "inspect"}, "a\xE1\x85\xA0\n");
    EXPECT_THAT(filler.out, HasSubstr("  Invisible  U+1160  <U+1160>: 1 at 1\n"));
}

TEST(TextInspectCliTest, BinaryAndInvalidInputIsRefusedWithNothingOnStandardOutput) {
    TemporaryDirectory directory;
    const auto pdf = directory.write("report.txt", "%PDF-1.7\n1 0 obj\n");
    const auto latin1 = directory.write("latin1.txt", "caf\xE9\n");
    const std::pair<std::string, std::string> cases[] = {
        {pdf.string(), "The input appears to be a PDF, not plain text.\n"},
        {latin1.string(), "The input is not valid UTF-8 text.\n"},
    };
    for (const auto& [path, message] : cases) {
        const auto result = velquorCli({"text", "inspect", path});
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, message);
    }
}

TEST(TextInspectCliTest, FileOverTheLimitNamesTheLimit) {
    TemporaryDirectory directory;
    const auto path = directory.path() / "huge.txt";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 67'108'865), 0);  // sparse: the refusal must come before any reading
    ::close(fd);
    const auto result = velquorCli({"text", "inspect", path.string()});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Text input exceeds the 67.1 MB safety limit.\n");
}

TEST(TextInspectCliTest, MissingFilesAndUsageMistakesExitWithTwo) {
    TemporaryDirectory directory;
    const auto missing = velquorCli({"text", "inspect", (directory.path() / "nope.txt").string()});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_THAT(missing.err, HasSubstr("nope.txt: No such file or directory"));

    const std::vector<std::string> mistakes[] = {
        {"text", "inspect", "--jason"}, {"text", "inspect", "a", "--only"}, {"text", "frobnicate"}, {}};
    for (const auto& arguments : mistakes) {
        const auto result = velquorCli(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr("Usage: velquor-cli"));
    }
}

TEST(TextInspectCliTest, HelpExplainsTheCommand) {
    const auto overview = velquorCli({"--help"});
    EXPECT_EQ(overview.exitStatus, 0);
    EXPECT_THAT(overview.out, HasSubstr("text inspect [FILE|-|PATH...] [--staged] [OPTIONS] [--json]"));
    const auto help = velquorCli({"text", "inspect", "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_THAT(help.out, HasSubstr("--json"));
}

}  // namespace
}  // namespace velquor::cli
