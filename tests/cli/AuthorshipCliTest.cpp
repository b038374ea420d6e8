#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace velquor::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using velquor::testing::ChildResult;
using velquor::testing::runChild;
using velquor::testing::TemporaryDirectory;

ChildResult velquorCli(const std::vector<std::string>& arguments, const std::string& input = {}) {
    return runChild(VELQUOR_CLI_PATH, arguments, input);
}

std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i == 0 ? "word" : " word";
    return text;
}

TEST(AuthorshipCliTest, SavedBaselineFeedsThePrompt) {
    TemporaryDirectory folder;
    folder.write("one.txt", words(99) + " delve 7\n");
    folder.write("two.md", "# Notes\n\n" + words(49) + " 7\n");
    folder.write(".hidden.txt", "delve delve delve delve");

    const auto json = velquorCli({"text", "baseline", folder.path().string(), "--json"});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"documentCount\":2,\"wordCount\":150,\"signalRates\":{\"Generic LLM vocabulary\":0.6666666666666666,"
              "\"Markdown artifact residue\":0.6666666666666666}}\n");
    const auto saved = folder.write("baseline.json", json.out);

    const auto human = velquorCli({"text", "baseline", folder.path().string()});
    EXPECT_EQ(human.exitStatus, 0);
    EXPECT_EQ(human.out,
              "Personal baseline: 2 documents, 150 words\nStyle signals per 100 words:\n"
              "  Generic LLM vocabulary: 0.67\n  Markdown artifact residue: 0.67\n");

    const auto prompt =
        velquorCli({"text", "prompt", "--baseline", saved.string(), "-"}, "We delve, delve and delve.\n");
    EXPECT_EQ(prompt.exitStatus, 0) << prompt.err;
    EXPECT_THAT(prompt.out, StartsWith("Revise the source text in the author's own voice.\n\nPersonal baseline: 2 "
                                       "documents, 150 words. Material deviations are listed first"));
    EXPECT_THAT(prompt.out,
                HasSubstr("- Generic LLM vocabulary (3; current 60.0 vs personal baseline 0.7 per 100 words): "));
    EXPECT_THAT(prompt.out, HasSubstr("\nSOURCE_TEXT_BEGIN\nWe delve, delve and delve.\nSOURCE_TEXT_END\n"));
    EXPECT_EQ(prompt.err, "");
}

TEST(AuthorshipCliTest, PromptRedactsAndSaysHowMuch) {
    const auto result = velquorCli({"text", "prompt"}, "key AKIAIOSFODNN7EXAMPLE\nDB_HOST=10.0.0.15\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_THAT(result.out,
                HasSubstr("key [REDACTED: AWS access key]\n[REDACTED: .env assignment + Private IP address]\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("AKIA")));
    EXPECT_EQ(result.err, "3 sensitive findings redacted.\n");

    const auto json = velquorCli({"text", "prompt", "--json"}, "key AKIAIOSFODNN7EXAMPLE\nDB_HOST=10.0.0.15\n");
    EXPECT_EQ(json.exitStatus, 0);
    EXPECT_THAT(json.out, HasSubstr(R"("sourceText":"key [REDACTED: AWS access key]\n[REDACTED: .env assignment + )"
                                    R"(Private IP address]","includedSignals":0,"redactedFindings":3,)"
                                    R"("usesPersonalBaseline":false,"timedOutScans":[]})"));
    EXPECT_THAT(json.out, Not(HasSubstr("AKIA")));

    // A citation check that runs out of budget leaves the priorities unsure: the prompt is still
    // printed, with a warning and exit status 1.
    std::string unsure = "Studies suggest it (Smith";
    for (int i = 0; i < 40'000; ++i) unsure += " 1999";
    const auto partial = velquorCli({"text", "prompt"}, unsure + ".");
    EXPECT_EQ(partial.exitStatus, 1);
    EXPECT_THAT(partial.out, HasSubstr("SOURCE_TEXT_BEGIN\nStudies suggest it (Smith 1999"));
    EXPECT_EQ(partial.err,
              "Warning: these scans ran out of time, so the priorities may be incomplete:\n"
              "  Style: Vague authority claims\n");
}

TEST(AuthorshipCliTest, UnusableBaselinesAndFoldersAreBadInput) {
    TemporaryDirectory folder;
    const std::pair<std::string, std::string> baselines[] = {
        {"{\"documentCount\":1,\"wordCount\":5,\"signalRates\":{},}",
         "not valid JSON: expected a key in double quotes at line 1, column 51"},
        {"{\"documentCount\":1,\"wordCount\":5}", "missing \"signalRates\""},
        {"{\"documentCount\":-1,\"wordCount\":5,\"signalRates\":{}}", "\"documentCount\" must be at least 1"},
        {"\x89PNG\r\n\x1A\n", "The input appears to be a PNG image, not plain text."},
        {std::string(1'100'000, ' '), "Text input exceeds the 1 MB safety limit."},
    };
    for (const auto& [contents, reason] : baselines) {
        const auto path = folder.write("baseline.json", contents);
        const auto result = velquorCli({"text", "prompt", "--baseline", path.string()}, "Some text.\n");
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "velquor-cli: the baseline " + path.string() + " is not usable: " + reason + "\n");
    }
    const auto missing = velquorCli({"text", "prompt", "--baseline", (folder.path() / "none.json").string()}, "x");
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_THAT(missing.err, HasSubstr("No such file or directory"));

    const auto nothingReadable = velquorCli({"text", "baseline", folder.path().string()});
    EXPECT_EQ(nothingReadable.exitStatus, 2);
    EXPECT_EQ(nothingReadable.out, "");
    EXPECT_EQ(nothingReadable.err, "No readable .txt or Markdown files found.\n");
    const auto noFolder = velquorCli({"text", "baseline", (folder.path() / "none").string()});
    EXPECT_EQ(noFolder.exitStatus, 2);
    EXPECT_THAT(noFolder.err, HasSubstr("No such file or directory"));
    EXPECT_EQ(velquorCli({"text", "baseline"}).exitStatus, 2);
}

TEST(AuthorshipCliTest, CompareReportsConcernsThroughItsExitStatus) {
    TemporaryDirectory folder;
    const auto original = folder.write("original.txt", "Ada Lovelace wrote the first program. It is not simple.");
    const auto same = velquorCli({"text", "compare", original.string(), "-"},
                                 "Ada Lovelace wrote the first program. It is not simple.");
    EXPECT_EQ(same.exitStatus, 0) << same.out;
    EXPECT_THAT(same.out, StartsWith("Words: 10 -> 10   Paragraphs: 1 -> 1\n\nNo anchor changes.\nNo warnings.\n"
                                     "A hygiene cleaning would change nothing in the rewrite.\n"
                                     "Word diff: 0 removed and 0 added tokens.\n"));

    const auto changed =
        velquorCli({"text", "compare", original.string(), "-"}, "Lovelace wrote a program. It is simple.\u00A0");
    EXPECT_EQ(changed.exitStatus, 1);
    EXPECT_THAT(changed.out, HasSubstr("Anchor changes:\n  Names\n    removed: Ada Lovelace\n"));
    EXPECT_THAT(changed.out,
                HasSubstr("  Negation markers changed from 1 to 0; verify that claims did not reverse.\n"));
    EXPECT_THAT(changed.out,
                HasSubstr("A hygiene cleaning would still change in the rewrite:\n  Whitespace normalized: 1\n"));
    EXPECT_THAT(changed.out, HasSubstr("they do not prove semantic equivalence."));

    const auto json = velquorCli({"text", "compare", "--json", original.string(), "-"}, "Ada Lovelace wrote it.");
    EXPECT_EQ(json.exitStatus, 1);
    EXPECT_THAT(json.out,
                StartsWith("{\"rewrittenText\":\"Ada Lovelace wrote it.\",\"originalWordCount\":10,"
                           "\"rewrittenWordCount\":4,\"originalParagraphCount\":1,\"rewrittenParagraphCount\":1,"
                           "\"anchorChanges\":[],\"warnings\":[\"The rewrite is 60% shorter; check for lost "
                           "qualifications or examples.\",\"Negation markers changed from 1 to 0; verify that "
                           "claims did not reverse.\"],\"rewrittenReport\":{\"characters\":22,"));
    EXPECT_THAT(json.out, HasSubstr("\"textDiff\":{\"removed\":[{\"utf16Location\":19,\"utf16Length\":3},"));
    EXPECT_THAT(json.out, HasSubstr(",\"timedOutScans\":[],\"hasConcerns\":true}\n"));
}

TEST(AuthorshipCliTest, CompareNeedsTwoReadableTexts) {
    TemporaryDirectory folder;
    const auto text = folder.write("a.txt", "Some text.");
    const auto binary = folder.write("b.txt", std::string("%PDF-1.4\n", 9));
    const std::vector<std::vector<std::string>> usages = {
        {"text", "compare"},
        {"text", "compare", text.string()},
        {"text", "compare", "-", "-"},
        {"text", "compare", text.string(), text.string(), text.string()},
    };
    for (const auto& arguments : usages) {
        const auto result = velquorCli(arguments);
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr("Usage: velquor-cli text compare ORIGINAL REWRITE [--json]"));
    }
    const auto refused = velquorCli({"text", "compare", text.string(), binary.string()});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "velquor-cli: " + binary.string() + ": The input appears to be a PDF, not plain text.\n");
}

}  // namespace
}  // namespace velquor::cli
